#!/bin/bash
# A stop that comes while a tick waits for a silent host (inside the probe namespace): the
# service thread disarms the timer and waits for the tick on the main thread, so the stop ends
# only after the tick's outcome line, and "Program exit" is the last line.
# usage (inside the probe namespace): stop-during-ping.sh NAME EMULATOR EXE
source "$(dirname "$0")/lib.sh"
wt_begin "$1" "$2" "$3"
host=203.0.113.2
wt_write_ini "IP=$host" "INTERVAL=1"

wt_run /install /silent || fatal "install exited $?"
wt_sc start "$WT_SERVICE" >/dev/null || fatal "sc start failed"
pinging() { (($(wt_count "Odesilam echo: $host") >= 1)); }
wait_until 20 pinging || fatal "no tick: $(wt_messages | tail -3)"
wt_stop
wait_until 10 wt_exe_gone || fatal "the process lives on after the stop"

mapfile -t lines < <(wt_messages)
expect_eq "lines" "$(IFS='|'; echo "${lines[*]}")" \
  "Program execute|Odesilam echo: $host|Timeout occurred before a response was received|Program exit"
wt_run /uninstall /silent || fatal "uninstall exited $?"
finish
