#!/bin/bash
# The metrics file as Debian's node_exporter serves it: an answering, a silent and again an
# answering host (127.0.0.1 in a network namespace of the test's own, whose echo replies the test
# turns off and on), scraped after known ticks; promtool's check of the file; the change entries
# in the system log; the log's lines as without the monitor. As root.
source "$(dirname "$0")/../lib/testlib.sh"
need_root "a network namespace, raw sockets"
for tool in prometheus-node-exporter promtool curl; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/setup)"
done
own_netns METRICS "$@"
source "$(dirname "$0")/lib.sh"

PORT=19117
dir=$(new_run metrics $'[PING]\nIP=127.0.0.1\nINTERVAL=1\n[MONITOR]\nDOWNAFTER=2\nUPAFTER=1\nMETRICS=metrics/quelt.prom\n')
mkdir "$dir/metrics"
prom=$dir/metrics/quelt.prom
log=$(log_of "$dir")
prometheus-node-exporter --web.listen-address=127.0.0.1:$PORT --collector.disable-defaults \
  --collector.textfile --collector.textfile.directory="$dir/metrics" >"$T/exporter.log" 2>&1 &
PIDS+=("$!")
start_sink "$T/syslog.sock" "$T/syslog"
SYSLOG_SOCK=$T/syslog.sock start_service "$dir"

scrape() { curl -sf --max-time 5 "http://127.0.0.1:$PORT/metrics"; }
# The value of one series in an exporter's answer on stdin, by its name and labels as written there.
pick() { awk -v s="$1" '$1 == s { print $2 }'; }
value() { scrape | pick "$1"; }
host='host="127.0.0.1"'
has_value() { [[ $(value "$1") == "$2" ]]; }
wait_value() {  # series value timeout-seconds
  wait_until "$3" has_value "$1" "$2" || fail "timed out waiting for $1 to be $2 (last: $(value "$1"))"
}
# Every count at once: probes = the outcomes' sum, and the histogram counts the echoes.
check_counts() {  # label
  local text probes echoes timeouts sum
  text=$(scrape)
  probes=$(pick "quelt_ping_probes_total{$host}" <<<"$text")
  echoes=$(pick "quelt_ping_outcomes_total{$host,outcome=\"echo\"}" <<<"$text")
  timeouts=$(pick "quelt_ping_outcomes_total{$host,outcome=\"timeout\"}" <<<"$text")
  sum=$(awk '$1 ~ /^quelt_ping_outcomes_total\{/ { n += $2 } END { print n }' <<<"$text")
  expect_eq "$1: outcomes add up to the probes" "$sum" "$probes"
  expect_eq "$1: echoes and time-outs are all" "$((echoes + timeouts))" "$probes"
  expect_eq "$1: histogram count" "$(pick "quelt_ping_rtt_seconds_count{$host}" <<<"$text")" "$echoes"
  expect_eq "$1: the six outcomes" "$(grep -c '^quelt_ping_outcomes_total{' <<<"$text")" 6
  expect_eq "$1: scrape error" "$(pick node_textfile_scrape_error <<<"$text")" 0
}

wait_value "quelt_ping_outcomes_total{$host,outcome=\"echo\"}" 3 20
expect_eq "answering: up" "$(value "quelt_ping_up{$host}")" 1
expect_eq "answering: changes" "$(value "quelt_ping_state_changes_total{$host}")" 0
expect_eq "answering: the reply wait" "$(value "quelt_ping_timeout_seconds{$host}")" 5
check_counts answering

sysctl -qw net.ipv4.icmp_echo_ignore_all=1
wait_value "quelt_ping_up{$host}" 0 30
expect_eq "silent: changes" "$(value "quelt_ping_state_changes_total{$host}")" 1
expect_eq "silent: time-outs" "$(value "quelt_ping_outcomes_total{$host,outcome=\"timeout\"}")" 2
check_counts silent

sysctl -qw net.ipv4.icmp_echo_ignore_all=0
wait_value "quelt_ping_up{$host}" 1 20
expect_eq "answering again: changes" "$(value "quelt_ping_state_changes_total{$host}")" 2
check_counts "answering again"
stop_service "$SVC_PID" TERM 15
expect_eq "exit status" "$SVC_STATUS" 0

promtool check metrics <"$prom" >"$T/promtool" 2>&1 || fail "promtool: $(cat "$T/promtool")"
expect_eq "promtool's findings" "$(cat "$T/promtool")" ""
expect_eq "the metrics folder holds the file only" "$(ls -A "$dir/metrics")" "quelt.prom"
grep -q $'\r' "$prom" && fail "the metrics file has a CR"
[[ $(tail -c1 "$prom" | od -An -c | tr -d ' ') == '\n' ]] || fail "no final newline"
grep -q '^quelt_ping_rtt_seconds_bucket{host="127.0.0.1",le="6.5536"} ' "$prom" ||
  fail "no bucket of 6.5536 s"

# One warning (daemon facility: <28>) when it went down, one notice (<29>) when it came back.
entries=$(tr -d '\r' <"$T/syslog" | grep -E "^<2[89]>")
expect_eq "change entries" "$(grep -c . <<<"$entries")" 2
grep -qE "^<28>.* QUELT_PingSrv\[$SVC_PID\]: The host 127\.0\.0\.1 is down: no echo since 20[0-9-]{8}T[0-9:]{8}[+-][0-9]{2}:[0-9]{2}, 2 ticks in a row\.$" <<<"$entries" ||
  fail "down entry: $entries"
grep -qE "^<29>.* QUELT_PingSrv\[$SVC_PID\]: The host 127\.0\.0\.1 is up again since .*, after [0-9]+ s down\.$" <<<"$entries" ||
  fail "up entry: $entries"

# The log says what it says without the monitor: its five kinds of lines only.
messages "$log" | expect_only_lines "other log lines" "Program execute" "Program exit" \
  "Odesilam echo: 127.0.0.1" "An Echo was received" "Timeout occurred before a response was received"
finish
