#!/bin/bash
# ONCHANGE under Wine's service manager: a host name that does not resolve (inside the probe
# namespace names come from files only) is down after two ticks, and the .cmd beside the
# executable, named relatively and with a blank in its name, runs once through cmd.exe with the
# change in its variables and the executable's folder as its working folder; its exit status 3
# is one error entry in the event log.
# usage (inside the probe namespace): onchange-cmd.sh NAME EMULATOR EXE
source "$(dirname "$0")/lib.sh"
wt_begin "$1" "$2" "$3"
wt_write_ini "IP=nowhere.test" "INTERVAL=1" "[MONITOR]" "DOWNAFTER=2" "ONCHANGE=on change.cmd"
printf '%s\r\n' '@echo off' 'set QUELT_>recorded.tmp' 'echo folder=%CD%>>recorded.tmp' \
  'move /y recorded.tmp recorded >nul' 'exit /b 3' >"$WT_APP/on change.cmd"

wt_run /install /silent || wt_fail "install exited $?"
wt_sc start "$WT_SERVICE" >/dev/null || wt_fail "sc start failed"
wt_wait_until 20 wt_state_is 4 || wt_fail "not running: state $(wt_state)"
wt_wait_until 30 test -f "$WT_APP/recorded" || wt_fail "the command did not run: $(wt_events)"
exit_entry() { wt_events | grep -qF ' ended with exit status 3'; }
wt_wait_until 20 exit_entry || wt_fail "no entry of its exit status: $(wt_events)"
wt_sc stop "$WT_SERVICE" >/dev/null || wt_fail "sc stop failed"
wt_wait_until 20 wt_state_is 1 || wt_fail "not stopped: state $(wt_state)"

declare -A got
while IFS='=' read -r name value; do got[$name]=$value; done < <(tr -d '\r' <"$WT_APP/recorded")
wt_expect_eq "QUELT_STATE" down "${got[QUELT_STATE]}"
wt_expect_eq "QUELT_HOST" nowhere.test "${got[QUELT_HOST]}"
[[ ${got[QUELT_SINCE]} =~ ^20[0-9]{2}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}[+-][0-9]{2}:[0-9]{2}$ ]] ||
  wt_fail "QUELT_SINCE: ${got[QUELT_SINCE]}"
[[ ${got[QUELT_PREVIOUS_SECONDS]} =~ ^[0-9]+$ ]] || wt_fail "QUELT_PREVIOUS_SECONDS: ${got[QUELT_PREVIOUS_SECONDS]}"
[[ -n ${got[QUELT_OUTCOME]} ]] || wt_fail "no QUELT_OUTCOME"
wt_expect_eq "working folder" "$(WINEDEBUG=-all timeout 30 winepath -w "$WT_APP" | tr -d '\r')" "${got[folder]}"
wt_expect_eq "its variables" 5 "$(grep -c '^QUELT_' <(tr -d '\r' <"$WT_APP/recorded"))"
# One run: the host stays down. (The debug channel shows a quote as \".)
wt_expect_eq "exit entries" 1 "$(wt_events | grep -cF 'The change command \"on change.cmd\" for the change to down of nowhere.test at '"${got[QUELT_SINCE]} ended with exit status 3")"
wt_run /uninstall /silent || wt_fail "uninstall exited $?"
echo "PASS: ${got[QUELT_OUTCOME]}"
