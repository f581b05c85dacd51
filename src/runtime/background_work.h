// Work that can wait, such as art made while the game runs.
#pragma once

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace pel {

// Lets the calling thread, and the threads it starts from now on, give way to the game's own
// (the window's first frames, the step): with few cores, painting beside them would otherwise
// hold them back by as much as it takes. Linux keeps a nice value per thread, and a new thread
// starts with its parent's.
inline void give_way_to_the_game() {
#ifdef __linux__
  setpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)), 10);
#endif
}

}  // namespace pel
