/*
 * Turns libjpeg's fatal errors into a message and a jump back to the caller's setjmp, which then
 * returns 1.
 */
#include "framework/graphics/JpegError.h"

namespace ImageLib {

namespace {

[[noreturn]] void ExitToRecoveryPoint(j_common_ptr coder)
{
    (*coder->err->output_message)(coder);
    JpegErrorManager* const errors = reinterpret_cast<JpegErrorManager*>(coder->err);
    std::longjmp(errors->recovery, 1);
}

}  // namespace

jpeg_error_mgr* UseJpegErrorManager(JpegErrorManager& errors)
{
    // This fills in all the handlers, so the override must follow it.
    jpeg_error_mgr* const manager = jpeg_std_error(&errors.manager);
    manager->error_exit = ExitToRecoveryPoint;
    return manager;
}

}  // namespace ImageLib
