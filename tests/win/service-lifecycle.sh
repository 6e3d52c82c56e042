#!/bin/bash
# A service's whole life under Wine's SCM: install, stored configuration, start, ticks, pause
# (ticks go on), continue, interrogate, a custom control (nothing changes), stop (the closing line is the last), uninstall.
# usage: service-lifecycle.sh NAME EMULATOR EXE SVCCTL SERVICE "DISPLAY" LOG FIRST LAST TICK...
#   LOG is the log's file name beside the exe; FIRST and LAST its first and last lines; the
#   TICK lines are what one tick writes, in order. QUELT.ini lines come in $WT_INI, split by |.
source "$(dirname "$0")/lib.sh"
name=$1 emulator=$2 exe=$3 WT_SVCCTL=$4 WT_SERVICE=$5 display=$6 log=$7 first=$8 last=$9
shift 9
tick=("$@")
[[ -n ${WT_NEEDS_ROOT:-} ]] && need_root "raw sockets under Wine"
wt_begin "$name" "$emulator" "$exe"
WT_LOG=$WT_APP/$log
[[ -n ${WT_INI:-} ]] && IFS="|" read -ra ini <<<"$WT_INI" && wt_write_ini "${ini[@]}"

wt_run /install /silent || fatal "install exited $?"
[[ -z $(wt_boxes) ]] || fatal "install /silent showed a box: $(wt_boxes)"
qc=$(wt_qc) || fatal "no configuration: $qc"
field() { wt_field "$1" "$qc"; }
expect_eq "type" "$(field TYPE)" 16
expect_eq "start type" "$(field START_TYPE)" 2
expect_eq "error control" "$(field ERROR_CONTROL)" 1
expect_eq "command" "$(field BINARY_PATH_NAME)" "\"$(winepath -w "$WT_EXE" 2>/dev/null)\""
expect_eq "group" "$(field LOAD_ORDER_GROUP)" ""
expect_eq "tag" "$(field TAG)" 0
expect_eq "display name" "$(field DISPLAY_NAME)" "$display"
expect_eq "dependencies" "$(field DEPENDENCIES)" ""
expect_eq "account" "$(field SERVICE_START_NAME)" LocalSystem

wt_start
# Counts the ticks whose lines all stand in order in the log.
ticks() { wt_messages | grep -cxF -- "${tick[-1]}"; }
more_ticks() { (($(ticks) > $1)); }
wait_until 20 more_ticks 1 || fatal "no ticks: $(wt_messages | tail -3)"
status=$(wt_qc query)
expect_eq "reported type" "$(wt_field TYPE "$status")" 16
expect_eq "accepted controls" "$(wt_field CONTROLS_ACCEPTED "$status")" 7
expect_eq "wait hint" "$(wt_field WAIT_HINT "$status")" 5000

wt_control 2 >/dev/null || fatal "pause refused"
wait_until 10 wt_state_is 7 || fatal "not paused: state $(wt_state)"
paused_at=$(ticks)
wait_until 20 more_ticks "$paused_at" || fatal "ticks stopped while paused"
expect_eq "state while ticking paused" "$(wt_state)" 7

wt_control 3 >/dev/null || fatal "continue refused"
wait_until 10 wt_state_is 4 || fatal "not running again: state $(wt_state)"
expect_eq "interrogate" "$(wt_control 4)" "STATE 4 RUNNING"
expect_eq "custom control" "$(wt_control 128)" "STATE 4 RUNNING"
sleep 0.5
expect_eq "state after a custom control" "$(wt_state)" 4

wt_stop
wait_until 10 wt_exe_gone || fatal "the process lives on after the stop"
mapfile -t lines < <(wt_messages)
expect_eq "first line" "${lines[0]}" "$first"
expect_eq "last line" "${lines[-1]}" "$last"
# Between the first and the last line, only whole ticks, each in its order.
body=("${lines[@]:1:${#lines[@]}-2}")
((${#body[@]} % ${#tick[@]} == 0)) || fatal "a tick is cut short: ${body[*]}"
for ((i = 0; i < ${#body[@]}; i++)); do
  expect_eq "line $((i + 2))" "${body[i]}" "${tick[i % ${#tick[@]}]}"
done

wt_run /uninstall /silent || fatal "uninstall exited $?"
wt_sc query "$WT_SERVICE" >/dev/null && fatal "the service is still installed"
[[ -z $(wt_events) ]] || fatal "unexpected event-log entries: $(wt_events)"
finish "${#body[@]} tick lines"
