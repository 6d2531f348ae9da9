#include "xConfigurator.h"

#include <new>

namespace BriscaPHX2D {

xConfigurator* xConfigurator::cfg_ptrInstance = nullptr;

xConfigurator* xConfigurator::Instance()
{
    // A function-local static: creation is guarded and the record is never destroyed.
    static xConfigurator* const record = cfg_ptrInstance = new (std::nothrow) xConfigurator();
    return record;
}

}  // namespace BriscaPHX2D
