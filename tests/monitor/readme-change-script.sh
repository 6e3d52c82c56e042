#!/bin/bash
# readme-change-script.sh DOC: the example change script of DOC (docs/monitoring.md), run as
# the service runs it, with hosts that look like options of the command it hands them to: the
# real logger, sending to a socket of the test's own instead of the system log, gets each as the
# text of its message.
source "$(dirname "$0")/../lib/testlib.sh"
DOC=$1
command -v logger >/dev/null || skip "no logger"
DIR=$(mktemp -d /tmp/qp-readme-change.XXXXXX) || fatal "no temporary folder"
at_exit rm -rf "$DIR"

# The script is the indented block after "For example, on Linux:".
awk '/^For example, on Linux:$/ { found = 1; next }
     found && /^    / { sub(/^    /, ""); print; started = 1; next }
     found && started { exit }' "$DOC" >"$DIR/on-change"
grep -q '^logger ' "$DIR/on-change" || fatal "no example script in $DOC: $(cat "$DIR/on-change")"
chmod +x "$DIR/on-change"
mkdir "$DIR/bin"
# A system log of the test's own: a datagram socket that writes what it takes, a line each.
python3 -c '
import socket, sys
s = socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM)
s.bind(sys.argv[1])
out = open(sys.argv[2], "ab", buffering=0)
while True:
    out.write(s.recv(65536) + b"\n")
' "$DIR/log" "$DIR/received" &
at_exit kill "$!"
wait_until 10 test -S "$DIR/log" || fatal "no socket for the log"
printf '#!/bin/sh\nexec %q --socket %q "$@"\n' "$(command -v logger)" "$DIR/log" >"$DIR/bin/logger"
chmod +x "$DIR/bin/logger"

for host in 192.0.2.10 --help -f/etc/passwd; do
  QUELT_STATE=down QUELT_HOST=$host QUELT_SINCE=2026-12-20T16:11:37+01:00 \
    QUELT_OUTCOME="Timeout occurred before a response was received" PATH="$DIR/bin:$PATH" \
    timeout 10 "$DIR/on-change" </dev/null >"$DIR/out" 2>&1
  rc=$?
  expect_eq "the script's status with host '$host' ($(cat "$DIR/out"))" "$rc" 0
  message="quelt-ping: $host is down since 2026-12-20T16:11:37+01:00 (Timeout occurred"
  wait_until 5 grep -qF -- "$message" "$DIR/received" ||
    fail "host '$host' is not the message's text: $(cat "$DIR/received")"
done
finish "the documented change script"
