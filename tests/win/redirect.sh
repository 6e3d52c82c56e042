#!/bin/bash
# The service under Wine behind a router that redirects every request and still forwards it
# (tests/net/behind-redirect.sh): Wine's raw socket receives the redirects, and the ticks all end
# with the echo that follows, without event-log entries; with DOWNAFTER=3 the monitor never calls
# the host down.
# usage (in the probe namespace that behind-redirect.sh makes): redirect.sh NAME EMULATOR EXE
source "$(dirname "$0")/lib.sh"
[[ -n ${QP_REDIRECT_ROUTER:-} ]] || skip "not behind the redirecting router (tests/net/behind-redirect.sh)"
host=$QP_REDIRECT_HOST
wt_begin "$1" "$2" "$3"
wt_write_ini "IP=$host" "INTERVAL=1" "[MONITOR]" "DOWNAFTER=3" "METRICS=quelt.prom"
prom=$WT_APP/quelt.prom

# The probe's redirects so far, from its ICMP counters: what reached the raw sockets.
redirects() {
  awk '$1 == "Icmp:" {
    if (!seen) { for (i = 2; i <= NF; ++i) if ($i == "InRedirects") col = i; seen = 1 }
    else print $col }' /proc/net/snmp
}

wt_run /install /silent || fatal "install exited $?"
before=$(redirects)
wt_start
five_ticks() { (($(wt_messages | grep -cE "^(An Echo was received|Timeout)") >= 5)); }
wait_until 40 five_ticks || fail "no five outcomes: $(wt_messages | tail -3)"
wt_stop
wt_run /uninstall /silent || fatal "uninstall exited $?"
got=$(($(redirects) - before))
((got >= 3)) || fail "the probe received $got redirects during the run, wanted 3 at least"

ticks=$(wt_count "Odesilam echo: $host")
expect_eq "answered ticks" "$(wt_messages | answered_echoes "$host")" "$ticks"
wt_messages | expect_only_lines "log lines" "Program execute" "Program exit" \
  "Odesilam echo: $host" "An Echo was received"
expect_eq "event-log entries" "$(wt_event_kinds)" ""
series() { sed -nE "s/^$1\{host=\"$host\"${2:-}\} (.*)$/\1/p" "$prom"; }
expect_eq "up" "$(series quelt_ping_up)" 1
expect_eq "changes" "$(series quelt_ping_state_changes_total)" 0
finish "$ticks ticks, $got redirects"
