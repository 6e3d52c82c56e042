#!/bin/bash
# Footprint of the running service beside iputils ping doing the same job: one echo a second to
# 127.0.0.1 for 20 s, three times. Prints
#   RATIO rss-vs-ping <peak resident set ours / ping's, the middle of the three rounds>
#   RATIO cpu-vs-ping <CPU time of all our threads / ping's, the middle of the three rounds>
# from /proc (VmHWM; schedstat's run time in nanoseconds). Needs root for the raw sockets.
# usage: ratio-footprint.sh BENCH-BUILD LINUX-BUILD
set -euo pipefail
exe=$1/bin/quelt-pingsrv
[[ -x $exe ]] || exe=$2/bin/quelt-pingsrv
if [[ $EUID -ne 0 ]]; then
  echo "ratio-footprint: skipped, raw sockets need root" >&2
  exit 0
fi
dir=$(mktemp -d /tmp/qp-footprint.XXXXXX)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$dir"' EXIT
cp "$exe" "$dir/"
printf '[PING]\nIP=127.0.0.1\nINTERVAL=1\n' >"$dir/QUELT.ini"

peak_kib() { awk '/^VmHWM:/ { print $2 }' "/proc/$1/status"; }
cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{ sum += $1 } END { print sum }'; }

# One round of 20 s: appends the round's two ratios to rss_ratios and cpu_ratios.
rss_ratios=() cpu_ratios=()
measure_round() {
  rm -f "$dir"/*.log
  "$dir/quelt-pingsrv" </dev/null >/dev/null 2>&1 &
  local ours=$!
  pids+=("$ours")
  ping -q -i 1 127.0.0.1 >/dev/null 2>&1 &
  local theirs=$!
  pids+=("$theirs")
  sleep 20
  local rss_ours rss_theirs cpu_ours cpu_theirs ticks
  rss_ours=$(peak_kib "$ours") rss_theirs=$(peak_kib "$theirs")
  cpu_ours=$(cpu_ns "$ours") cpu_theirs=$(cpu_ns "$theirs")
  ticks=$(grep -c "An Echo was received" "$dir/quelt-pingsrv.log" || true)
  echo "footprint: ours ${rss_ours} KiB, ${cpu_ours} ns, ${ticks} echoes; ping ${rss_theirs} KiB, ${cpu_theirs} ns" >&2
  kill "$ours" "$theirs"
  wait "$ours" "$theirs" 2>/dev/null || true
  rss_ratios+=("$(awk -v a="$rss_ours" -v b="$rss_theirs" 'BEGIN { print a / b }')")
  cpu_ratios+=("$(awk -v a="$cpu_ours" -v b="$cpu_theirs" 'BEGIN { print a / (b > 0 ? b : 1) }')")
}
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# A virtual machine's CPU time of one round varies by a third from round to round (the host
# takes the processor away at will), so the middle one of three rounds is the measure.
for round in 1 2 3; do measure_round; done

# Nothing polls: without ticks (INTERVAL=0) no thread of ours wakes up.
printf '[PING]\nINTERVAL=0\n' >"$dir/QUELT.ini"
"$dir/quelt-pingsrv" </dev/null >/dev/null 2>&1 &
idle=$!
pids+=("$idle")
switches() { cat /proc/"$1"/task/*/status | awk '/ctxt_switches/ { sum += $2 } END { print sum }'; }
sleep 1
before=$(switches "$idle")
sleep 4
echo "footprint: $(($(switches "$idle") - before)) thread wake-ups in 4 s without ticks" >&2

printf 'RATIO rss-vs-ping %.3f\n' "$(median "${rss_ratios[@]}")"
printf 'RATIO cpu-vs-ping %.3f\n' "$(median "${cpu_ratios[@]}")"
