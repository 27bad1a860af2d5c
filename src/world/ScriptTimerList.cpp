/*
 * Keeps delayed callbacks in a fixed array, where an entry with a null callback is free. Add
 * stamps a due time measured from the list's creation, Poll compares it with the clock and
 * notifies, and the cancelling calls release what still waits. The running flag marks the entry
 * being notified, so a callback may add or cancel timers without disturbing its own.
 */
#include "world/ScriptTimerList.h"

#include "audio/SoundCallback.h"
#include "core/GameClock.h"

ScriptTimerList* g_scriptTimers = nullptr;

ScriptTimerList::ScriptTimerList(const GameClock& clock)
    : clock_(clock), start_(clock.GetTicks()) {}

ScriptTimerList::~ScriptTimerList() { CancelAll(); }

float ScriptTimerList::Elapsed() const {
  // Ticks are subtracted as integers and divided as doubles, so precision is lost only in the
  // final float.
  return static_cast<float>(static_cast<double>(clock_.GetTicks() - start_) /
                            static_cast<double>(clock_.Frequency()));
}

bool ScriptTimerList::Add(float delaySeconds, SoundCallback* callback, void* data) {
  if (callback == nullptr) return false;
  for (Entry& entry : entries_) {
    if (entry.callback != nullptr) continue;
    entry.callback = callback;
    entry.due = Elapsed() + delaySeconds;
    entry.data = data;
    entry.running = false;
    return true;
  }
  return false;
}

void ScriptTimerList::Poll() {
  for (Entry& entry : entries_) {
    // The clock is read per entry, so that a timer of delay 0 that an earlier callback of this
    // pass added is due here although the counter moved on meanwhile.
    if (entry.callback == nullptr || entry.running || Elapsed() < entry.due) continue;
    // Set before the call, while the entry still counts as taken, so that Add inside the callback
    // cannot reuse it.
    entry.running = true;
    entry.callback->Notify(entry.data);
    entry = Entry();
  }
}

void ScriptTimerList::Release(Entry& entry) {
  SoundCallback* callback = entry.callback;
  void* data = entry.data;
  // Freed before the callback is told, from copies of its fields.
  entry = Entry();
  callback->Release(data);
}

void ScriptTimerList::CancelAll() {
  for (Entry& entry : entries_) {
    if (entry.callback != nullptr && !entry.running) Release(entry);
  }
}

void ScriptTimerList::CancelMatching(SoundCallback* callback,
                                     bool (*match)(const void* data, const void* key),
                                     const void* key) {
  for (Entry& entry : entries_) {
    if (entry.callback == callback && callback != nullptr && !entry.running &&
        match(entry.data, key)) {
      Release(entry);
    }
  }
}

int ScriptTimerList::PendingCount() const {
  int count = 0;
  for (const Entry& entry : entries_) count += entry.callback != nullptr ? 1 : 0;
  return count;
}
