#!/bin/bash
# The shutdown path, which Wine's SCM never takes: the probe's custom control 200 calls its own
# control handler with SERVICE_CONTROL_SHUTDOWN (5). The service stops without OnStop: no
# "stop" line, and the SCM shows it stopped with no failure.
# usage: host-shutdown.sh NAME EMULATOR PROBE SVCCTL
source "$(dirname "$0")/lib.sh"
WT_SVCCTL=$4 WT_SERVICE=QP_HostProbe
wt_begin "$1" "$2" "$3"
WT_LOG=$WT_APP/probe.log

wt_run /install /silent || fatal "install exited $?"
wt_start
wait_until 10 grep -qx tick "$WT_LOG" || fatal "no tick"
wt_control 200 >/dev/null || fatal "the custom control was refused"
wait_until 20 wt_state_is 1 || fatal "not stopped: state $(wt_state)"
wait_until 10 wt_exe_gone || fatal "the process lives on after the shutdown"
grep -qx stop "$WT_LOG" && fatal "OnStop ran on a shutdown"
status=$(wt_sc query "$WT_SERVICE")
grep -qE 'WIN32_EXIT_CODE +: 0 ' <<<"$status" || fatal "a shutdown reported a failure: $status"
[[ -z $(wt_events) ]] || fatal "unexpected event-log entries: $(wt_events)"
finish
