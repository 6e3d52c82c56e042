#!/bin/bash
# program.sh [--wine EMULATOR] VIEWER WRITER TEXT_TOOL LOG_NAME
# The viewer program on a real log beside it (its default when started without arguments): it
# shows the log's last 199 lines, then every line a running TLogger adds, also across the
# rotation that this writer causes; Ctrl+E hands a copy to the desktop; closing the window ends
# the program. A screenshot of the window stays in the test's folder.
source "$(dirname "$0")/lib.sh"
lv_begin program "$@"
[[ -n $LV_WINE ]] && shift 2
VIEWER=$1 WRITER=$2 TEXT_TOOL=$3 LOG_NAME=$4

APP=$LV_DIR/app
LOG=$APP/$LOG_NAME
mkdir -p "$LV_DIR/tmp"
lv_app "$APP"

# 49,999 filler lines of 100 bytes and one shorter: 50 bytes below the rotation size, so that the
# writer's lines move the log aside.
awk 'BEGIN { for (i = 1; i < 50000; i++) printf "%-98s\r\n", "filler " i; printf "%-48s\r\n", "filler last" }' >"$LOG"
[[ $(stat -c %s "$LOG") == 4999950 ]] || fatal "filler of the wrong size"

start_viewer() {
  if [[ -n $LV_WINE ]]; then
    lv_run 120 "$VIEWER" "$@" >"$LV_DIR/viewer.out" 2>&1 &
  else
    # The fake xdg-open records what the desktop was asked to open. (Not for Wine: with another
    # TMPDIR it would look for its server elsewhere.)
    PATH=$LV_HERE/fake-desktop:$PATH QP_OPENED=$LV_DIR/opened TMPDIR=$LV_DIR/tmp \
      lv_run 120 "$VIEWER" "$@" >"$LV_DIR/viewer.out" 2>&1 &
  fi
  VIEWER_PID=$!
  lv_viewer_window
}

if [[ -n $LV_WINE ]]; then
  # A fresh prefix knows notepad but has not tied text files to it, as a desktop would.
  lv_run 60 reg add 'HKCR\.txt' /ve /d txtfile /f >/dev/null 2>&1 || fatal "no .txt association"
fi
start_viewer

geometry=$(xdotool getwindowgeometry "$WID" | tr -s ' ' | tail -2 | tr '\n' ' ')
[[ $geometry == *"Position: 250,202"*"Geometry: 780x620"* ]] ||
  fatal "not 780 x 620 centred on the 1280 x 1024 screen: $geometry"

lv_viewer_text >"$LV_DIR/tail.txt"
tail -n 199 "$LOG" | tr -d '\r' | diff - "$LV_DIR/tail.txt" >/dev/null ||
  fatal "the viewer does not show the last 199 lines (see $LV_DIR/tail.txt)"

# The writer opens the log with no sharing and drops a line whose open meets one of the
# viewer's reads, and a rename that meets one is put off to its next line: that is how the log
# is meant to behave. So the writer runs again until the log has been moved aside and a new one
# begun, and the viewer must then show exactly what the two files hold after the lines it began
# with.
moved_aside() {
  rotated=$(ls "$APP" | grep -E '_[0-9]{6}_[0-9]{6}\.log$' | head -1)
  [[ -n $rotated && -s $LOG ]]
}
write_until_moved() {
  lv_run 60 "$WRITER" "$LOG" "probe 1" "probe 2" "probe 3" || fatal "the writer failed"
  moved_aside
}
wait_until 60 write_until_moved ||
  fatal "the writer did not move the log aside and begin a new one: $(ls "$APP")"
cat "$APP/$rotated" "$LOG" | tr -d '\r' | tail -n +49802 >"$LV_DIR/expected.txt"
grep -q 'probe [123]' "$LV_DIR/expected.txt" || fatal "none of the writer's entries was written"
shows_the_files() { lv_viewer_text | cmp -s - "$LV_DIR/expected.txt"; }
wait_until 20 shows_the_files || {
  lv_viewer_text >"$LV_DIR/shown.txt"
  fatal "lines lost or doubled around the rotation (see $LV_DIR/shown.txt and expected.txt)"
}

# A click below the text clears the selection that reading the text made.
[[ -z $LV_WINE ]] && xdotool mousemove --window "$WID" 600 585 click 1 2>/dev/null && sleep 0.3
import -window "$WID" "$LV_DIR/viewer.png" 2>/dev/null || fatal "no screenshot"

# Escape closes the window, and with it the program.
xdotool windowfocus --sync "$WID" key --clearmodifiers Escape 2>/dev/null
lv_ended_with_zero || fatal "the program did not end with 0 when Escape closed its window"

# Once more with the log named on the command line. Ctrl+E: a copy of the log in the temporary
# folder, handed to the desktop's editor.
start_viewer "$(lv_path "$LOG")"
xdotool windowfocus --sync "$WID" key --clearmodifiers ctrl+e 2>/dev/null
if [[ -n $LV_WINE ]]; then
  editor=$(timeout 30 xdotool search --sync --onlyvisible --name "~${LOG_NAME}.txt" 2>/dev/null)
  [[ -n $editor ]] || fatal "no editor window with the copy"
else
  wait_until 10 test -s "$LV_DIR/opened" || fatal "the desktop was not asked to open a copy"
  copy=$LV_DIR/tmp/~$LOG_NAME.txt
  [[ $(cat "$LV_DIR/opened") == "$copy" ]] || fatal "opened [$(cat "$LV_DIR/opened")], not $copy"
  cmp -s "$copy" "$LOG" || fatal "the copy differs from the log"
fi

# The window's close box: the window manager's close request on Linux, SC_CLOSE on Windows.
if [[ -n $LV_WINE ]]; then
  lv_run 30 "$TEXT_TOOL" close || fatal "no close request sent"
else
  "$TEXT_TOOL" close "$WID" || fatal "no close request sent"
fi
lv_ended_with_zero || fatal "the program did not end with 0 when its window was closed"
[[ -n $LV_WINE || ! -e $copy ]] || fatal "the copy was left behind"
finish "screenshot: $LV_DIR/viewer.png"
