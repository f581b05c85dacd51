// Mesa's GL drivers (through EGL offscreen, through GLX on an X server) and the X client's
// D-Bus keep allocations they never free, and the drivers are unloaded before the leak check
// runs, leaving nameless stacks. Keeping them loaded lets LeakSanitizer name them and skip
// them (the suppressions sit beside this in gl_driver.cpp).
#pragma once

namespace pel::testing {

// Call before the first window or renderer of a test opens.
void keep_gl_driver_loaded();

}  // namespace pel::testing
