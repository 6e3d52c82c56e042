#!/bin/bash
# The running service beside iputils ping and beside the tick's floor (bench_tickfloor: only the
# system calls a tick must make), all three pinging 127.0.0.1 once a second, side by side in one
# round of 23.75 s, three rounds; then three rounds of the service with METRICS and ONCHANGE set
# beside the floor. Prints, each the middle of its three rounds:
#   RATIO rss-vs-ping <peak resident set ours / ping's>
#   RATIO cpu-vs-ping <CPU time of all our threads / ping's, over the round>
#   RATIO tick-vs-floor <CPU time per tick ours / the floor's, from 3.75 s on: ticks only>
#   RATIO run-vs-floor <CPU time of all our threads / the floor's, over the round: start included>
#   RATIO tick-metrics-vs-floor <as tick-vs-floor, for the service that also writes its metrics,
#                                against the floor that also replaces a file of the same size>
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

# Each round starts its programs a quarter of a second apart, so that no raw socket of one sees
# the replies of another, and takes the CPU times halfway between two ticks of each: at 3.75 s,
# once the start is over, and at 23.75 s. All run on one processor (the last, or QP_BENCH_CPU): on
# this virtual machine the same program costs up to a third more or less on another processor in
# the same second, and what falls on one processor falls on all alike.
cpu=${QP_BENCH_CPU:-$(($(nproc) - 1))}
on_cpu=(taskset -c "$cpu")  # execs the program, so that $! is the program's own id
per_tick() { ratio $(($2 - $1)) $(($4 - $3)); }  # cpu-before cpu-after sends-before sends-after
# Starts a program of the round on its processor, in the background; its PID goes into the
# variable named and into the list that the exit trap ends.
start() {  # VARIABLE PROGRAM ARG...
  local -n started=$1
  shift
  "${on_cpu[@]}" "$@" </dev/null >/dev/null 2>&1 &
  started=$!
  pids+=("$started")
}

# One round of the service in FOLDER beside the floor, which appends the ratio of their ticks to
# the list TICKS. Named the three lists of the ratios to ping too, it runs ping between the two, a
# quarter of a second after each. Without ping it is the round of the service with METRICS and
# ONCHANGE set, in rounds of their own: the metrics file's cycle works the file system enough to
# disturb the others' caches.
rss_ratios=() cpu_ratios=() tick_ratios=() run_ratios=() metrics_ratios=()
measure_round() {  # FOLDER TICKS [RSS CPU RUN]
  local folder=$1 with_ping=$(($# > 2))
  local -n ticks=$2
  rm -f "$dir"/*.log "$folder"/*.log "$folder"/*.prom
  local ours theirs base
  start ours "$folder/quelt-pingsrv"
  if ((with_ping)); then
    sleep 0.25
    start theirs ping -q -i 1 127.0.0.1
    sleep 0.25
  else
    sleep 0.5
  fi
  start base "$floor" "$dir/floor.log" "${floor_metrics[@]}"
  sleep 3.25
  local ours0 base0 ours_sends0 base_sends0
  ours0=$(cpu_ns "$ours") base0=$(cpu_ns "$base")
  ours_sends0=$(sends "$folder/quelt-pingsrv.log") base_sends0=$(sends "$dir/floor.log")
  sleep 20
  local rss_ours rss_theirs cpu_ours cpu_theirs cpu_base ours_sends base_sends
  if ((with_ping)); then
    rss_ours=$(peak_kib "$ours") rss_theirs=$(peak_kib "$theirs")
    cpu_ours=$(cpu_ns "$ours") cpu_theirs=$(cpu_ns "$theirs") cpu_base=$(cpu_ns "$base")
  else
    cpu_ours=$(cpu_ns "$ours") cpu_base=$(cpu_ns "$base")
  fi
  ours_sends=$(sends "$folder/quelt-pingsrv.log") base_sends=$(sends "$dir/floor.log")
  ((with_ping)) || [[ -s $folder/quelt_ping.prom ]] || echo "footprint: no metrics file written" >&2
  kill "$ours" ${theirs:+"$theirs"} "$base"
  wait "$ours" ${theirs:+"$theirs"} "$base" 2>/dev/null || true
  local ours_tick base_tick
  ours_tick=$(per_tick "$ours0" "$cpu_ours" "$ours_sends0" "$ours_sends")
  base_tick=$(per_tick "$base0" "$cpu_base" "$base_sends0" "$base_sends")
  ticks+=("$(ratio "$ours_tick" "$base_tick")")
  if ((with_ping)); then
    local -n rsses=$3 cpus=$4 runs=$5
    echo "footprint: ours ${rss_ours} KiB, ${cpu_ours} ns, ${ours_tick} ns a tick, ${ours_sends} sent;" \
      "ping ${rss_theirs} KiB, ${cpu_theirs} ns; floor ${cpu_base} ns, ${base_tick} ns a tick" >&2
    rsses+=("$(ratio "$rss_ours" "$rss_theirs")")
    cpus+=("$(ratio "$cpu_ours" "$cpu_theirs")")
    runs+=("$(ratio "$cpu_ours" "$cpu_base")")
  else
    echo "footprint: with metrics ${ours_tick} ns a tick; floor ${base_tick} ns a tick" >&2
  fi
}
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# A virtual machine's CPU time of one round varies by a third from round to round (the host
# takes the processor away at will), so the middle one of three rounds is the measure.
floor_metrics=()  # the floor of the rounds without METRICS writes no metrics file
for round in 1 2 3; do measure_round "$dir" tick_ratios rss_ratios cpu_ratios run_ratios; done
# The floor of the service with METRICS replaces a file as large as the service's metrics text.
"$dir/metrics/quelt-pingsrv" </dev/null >/dev/null 2>&1 &
pids+=("$!")
for ((i = 0; i < 50; ++i)); do
  [[ -s $dir/metrics/quelt_ping.prom ]] && break
  sleep 0.1
done
kill "$!"
wait "$!" 2>/dev/null || true
floor_metrics=("$dir/floor.prom" "$(stat -c %s "$dir/metrics/quelt_ping.prom")")
for round in 1 2 3; do measure_round "$dir/metrics" metrics_ratios; done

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
