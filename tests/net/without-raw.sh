#!/bin/bash
# Runs a command as root without CAP_NET_RAW and with QP_PING_SOCKET=1, the namespace's
# ping_group_range opened to every group meanwhile (IPv4 and IPv6 ping sockets share it) and
# put back afterwards.
range_file=/proc/sys/net/ipv4/ping_group_range
saved=$(cat "$range_file")
echo "0 2147483647" >"$range_file"
QP_PING_SOCKET=1 setpriv --inh-caps=-net_raw --bounding-set=-net_raw "$@"
status=$?
echo "$saved" >"$range_file"
exit "$status"
