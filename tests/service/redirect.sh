#!/bin/bash
# Behind a router that redirects every request and still forwards it (tests/net/behind-redirect.sh):
# iputils ping loses nothing, and so does the service. Its ticks all end with the echo that
# follows the redirect, nothing reaches the system log, and with DOWNAFTER=3 the monitor never
# calls the host down. Runs in the probe namespace that the wrapper makes, as root.
source "$(dirname "$0")/lib.sh"
need_root
[[ -n ${QP_REDIRECT_ROUTER:-} ]] || skip "not behind the redirecting router (tests/net/behind-redirect.sh)"
host=$QP_REDIRECT_HOST

# The router's redirects so far, from its ICMP counters.
redirects() {
  ip netns exec "$QP_REDIRECT_ROUTER" awk '$1 == "Icmp:" {
    if (!seen) { for (i = 2; i <= NF; ++i) if ($i == "OutRedirects") col = i; seen = 1 }
    else print $col }' /proc/net/snmp
}

# iputils ping from the second source, so that the service's requests get redirects of their own.
before=$(redirects)
out=$(ping -n -c 5 -i 0.2 -W 2 -I 192.0.2.4 "$host" 2>&1)
grep -q " 0% packet loss" <<<"$out" || fail "ping lost echoes: $out"
grep -q "Redirect Host" <<<"$out" || fail "ping saw no redirect: $out"
(($(redirects) > before)) || fail "the router sent no redirect to ping"

dir=$(new_run redirect $'[PING]\nIP='"$host"$'\nINTERVAL=1\n[MONITOR]\nDOWNAFTER=3\nMETRICS=quelt.prom\n')
log=$(log_of "$dir")
start_sink "$T/syslog.sock" "$T/syslog"
before=$(redirects)
SYSLOG_SOCK=$T/syslog.sock start_service "$dir"
wait_lines "$log" "Odesilam echo: $host$" 5 30
# The fifth tick's outcome, then the stop.
wait_until 10 tl_has_count messages "$log" "^(An Echo was received|Timeout)" 5
stop_service "$SVC_PID" TERM 15
expect_eq "exit status" "$SVC_STATUS" 0
sent=$(($(redirects) - before))
# The router rations them (fewer the more it sends), but not within the first ticks.
((sent >= 3)) || fail "the router sent $sent redirects during the run, wanted 3 at least"

ticks=$(grep -cxF "Odesilam echo: $host" < <(messages "$log"))
expect_eq "answered ticks" "$(messages "$log" | answered_echoes "$host")" "$ticks"
messages "$log" | expect_only_lines "log lines" "Program execute" "Program exit" \
  "Odesilam echo: $host" "An Echo was received"
expect_eq "system log" "$(syslog_entries)" ""
prom=$dir/quelt.prom
series() { sed -nE "s/^$1\{host=\"$host\"${2:-}\} (.*)$/\1/p" "$prom"; }
expect_eq "up" "$(series quelt_ping_up)" 1
expect_eq "changes" "$(series quelt_ping_state_changes_total)" 0
expect_eq "echoes" "$(series quelt_ping_outcomes_total ',outcome="echo"')" "$ticks"
finish "$ticks ticks, $sent redirects"
