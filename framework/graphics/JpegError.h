// libjpeg's error handling for our reader and writer: the standard manager prints the message,
// and the exit returns to the caller's recovery point instead of ending the process.
#pragma once

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace ImageLib {

struct JpegErrorManager {
    jpeg_error_mgr manager;  // first, so libjpeg's pointer to it is a pointer to the whole
    jmp_buf recovery;
};

// Sets up the manager for the given coder; set the recovery point before any libjpeg call.
jpeg_error_mgr* UseJpegErrorManager(JpegErrorManager& errors);

}  // namespace ImageLib
