#!/bin/bash
# planted.sh VIEWER TEXT_TOOL: root's viewer on a log in a folder that another user (nobody) may
# write, as a web root is: what nobody puts at the log's name once the viewer follows it (a link
# to a file only root may read, then a FIFO) is never shown nor waited for, and Escape still
# ends the program.
source "$(dirname "$0")/lib.sh"
[[ $EUID -eq 0 ]] || skip "needs root, to be another user than nobody"
lv_begin planted "$@"
VIEWER=$1 TEXT_TOOL=$2
AS_NOBODY=(setpriv --reuid=65534 --regid=65534 --clear-groups)

reachable_folder SHARED
APP=$SHARED/app
LOG=$APP/quelt-pingsrv.log
SECRET=$SHARED/secret
mkdir -p "$APP" "$SECRET"
chown 65534:65534 "$APP"
chmod 0700 "$SECRET"
printf 'secret line\r\n' >"$SECRET/key"
chmod 0600 "$SECRET/key"
printf '20.12.2026 3:00:00 Program execute\r\n' >"$LOG"

lv_run 120 "$VIEWER" "$LOG" >"$LV_DIR/viewer.out" 2>&1 &
VIEWER_PID=$!
lv_viewer_window
shows() { lv_viewer_text | grep -q "$1"; }
wait_until 10 shows 'Program execute' || fatal "the viewer does not show the log"

# A link to root's file, with more in it than the log had: the viewer must not read through it.
"${AS_NOBODY[@]}" sh -c 'rm -f "$1" && ln -s "$2" "$1"' _ "$LOG" "$SECRET/key" ||
  fatal "nobody could not plant the link"
printf 'secret line %s\r\n' 2 3 4 >>"$SECRET/key"
sleep 2
shows secret && fail "the viewer showed a file through a link planted at the log's name"

# A FIFO with nobody to write it: no look may wait for a writer.
"${AS_NOBODY[@]}" sh -c 'rm -f "$1" && mkfifo -m 0666 "$1"' _ "$LOG" || fatal "nobody could not plant the FIFO"
sleep 2
xdotool windowfocus --sync "$WID" key --clearmodifiers Escape 2>/dev/null
lv_ended_with_zero || fail "the program did not end with 0 when Escape closed its window"
shows secret 2>/dev/null && fail "the viewer showed what the link named"
finish
