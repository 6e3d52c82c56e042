#!/bin/bash
# The service says what it does beyond its log: systemd's status line names the host and the
# interval and, with the monitor, the host's state and since when (127.0.0.1 in a network
# namespace of the test's own, whose echo replies the test turns off); a run that never pings
# gets a system-log warning at start, its log lines as ever; a run at a terminal without the
# privilege for any ICMP socket says so on stderr at once, with what to do. As root.
source "$(dirname "$0")/../lib/testlib.sh"
need_root "a network namespace, raw sockets, another user"
own_netns TELLS "$@"
source "$(dirname "$0")/lib.sh"

# --- the status line, with the monitor: up, then down once the host is silent.
notify=$T/notify.sock
start_sink "$notify" "$T/notify"
dir=$(new_run status $'[PING]\nIP=127.0.0.1\nINTERVAL=1\n[MONITOR]\nDOWNAFTER=1\n')
start_service "$dir" NOTIFY_SOCKET="$notify"
iso='[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}[+-][0-9]{2}:[0-9]{2}'
wait_lines "$T/notify" "^STATUS=pinging 127.0.0.1 every 1 s, up since $iso$" 1 10
sysctl -qw net.ipv4.icmp_echo_ignore_all=1
wait_lines "$T/notify" "^STATUS=pinging 127.0.0.1 every 1 s, down since $iso$" 1 20
sysctl -qw net.ipv4.icmp_echo_ignore_all=0
stop_service "$SVC_PID" TERM 15

# --- a run that never pings: one warning in the system log, the log as specified.
start_sink "$T/syslog.sock" "$T/syslog"
dir=$(new_run never $'[PING]\nINTERVAL=0\n')
log=$(log_of "$dir")
SYSLOG_SOCK=$T/syslog.sock start_service "$dir"
wait_lines "$T/syslog" "INTERVAL=0 in QUELT.ini gives the timer 0 ms" 1 10
stop_service "$SVC_PID" TERM 15
expect_eq "never: lines" "$(messages "$log" | tr '\n' '|')" "Program execute|Program exit|"
expect_eq "never: entries" "$(syslog_entries | grep -c .)" 1
head -c 4 "$T/syslog" | grep -qxF "<28>" || fail "never: not a warning: $(head -c 4 "$T/syslog")"

# --- at a terminal without any ICMP socket: no raw socket for another user, no ping socket for
# any group in this namespace. The service says why at once, long before its first tick.
command -v script >/dev/null || skip "no script(1)"
sysctl -qw net.ipv4.ping_group_range="1 0"
dir=$(new_run unprivileged $'[PING]\nINTERVAL=30\n')
chmod 0777 "$dir"
chmod 0755 "$T"
(cd "$dir" && timeout 20 script -qec "timeout 3 setpriv --reuid=nobody --regid=nogroup \
  --clear-groups --inh-caps=-all --bounding-set=-all ./$EXE_NAME" /dev/null) >"$T/terminal" 2>&1
said=$(tr -d '\r' <"$T/terminal")
[[ $said == *"no ICMP socket may be opened here"*"setcap cap_net_raw+ep $dir/$EXE_NAME"*"ping_group_range"* ]] ||
  fail "at a terminal without privilege: [$said]"
expect_eq "unprivileged: lines" "$(messages "$(log_of "$dir")" | tr '\n' '|')" \
  "Program execute|Program exit|"
finish
