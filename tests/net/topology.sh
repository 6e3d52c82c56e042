#!/bin/bash
# Test network of our own, in network namespaces; nothing here reaches the machine's real network.
#
#   probe   192.0.2.2/24      where the code under test runs (lo up; names: /etc/hosts only)
#   router  192.0.2.1, 198.51.100.1, 203.0.113.1; forwards; 198.18.0.0/24 is an unreachable route
#   hosts   198.51.100.2      answers echo requests; with the router it loops 198.19.0.0/24 until TTL runs out
#   silent  203.0.113.2       never answers echo requests
#
# and the same in IPv6 (no duplicate address detection, so every address works at once):
#   probe 2001:db8:2::2, router 2001:db8:2::1, 2001:db8:100::1, 2001:db8:113::1, hosts
#   2001:db8:100::2, silent 2001:db8:113::2; 2001:db8:18::/64 is rejected by the router and
#   2001:db8:19::/64 loops between router and hosts; the router is also fe80::1 on the probe's link.
#
# Names inside the probe namespace resolve from files only (no DNS):
#   answering.test -> 198.51.100.2, silent.test -> 203.0.113.2, unreachable.test -> 198.18.0.1,
#   loop.test -> 198.19.0.1, answering6.test -> 2001:db8:100::2 (IPv6 only); every other name is
#   "not found" at once.
#
# usage: topology.sh up | down | exec CMD...      (QP_NET picks the name prefix, default "qp")
set -euo pipefail
P=${QP_NET:-qp}
NS=("$P-probe" "$P-router" "$P-hosts" "$P-silent")

nsx() { local ns=$1; shift; ip netns exec "$ns" "$@"; }

# Outside the namespaces the test hosts are black holes: a program that by mistake sends from the
# machine's own network stack cannot reach anything beyond the machine. Only the test's own
# addresses are guarded, never a prefix the machine routes itself (these documentation ranges may
# be its real network, its gateway or its package mirror), and the guards stay while another
# test network still needs them.
GUARDS=(198.51.100.0/24 198.18.0.0/15 203.0.113.1/32 203.0.113.2/32)
GUARDS6=(2001:db8:100::/64 2001:db8:18::/63 2001:db8:113::/64)
machine_routes() { ip -4 route show table all exact "$1" | grep -qv '^blackhole'; }
machine_routes6() { ip -6 route show table all exact "$1" 2>/dev/null | grep -qv '^blackhole'; }
guard_up() {
  for r in "${GUARDS[@]}"; do
    machine_routes "$r" || ip route add blackhole "$r" 2>/dev/null || true
  done
  for r in "${GUARDS6[@]}"; do
    machine_routes6 "$r" || ip -6 route add blackhole "$r" 2>/dev/null || true
  done
}
guard_down() {
  ip netns list | awk '{ print $1 }' | grep -v "^$P-" | grep -q -- '-probe$' && return 0
  for r in "${GUARDS[@]}"; do ip route del blackhole "$r" 2>/dev/null || true; done
  for r in "${GUARDS6[@]}"; do ip -6 route del blackhole "$r" 2>/dev/null || true; done
}

down() {
  for ns in "${NS[@]}"; do ip netns del "$ns" 2>/dev/null || true; done
  rm -rf "/etc/netns/$P-probe"
}

