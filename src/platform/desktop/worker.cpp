/*
 * Jobs go to the loop thread and their results come back through two queues under one mutex, which
 * is released while either runs.
 */
#include "platform/desktop/worker.h"

namespace pel {

Worker::Worker() {
  if (kThreads) thread_ = std::thread([this] { loop(); });
}

Worker::~Worker() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    // Set under the lock, so the loop cannot miss it between its check and its sleep.
    stopping_ = true;
  }
  work_ready_.notify_one();
  thread_.join();
}

void Worker::submit(Job job) {
  if (!thread_.joinable()) {
    results_.push_back(job ? job() : Done());
    ++submitted_;
    ++finished_;
    return;
  }
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
    ++submitted_;
  }
  work_ready_.notify_one();
}

void Worker::deliver(bool wait) {
  std::deque<Done> ready;
  {
    std::unique_lock lock(mutex_);
    if (wait) {
      // Fixed before waiting: with 5 submitted and 3 finished, two more end the wait, whatever is
      // submitted meanwhile.
      const long target = submitted_;
      work_done_.wait(lock, [&] { return finished_ >= target; });
    }
    ready.swap(results_);
  }
  // Run unlocked, so a result may itself call submit without deadlock.
  for (Done& done : ready)
    if (done) done();
}

void Worker::loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    work_ready_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
    if (jobs_.empty()) return;  // stopping, and nothing left to do
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    lock.unlock();
    Done done = job ? job() : Done();
    lock.lock();
    results_.push_back(std::move(done));
    ++finished_;
    work_done_.notify_all();
  }
}

}  // namespace pel
