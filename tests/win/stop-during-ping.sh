#!/bin/bash
# A stop that comes while a tick waits for a silent host (inside the probe namespace): the
# service thread disarms the timer and waits for the tick on the main thread, so the stop ends
# only after the tick's outcome line, and "Program exit" is the last line.
# usage (inside the probe namespace): stop-during-ping.sh NAME EMULATOR EXE
source "$(dirname "$0")/lib.sh"
wt_begin "$1" "$2" "$3"
host=203.0.113.2
wt_write_ini "IP=$host" "INTERVAL=1"

wt_run /install /silent || wt_fail "install exited $?"
wt_sc start "$WT_SERVICE" >/dev/null || wt_fail "sc start failed"
pinging() { (($(wt_count "Odesilam echo: $host") >= 1)); }
wt_wait_until 20 pinging || wt_fail "no tick: $(wt_messages | tail -3)"
wt_sc stop "$WT_SERVICE" >/dev/null || wt_fail "sc stop failed"
wt_wait_until 20 wt_state_is 1 || wt_fail "not stopped: state $(wt_state)"
wt_wait_until 10 wt_exe_gone || wt_fail "the process lives on after the stop"

mapfile -t lines < <(wt_messages)
wt_expect_eq "lines" "Program execute|Odesilam echo: $host|Timeout occurred before a response was received|Program exit" \
  "$(IFS='|'; echo "${lines[*]}")"
wt_run /uninstall /silent || wt_fail "uninstall exited $?"
echo PASS
