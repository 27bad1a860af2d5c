#!/bin/sh
# A player's session with the built program, run in its program folder on a virtual X server:
# the options (music's third step, subtitles off), a new game, a walk from the hall to the desk,
# a save to slot 1, then the key taken to the box on the shelf and out to the main menu and quit;
# a second start resumes, saves the resumed place to slot 3, loads slot 1 from the game menu and
# saves what it brought back to slot 2. Each start's exit code goes to exit1.txt and exit2.txt,
# the autosave the first start left to autosave1.sav, the program's errors to stderr1.txt and
# stderr2.txt.
#
# Presses and releases are apart by more than a frame: the game reads the buttons' state once a
# frame. Waits outlast the 1 s fades and walks with room for a slow machine.

win=

press() {  # x y [button]
  xdotool mousemove --window "$win" "$1" "$2"
  sleep 0.4
  xdotool mousedown "${3:-1}"
  sleep 0.4
  xdotool mouseup "${3:-1}"
  sleep 0.4
}

key() {  # key [seconds to wait after]
  xdotool key "$1"
  sleep "${2:-0.8}"
}

# Waits at most 10 s for a file to be there.
wait_for() {
  i=0
  until [ -s "$1" ]; do
    i=$((i + 1))
    [ $i -gt 100 ] && return
    sleep 0.1
  done
}

# Starts the program and waits for its window, the logos skipped and the main menu faded in.
start() {
  ./vorn 2> "stderr$1.txt" &
  pid=$!
  i=0
  until xwininfo -name VORN 2>/dev/null | grep -q IsViewable; do
    i=$((i + 1))
    [ $i -gt 300 ] && break
    sleep 0.1
  done
  win=$(xdotool search --name "^VORN$" | head -1)
  xdotool mousemove --window "$win" 700 100
  sleep 0.3
  for logo in 1 2 3; do key Escape 0.5; done
  sleep 1.5
}

# Out of the game menu to the main menu, which quits; the exit code to exit<run>.txt. A program
# still running half a minute after Q is ended, and says "running" there instead.
leave() {
  key x 3
  key q 1
  i=0
  while kill -0 $pid 2>/dev/null && [ $i -lt 300 ]; do
    i=$((i + 1))
    sleep 0.1
  done
  if kill -0 $pid 2>/dev/null; then
    kill -TERM $pid
    wait $pid
    echo running > "exit$1.txt"
  else
    wait $pid
    echo $? > "exit$1.txt"
  fi
}

start 1
key o
press 436 145           # music: the third of five steps
press 500 235           # subtitles: from the language to none
key Return 1.5
key n 3                 # a new game in the hall, facing the door
press 400 300 && sleep 2  # the door: a walk to the desk
key Escape 1.5          # the game menu
key s
key 1
wait_for Data/Save/level_03/vorn_01.sav
sleep 0.5
key Escape 1.5          # back into the game
press 190 500           # the key, into the hand
press 400 300 3         # and back into the inventory, which shows it for a while
press 750 300 && sleep 4  # the right edge: a walk to the shelf
key space 1.5           # the drawer: box, candle, key
press 365 45            # the key, into the hand
press 620 140           # over the box's place, above the crate: the box opens into the gem
key Escape 1.5
leave 1
cp Data/Save/vorn.sav autosave1.sav

start 2
key c 3                 # resume: the autosave
key Escape 1.5
key s
key 3
wait_for Data/Save/level_03/vorn_03.sav
sleep 0.5
key l
key 1                   # asks first, in a game
key Return 4
key Escape 1.5
key s
key 2
wait_for Data/Save/level_03/vorn_02.sav
sleep 0.5
leave 2
