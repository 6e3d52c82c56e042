#!/bin/bash
# A host name that does not resolve (inside the probe namespace names come from files only):
# every tick writes only its first line and one event-log entry "Socket Error # 11001" CR LF
# under the executable's file name, and the ticks go on.
# usage (inside the probe namespace): unresolved-host.sh NAME EMULATOR EXE
source "$(dirname "$0")/lib.sh"
wt_begin "$1" "$2" "$3"
wt_write_ini "IP=nowhere.test" "INTERVAL=1"

wt_run /install /silent || fatal "install exited $?"
wt_start
three_ticks() { (($(wt_count "Odesilam echo: nowhere.test") >= 3)); }
wait_until 30 three_ticks || fatal "ticks stopped: $(wt_messages | tail -3)"
wt_stop

ticks=$(wt_count "Odesilam echo: nowhere.test")
mapfile -t lines < <(wt_messages)
expect_eq "first line" "${lines[0]}" "Program execute"
expect_eq "last line" "${lines[-1]}" "Program exit"
expect_eq "lines" "${#lines[@]}" $((ticks + 2))
# The entry of the last tick is written on the main thread after the tick, maybe after the stop.
all_entries() { (($(wt_events | grep -cxF 'Socket Error # 11001\r\n') >= ticks)); }
wait_until 10 all_entries
events=$(wt_events)
expect_eq "entries" "$(grep -cxF 'Socket Error # 11001\r\n' <<<"$events")" "$ticks"
expect_eq "other entries" "$(grep -vxF 'Socket Error # 11001\r\n' <<<"$events")" ""
grep -qxF "${WT_EXE##*/}" <(wt_event_sources) || fatal "no entry under ${WT_EXE##*/}"
wt_run /uninstall /silent || fatal "uninstall exited $?"
finish "$ticks ticks"
