#!/bin/bash
# Runs a command inside the test network's probe namespace (tests/net/topology.sh).
# Exits 77, which CTest counts as skipped, when the network is not up or we are not root.
ns=${QP_NET:-qp}-probe
if [[ $EUID -ne 0 ]] || ! ip netns list 2>/dev/null | grep -qw -- "$ns"; then
  echo "skipped: test network $ns is not up (as root: QP_NET=${QP_NET:-qp} tests/net/topology.sh up)"
  exit 77
fi
exec ip netns exec "$ns" "$@"
