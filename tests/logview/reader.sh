#!/bin/bash
# reader.sh VIEWER WRITER TEXT_TOOL: the viewer program run by an ordinary user on the log of a
# service running as root (owned by root, mode 0644, in a folder only root may write): it shows
# the log's last 199 lines, then the lines that a writer running as root adds.
source "$(dirname "$0")/lib.sh"
[[ $EUID -eq 0 ]] || skip "the log's owner must be another user than the viewer's"
lv_begin reader "$@"
VIEWER=$1 WRITER=$2 TEXT_TOOL=$3
AS_READER=(setpriv --reuid=65534 --regid=65534 --clear-groups)  # nobody

# The reader must reach the viewer, its leak-check suppressions and the log wherever the
# checkout lies: they are copied to a folder of their own that every user may pass.
reachable_folder SHARED
cp "$VIEWER" "$LV_HERE/lsan.supp" "$SHARED/" || fatal "no viewer $VIEWER"
VIEWER=$SHARED/$(basename "$VIEWER")
export LSAN_OPTIONS=suppressions=$SHARED/lsan.supp
APP=$SHARED/app
LOG=$APP/quelt-pingsrv.log
mkdir -p "$APP" "$SHARED/home"
chmod 0755 "$APP"
chown 65534:65534 "$SHARED/home"
awk 'BEGIN { for (i = 1; i <= 300; i++) printf "line %d\r\n", i }' >"$LOG"
chmod 0644 "$LOG"
[[ $("${AS_READER[@]}" sh -c 'test -r "$1" && ! test -w "$1" && echo read-only' _ "$LOG") == read-only ]] ||
  fatal "the reader may not read the log or may write it"

HOME=$SHARED/home lv_run 120 "${AS_READER[@]}" "$VIEWER" "$LOG" >"$LV_DIR/viewer.out" 2>&1 &
VIEWER_PID=$!
lv_viewer_window

lv_viewer_text >"$LV_DIR/tail.txt"
tail -n 199 "$LOG" | tr -d '\r' | cmp -s - "$LV_DIR/tail.txt" ||
  fatal "the viewer does not show the last 199 lines (see $LV_DIR/tail.txt)"

lv_run 60 "$WRITER" "$LOG" "probe 1" "probe 2" "probe 3" || fatal "the writer failed"
tail -n +102 "$LOG" | tr -d '\r' >"$LV_DIR/expected.txt"
grep -qx '.* probe 3' "$LV_DIR/expected.txt" || fatal "the writer's entries are not in the log"
shows_the_log() { lv_viewer_text | cmp -s - "$LV_DIR/expected.txt"; }
wait_until 20 shows_the_log || {
  lv_viewer_text >"$LV_DIR/shown.txt"
  fatal "the viewer does not show the lines added (see $LV_DIR/shown.txt and expected.txt)"
}
[[ $(stat -c %U:%a "$LOG") == root:644 ]] || fatal "the log's owner or mode changed"

xdotool windowfocus --sync "$WID" key --clearmodifiers Escape 2>/dev/null
lv_ended_with_zero || fatal "the program did not end with 0 when Escape closed its window"
finish
