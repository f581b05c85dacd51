// Work that can wait, such as art made while the game runs.
#pragma once

#include <malloc.h>

#include <future>

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace pel {

// Whether this build starts threads. The web build does not (a page gets them only with
// headers most static hosts cannot send): there the work below runs on the one thread, where
// it is waited for.
#ifdef PELMAXO_NO_THREADS
inline constexpr bool kThreads = false;
#else
inline constexpr bool kThreads = true;
#endif
// How to launch work meant to run beside its caller: on a thread, else when it is waited for.
inline constexpr std::launch kBeside = kThreads ? std::launch::async : std::launch::deferred;

// Lets the calling thread, and the threads it starts from now on, give way to the game's own
// (the window's first frames, the step): with few cores, painting beside them would otherwise
// hold them back by as much as it takes. Linux keeps a nice value per thread, and a new thread
// starts with its parent's.
inline void give_way_to_the_game() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  setpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)), 10);
#endif
}

// Hands the heap's free memory at its top back to the system, where the allocator can (glibc);
// after big working buffers are freed.
inline void give_back_free_memory() {
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}

}  // namespace pel
