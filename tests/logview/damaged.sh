#!/bin/bash
# damaged.sh [--wine EMULATOR] VIEWER TEXT_TOOL
# The viewer program on a log that a power cut and a foreign writer have damaged: a run of NULs
# where lines were being appended, a line of 4,500,000 bytes, and the lines written after them.
# Every line is shown, the long one cut to 4,096 bytes; lines appended later are followed past
# another run of NULs; Escape still ends the program.
source "$(dirname "$0")/lib.sh"
lv_begin damaged "$@"
[[ -n $LV_WINE ]] && shift 2
VIEWER=$1 TEXT_TOOL=$2

APP=$LV_DIR/app
LOG=$APP/monitor.log
lv_app "$APP"

long=$(head -c 4096 /dev/zero | tr '\0' x)
{
  printf '20.12.2026 10:00:00 Program execute\r\n20.12.2026 10:00:10 Odesilam echo: 192.0.2.1\r\n'
  printf '20.12.2026 10:00:10 An Ech'
  head -c 300000 /dev/zero
  printf '20.12.2026 10:05:00 Program execute\r\n'
  head -c 4500000 /dev/zero | tr '\0' x
  printf '\r\n20.12.2026 10:05:10 Odesilam echo: 192.0.2.1\r\n'
} >"$LOG"
cat >"$LV_DIR/expected.txt" <<TEXT
20.12.2026 10:00:00 Program execute
20.12.2026 10:00:10 Odesilam echo: 192.0.2.1
20.12.2026 10:00:10 An Ech
20.12.2026 10:05:00 Program execute
$long
20.12.2026 10:05:10 Odesilam echo: 192.0.2.1
TEXT

lv_run 120 "$VIEWER" "$(lv_path "$LOG")" >"$LV_DIR/viewer.out" 2>&1 &
VIEWER_PID=$!
lv_viewer_window

shows() {
  lv_viewer_text >"$LV_DIR/shown.txt" && cmp -s "$LV_DIR/shown.txt" "$LV_DIR/expected.txt"
}
wait_until 20 shows ||
  fatal "not every line shown, or the long one not cut (see $LV_DIR/shown.txt, expected.txt)"

# Lines appended after another power cut are followed.
{
  head -c 100000 /dev/zero
  printf '20.12.2026 11:00:00 Program execute\r\n'
} >>"$LOG"
printf '20.12.2026 11:00:00 Program execute\n' >>"$LV_DIR/expected.txt"
wait_until 20 shows ||
  fatal "the line after the second run of NULs is not shown (see $LV_DIR/shown.txt)"

import -window "$WID" "$LV_DIR/viewer.png" 2>/dev/null || fatal "no screenshot"
xdotool windowfocus --sync "$WID" key --clearmodifiers Escape 2>/dev/null
lv_ended_with_zero || fatal "the program did not end with 0 when Escape closed its window"
finish "screenshot: $LV_DIR/viewer.png"
