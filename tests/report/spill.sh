#!/bin/bash
# spill.sh REPORT: a report over more outages than it holds in memory keeps the rest in a
# scratch file of the temporary folder (here a sticky folder open to all, as /tmp). While the
# report runs the file is its owner's alone (mode 0600) with no name that another could open, and
# after an interrupt or a termination nothing of it is left.
source "$(dirname "$0")/lib.sh"
REPORT=$1
[[ -d /proc/self/fd ]] || skip "no /proc to find the report's files"
reachable_folder DIR
mkdir -p "$DIR/tmp"
chmod 1777 "$DIR/tmp"
awk 'BEGIN {
  for (i = 0; i < 40000; i++) {
    stamp = sprintf("%02d.01.2026 %02d:%02d:%02d", 5 + int(i / 8640), i / 360 % 24, i / 6 % 60, i % 6 * 10)
    printf "%s Odesilam echo: 198.51.100.2\r\n", stamp
    printf "%s %s\r\n", stamp, i % 2 ? "An Echo was received" : "Timeout occurred before a response was received"
  } }' >"$DIR/flap.log"
mkfifo "$DIR/out"

for signal in INT TERM; do
  # The text's outages fill a pipe nobody reads: the report waits there with its file open.
  exec 3<>"$DIR/out"
  TMPDIR=$DIR/tmp timeout 60 "$REPORT" --locale de_DE.UTF-8 "$DIR/flap.log" >"$DIR/out" \
    2>"$DIR/err" &
  pid=$!
  # The report is timeout's child.
  spill_fd() {
    local report
    report=$(pgrep -P "$pid") || return 0
    find "/proc/$report/fd" -lname "$DIR/tmp/quelt-report-*" -print -quit 2>/dev/null
  }
  has_spill() { [[ -n $(spill_fd) ]]; }
  wait_until 30 has_spill || fail "SIG$signal: no scratch file while the report runs"
  fd=$(spill_fd)
  if [[ -n $fd ]]; then
    expect_eq "SIG$signal: the scratch file's mode" "$(stat -L -c %a "$fd")" 600
    expect_eq "SIG$signal: names in the temporary folder while it runs" "$(ls -A "$DIR/tmp")" ""
  fi
  kill -"$signal" "$(pgrep -P "$pid")"
  wait_exit "$pid" 30
  rc=$?
  ((rc != 124)) || fail "SIG$signal: the report did not end"
  exec 3<&-
  expect_eq "SIG$signal: what the report left in the temporary folder" "$(ls -A "$DIR/tmp")" ""
done
finish "the report's scratch file"
