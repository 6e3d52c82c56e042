#!/bin/bash
# The availability report over logs of two ticks, the second dated decades on (2083, 2999, 9999)
# or after a stop until 9999, under the de_DE locale: the largest peak resident set and the
# longest median time over every output (text, both CSVs, the picture, the page), and the
# largest picture and page. Prints
#   RATIO report-forged-rss-mb <the largest peak resident set in MB>          (at most 16)
#   RATIO report-forged-seconds <the longest median wall time in seconds>      (at most 1)
#   RATIO report-forged-file-mb <the largest picture or page in MB>            (at most 2)
# usage: ratio-report-forged.sh BENCH-BUILD LINUX-BUILD
set -euo pipefail
bench=$1/bin/bench_report report=$1/bin/quelt-report
dir=$(mktemp -d /tmp/qp-report-forged.XXXXXX)
trap 'rm -rf "$dir"' EXIT
first=$'05.01.2026 10:00:00 Odesilam echo: 198.51.100.2\r\n05.01.2026 10:00:00 An Echo was received\r\n'
later() { printf '05.01.%s 10:00:10 Odesilam echo: 198.51.100.2\r\n05.01.%s 10:00:10 An Echo was received\r\n' "$1" "$1"; }
for year in 2083 2999 9999; do printf '%s%s' "$first" "$(later $year)" >"$dir/$year.log"; done
printf '%s05.01.2026 10:00:01 Program exit\r\n05.01.9999 10:00:00 Program execute\r\n%s' \
  "$first" "$(later 9999)" >"$dir/stop.log"
rss=0 seconds=0 bytes=0
for log in "$dir"/*.log; do
  for args in "" "--csv days" "--csv outages" "--svg $dir/t.svg" "--html $dir/t.html"; do
    # shellcheck disable=SC2086
    read -r t k < <("$bench" measure "$dir/out" 5 "$report" --locale de_DE.UTF-8 $args "$log" 2>"$dir/err")
    ((k > rss)) && rss=$k
    seconds=$(awk -v a="$t" -v b="$seconds" 'BEGIN { print (a > b ? a : b) }')
  done
  for file in "$dir/t.svg" "$dir/t.html"; do
    size=$(stat -c %s "$file")
    ((size > bytes)) && bytes=$size
  done
done
echo "report-forged: peak ${rss} KiB, longest ${seconds} s, largest file ${bytes} bytes" >&2
awk -v k="$rss" 'BEGIN { printf "RATIO report-forged-rss-mb %.2f\n", k / 1024 }'
awk -v s="$seconds" 'BEGIN { printf "RATIO report-forged-seconds %.3f\n", s }'
awk -v b="$bytes" 'BEGIN { printf "RATIO report-forged-file-mb %.3f\n", b / 1000000 }'
