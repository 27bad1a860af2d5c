#include "core/WorkerThread.h"

#include <system_error>

WorkerThread::~WorkerThread() { Join(); }

bool WorkerThread::Start(int argument) {
  if (thread_.joinable()) return false;
  argument_ = argument;
  try {
    thread_ = std::thread(RunWorkerThread, this);
  } catch (const std::system_error&) {
    return false;
  }
  threadId_ = thread_.get_id();
  return true;
}

void WorkerThread::Join() {
  if (!thread_.joinable()) return;
  // A worker that ends itself cannot wait for its own thread; it lets the thread go instead.
  if (thread_.get_id() == std::this_thread::get_id()) {
    thread_.detach();
  } else {
    thread_.join();
  }
}

int RunWorkerThread(WorkerThread* worker) {
  worker->Run(worker->argument_);
  return 1;
}
