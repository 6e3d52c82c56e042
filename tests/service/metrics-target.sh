#!/bin/bash
# METRICS that names a file the service lives by, or something that is no regular file: the
# service runs and pings as ever, leaves that file as it was, writes no metrics and says why in
# one system-log entry at start. As root (raw sockets, a network namespace of its own).
source "$(dirname "$0")/../lib/testlib.sh"
need_root "a network namespace, raw sockets"
own_netns METRICS_TARGET "$@"
source "$(dirname "$0")/lib.sh"

start_sink "$T/syslog.sock" "$T/syslog"
n=0
# What stands at a path: its kind, links, size and contents.
state() { ls -ld "$1" 2>/dev/null; [[ -f $1 ]] && md5sum <"$1"; }
new_entry() { (($(syslog_entries | wc -l) > $1)); }
# case METRICS PREPARE REASON [QUIET]: PREPARE runs in the run folder before the start; with QUIET
# the log is not the service's alone, so it writes no lines there and the ticks go by unlogged.
case_of() {
  local metrics=$1 prepare=$2 reason=$3 quiet=${4:-} dir log target before seen entries
  ((++n))
  dir=$(new_run "case$n" $'[PING]\nIP=127.0.0.1\nINTERVAL=1\n[MONITOR]\nMETRICS='"$metrics"$'\n')
  log=$(log_of "$dir")
  (cd "$dir" && eval "$prepare")
  target=$metrics
  [[ $target == /* ]] || target=$dir/$target
  before=$(state "$target")
  seen=$(syslog_entries | wc -l)
  SYSLOG_SOCK=$T/syslog.sock start_service "$dir"
  wait_until 20 new_entry "$seen" || fail "$metrics: no entry"
  if [[ -n $quiet ]]; then
    sleep 2
  else
    wait_messages "$log" '^An Echo was received$' 2 20 || fail "$metrics: no echoes"
  fi
  stop_service "$SVC_PID" TERM 15
  # The log grows by its lines: the_log_of checks it.
  [[ $metrics == "$EXE_NAME.log" || $metrics == log.prom ]] ||
    expect_eq "$metrics: left as it was" "$(state "$target")" "$before"
  entries=$(syslog_entries | tail -n +$((seen + 1)))
  expect_eq "$metrics: the entry" "$entries" \
    "QUELT_PingSrv[$SVC_PID]: The metrics file $target is not written: $reason."
  expect_eq "$metrics: the folder" "$(cd "$dir" && ls -A | grep -c '\.prom\.tmp$')" 0
}

# The log of case N is still the service's own: its lines only, none of the metrics text.
the_log_of() {
  messages "$(log_of "$T/case$1")" | expect_only_lines "case $1: the log" "Program execute" \
    "Program exit" "Odesilam echo: 127.0.0.1" "An Echo was received"
}

prom="its name does not end in .prom"
case_of "$EXE_NAME.log" "" "$prom"
the_log_of $n
case_of QUELT.ini "" "$prom"
case_of "$EXE_NAME" "" "$prom"
case_of /dev/null "" "$prom"
case_of log.prom ": >$EXE_NAME.log && ln $EXE_NAME.log log.prom" "it is the service's log" quiet
grep -q quelt_ping "$T/case$n/log.prom" && fail "log.prom: the log holds metrics"
expect_eq "log.prom: still a link of the log" "$(stat -c %h "$T/case$n/log.prom")" 2
case_of ini.prom "ln QUELT.ini ini.prom" "it is QUELT.ini"
case_of exe.prom "ln $EXE_NAME exe.prom" "it is the service's executable"
case_of old.prom "echo old >${EXE_NAME}_261220_093000.log && ln ${EXE_NAME}_261220_093000.log old.prom" \
  "it is one of the service's rotated logs"
case_of null.prom "ln -s /dev/null null.prom" "it is not a regular file"
case_of fifo.prom "mkfifo fifo.prom" "it is not a regular file"
case_of folder.prom "mkdir folder.prom" "it is not a regular file"

# A file of its own is written, with the histogram's bounds of BUCKETS; a list that is not wholly
# ascending seconds gives the default ones.
for buckets in "0.001, 0.25,2" "0.25,0.001"; do
  ((++n))
  dir=$(new_run "buckets$n" $'[PING]\nIP=127.0.0.1\nINTERVAL=1\n[MONITOR]\nMETRICS=own.prom\nBUCKETS='"$buckets"$'\n')
  start_service "$dir"
  wait_until 20 test -f "$dir/own.prom" || fail "BUCKETS=$buckets: no metrics file"
  stop_service "$SVC_PID" TERM 15
  got=$(sed -nE 's/^quelt_ping_rtt_seconds_bucket\{host="127.0.0.1",le="([^"]*)"\}.*/\1/p' "$dir/own.prom" | paste -sd' ')
  wanted="0.001 0.25 2 +Inf"
  [[ $buckets == "0.25,0.001" ]] && wanted="0.0001 0.000119 0.000141 0.000168 0.0002 "*" 6.5536 +Inf"
  [[ $got == $wanted ]] || fail "BUCKETS=$buckets: the bounds [$got], wanted [$wanted]"
done
finish "$n cases"
