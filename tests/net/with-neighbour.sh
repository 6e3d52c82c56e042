#!/bin/bash
# Runs a command while another process pings a host with large echo requests (1400 bytes of
# payload every 20 ms, as path-MTU checks do; for two minutes at the most); call it inside the
# probe namespace (tests/net/in-probe.sh). The replies reach every raw ICMP socket on the host.
# The command sees QP_NEIGHBOUR set to that host.
#
# usage: with-neighbour.sh ADDRESS COMMAND [ARGS...]
set -u
address=$1
shift
ping -q -n -s 1400 -i 0.02 -w 120 "$address" </dev/null >/dev/null 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null' EXIT
sleep 0.2
if ! kill -0 "$pid" 2>/dev/null; then
  echo "with-neighbour: ping $address did not keep running" >&2
  exit 1
fi
QP_NEIGHBOUR=$address "$@"
