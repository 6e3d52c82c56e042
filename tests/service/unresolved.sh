#!/bin/bash
# A host name that does not resolve: each tick writes only its first line and one system-log
# entry (the bare message, the executable's file name as ident, then a line with the host and
# the reason in words), and the ticks go on. Runs in the
# test network's probe namespace, where unknown names fail at once; as root.
source "$(dirname "$0")/lib.sh"
need_root

dir=$(new_run unresolved $'[PING]\nIP=nowhere.test\nINTERVAL=1\n')
log=$(log_of "$dir")
start_sink "$T/syslog.sock" "$T/syslog"
SYSLOG_SOCK=$T/syslog.sock start_service "$dir"
wait_lines "$log" "Odesilam echo: nowhere.test$" 3 15
wait_lines "$T/syslog" "Socket Error" 3 5
stop_service "$SVC_PID" TERM 10
expect_failed_ticks unresolved "$log" "Odesilam echo: nowhere.test" "Socket Error # 11001"
words=$(tr -d '\r' <"$T/syslog" | grep -cxF "The ping of nowhere.test failed: the name is not found.")
expect_eq "entries in words" "$words" "$(tr -d '\r' <"$T/syslog" | grep -c "Socket Error # 11001$")"
# LOG_ERR (3) of the daemon facility (3 << 3).
expect_eq "priority" "$(head -c 4 "$T/syslog")" "<27>"
finish
