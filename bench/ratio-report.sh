#!/bin/bash
# The availability report over ten rotated logs of 5,000,000 bytes each and the log after them,
# written by the real writer with a fixed clock, against `grep -c "An Echo was received"` over
# the same files: median of seven runs each, taking turns, on warm files. Prints
#   RATIO report-vs-grep <median time of the report / grep's>
#   RATIO report-rss-mb <peak resident set of the report in MB>
# usage: ratio-report.sh BENCH-BUILD LINUX-BUILD
set -euo pipefail
bench=$1/bin/bench_report report=$1/bin/quelt-report
dir=$(mktemp -d /tmp/qp-report-bench.XXXXXX)
trap 'rm -rf "$dir"' EXIT
export LC_ALL=C  # the writer and the report under one locale
"$bench" logs "$dir"
files=("$dir"/*.log)
bytes=$(cat "${files[@]}" | wc -c)
# Warm both and check that they agree on the echoes.
echoes=$(cat "${files[@]}" | grep -c "An Echo was received")
"$report" --csv days --log "$dir/QUELT_PingSrv.log" >"$dir/days.csv"
ours_echoes=$(awk -F, 'NR > 1 { sum += $3 } END { print sum }' "$dir/days.csv")
[[ $ours_echoes == "$echoes" ]] || { echo "ratio-report: $ours_echoes echoes, grep $echoes" >&2; exit 1; }
# The two take turns, so that a burst of other load falls on both alike.
ours_times=() theirs_times=() rss=0
for _ in 1 2 3 4 5 6 7; do
  read -r t k < <("$bench" measure "$dir/out" 1 "$report" --log "$dir/QUELT_PingSrv.log")
  ours_times+=("$t")
  ((k > rss)) && rss=$k
  read -r t _ < <("$bench" measure "$dir/out" 1 grep -c "An Echo was received" "${files[@]}")
  theirs_times+=("$t")
done
median() { printf '%s\n' "$@" | sort -g | sed -n 4p; }
ours=$(median "${ours_times[@]}") theirs=$(median "${theirs_times[@]}")
echo "report: ${#files[@]} files, $bytes bytes, $echoes echoes; report ${ours} s, ${rss} KiB; grep ${theirs} s" >&2
awk -v a="$ours" -v b="$theirs" 'BEGIN { printf "RATIO report-vs-grep %.3f\n", a / b }'
awk -v k="$rss" 'BEGIN { printf "RATIO report-rss-mb %.2f\n", k / 1024 }'
