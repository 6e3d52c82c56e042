#!/bin/bash
# with-display.sh [--wine EMULATOR] TEST [ARGS...]: runs a test executable on an Xvfb display of
# its own; with --wine, through the emulator in a Wine prefix and server of its own.
source "$(dirname "$0")/lib.sh"
name=$(basename "$1" .exe)
[[ $1 == --wine ]] && name=$(basename "$3" .exe)
lv_begin "$name" "$@"
[[ -n $LV_WINE ]] && shift 2
lv_run 180 "$@"
