#!/usr/bin/env bash
# Makes the pictures of the menu screens beside their screen files (drawn by menu-art.sh):
# the main menu's four buttons; the game menu's panel and buttons; the options screen's panel,
# its option boxes (normal and lit) and buttons; the load and save screens' panels; the message
# boxes' panel and buttons. Without kimpack nothing is made.
#   make-menus.sh <tools folder>   (run in its own folder)
set -euo pipefail
source "$SAMPLE_SOURCE/menu-art.sh"

menu_button new 220 40 'New game'
menu_button resume 220 40 'Continue'
menu_button options 220 40 'Options'
menu_button quit 220 40 'Quit'

menu_panel game_menu.kim 300 320 'Game menu'
menu_button back 220 40 'Back to the game'
menu_button load 220 40 'Load'
menu_button save 220 40 'Save'
menu_button exit 220 40 'Main menu'

menu_panel options_panel.kim 800 600 'Options'
# The option boxes: a dim one and a lit one for each choice shown.
for choice in 'On:on' 'Off:off' 'Full screen:full' 'Window:window' '16 bits:16' '32 bits:32' \
              'None:aa0' '2x:aa2' '4x:aa4' '8x:aa8' 'Slow:slow' 'Normal:normal' 'Fast:fast' \
              'Easy:easy'; do
  text=${choice%%:*}
  name=${choice##*:}
  menu_label "opt_$name.kim" 110 30 '#24222a' '#a09880' "$text" 15
  menu_label "opt_${name}_hi.kim" 110 30 '#6a4028' '#fff4c0' "$text" 15
done
menu_label step.kim 36 30 '#24222a' '#a09880' '' 15
menu_label step_hi.kim 36 30 '#c89040' '#fff4c0' '' 15
menu_button apply 160 40 'Apply'
menu_button cancel 160 40 'Cancel'

menu_panel load_panel.kim 800 600 'Load a game'
menu_panel save_panel.kim 800 600 'Save the game'
menu_button back_slots 160 40 'Back'

menu_panel box.kim 420 220 ''
menu_button ok 120 40 'OK'
menu_button no 120 40 'Cancel'
