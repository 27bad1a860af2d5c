#!/usr/bin/env bash
# Makes the German main menu's buttons beside its screen file, under the names of the system
# package's English ones, which they stand over (drawn by menu-art.sh). Without kimpack
# nothing is made.
#   make-menus.sh <tools folder>   (run in its own folder)
set -euo pipefail
source "$SAMPLE_SOURCE/menu-art.sh"

menu_button new 220 40 'Neues Spiel'
menu_button resume 220 40 'Fortsetzen'
menu_button options 220 40 'Optionen'
menu_button quit 220 40 'Beenden'
