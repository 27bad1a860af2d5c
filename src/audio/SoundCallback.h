#pragma once
// Told when something it waits for is over: a sound that stopped (the sound manager), a script
// timer that fell due, a cutscene that ended. The user data is what the owner gave when it
// registered and comes back unchanged.

class SoundCallback {
 public:
  virtual ~SoundCallback() = default;
  // Called once, on the main thread, when the watched thing has finished.
  virtual void Notify(void* userData) = 0;
  // Called in place of Notify by lists that cancel a pending entry (the script timers), so the
  // owner can free its data. The sound manager never calls it: a closed sound's entry just goes.
  virtual void Release(void* /*userData*/) {}
};
