#!/bin/bash
# The viewer program on a damaged log: a line of 50,000,000 bytes, a run of NULs and a few lines
# after them, on a display of its own. Measures the peak resident set once the window shows the
# last line, and how long the program takes to end after Escape. Prints
#   RATIO viewer-rss-mb <peak resident set in MB> (goal: below 64)
#   RATIO viewer-escape-s <seconds from Escape to the end of the program> (goal: below 1)
# usage: ratio-viewer.sh BENCH-BUILD LINUX-BUILD
set -euo pipefail
viewer=$2/bin/quelt-logview
dir=$(mktemp -d /tmp/qp-viewer-bench.XXXXXX)
xvfb= pid=
cleanup() {
  [[ -n $pid ]] && kill "$pid" 2>/dev/null
  [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" >/dev/null 2>&1 &
xvfb=$!
for ((i = 0; i < 100; i++)); do [[ -s $dir/display ]] && break; sleep 0.1; done
export DISPLAY=:$(tr -d '\n' <"$dir/display")
{
  printf '20.12.2026 10:00:00 Program execute\r\n'
  head -c 50000000 /dev/zero | tr '\0' x
  printf '\r\n20.12.2026 10:00:10 Odesilam echo: 192.0.2.1\r\n20.12.2026 10:00:10 An Ech'
  head -c 1000000 /dev/zero
  printf '20.12.2026 10:05:00 Program execute\r\n'
} >"$dir/monitor.log"
"$viewer" "$dir/monitor.log" &  # ended by Escape below, or by the clean-up
pid=$!
wid=$(timeout 60 xdotool search --sync --onlyvisible --name '^LOG Viewer$' 2>/dev/null | head -1)
[[ -n $wid ]] || { echo "ratio-viewer: no viewer window" >&2; exit 1; }
rss=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status")
start=$(date +%s.%N)
xdotool windowfocus --sync "$wid" key --clearmodifiers Escape 2>/dev/null
for ((i = 0; i < 3000; i++)); do kill -0 "$pid" 2>/dev/null || break; sleep 0.01; done
end=$(date +%s.%N)
kill -0 "$pid" 2>/dev/null || pid=
awk -v k="$rss" 'BEGIN { printf "RATIO viewer-rss-mb %.2f\n", k / 1024 }'
awk -v a="$start" -v b="$end" 'BEGIN { printf "RATIO viewer-escape-s %.3f\n", b - a }'
