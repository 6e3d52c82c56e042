#!/bin/bash
# Runs a command while another process pings a host with large echo requests
# (tests/icmp/echo_neighbour.cpp); call it inside the probe namespace (tests/net/in-probe.sh).
# The command sees QP_NEIGHBOUR set to that host.
#
# usage: with-neighbour.sh NEIGHBOUR-PROGRAM ADDRESS COMMAND [ARGS...]
set -u
neighbour=$1 address=$2
shift 2
"$neighbour" "$address" </dev/null &
pid=$!
trap 'kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null' EXIT
sleep 0.2
if ! kill -0 "$pid" 2>/dev/null; then
  echo "with-neighbour: $neighbour did not keep running" >&2
  exit 1
fi
QP_NEIGHBOUR=$address "$@"
