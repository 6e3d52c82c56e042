#!/bin/bash
# A start that fails is shown by the SCM as a failure (not as a clean stop): SERVICE_STOPPED
# with ERROR_SERVICE_SPECIFIC_ERROR (1066) and a non-zero service-specific code, besides the
# event-log entry "Service failed on start: ..." under the service's name.
# usage: host-start-failure.sh NAME EMULATOR PROBE
source "$(dirname "$0")/lib.sh"
WT_SERVICE=QP_HostProbe
wt_begin "$1" "$2" "$3"
touch "$WT_APP/fail-start"

wt_run /install /silent || fatal "install exited $?"
wt_sc start "$WT_SERVICE" >/dev/null
wait_until 20 wt_state_is 1 || fatal "not stopped: state $(wt_state)"
wait_until 10 wt_exe_gone || fatal "the process lives on after the failed start"
status=$(wt_sc query "$WT_SERVICE")
grep -qE 'WIN32_EXIT_CODE +: 1066 ' <<<"$status" || fatal "no service-specific error: $status"
grep -qE 'SERVICE_EXIT_CODE +: [1-9]' <<<"$status" || fatal "no service-specific code: $status"
expect_eq "event" "$(wt_events)" "Service failed on start: probe start refused"
expect_eq "event source" "$(wt_event_sources)" "$WT_SERVICE"
grep -qx tick "$WT_APP/probe.log" && fatal "a tick came after the failed start"
finish
