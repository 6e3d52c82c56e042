#!/bin/bash
# ONCHANGE under the real service: at a down and at an up change of 127.0.0.1 (in a network
# namespace of the test's own, whose echo replies the test turns off and on) the operator's
# script runs with the change in its variables, in the executable's folder; the one of the down
# change outlives 30 s and is killed while the ticks stay on time, and the up change runs after
# it with its own values; the script's output and the kill reach the system log. As root.
source "$(dirname "$0")/../lib/testlib.sh"
need_root "a network namespace, raw sockets"
own_netns ONCHANGE "$@"
source "$(dirname "$0")/lib.sh"

dir=$(new_run onchange $'[PING]\nIP=127.0.0.1\nINTERVAL=1\n[MONITOR]\nDOWNAFTER=2\nUPAFTER=1\nONCHANGE=on change.sh\n')
log=$(log_of "$dir")
# A relative name, taken from the executable's folder; a blank in it, which no shell splits.
cat >"$dir/on change.sh" <<'SCRIPT'
#!/bin/sh
printf '%s|%s|%s|%s|%s|%s\n' "$QUELT_STATE" "$QUELT_HOST" "$QUELT_SINCE" \
  "$QUELT_PREVIOUS_SECONDS" "$QUELT_OUTCOME" "$(pwd)" >>changes
echo "told $QUELT_STATE"
if [ "$QUELT_STATE" = down ]; then exec sleep 60; fi
SCRIPT
chmod 755 "$dir/on change.sh"
start_sink "$T/syslog.sock" "$T/syslog"
SYSLOG_SOCK=$T/syslog.sock start_service "$dir"

wait_messages "$log" '^An Echo was received$' 3 20
sysctl -qw net.ipv4.icmp_echo_ignore_all=1
wait_lines "$dir/changes" '^down\|' 1 20
# The host answers again at once: its up change waits for the down change's command.
sysctl -qw net.ipv4.icmp_echo_ignore_all=0
wait_lines "$dir/changes" '^up\|' 1 60
stop_service "$SVC_PID" TERM 15
expect_eq "exit status" "$SVC_STATUS" 0

mapfile -t changes < <(plain_lines "$dir/changes")
expect_eq "runs" "${#changes[@]}" 2
iso='20[0-9]{2}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}[+-][0-9]{2}:[0-9]{2}'
[[ ${changes[0]} =~ ^down\|127\.0\.0\.1\|($iso)\|([0-9]+)\|Timeout\ occurred\ before\ a\ response\ was\ received\|(.*)$ ]] ||
  fail "down run: ${changes[0]}"
down_since=${BASH_REMATCH[1]}
expect_eq "down run: working folder" "${BASH_REMATCH[3]}" "$dir"
((BASH_REMATCH[2] >= 2)) || fail "down run: up for ${BASH_REMATCH[2]} s before, not for its first ticks"
[[ ${changes[1]} =~ ^up\|127\.0\.0\.1\|($iso)\|([0-9]+)\|An\ Echo\ was\ received\|(.*)$ ]] ||
  fail "up run: ${changes[1]}"
up_since=${BASH_REMATCH[1]}
# The values of the change itself, not of the time it ran, 30 s later.
((BASH_REMATCH[2] < 30)) || fail "up run: down for ${BASH_REMATCH[2]} s, not for the outage alone"

# From the up change on, the host answered while the down change's command ran: a tick each
# second, none held up by it.
[[ $up_since =~ T([0-9]{2}):([0-9]{2}):([0-9]{2}) ]]
from=$((10#${BASH_REMATCH[1]} * 3600 + 10#${BASH_REMATCH[2]} * 60 + 10#${BASH_REMATCH[3]}))
read -r ticks gap < <(stamps "$log" '^Odesilam echo: ' | awk -v from="$from" '
  $1 >= from { if (n++ && $1 - last > max) max = $1 - last; last = $1 }
  END { print n + 0, max + 0 }')
((ticks >= 20)) || fail "only $ticks ticks while the command ran"
((gap <= 2)) || fail "the ticks stopped for $gap s while the command ran"

entries=$(tr -d '\r' <"$T/syslog" | grep -F 'The change command')
named="The change command \"on change.sh\" for the change to"
expect_eq "the command's entries" "$(sed -E 's/^<([0-9]+)>.*: (The change command)/<\1> \2/' <<<"$entries")" \
  "<29> $named down of 127.0.0.1 at $down_since wrote: told down
<27> $named down of 127.0.0.1 at $down_since ran longer than 30 s and was killed
<29> $named up of 127.0.0.1 at $up_since wrote: told up"

# The log says what it says without the monitor.
messages "$log" | expect_only_lines "other log lines" "Program execute" "Program exit" \
  "Odesilam echo: 127.0.0.1" "An Echo was received" "Timeout occurred before a response was received"
finish
