#!/bin/bash
# The running service beside iputils ping, beside the tick's floor (bench_tickfloor: only the
# system calls a tick must make) and beside a second service with METRICS and ONCHANGE set, all
# four pinging 127.0.0.1 once a second, side by side in one round of 23.85 s, three rounds.
# Prints, each the middle of the three rounds:
#   RATIO rss-vs-ping <peak resident set ours / ping's>
#   RATIO cpu-vs-ping <CPU time of all our threads / ping's, over the round>
#   RATIO tick-vs-floor <CPU time per tick ours / the floor's, from 3.85 s on: ticks only>
#   RATIO run-vs-floor <CPU time of all our threads / the floor's, over the round: start included>
#   RATIO tick-metrics-vs-floor <as tick-vs-floor, for the service that also writes its metrics>
# from /proc (VmHWM; schedstat's run time in nanoseconds). Needs root for the raw sockets.
# usage: ratio-footprint.sh BENCH-BUILD LINUX-BUILD
set -euo pipefail
exe=$1/bin/quelt-pingsrv
[[ -x $exe ]] || exe=$2/bin/quelt-pingsrv
floor=$1/bin/bench_tickfloor
if [[ $EUID -ne 0 ]]; then
  echo "ratio-footprint: skipped, raw sockets need root" >&2
  exit 0
fi
dir=$(mktemp -d /tmp/qp-footprint.XXXXXX)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$dir"' EXIT
mkdir "$dir/metrics"
cp "$exe" "$dir/"
cp "$exe" "$dir/metrics/"
printf '[PING]\nIP=127.0.0.1\nINTERVAL=1\n' >"$dir/QUELT.ini"
# The host stays up, so the change command never runs: what it adds to a tick is its being set.
printf '[PING]\nIP=127.0.0.1\nINTERVAL=1\n[MONITOR]\nONCHANGE=/bin/true\nMETRICS=quelt_ping.prom\n' \
  >"$dir/metrics/QUELT.ini"

peak_kib() { awk '/^VmHWM:/ { print $2 }' "/proc/$1/status"; }
cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{ sum += $1 } END { print sum }'; }
sends() { grep -c "Odesilam echo" "$1" || true; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { print a / (b > 0 ? b : 1) }'; }

# One round: appends the round's ratios to the lists below. The four start 0.2 s apart, so that no
# raw socket of one sees the replies of another, and the CPU times are taken between two ticks of
# each: at 3.85 s, once the start is over, and at 23.85 s. All four run on one processor (the
# last, or QP_BENCH_CPU): on this virtual machine the same program costs up to a third more or
# less on another processor in the same second, and what falls on one processor falls on all.
cpu=${QP_BENCH_CPU:-$(($(nproc) - 1))}
on_cpu=(taskset -c "$cpu")  # execs the program, so that $! is the program's own id
rss_ratios=() cpu_ratios=() tick_ratios=() run_ratios=() metrics_ratios=()
measure_round() {
  rm -f "$dir"/*.log "$dir"/metrics/*.log "$dir"/metrics/*.prom
  "${on_cpu[@]}" "$dir/quelt-pingsrv" </dev/null >/dev/null 2>&1 &
  local ours=$!
  pids+=("$ours")
  sleep 0.2
  "${on_cpu[@]}" ping -q -i 1 127.0.0.1 >/dev/null 2>&1 &
  local theirs=$!
  pids+=("$theirs")
  sleep 0.2
  "${on_cpu[@]}" "$floor" "$dir/floor.log" </dev/null >/dev/null 2>&1 &
  local base=$!
  pids+=("$base")
  sleep 0.2
  "${on_cpu[@]}" "$dir/metrics/quelt-pingsrv" </dev/null >/dev/null 2>&1 &
  local monitored=$!
  pids+=("$monitored")
  sleep 3.25
  local ours_early base_early monitored_early
  local ours_sends_early base_sends_early monitored_sends_early
  ours_early=$(cpu_ns "$ours") base_early=$(cpu_ns "$base") monitored_early=$(cpu_ns "$monitored")
  ours_sends_early=$(sends "$dir/quelt-pingsrv.log") base_sends_early=$(sends "$dir/floor.log")
  monitored_sends_early=$(sends "$dir/metrics/quelt-pingsrv.log")
  sleep 20
  local rss_ours rss_theirs cpu_ours cpu_theirs cpu_base cpu_monitored
  local ours_sends base_sends monitored_sends
  rss_ours=$(peak_kib "$ours") rss_theirs=$(peak_kib "$theirs")
  cpu_ours=$(cpu_ns "$ours") cpu_theirs=$(cpu_ns "$theirs") cpu_base=$(cpu_ns "$base")
  cpu_monitored=$(cpu_ns "$monitored")
  ours_sends=$(sends "$dir/quelt-pingsrv.log") base_sends=$(sends "$dir/floor.log")
  monitored_sends=$(sends "$dir/metrics/quelt-pingsrv.log")
  [[ -s $dir/metrics/quelt_ping.prom ]] || echo "footprint: no metrics file written" >&2
  kill "$ours" "$theirs" "$base" "$monitored"
  wait "$ours" "$theirs" "$base" "$monitored" 2>/dev/null || true
  local ours_tick base_tick monitored_tick
  ours_tick=$(ratio $((cpu_ours - ours_early)) $((ours_sends - ours_sends_early)))
  base_tick=$(ratio $((cpu_base - base_early)) $((base_sends - base_sends_early)))
  monitored_tick=$(ratio $((cpu_monitored - monitored_early)) \
    $((monitored_sends - monitored_sends_early)))
  echo "footprint: ours ${rss_ours} KiB, ${cpu_ours} ns, ${ours_tick} ns a tick, ${ours_sends} sent;" \
    "ping ${rss_theirs} KiB, ${cpu_theirs} ns; floor ${cpu_base} ns, ${base_tick} ns a tick;" \
    "with metrics ${monitored_tick} ns a tick" >&2
  rss_ratios+=("$(ratio "$rss_ours" "$rss_theirs")")
  cpu_ratios+=("$(ratio "$cpu_ours" "$cpu_theirs")")
  tick_ratios+=("$(ratio "$ours_tick" "$base_tick")")
  run_ratios+=("$(ratio "$cpu_ours" "$cpu_base")")
  metrics_ratios+=("$(ratio "$monitored_tick" "$base_tick")")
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
printf 'RATIO tick-vs-floor %.3f\n' "$(median "${tick_ratios[@]}")"
printf 'RATIO run-vs-floor %.3f\n' "$(median "${run_ratios[@]}")"
printf 'RATIO tick-metrics-vs-floor %.3f\n' "$(median "${metrics_ratios[@]}")"
