#!/bin/bash
# Runs a command in a probe namespace of its own, on one segment with an answering host and the
# router that the probe's default route names. The router forwards each request back out of the
# segment it came from, so its kernel sends the probe a real redirect (type 5) quoting the request
# and still forwards it; the host answers the probe directly. The probe takes no redirects (as a
# hardened host does), so every request takes that way. Namespaces, links and addresses are
# made here and removed when the command ends; nothing reaches the machine's own network.
#
#   segment 192.0.2.0/24, a bridge in the router's namespace
#   router  192.0.2.1    forwards, sends redirects
#   probe   192.0.2.2    and 192.0.2.4 (a second source for a second sender: the router rations
#                        its redirects per source); only the router on its link, default via it
#   host    192.0.2.3    answers echo requests
#
# The command runs in the probe namespace with QP_REDIRECT_ROUTER set to the router's namespace
# and QP_REDIRECT_HOST to the host's address. As root; exits 77 (skipped) otherwise.
#
# usage: behind-redirect.sh COMMAND [ARGS...]
set -u
if [[ $EUID -ne 0 ]]; then
  echo "skipped: needs root (network namespaces)"
  exit 77
fi
P=${QP_NET:-qp}-rd$$
probe=$P-probe router=$P-router host=$P-host

down() {
  for ns in "$probe" "$router" "$host"; do ip netns del "$ns" 2>/dev/null; done
  rm -rf "/etc/netns/$probe"
}
trap down EXIT

nsx() {
  local ns=$1
  shift
  ip netns exec "$ns" "$@"
}

up() {
  local ns
  for ns in "$probe" "$router" "$host"; do
    ip netns add "$ns" || return 1
    nsx "$ns" ip link set lo up
    nsx "$ns" sysctl -qw net.ipv4.icmp_ratelimit=0
  done
  nsx "$probe" sysctl -qw net.ipv4.conf.all.accept_redirects=0 \
    net.ipv4.conf.default.accept_redirects=0
  nsx "$router" sysctl -qw net.ipv4.ip_forward=1 net.ipv4.conf.all.send_redirects=1 \
    net.ipv4.conf.default.send_redirects=1
  nsx "$router" ip link add br0 type bridge
  ip link add name rp netns "$router" type veth peer name p0 netns "$probe"
  ip link add name rh netns "$router" type veth peer name h0 netns "$host"
  nsx "$router" ip link set rp master br0
  nsx "$router" ip link set rh master br0
  nsx "$router" ip addr add 192.0.2.1/24 dev br0
  for link in br0 rp rh; do nsx "$router" ip link set "$link" up; done

  nsx "$probe" ip addr add 192.0.2.2/32 dev p0
  nsx "$probe" ip addr add 192.0.2.4/32 dev p0
  nsx "$probe" ip link set p0 up
  nsx "$probe" ip route add 192.0.2.1 dev p0 scope link src 192.0.2.2
  nsx "$probe" ip route add default via 192.0.2.1 src 192.0.2.2

  nsx "$host" ip addr add 192.0.2.3/24 dev h0
  nsx "$host" ip link set h0 up

  # Lookups in the probe namespace never leave it.
  mkdir -p "/etc/netns/$probe"
  printf 'hosts: files\n' >"/etc/netns/$probe/nsswitch.conf"
  printf '127.0.0.1 localhost\n' >"/etc/netns/$probe/hosts"
  : >"/etc/netns/$probe/resolv.conf"
  # The bridge forwards once its ports are up; the first echo shows the way works.
  local i
  for i in 1 2 3 4 5 6 7 8 9 10; do
    nsx "$probe" ping -q -c1 -W1 -I 192.0.2.4 192.0.2.3 >/dev/null 2>&1 && return 0
  done
  echo "behind-redirect: the host does not answer through the router" >&2
  return 1
}

up || exit 1
# The check's redirects are the second source's: those of 192.0.2.2 stay the command's.
QP_REDIRECT_ROUTER=$router QP_REDIRECT_HOST=192.0.2.3 nsx "$probe" "$@"
