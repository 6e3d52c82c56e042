#!/bin/bash
# The service while its change command writes without end (and goes on writing when its output
# is no longer read, as a loop that ignores broken pipes does): the command's first lines are
# taken and the rest is not read, so the service idles until the kill at 30 s. Prints
#   RATIO runaway-command-cpu <CPU seconds of all the service's threads per second, over 10 s>
# from /proc (schedstat's run time in nanoseconds). The host is a route that does not exist in a
# network namespace of the script's own, so the first tick is the down change. Needs root.
# usage: ratio-runaway-command.sh BENCH-BUILD LINUX-BUILD
set -euo pipefail
exe=$1/bin/quelt-pingsrv
[[ -x $exe ]] || exe=$2/bin/quelt-pingsrv
if [[ $EUID -ne 0 ]]; then
  echo "ratio-runaway-command: skipped, a network namespace needs root" >&2
  exit 0
fi
if [[ -z ${QP_RUNAWAY_NETNS:-} ]]; then
  exec unshare -n env QP_RUNAWAY_NETNS=1 bash "$0" "$@"
fi
ip link set lo up
dir=$(mktemp -d /tmp/qp-runaway.XXXXXX)
pid=
trap '[[ -n $pid ]] && kill "$pid" 2>/dev/null; wait 2>/dev/null || true; rm -rf "$dir"' EXIT
cp "$exe" "$dir/"
printf '[PING]\nIP=10.99.0.1\nINTERVAL=1\n[MONITOR]\nDOWNAFTER=1\nONCHANGE=runaway.sh\n' \
  >"$dir/QUELT.ini"
cat >"$dir/runaway.sh" <<'SCRIPT'
#!/bin/bash
trap '' PIPE
echo $$ >started.tmp && mv started.tmp started
chunk=$(head -c 65536 /dev/zero | tr '\0' x)
while :; do printf '%s\n' "$chunk" 2>/dev/null; done
SCRIPT
chmod 755 "$dir/runaway.sh"
cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{ sum += $1 } END { print sum }'; }

"$dir/quelt-pingsrv" </dev/null >/dev/null 2>/dev/null &
pid=$!
for ((i = 0; i < 100; ++i)); do
  [[ -s $dir/started ]] && break
  sleep 0.1
done
[[ -s $dir/started ]] || { echo "ratio-runaway-command: the command did not start" >&2; exit 1; }
sleep 1
before=$(cpu_ns "$pid")
sleep 10
after=$(cpu_ns "$pid")
kill -0 "$(cat "$dir/started")" 2>/dev/null || echo "ratio-runaway-command: the command ended early" >&2
printf 'RATIO runaway-command-cpu %.4f\n' "$(awk -v a="$before" -v b="$after" 'BEGIN { print (b - a) / 1e10 }')"
