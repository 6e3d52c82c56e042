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
[[ -n ${WT_NEEDS_ROOT:-} ]] && wt_skip_unless_root
wt_begin "$name" "$emulator" "$exe"
WT_LOG=$WT_APP/$log
[[ -n ${WT_INI:-} ]] && IFS="|" read -ra ini <<<"$WT_INI" && wt_write_ini "${ini[@]}"

wt_run /install /silent || wt_fail "install exited $?"
[[ -z $(wt_boxes) ]] || wt_fail "install /silent showed a box: $(wt_boxes)"
qc=$(wt_qc) || wt_fail "no configuration: $qc"
field() { wt_field "$1" "$qc"; }
wt_expect_eq "type" 16 "$(field TYPE)"
wt_expect_eq "start type" 2 "$(field START_TYPE)"
wt_expect_eq "error control" 1 "$(field ERROR_CONTROL)"
wt_expect_eq "command" "\"$(winepath -w "$WT_EXE" 2>/dev/null)\"" "$(field BINARY_PATH_NAME)"
wt_expect_eq "group" "" "$(field LOAD_ORDER_GROUP)"
wt_expect_eq "tag" 0 "$(field TAG)"
wt_expect_eq "display name" "$display" "$(field DISPLAY_NAME)"
wt_expect_eq "dependencies" "" "$(field DEPENDENCIES)"
wt_expect_eq "account" LocalSystem "$(field SERVICE_START_NAME)"

wt_sc start "$WT_SERVICE" >/dev/null || wt_fail "sc start failed"
wt_wait_until 20 wt_state_is 4 || wt_fail "not running: state $(wt_state)"
# Counts the ticks whose lines all stand in order in the log.
ticks() { wt_messages | grep -cxF -- "${tick[-1]}"; }
more_ticks() { (($(ticks) > $1)); }
wt_wait_until 20 more_ticks 1 || wt_fail "no ticks: $(wt_messages | tail -3)"
status=$(wt_qc query)
wt_expect_eq "reported type" 16 "$(wt_field TYPE "$status")"
wt_expect_eq "accepted controls" 7 "$(wt_field CONTROLS_ACCEPTED "$status")"
wt_expect_eq "wait hint" 5000 "$(wt_field WAIT_HINT "$status")"

wt_control 2 >/dev/null || wt_fail "pause refused"
wt_wait_until 10 wt_state_is 7 || wt_fail "not paused: state $(wt_state)"
paused_at=$(ticks)
wt_wait_until 20 more_ticks "$paused_at" || wt_fail "ticks stopped while paused"
wt_expect_eq "state while ticking paused" 7 "$(wt_state)"

wt_control 3 >/dev/null || wt_fail "continue refused"
wt_wait_until 10 wt_state_is 4 || wt_fail "not running again: state $(wt_state)"
wt_expect_eq "interrogate" "STATE 4 RUNNING" "$(wt_control 4)"
wt_expect_eq "custom control" "STATE 4 RUNNING" "$(wt_control 128)"
sleep 0.5
wt_expect_eq "state after a custom control" 4 "$(wt_state)"

wt_sc stop "$WT_SERVICE" >/dev/null || wt_fail "sc stop failed"
wt_wait_until 20 wt_state_is 1 || wt_fail "not stopped: state $(wt_state)"
wt_wait_until 10 wt_exe_gone || wt_fail "the process lives on after the stop"
mapfile -t lines < <(wt_messages)
wt_expect_eq "first line" "$first" "${lines[0]}"
wt_expect_eq "last line" "$last" "${lines[-1]}"
# Between the first and the last line, only whole ticks, each in its order.
body=("${lines[@]:1:${#lines[@]}-2}")
((${#body[@]} % ${#tick[@]} == 0)) || wt_fail "a tick is cut short: ${body[*]}"
for ((i = 0; i < ${#body[@]}; i++)); do
  wt_expect_eq "line $((i + 2))" "${tick[i % ${#tick[@]}]}" "${body[i]}"
done

wt_run /uninstall /silent || wt_fail "uninstall exited $?"
wt_sc query "$WT_SERVICE" >/dev/null && wt_fail "the service is still installed"
[[ -z $(wt_events) ]] || wt_fail "unexpected event-log entries: $(wt_events)"
echo "PASS: ${#body[@]} tick lines"
