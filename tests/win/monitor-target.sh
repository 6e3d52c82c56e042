#!/bin/bash
# METRICS under Wine that names a file the service lives by, or a folder: the service pings as
# ever, leaves that file as it was, writes no metrics and says why in one event-log entry at
# start.
# usage (inside the probe namespace): monitor-target.sh NAME EMULATOR EXE
source "$(dirname "$0")/lib.sh"
wt_begin "$1" "$2" "$3"
wt_write_ini "IP=127.0.0.1" "INTERVAL=1"
wt_run /install /silent || fatal "install exited $?"
folder=$(WINEDEBUG=-all timeout 30 winepath -w "$WT_APP" | tr -d '\r')
state() { ls -ld "$1" 2>/dev/null; [[ -f $1 ]] && md5sum <"$1"; }
sent() { (($(wt_count "Odesilam echo: 127.0.0.1") >= $1)); }
entries() { wt_events | grep -F 'The metrics file '; }

# case METRICS PREPARE REASON: PREPARE runs in the service's folder after QUELT.ini is written.
case_of() {
  local metrics=$1 prepare=$2 reason=$3 before seen ticks
  wt_write_ini "IP=127.0.0.1" "INTERVAL=1" "[MONITOR]" "METRICS=$metrics"
  (cd "$WT_APP" && eval "$prepare")
  before=$(state "$WT_APP/$metrics")
  seen=$(entries | wc -l)
  ticks=$(wt_count "Odesilam echo: 127.0.0.1")
  wt_start
  wait_until 30 sent $((ticks + 2)) || fail "$metrics: no ticks: $(wt_messages | tail -3)"
  wt_stop
  [[ $metrics == "$WT_SERVICE.log" ]] ||
    expect_eq "$metrics: left as it was" "$(state "$WT_APP/$metrics")" "$before"
  expect_eq "$metrics: the entry" "$(entries | tail -n +$((seen + 1)))" \
    "$(wt_escape "The metrics file $folder\\$metrics is not written: $reason.")"
}

prom="its name does not end in .prom"
case_of "$WT_SERVICE.log" "" "$prom"
case_of QUELT.ini "" "$prom"
case_of "$WT_SERVICE.exe" "" "$prom"
case_of ini.prom "ln QUELT.ini ini.prom" "it is QUELT.ini"
case_of folder.prom "mkdir folder.prom" "it is not a regular file"
wt_run /uninstall /silent || fatal "uninstall exited $?"

# The log is still the service's own: its lines only, none of the metrics text.
wt_messages | expect_only_lines "the log" "Program execute" "Program exit" \
  "Odesilam echo: 127.0.0.1" "An Echo was received" "Timeout occurred before a response was received"
finish
