#!/bin/bash
# The monitor under Wine: a host that a router reports unreachable goes down after DOWNAFTER
# ticks, with one warning entry of event ID 1 under the service's source; the metrics file in a
# folder named relative to the executable's is whole, passes promtool's check and counts the
# ticks; the log's lines stay those of a service without the monitor.
# usage (inside the probe namespace): monitor.sh NAME EMULATOR EXE
source "$(dirname "$0")/lib.sh"
wt_begin "$1" "$2" "$3"
wt_write_ini "IP=unreachable.test" "INTERVAL=1" "[MONITOR]" "DOWNAFTER=2" 'METRICS=metrics\quelt.prom'
mkdir "$WT_APP/metrics"
prom=$WT_APP/metrics/quelt.prom
unreachable="The address for the ICMP message is not available"

wt_run /install /silent || wt_fail "install exited $?"
wt_sc start "$WT_SERVICE" >/dev/null || wt_fail "sc start failed"
wt_wait_until 20 wt_state_is 4 || wt_fail "not running: state $(wt_state)"
three_ticks() { (($(wt_count "$unreachable") >= 3)); }
wt_wait_until 30 three_ticks || wt_fail "no outcomes: $(wt_messages | tail -3)"
wt_sc stop "$WT_SERVICE" >/dev/null || wt_fail "sc stop failed"
wt_wait_until 20 wt_state_is 1 || wt_fail "not stopped: state $(wt_state)"
wt_run /uninstall /silent || wt_fail "uninstall exited $?"

ticks=$(wt_count "$unreachable")
series() { sed -nE "s/^$1\{host=\"unreachable.test\"${2:-}\} (.*)$/\1/p" "$prom"; }
wt_expect_eq "up" 0 "$(series quelt_ping_up)"
wt_expect_eq "changes" 1 "$(series quelt_ping_state_changes_total)"
wt_expect_eq "probes" "$ticks" "$(series quelt_ping_probes_total)"
wt_expect_eq "unreachable" "$ticks" "$(series quelt_ping_outcomes_total ',outcome="unreachable"')"
wt_expect_eq "interval" 1 "$(series quelt_ping_interval_seconds)"
wt_expect_eq "CRs" 0 "$(grep -c $'\r' "$prom")"
if command -v promtool >/dev/null; then
  findings=$(promtool check metrics <"$prom" 2>&1) || wt_fail "promtool: $findings"
  wt_expect_eq "promtool's findings" "" "$findings"
fi
wt_expect_eq "the metrics folder" "quelt.prom" "$(ls -A "$WT_APP/metrics")"

# Type 2 (warning), category 0, event ID 1, one string: once, for the one change.
wt_expect_eq "down entries" 1 "$(wt_event_kinds | grep -cx '0x0002 0x0000 0x00000001 0x0001')"
others=$(wt_messages | grep -vxF -e "Program execute" -e "Program exit" \
  -e "Odesilam echo: unreachable.test" -e "$unreachable")
wt_expect_eq "other log lines" "" "$others"
echo "PASS: $ticks ticks"
