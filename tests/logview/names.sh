#!/bin/bash
# names.sh [--wine EMULATOR] VIEWER TEXT_TOOL LOG_NAME
# The viewer program in a folder named with letters outside the ANSI code page of a German
# Windows, under a German locale: it shows the log beside it, and Escape ends it.
source "$(dirname "$0")/lib.sh"
lv_begin names "$@"
[[ -n $LV_WINE ]] && shift 2
VIEWER=$1 TEXT_TOOL=$2 LOG_NAME=$3

APP="$LV_DIR/Příliš žluťoučký kůň"
lv_app "$APP"
printf '%s\r\n' "05.01.2026 10:00:00 Program execute" \
  "05.01.2026 10:00:10 Odesilam echo: 198.51.100.2" \
  "05.01.2026 10:00:10 An Echo was received" >"$APP/$LOG_NAME"

# The character type sets Wine's code page.
export LC_ALL= LC_CTYPE=de_DE.UTF-8
(cd "$APP" && lv_run 120 "$VIEWER" >"$LV_DIR/viewer.out" 2>&1) &
VIEWER_PID=$!
lv_viewer_window
lv_viewer_text >"$LV_DIR/text.txt"
tr -d '\r' <"$APP/$LOG_NAME" | diff - "$LV_DIR/text.txt" >"$LV_DIR/diff" ||
  fail "the viewer in a Czech folder does not show its log (see $LV_DIR/diff)"
xdotool windowfocus --sync "$WID" key --clearmodifiers Escape 2>/dev/null
lv_ended_with_zero || fail "the program did not end with 0 when Escape closed its window"
finish
