#!/bin/bash
# Control signals and the states systemd hears on its notify socket: pause and continue while
# the ticks go on, interrogate, shutdown without a closing line, Ctrl-C, and a start that fails.
# Runs in the test network's probe namespace, as root.
source "$(dirname "$0")/lib.sh"
need_root
REFUSE_TIMER=${3:?the preloaded timer refusal}

# Every notification of a run, one per line ("READY=1|STATUS=pinging 127.0.0.1 every 1 s").

notify=$T/notify.sock
start_sink "$notify" "$T/notify"
dir=$(new_run controls $'[PING]\nINTERVAL=1\n')
log=$(log_of "$dir")
start_service "$dir" NOTIFY_SOCKET="$notify"
pinging="pinging 127.0.0.1 every 1 s"
wait_lines "$T/notify" "^STATUS=$pinging$" 1 5
kill -USR1 "$SVC_PID"
wait_lines "$T/notify" "^STATUS=paused: $pinging$" 1 5
# Paused: the ticks go on.
before=$(grep -c "An Echo was received" "$log")
wait_lines "$log" "An Echo was received" $((before + 2)) 10
kill -HUP "$SVC_PID"
wait_lines "$T/notify" "^STATUS=paused: $pinging$" 2 5
kill -USR2 "$SVC_PID"
wait_lines "$T/notify" "^STATUS=$pinging$" 2 5
stop_service "$SVC_PID" PWR 15
expect_eq "shutdown: exit status" "$SVC_STATUS" 0
expect_eq "notifications" "$(tr -d '\r' <"$T/notify" | grep -v '^$' | tr '\n' '|')" \
  "STATUS=start pending|STATUS=start pending|READY=1|STATUS=$pinging|STATUS=pause pending|STATUS=paused: $pinging|STATUS=paused: $pinging|STATUS=continue pending|READY=1|STATUS=$pinging|STOPPING=1|STATUS=stop pending|STATUS=stopped|"
messages "$log" | grep -q "Program exit" && fail "shutdown: the log has a closing line"
expect_eq "shutdown: first line" "$(messages "$log" | head -1)" "Program execute"

# Ctrl-C in the foreground stops like a stop request.
dir=$(new_run interrupt)
log=$(log_of "$dir")
start_service "$dir"
wait_lines "$log" "Program execute$" 1 5
stop_service "$SVC_PID" INT 10
expect_eq "Ctrl-C: exit status" "$SVC_STATUS" 0
expect_eq "Ctrl-C: lines" "$(messages "$log" | tr '\n' '|')" "Program execute|Program exit|"

# The system refuses the timer: the start fails with an event-log entry under the service's
# name and a failure exit status; the log ends with its opening line.
: >"$T/notify"
start_sink "$T/syslog.sock" "$T/syslog"
dir=$(new_run refused)
log=$(log_of "$dir")
SYSLOG_SOCK=$T/syslog.sock start_service "$dir" NOTIFY_SOCKET="$notify" \
  LD_PRELOAD="$(realpath "$REFUSE_TIMER")" ASAN_OPTIONS=verify_asan_link_order=0
stop_service "$SVC_PID" 0 10  # signal 0: just wait for the end
[[ $SVC_STATUS -ne 0 ]] || fail "failed start: exit status 0"
expect_eq "failed start: lines" "$(messages "$log" | tr '\n' '|')" "Program execute|"
expect_eq "failed start: event" "$(syslog_entries)" \
  "QUELT_PingSrv[$SVC_PID]: Service failed on start: Not enough timers available"
expect_eq "failed start: notifications" "$(tr -d '\r' <"$T/notify" | grep -v '^$' | tr '\n' '|')" \
  "STATUS=start pending|STATUS=start pending|STATUS=stopped|"

# An executable whose path is longer than the system's limit (4095 bytes) fails its start with
# an entry, instead of logging to ".log" in its working folder. Only a relative name reaches
# such a folder: it is entered one step at a time and the executable started from there.
: >"$T/syslog"
step=$(printf 'd%.0s' {1..199})
(cd "$T" || exit 1
  for ((i = 0; i < 22; ++i)); do mkdir -p "$step" && cd "$step" || exit 1; done
  cp "$EXE_SRC" . || exit 1
  exec unshare -m bash -c "$PRIVATE_DEV" bash "$T/syslog.sock" env LC_ALL=de_DE.UTF-8 \
    "./$EXE_NAME" </dev/null >"$T/deep.stdout" 2>&1) &
SVC_PID=$!
PIDS+=("$SVC_PID")
stop_service "$SVC_PID" 0 10
[[ $SVC_STATUS -ne 0 ]] || fail "long path: exit status 0"
expect_eq "long path: event" "$(syslog_entries)" \
  "QUELT_PingSrv[$SVC_PID]: Service failed on start: File name too long"
expect_eq "long path: logs" "$(cd "$T" && find "$step" -name '*.log' -printf '%f\n')" ""
finish
