#!/bin/bash
# A stop while a tick waits out a silent host and the change command runs ends within the 5 s
# that the service reports to its manager: the command's grace runs while the tick ends, not
# after it, and the command is killed at its end. As root: a network namespace of its own.
source "$(dirname "$0")/../lib/testlib.sh"
need_root "a network namespace, raw sockets"
own_netns STOP_GRACE "$@"
source "$(dirname "$0")/lib.sh"

sysctl -qw net.ipv4.icmp_echo_ignore_all=1
dir=$(new_run grace $'[PING]\nIP=127.0.0.1\nINTERVAL=1\n[MONITOR]\nDOWNAFTER=1\nONCHANGE=stay.sh\n')
log=$(log_of "$dir")
printf '#!/bin/sh\necho $$ >started\nexec sleep 60\n' >"$dir/stay.sh"
chmod 755 "$dir/stay.sh"
start_sink "$T/syslog.sock" "$T/syslog"
SYSLOG_SOCK=$T/syslog.sock start_service "$dir"

wait_lines "$dir/started" . 1 20 || fail "the command did not start"
command_pid=$(cat "$dir/started")
# The stop comes just after a tick has begun its 5 s wait.
ticks=$(messages "$log" | grep -c '^Odesilam echo: ')
wait_messages "$log" '^Odesilam echo: ' $((ticks + 1)) 20
started=$(date +%s%N)
stop_service "$SVC_PID" TERM 15
took=$((($(date +%s%N) - started) / 1000000))
expect_eq "exit status" "$SVC_STATUS" 0
# The tick's rest of 5 s, and a margin for a loaded machine and a sanitizer's exit; one after the
# other the two took 8 s.
((took <= 6500)) || fail "the stop took $took ms"
process_ended "$command_pid" || fail "the command outlived the stop"
syslog_entries | grep -q 'was still running when the service stopped and was killed$' ||
  fail "no entry of the kill: $(syslog_entries)"
finish
