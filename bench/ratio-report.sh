#!/bin/bash
# The availability report over ten rotated logs of 5,000,000 bytes each and the log after them,
# written by the real writer with a fixed clock, against `grep -c "An Echo was received"` over
# the same files: median of seven runs each, on warm files. Prints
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
read -r ours rss < <("$bench" measure "$dir/out" 7 "$report" --log "$dir/QUELT_PingSrv.log")
read -r theirs _ < <("$bench" measure "$dir/out" 7 grep -c "An Echo was received" "${files[@]}")
echo "report: ${#files[@]} files, $bytes bytes, $echoes echoes; report ${ours} s, ${rss} KiB; grep ${theirs} s" >&2
awk -v a="$ours" -v b="$theirs" 'BEGIN { printf "RATIO report-vs-grep %.3f\n", a / b }'
awk -v k="$rss" 'BEGIN { printf "RATIO report-rss-mb %.2f\n", k / 1024 }'
