/*
 * Names the driver libraries twice: as leak patterns LeakSanitizer asks for by a known function
 * name, and as files held in memory by RTLD_NODELETE until exit.
 */
#include "platform/gl_driver.h"

#include <dlfcn.h>

#include <initializer_list>

extern "C" const char* __lsan_default_suppressions() {
  return "leak:libEGL_mesa.so\nleak:libGLX_mesa.so\nleak:_dri.so\nleak:libLLVM\n"
         "leak:libglapi.so\nleak:libdbus-1.so\n";
}

namespace pel::testing {

void keep_gl_driver_loaded() {
  for (const char* lib : {"libEGL_mesa.so.0", "libGLX_mesa.so.0", "libdbus-1.so.3",
                          "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
    dlopen(lib, RTLD_NOW | RTLD_NODELETE);
}

}  // namespace pel::testing
