#!/bin/bash
# Each probe's round trip as the service gives it (its metrics file: the last echo's round trip
# after each tick) and as iputils ping gives it, against the wire's (a capture on the probe's link,
# in its namespace), on a link delayed 2 ms ± 1 ms each way by vde_switch and wirefilter; the
# service and ping at once, a probe a second each, for 70 s. Namespaces of the bench's own.
# Prints
#   RATIO rtt-error-p95-vs-ping <95th percentile of |ours - wire| / that of |ping's - wire|>
# Needs root (namespaces, raw sockets).
# usage: ratio-rtt-wire.sh BENCH-BUILD LINUX-BUILD
set -euo pipefail
exe=$1/bin/quelt-pingsrv
[[ -x $exe ]] || exe=$2/bin/quelt-pingsrv
here=$(cd "$(dirname "$0")" && pwd)
if [[ $EUID -ne 0 ]]; then
  echo "ratio-rtt-wire: skipped, namespaces and raw sockets need root" >&2
  exit 0
fi
SECONDS_RUN=${QP_BENCH_RTT_SECONDS:-70}
P=qpb$$
probe=$P-probe host=$P-host link=$P-link
dir=$(mktemp -d /tmp/qp-rtt-wire.XXXXXX)
chmod 0755 "$dir"
pids=()
clean() {
  kill "${pids[@]}" 2>/dev/null || true
  # wirefilter runs detached, in a session of its own: ended by the namespace's process list.
  for pid in $(ip netns pids "$link" 2>/dev/null); do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  for ns in "$probe" "$host" "$link"; do ip netns del "$ns" 2>/dev/null || true; done
  [[ -n ${QP_BENCH_KEEP:-} ]] || rm -rf "$dir"
}
trap clean EXIT
nsx() {
  local ns=$1
  shift
  ip netns exec "$ns" "$@"
}

for ns in "$probe" "$host" "$link"; do
  ip netns add "$ns"
  nsx "$ns" ip link set lo up
done
# The probe's link, then the delay (tap A -> vde_switch -> wirefilter -> tap B), then the host's.
ip link add name lp netns "$link" type veth peer name p0 netns "$probe"
ip link add name lh netns "$link" type veth peer name h0 netns "$host"
nsx "$link" ip link add brp type bridge
nsx "$link" ip link add brh type bridge
nsx "$link" vde_switch --daemon --hub --tap ta --sock "$dir/switch" </dev/null >"$dir/switch.log" 2>&1
nsx "$link" setsid -f sh -c "sleep infinity | wirefilter -v $dir/switch:tap://tb -d 2+1" \
  </dev/null >"$dir/wirefilter.log" 2>&1
for i in $(seq 50); do nsx "$link" ip link show tb >/dev/null 2>&1 && break; sleep 0.1; done
nsx "$link" ip link set lp master brp
nsx "$link" ip link set ta master brp
nsx "$link" ip link set lh master brh
nsx "$link" ip link set tb master brh
for dev in brp brh lp lh ta tb; do nsx "$link" ip link set "$dev" up; done
nsx "$probe" ip addr add 192.0.2.2/24 dev p0
nsx "$host" ip addr add 192.0.2.3/24 dev h0
nsx "$probe" ip link set p0 up
nsx "$host" ip link set h0 up
# Static neighbours: no address resolution crosses the delay during the run.
nsx "$probe" ip neigh replace 192.0.2.3 lladdr "$(nsx "$host" cat /sys/class/net/h0/address)" dev p0
nsx "$host" ip neigh replace 192.0.2.2 lladdr "$(nsx "$probe" cat /sys/class/net/p0/address)" dev h0
nsx "$probe" ping -q -c 3 -W 2 192.0.2.3 >/dev/null ||
  { echo "ratio-rtt-wire: the delayed link does not carry pings" >&2; exit 1; }

cp "$exe" "$dir/"
printf '[PING]\nIP=192.0.2.3\nINTERVAL=1\n[MONITOR]\nMETRICS=quelt.prom\n' >"$dir/QUELT.ini"
nsx "$probe" python3 "$here/rtt-wire.py" capture p0 "$dir/capture" $((SECONDS_RUN + 4)) &
pids+=($!)
sleep 0.5
(cd "$dir" && exec ip netns exec "$probe" "$dir/$(basename "$exe")" </dev/null >"$dir/stdout" 2>&1) &
service=$!
pids+=("$service")
python3 "$here/rtt-wire.py" follow "$dir/quelt.prom" "$dir/followed" $((SECONDS_RUN + 1)) &
pids+=($!)
# Half a second after the service's ticks, so that the two never send at once.
sleep 0.5
nsx "$probe" ping -n -i 1 -c "$SECONDS_RUN" -W 2 192.0.2.3 >"$dir/ping" 2>&1 || true
sleep 2
kill "$service" 2>/dev/null || true
wait "${pids[@]}" 2>/dev/null || true
python3 "$here/rtt-wire.py" ratio "$dir/capture" "$dir/followed" "$dir/ping" "$service"
