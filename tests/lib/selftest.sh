#!/bin/bash
# The test library itself: the log reader on every timestamp form (the date alone at midnight's
# first second, 24 and 12 hours), the verdicts that fail, fatal, skip and finish give whatever
# the script does afterwards, the clean-up steps in reverse order, and the waits' results.
source "$(dirname "$0")/testlib.sh"
LIB=$(cd "$(dirname "$0")" && pwd)/testlib.sh
DIR=$(mktemp -d)
at_exit rm -rf "$DIR"

printf '%s\r\n' "20.12.2026 17:46:24 Program execute" "21.12.2026 An Echo was received" \
  "12/20/2026 5:46:24 PM Odesilam echo: 10.0.0.1" "12/21/2026 12:00:01 AM Program exit" \
  "2026-12-20 0:00:05 Odesilam echo: 12:00:00 x" "20. 12. 2026 23:59:59 Timeout occurred" \
  >"$DIR/log"
expect_eq "log lines" "$(log_lines "$DIR/log" | tr '\t' '|' | paste -sd,)" \
  "63984|Program execute,0|An Echo was received,63984|Odesilam echo: 10.0.0.1,1|Program exit,5|Odesilam echo: 12:00:00 x,86399|Timeout occurred"
expect_eq "a missing log" "$(messages "$DIR/none")" ""
expect_eq "stamps" "$(stamps "$DIR/log" "^Odesilam" | paste -sd,)" "63984,5"

# run BODY: a script that sources the library and runs BODY; OUT its output, RC its status.
run() {
  printf 'source %q\n%s\n' "$LIB" "$1" >"$DIR/script.sh"
  OUT=$(bash "$DIR/script.sh" 2>&1)
  RC=$?
}
run 'fail "one"; echo "goes on"; exit 0'
expect_eq "fail goes on and ends with 1" "$RC|$OUT" "1|FAIL: one
goes on"
run 'at_exit echo "first registered"; at_exit echo "last registered"; fatal "two"; echo "never"'
expect_eq "fatal ends at once, after its clean-up in reverse order" "$RC|$OUT" "1|FAIL: two
last registered
first registered"
run 'at_exit false; skip "not here"'
expect_eq "skip" "$RC|$OUT" "77|skipped: not here"
run 'expect_eq "x" a a; finish "all"'
expect_eq "finish" "$RC|$OUT" "0|passed: all"
run 'expect_eq "x" a b; finish "all"'
expect_eq "finish after a fault" "$RC|$OUT" "1|FAIL: x: got [a], wanted [b]"

(exit 3) &
wait_exit $! 5
expect_eq "wait_exit: the status" "$?" 3
sleep 30 &
wait_exit $! 1
expect_eq "wait_exit: killed at the deadline" "$?" 124
start=$SECONDS
wait_until 1 false
expect_eq "wait_until: false at the deadline" "$?|$(((SECONDS - start) <= 2))" "1|1"
wait_until 5 test -d "$DIR"
expect_eq "wait_until: true" "$?" 0
finish
