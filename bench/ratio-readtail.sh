#!/bin/bash
# The tail reader against the three-file-operations-per-byte scan, in one run, on a
# 5,000,000-byte log of 60-byte lines and on one 5,000,000-byte line without CR. Prints
#   RATIO readtail-lines <median time ours / the byte scan's>
#   RATIO readtail-oneline <median time ours / the byte scan's>
# usage: ratio-readtail.sh BENCH-BUILD LINUX-BUILD
set -euo pipefail
"$1/bin/bench_readtail" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
  --benchmark_format=csv 2>/dev/null |
  awk -F, '$1 ~ /"BM_ReadTail\/lines:1_median"/ { ours1 = $3 } $1 ~ /"BM_ByteScan\/lines:1_median"/ { base1 = $3 }
           $1 ~ /"BM_ReadTail\/lines:0_median"/ { ours0 = $3 } $1 ~ /"BM_ByteScan\/lines:0_median"/ { base0 = $3 }
           END { printf "RATIO readtail-lines %.4f\nRATIO readtail-oneline %.5f\n", ours1 / base1, ours0 / base0 }'
