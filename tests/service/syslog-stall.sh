#!/bin/bash
# A system log that stops taking entries holds up neither the ticks nor the stop: once a
# datagram socket at /dev/log that never reads is full (the change command's output floods it,
# and every tick fails with an entry of its own), and again with no system log and standard
# error a pipe that nobody reads, the log gets its line each second and SIGTERM ends the service
# as quickly as ever. As root: a network namespace of the test's own, a private /dev.
source "$(dirname "$0")/../lib/testlib.sh"
need_root "a network namespace, a private /dev"
own_netns SYSLOG_STALL "$@"
source "$(dirname "$0")/lib.sh"

# No route to the host: every tick fails at once, with an entry. The first is the down change,
# whose command writes more than the system log's queue and a pipe's buffer hold.
ini=$'[PING]\nIP=10.99.0.1\nINTERVAL=1\n[MONITOR]\nDOWNAFTER=1\nONCHANGE=flood.sh\n'
flood='#!/bin/sh
line=$(printf "%02000d" 0)
i=0
while [ $i -lt 150 ]; do echo "$line"; i=$((i + 1)); done
'

# check_stalled NAME: the service of run NAME keeps ticking once a second for 8 s after its
# down change, and ends within 3 s of SIGTERM.
check_stalled() {
  local name=$1 from gap ticks started
  wait_messages "$LOG" '^Odesilam echo: ' 3 20 || fail "$name: no ticks"
  sleep 8
  read -r ticks gap < <(stamps "$LOG" '^Odesilam echo: ' | awk '
    { if (n++ && $1 - last > max) max = $1 - last; last = $1 } END { print n + 0, max + 0 }')
  ((ticks >= 9)) || fail "$name: $ticks ticks in 10 s"
  ((gap <= 2)) || fail "$name: the ticks stopped for $gap s"
  started=$SECONDS
  stop_service "$SVC_PID" TERM 15
  expect_eq "$name: exit status" "$SVC_STATUS" 0
  ((SECONDS - started <= 3)) || fail "$name: the stop took $((SECONDS - started)) s"
  messages "$LOG" | tail -n 1 | expect_only_lines "$name: last line" "Program exit"
}

# A system log that never reads: a datagram socket nobody receives from.
DIR=$(new_run socket "$ini")
LOG=$(log_of "$DIR")
printf '%s' "$flood" >"$DIR/flood.sh"
chmod 755 "$DIR/flood.sh"
start_sink "$T/syslog.sock" "$T/syslog"
kill -STOP "${PIDS[-1]}"
SYSLOG_SOCK=$T/syslog.sock start_service "$DIR"
check_stalled "socket"

# No system log (the private /dev's log is no socket), standard error a pipe nobody reads.
DIR=$(new_run pipe "$ini")
LOG=$(log_of "$DIR")
printf '%s' "$flood" >"$DIR/flood.sh"
chmod 755 "$DIR/flood.sh"
touch "$T/no-socket"
mkfifo "$T/stderr"
exec 3<>"$T/stderr"
(cd "$DIR" && exec unshare -m bash -c "$PRIVATE_DEV" bash "$T/no-socket" \
  env LC_ALL=de_DE.UTF-8 "$DIR/$EXE_NAME" </dev/null >"$DIR/stdout" 2>"$T/stderr") &
SVC_PID=$!
PIDS+=("$SVC_PID")
check_stalled "pipe"
exec 3<&-
finish
