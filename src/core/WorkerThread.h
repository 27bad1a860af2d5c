#pragma once
// Base of objects that do work on a thread of their own (streamed-sound refills, movie reading,
// the board game's computer moves). The owner writes the worker's fields, calls Start, and
// later ends the work through its own stop flag and Join. What the thread and the owner share
// after Start is guarded by the owner.

#include <thread>

#include "core/MemoryManager.h"

class WorkerThread : public EngineObject {
 public:
  WorkerThread() = default;
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

  // The thread's body; its return value is not used.
  virtual int Run(int argument) = 0;
  // A derived class must Join before its own members go: by the time this base destructor
  // runs, Run can no longer safely touch them. The base joins a thread still running only so
  // that destruction never aborts the process.
  virtual ~WorkerThread();

  // Stores the argument and starts a thread that calls Run with it. False when a thread
  // started before has not been joined yet, or when the system has no thread left.
  bool Start(int argument);
  // Waits for the thread to end; nothing when none was started or it was joined already.
  void Join();

  bool IsStarted() const { return thread_.joinable(); }
  std::thread::id ThreadId() const { return threadId_; }
  int Argument() const { return argument_; }

 private:
  friend int RunWorkerThread(WorkerThread* worker);

  std::thread thread_;
  std::thread::id threadId_;
  int argument_ = 0;
};

// The common start routine every worker thread runs: calls the worker's Run with its stored
// argument and returns 1 when Run returns.
int RunWorkerThread(WorkerThread* worker);
