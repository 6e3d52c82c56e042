#!/bin/bash
# Started by a user without a switch, the service dispatcher fails: one event-log entry, under
# the executable's file name, with the system's text for the failure; exit code 0; no log file.
# usage: user-start.sh NAME EMULATOR EXE SVCCTL LOG
source "$(dirname "$0")/lib.sh"
WT_SVCCTL=$4
wt_begin "$1" "$2" "$3"

start=$SECONDS
wt_run
expect_eq "exit code" "$?" 0
echo "ran for $((SECONDS - start)) s"
# Wine leaves the dispatcher's error code at 0; the host reports the code that says what
# happened, ERROR_FAILED_SERVICE_CONTROLLER_CONNECT (1063), as Windows sets it.
expect_eq "event" "$(wt_events "$WT_DIR/run-stderr.log")" "$(wt_escape "$(wt_system_text 1063)")"
expect_eq "entry kind" "$(wt_event_kinds "$WT_DIR/run-stderr.log")" "0x0001 0x0000 0x00000000 0x0001"
expect_eq "event source" "$(wt_event_sources "$WT_DIR/run-stderr.log")" "${WT_EXE##*/}"
[[ -e $WT_APP/$5 ]] && fatal "a log file was created"
[[ -z $(wt_boxes) ]] || fatal "a box was shown: $(wt_boxes)"
finish
