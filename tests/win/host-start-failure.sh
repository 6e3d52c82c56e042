#!/bin/bash
# A start that fails is shown by the SCM as a failure (not as a clean stop): SERVICE_STOPPED
# with ERROR_SERVICE_SPECIFIC_ERROR (1066) and a non-zero service-specific code, besides the
# event-log entry "Service failed on start: ..." under the service's name.
# usage: host-start-failure.sh NAME EMULATOR PROBE
source "$(dirname "$0")/lib.sh"
WT_SERVICE=QP_HostProbe
wt_begin "$1" "$2" "$3"
touch "$WT_APP/fail-start"

wt_run /install /silent || wt_fail "install exited $?"
wt_sc start "$WT_SERVICE" >/dev/null
wt_wait_until 20 wt_state_is 1 || wt_fail "not stopped: state $(wt_state)"
wt_wait_until 10 wt_exe_gone || wt_fail "the process lives on after the failed start"
status=$(wt_sc query "$WT_SERVICE")
grep -qE 'WIN32_EXIT_CODE +: 1066 ' <<<"$status" || wt_fail "no service-specific error: $status"
grep -qE 'SERVICE_EXIT_CODE +: [1-9]' <<<"$status" || wt_fail "no service-specific code: $status"
wt_expect_eq "event" "Service failed on start: probe start refused" "$(wt_events)"
wt_expect_eq "event source" "$WT_SERVICE" "$(wt_event_sources)"
grep -qx tick "$WT_APP/probe.log" && wt_fail "a tick came after the failed start"
echo PASS
