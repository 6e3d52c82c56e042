#!/bin/bash
# The availability report over the logs of a host that flaps every few ticks for 130 days (about
# 241,500 outages), written by the real writer: the largest peak resident set of the report over
# its outputs (text, the two CSVs in both orders, the picture). Prints
#   RATIO report-flap-rss-mb <the largest peak resident set in MB>
# and the picture's size on stderr.
# usage: ratio-report-flap.sh BENCH-BUILD LINUX-BUILD
set -euo pipefail
bench=$1/bin/bench_report report=$1/bin/quelt-report
dir=$(mktemp -d /tmp/qp-report-flap.XXXXXX)
trap 'rm -rf "$dir"' EXIT
export LC_ALL=C  # the writer and the report under one locale
outages=$("$bench" flap "$dir")
log=$dir/QUELT_PingSrv.log
peak=0
for args in "" "--csv days" "--csv outages" "--csv outages --order time" "--svg $dir/flap.svg"; do
  # shellcheck disable=SC2086
  read -r _ rss < <("$bench" measure "$dir/out" 1 "$report" --log "$log" $args)
  ((rss > peak)) && peak=$rss
done
listed=$("$report" --log "$log" --csv outages | tail -n +2 | wc -l)
[[ $listed == "$outages" ]] || { echo "ratio-report-flap: $listed outages listed, $outages written" >&2; exit 1; }
echo "report-flap: $outages outages; peak ${peak} KiB; picture $(stat -c %s "$dir/flap.svg") bytes" >&2
awk -v k="$peak" 'BEGIN { printf "RATIO report-flap-rss-mb %.2f\n", k / 1024 }'