up() {
  down
  guard_up
  for ns in "${NS[@]}"; do
    ip netns add "$ns"
    nsx "$ns" ip link set lo up
    # Rate limits would turn quick successive error replies into time-outs.
    nsx "$ns" sysctl -qw net.ipv4.icmp_ratelimit=0 net.ipv4.icmp_msgs_per_sec=100000 \
      net.ipv4.conf.all.send_redirects=0 net.ipv4.conf.default.send_redirects=0 \
      net.ipv6.icmp.ratelimit=0
    # Nor does an ICMPv6 unreachable or time exceeded pass through the limit of all ICMP replies.
    nsx "$ns" sysctl -qw net.ipv6.icmp.ratemask=0,2,4-127 2>/dev/null || true
  done
  ip link add name rp netns "$P-router" type veth peer name p0 netns "$P-probe"
  ip link add name rh netns "$P-router" type veth peer name h0 netns "$P-hosts"
  ip link add name rs netns "$P-router" type veth peer name s0 netns "$P-silent"

  nsx "$P-probe" ip addr add 192.0.2.2/24 dev p0
  nsx "$P-router" ip addr add 192.0.2.1/24 dev rp
  nsx "$P-router" ip addr add 198.51.100.1/24 dev rh
  nsx "$P-router" ip addr add 203.0.113.1/24 dev rs
  nsx "$P-hosts" ip addr add 198.51.100.2/24 dev h0
  nsx "$P-silent" ip addr add 203.0.113.2/24 dev s0
  nsx "$P-probe" ip link set p0 up
  nsx "$P-router" ip link set rp up
  nsx "$P-router" ip link set rh up
  nsx "$P-router" ip link set rs up
  nsx "$P-hosts" ip link set h0 up
  nsx "$P-silent" ip link set s0 up

  nsx "$P-probe" ip route add default via 192.0.2.1
  nsx "$P-hosts" ip route add default via 198.51.100.1
  nsx "$P-silent" ip route add default via 203.0.113.1
  nsx "$P-router" sysctl -qw net.ipv4.ip_forward=1
  nsx "$P-hosts" sysctl -qw net.ipv4.ip_forward=1
  nsx "$P-router" ip route add unreachable 198.18.0.0/24
  nsx "$P-router" ip route add 198.19.0.0/24 via 198.51.100.2
  nsx "$P-hosts" ip route add 198.19.0.0/24 via 198.51.100.1
  nsx "$P-silent" sysctl -qw net.ipv4.icmp_echo_ignore_all=1

  nsx "$P-probe" ip -6 addr add 2001:db8:2::2/64 dev p0 nodad
  nsx "$P-router" ip -6 addr add 2001:db8:2::1/64 dev rp nodad
  nsx "$P-router" ip -6 addr add fe80::1/64 dev rp nodad
  nsx "$P-router" ip -6 addr add 2001:db8:100::1/64 dev rh nodad
  nsx "$P-router" ip -6 addr add 2001:db8:113::1/64 dev rs nodad
  nsx "$P-hosts" ip -6 addr add 2001:db8:100::2/64 dev h0 nodad
  nsx "$P-silent" ip -6 addr add 2001:db8:113::2/64 dev s0 nodad
  nsx "$P-probe" ip -6 route add default via 2001:db8:2::1
  nsx "$P-hosts" ip -6 route add default via 2001:db8:100::1
  nsx "$P-silent" ip -6 route add default via 2001:db8:113::1
  nsx "$P-router" sysctl -qw net.ipv6.conf.all.forwarding=1
  nsx "$P-hosts" sysctl -qw net.ipv6.conf.all.forwarding=1
  nsx "$P-router" ip -6 route add unreachable 2001:db8:18::/64
  nsx "$P-router" ip -6 route add 2001:db8:19::/64 via 2001:db8:100::2
  nsx "$P-hosts" ip -6 route add 2001:db8:19::/64 via 2001:db8:100::1
  nsx "$P-silent" sysctl -qw net.ipv6.icmp.echo_ignore_all=1

  # ip netns exec binds these over /etc, so lookups in the probe namespace never leave it.
  mkdir -p "/etc/netns/$P-probe"
  printf 'hosts: files\n' >"/etc/netns/$P-probe/nsswitch.conf"
  printf '127.0.0.1 localhost\n198.51.100.2 answering.test\n203.0.113.2 silent.test\n198.18.0.1 unreachable.test\n198.19.0.1 loop.test\n2001:db8:100::2 answering6.test\n' \
    >"/etc/netns/$P-probe/hosts"
  : >"/etc/netns/$P-probe/resolv.conf"

  # Fail early if the network is not what the tests expect.
  nsx "$P-probe" ping -c1 -W2 198.51.100.2 >/dev/null
  # The interfaces' link-local addresses go through duplicate address detection (nodad covers
  # only the addresses given above), and neighbour discovery waits for them: a second or two.
  local try
  for try in 1 2 3 4 5; do
    nsx "$P-probe" ping -6 -c1 -W2 2001:db8:100::2 >/dev/null && return 0
  done
  return 1
}

case "${1:-}" in
  up) up ;;
  down) down; guard_down ;;
  exec) shift; exec ip netns exec "$P-probe" "$@" ;;
  *) echo "usage: $0 up|down|exec CMD..." >&2; exit 2 ;;
esac
