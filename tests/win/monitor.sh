#!/bin/bash
# The monitor under Wine: a host that a router reports unreachable goes down after DOWNAFTER
# ticks, with one warning entry of event ID 1 under the service's source; the metrics file in a
# folder named relative to the executable's is whole, passes promtool's check and counts the
# ticks, with the histogram's bounds of BUCKETS and the reply wait of TIMEOUT; the log's lines stay those of a service without
# the monitor.
# usage (inside the probe namespace): monitor.sh NAME EMULATOR EXE
source "$(dirname "$0")/lib.sh"
wt_begin "$1" "$2" "$3"
wt_write_ini "IP=unreachable.test" "INTERVAL=1" "TIMEOUT=2" "[MONITOR]" "DOWNAFTER=2" 'METRICS=metrics\quelt.prom' \
  "BUCKETS=0.001, 0.25,2"
mkdir "$WT_APP/metrics"
prom=$WT_APP/metrics/quelt.prom
unreachable="The address for the ICMP message is not available"
# Under load the router's answer may now and then come after the wait: such a tick is a time-out,
# a miss all the same.
timeout="Timeout occurred before a response was received"

wt_run /install /silent || fatal "install exited $?"
wt_start
three_ticks() { (($(wt_count "$unreachable") >= 3)); }
wait_until 30 three_ticks || fatal "no outcomes: $(wt_messages | tail -3)"
wt_stop
wt_run /uninstall /silent || fatal "uninstall exited $?"

unreachables=$(wt_count "$unreachable") timeouts=$(wt_count "$timeout")
ticks=$((unreachables + timeouts))
series() { sed -nE "s/^$1\{host=\"unreachable.test\"${2:-}\} (.*)$/\1/p" "$prom"; }
expect_eq "up" "$(series quelt_ping_up)" 0
expect_eq "changes" "$(series quelt_ping_state_changes_total)" 1
expect_eq "probes" "$(series quelt_ping_probes_total)" "$ticks"
expect_eq "unreachable" "$(series quelt_ping_outcomes_total ',outcome="unreachable"')" "$unreachables"
expect_eq "timeout" "$(series quelt_ping_outcomes_total ',outcome="timeout"')" "$timeouts"
expect_eq "interval" "$(series quelt_ping_interval_seconds)" 1
expect_eq "reply wait" "$(series quelt_ping_timeout_seconds)" 2
expect_eq "bounds" "$(sed -nE 's/^quelt_ping_rtt_seconds_bucket\{host="unreachable.test",le="([^"]*)"\}.*/\1/p' "$prom" | paste -sd' ')" \
  "0.001 0.25 2 +Inf"
expect_eq "CRs" "$(grep -c $'\r' "$prom")" 0
if command -v promtool >/dev/null; then
  findings=$(promtool check metrics <"$prom" 2>&1) || fail "promtool: $findings"
  expect_eq "promtool's findings" "$findings" ""
fi
expect_eq "the metrics folder" "$(ls -A "$WT_APP/metrics")" "quelt.prom"

# Type 2 (warning), category 0, event ID 1, one string: once, for the one change.
expect_eq "down entries" "$(wt_event_kinds | grep -cx '0x0002 0x0000 0x00000001 0x0001')" 1
wt_messages | expect_only_lines "other log lines" "Program execute" "Program exit" \
  "Odesilam echo: unreachable.test" "$unreachable" "$timeout"
finish "$ticks ticks"
