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

wt_run /install /silent || fatal "install exited $?"
wt_start
wait_until 30 test -f "$WT_APP/recorded" || fatal "the command did not run: $(wt_events)"
exit_entry() { wt_events | grep -qF ' ended with exit status 3'; }
wait_until 20 exit_entry || fail "no entry of its exit status: $(wt_events)"
wt_stop

declare -A got
while IFS='=' read -r name value; do got[$name]=$value; done < <(plain_lines "$WT_APP/recorded")
expect_eq "QUELT_STATE" "${got[QUELT_STATE]-}" down
expect_eq "QUELT_HOST" "${got[QUELT_HOST]-}" nowhere.test
[[ ${got[QUELT_SINCE]-} =~ ^20[0-9]{2}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}[+-][0-9]{2}:[0-9]{2}$ ]] ||
  fail "QUELT_SINCE: ${got[QUELT_SINCE]-}"
[[ ${got[QUELT_PREVIOUS_SECONDS]-} =~ ^[0-9]+$ ]] || fail "QUELT_PREVIOUS_SECONDS: ${got[QUELT_PREVIOUS_SECONDS]-}"
[[ -n ${got[QUELT_OUTCOME]-} ]] || fail "no QUELT_OUTCOME"
expect_eq "working folder" "${got[folder]-}" "$(WINEDEBUG=-all timeout 30 winepath -w "$WT_APP" | tr -d '\r')"
expect_eq "its variables" "$(plain_lines "$WT_APP/recorded" | grep -c '^QUELT_')" 5
# One run: the host stays down. (The debug channel shows a quote as \".)
expect_eq "exit entries" "$(wt_events | grep -cF 'The change command \"on change.cmd\" for the change to down of nowhere.test at '"${got[QUELT_SINCE]-} ended with exit status 3")" 1
wt_run /uninstall /silent || fatal "uninstall exited $?"
finish "${got[QUELT_OUTCOME]-}"
