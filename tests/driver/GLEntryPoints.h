// The GL entry points the driver watches, for the profile and the start-up timeline.
#pragma once

#include <GL/gl.h>
#include <GL/glx.h>

namespace demo_driver __attribute__((visibility("hidden"))) {

using ProcAddressFunction = __GLXextFuncPtr (*)(const GLubyte*);

// GLX's own look-up, past the driver's.
ProcAddressFunction RealProcAddress();

template <typename Function>
Function RealEntry(const char* name)
{
    return reinterpret_cast<Function>(RealProcAddress()(reinterpret_cast<const GLubyte*>(name)));
}

// The driver's wrapper of the entry point of that name, which then calls real; real itself for
// the entry points the driver does not watch.
__GLXextFuncPtr WrapEntry(const GLubyte* name, __GLXextFuncPtr real);

}  // namespace demo_driver
