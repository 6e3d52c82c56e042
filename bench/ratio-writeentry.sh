#!/bin/bash
# One line through WriteEntry against a bare open-append-close of the same bytes and against the
# line's floor (the calls the log's rules ask for, nothing else), in one run, the repetitions
# interleaved at random so that a change of machine load falls on all three. Prints
#   RATIO writeentry <median time ours / open-append-close's>
#   RATIO writeentry-vs-floor <median time ours / the floor's>
# usage: ratio-writeentry.sh BENCH-BUILD LINUX-BUILD
set -euo pipefail
"$1/bin/bench_writeentry" --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true \
  --benchmark_format=csv 2>/dev/null |
  awk -F, '$1 ~ /"BM_WriteEntry_median"/ { ours = $3 } $1 ~ /"BM_OpenAppendClose_median"/ { base = $3 }
           $1 ~ /"BM_LineFloor_median"/ { floor = $3 }
           END { printf "RATIO writeentry %.3f\nRATIO writeentry-vs-floor %.3f\n", ours / base, ours / floor }'
