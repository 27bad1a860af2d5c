#!/usr/bin/env bash
# The threaded tests built with ThreadSanitizer: the refill threads, the mixer and the main
# thread share the audio system, a movie's reader thread hands blocks to the main thread, the
# board game's computer steps run on worker threads, and any unguarded access fails the run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
"$root/scripts/configure.sh" "$root/build/tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORN_TSAN=ON -DVORN_BENCH=OFF
cd "$root/build/tsan"
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
# Every audio test, the mixer's tests from the platform layer and the lock test, whose body runs
# on a thread of its own.
SDL_AUDIODRIVER=dummy ./tests/audio_tests
SDL_AUDIODRIVER=dummy ./tests/platform_tests --gtest_filter='SoundMixer*'
./tests/core_tests --gtest_filter='ScopedLock*'
# The movie player's reader thread against the main thread, without the display tests.
SDL_AUDIODRIVER=dummy ./tests/movie_tests --gtest_filter='-GlMovie*'
# The board game: one worker thread per computer step, handed back through the busy flag.
./tests/puzzles_tests --gtest_filter='AlquerqueThread*:AlquerqueGame*'
