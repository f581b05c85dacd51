// One background thread for slow work (the disk), so no frame waits for it. A job runs on the
// worker and returns what to do with its result; that runs on the game thread, in the order
// the jobs were given, when the game asks for finished work between frames. A build without
// threads runs each job as it is given; its result still waits for the next delivery.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "runtime/background_work.h"

namespace pel {

class Worker {
 public:
  using Done = std::function<void()>;
  using Job = std::function<Done()>;

  Worker();
  // Finishes every job given so far, then stops; their results are dropped.
  ~Worker();
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  // Queues a job; cheap enough for any frame (a lock and a push).
  void submit(Job job);
  // Runs the results of finished jobs here. With `wait`, first waits for every job submitted
  // so far, so the same jobs always answer on the same frame (replays).
  void deliver(bool wait);

 private:
  void loop();

  std::mutex mutex_;
  std::condition_variable work_ready_;
  std::condition_variable work_done_;
  std::deque<Job> jobs_;
  std::deque<Done> results_;
  long submitted_ = 0;
  long finished_ = 0;
  bool stopping_ = false;
  std::thread thread_;  // last (none without threads): it starts once everything above is ready
};

}  // namespace pel
