#!/bin/bash
# The service with IPv6 hosts in the test network's probe namespace, as root over the raw ICMPv6
# socket and as user 65534 over the ICMPv6 ping socket (root sets the namespace's
# net.ipv4.ping_group_range, which IPv6 ping sockets share, and puts it back): each host's lines
# in the log, and the metrics' host label as the host is written.
source "$(dirname "$0")/../service/lib.sh"
need_root

set_ping_range "0 65534"

chmod 755 "$T"  # user 65534 reaches its run folders
AS_NOBODY=(setpriv --reuid=65534 --regid=65534 --clear-groups)
OUTCOME='^[AT]'  # the reply messages, not the tick's or the run's lines

# host|FAMILY|the outcome line of every tick
CASES=(
  "2001:db8:100::2||An Echo was received"
  "answering6.test|6|An Echo was received"
  "2001:db8:113::2||Timeout occurred before a response was received"
  "2001:db8:18::1||The address for the ICMP message is not available"
  "2001:db8:19::1||Time-To-Live exceeded for an ICMP response"
)
for row in "${CASES[@]}"; do
  IFS='|' read -r host family want <<<"$row"
  for way in root nobody; do
    name="$way-${host//:/_}"
    ini=$'[PING]\nIP='"$host"$'\nINTERVAL=1\nTIMEOUT=1\n'
    [[ -z $family ]] || ini+="FAMILY=$family"$'\n'
    ini+=$'[MONITOR]\nMETRICS=q.prom\n'
    dir=$(new_run "$name" "$ini")
    if [[ $way == nobody ]]; then
      chown 65534 "$dir"
      start_service "$dir" "${AS_NOBODY[@]}"
    else
      start_service "$dir"
    fi
    log=$(log_of "$dir")
    wait_messages "$log" "$OUTCOME" 2 20
    stop_service "$SVC_PID" TERM 15
    expect_eq "$name: exit status" "$SVC_STATUS" 0
    mapfile -t got < <(messages "$log")
    expect_eq "$name: first lines" "$(printf '%s|' "${got[@]:0:5}")" \
      "Program execute|Odesilam echo: $host|$want|Odesilam echo: $host|$want|"
    grep -qF "quelt_ping_probes_total{host=\"$host\"}" "$dir/q.prom" ||
      fail "$name: no host label in the metrics: $(cat "$dir/q.prom")"
  done
done
finish
