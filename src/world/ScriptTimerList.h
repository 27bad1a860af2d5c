#pragma once
// Calls a callback object after a delay on the pausable game clock, so that script timers and
// the waits of level controllers stop while menus and movies run. Main thread only.

#include <cstdint>

#include "core/MemoryManager.h"

class GameClock;
class SoundCallback;

class ScriptTimerList : public EngineObject {
 public:
  static constexpr int kEntryCount = 30;

  // Due times count from now on `clock`, which must outlive the list.
  explicit ScriptTimerList(const GameClock& clock);
  // Releases what is still pending, as CancelAll does.
  ~ScriptTimerList();
  ScriptTimerList(const ScriptTimerList&) = delete;
  ScriptTimerList& operator=(const ScriptTimerList&) = delete;

  // Takes the first free entry. False when all are taken (or there is no callback): the caller
  // keeps `data` and must free it.
  bool Add(float delaySeconds, SoundCallback* callback, void* data);
  // Notifies every due entry in index order, then frees it. An entry added by a callback at a
  // higher index that is already due runs in the same pass.
  void Poll();
  // Releases every pending entry without notifying it. The entry whose callback is running
  // (a callback that loads a level or switches the scene) is left to Poll, which frees it once
  // the callback returns.
  void CancelAll();
  // Releases the pending entries of `callback` whose data `match` picks, leaving the others.
  void CancelMatching(SoundCallback* callback, bool (*match)(const void* data, const void* key),
                      const void* key);

  // Entries taken, the running one included.
  int PendingCount() const;

 private:
  struct Entry {
    SoundCallback* callback = nullptr;  // null: the entry is free
    float due = 0.0f;                   // seconds since the list was made
    void* data = nullptr;
    bool running = false;
  };

  float Elapsed() const;
  void Release(Entry& entry);

  const GameClock& clock_;
  int64_t start_;
  Entry entries_[kEntryCount];
};

// The game's list, from Game::Init to the game's end; null outside that time.
extern ScriptTimerList* g_scriptTimers;
