#!/bin/bash
# The options a new user tries first: --help and --version answer on stdout with status 0 and
# start nothing (no log, no file, no process left), an unknown option shows the usage on
# stderr with status 2, and --check (also /check, -CHECK) reads QUELT.ini as the service would:
# what it would do, each problem with its line, status 1 for a file with problems. Needs no
# network and no root: the host names are addresses and localhost (and one that resolves
# nowhere, as root in a namespace of its own).
source "$(dirname "$0")/lib.sh"

dir=$(new_run options)
exe=$dir/$EXE_NAME
version=$(sed -nE 's/^project\(QuelterPing VERSION ([0-9.]+).*/\1/p' \
  "$(dirname "$0")/../../CMakeLists.txt")

CHECK_WRAP=()
run() {  # ARGS...: OUT, ERR and RC of one run in the folder (inside CHECK_WRAP)
  (cd "$dir" && timeout 20 "${CHECK_WRAP[@]}" "$exe" "$@" >"$T/out" 2>"$T/err" </dev/null)
  RC=$?
  OUT=$(cat "$T/out")
  ERR=$(cat "$T/err")
}

# Nothing but the executable (and QUELT.ini when a case writes one) may be in the folder after.
expect_untouched() {  # WHAT
  local left
  left=$(cd "$dir" && ls -A | grep -vxF -e "$EXE_NAME" -e QUELT.ini)
  expect_eq "$1: files made" "$left" ""
  pgrep -f "^$exe" >/dev/null && fail "$1: a process is left"
}

for args in "--help" "/help" "-HELP" "--help /install" "--help --check"; do
  run $args
  expect_eq "$args: status" "$RC" 0
  [[ $OUT == "Usage: $EXE_NAME "* ]] || fail "$args: stdout [$OUT]"
  expect_eq "$args: stderr" "$ERR" ""
  expect_untouched "$args"
done
run --version
expect_eq "--version" "$RC:$OUT:$ERR" "0:$EXE_NAME (Quelter Ping) $version:"
expect_untouched --version

for args in "--bogus" "--install" "--check --bogus"; do
  run $args
  expect_eq "$args: status" "$RC" 2
  expect_eq "$args: stdout" "$OUT" ""
  [[ $ERR == *"unknown option"*"Usage: "* ]] || fail "$args: stderr [$ERR]"
  expect_untouched "$args"
done

# --check: one case a file, with what it must say (each line a fixed text) and its status.
check_case() {  # WHAT STATUS INI EXPECTED-LINE...
  local what=$1 status=$2 ini=$3 line
  shift 3
  rm -f "$dir/QUELT.ini"
  [[ $ini == none ]] || printf '%b' "$ini" >"$dir/QUELT.ini"
  run --check
  expect_eq "$what: status" "$RC" "$status"
  for line in "$@"; do
    grep -qxF -- "$line" "$T/out" || fail "$what: no line [$line] in:
$OUT"
  done
  expect_untouched "$what"
}

check_case "a clean file" 0 '[PING]\r\nIP=127.0.0.1\r\nINTERVAL=30\r\n' \
  "host: 127.0.0.1 (resolves to 127.0.0.1 now)" "interval: a ping every 30 s" \
  "reply wait: 5 s" "monitor: none (no [MONITOR] section)" "no problems"
# The example the packages ship, its [MONITOR] block commented out, is clean.
check_case "the shipped example" 0 "$(sed 's/\\/\\\\/g' "$(dirname "$0")/../../packaging/QUELT.ini")" \
  "host: 127.0.0.1 (resolves to 127.0.0.1 now)" "monitor: none (no [MONITOR] section)" "no problems"
check_case "a name" 0 '[PING]\nIP=localhost\n' "host: localhost (resolves to 127.0.0.1 now)" \
  "interval: a ping every 10 s"
check_case "the monitor" 0 \
  '[PING]\nIP=192.0.2.10\n[MONITOR]\nDOWNAFTER=5\nONCHANGE=/usr/local/bin/tell\nMETRICS=q.prom\n' \
  "monitor: down after 5 failed pings in a row, up after 1 answered" \
  "change command: /usr/local/bin/tell" "metrics file: $dir/q.prom"
check_case "mistakes" 1 \
  '[PING]\nIP=192.0.2.10\nINTERVALL=30\nINTERVAL=30s\n; a comment\nDEBUG\n[PINGS]\nIP=x\n[PING]\n' \
  "line 3: no section knows the key INTERVALL ([PING] reads IP, INTERVAL, DEBUG, TIMEOUT, FAMILY); it is ignored" \
  "line 4: INTERVAL=30s: no number; the service takes the default 10" \
  "line 6: 'DEBUG' is no key=value line; it is ignored" \
  "line 7: [PINGS]: no such section is read; its keys are ignored" \
  "line 9: [PING] again: only the first one is read, line 1" \
  "interval: a ping every 10 s" "5 problems"
check_case "a metrics file the service refuses" 1 '[PING]\n[MONITOR]\nMETRICS=QUELT.ini\n' \
  "metrics file: $dir/QUELT.ini"
grep -q "^line 3: METRICS=$dir/QUELT.ini: the service does not write it: " "$T/out" ||
  fail "the refused metrics file: $OUT"
check_case "an IPv6 address" 0 '[PING]\nIP=::1\n' "host: ::1 (resolves to ::1 now)" \
  "family: 4 (names looked up in IPv4; an address keeps its own)"
check_case "names in IPv6" 0 '[PING]\nIP=localhost\nFAMILY=6\n' "host: localhost (resolves to ::1 now)" \
  "family: 6 (names looked up in IPv6; an address keeps its own)"
check_case "no family" 1 '[PING]\nFAMILY=v6\n' \
  "family: 4 (names looked up in IPv4; an address keeps its own)" \
  "line 2: FAMILY=v6 is none of 4, 6 and any: names are looked up in IPv4"
check_case "a shorter reply wait" 0 '[PING]\nTIMEOUT=2\n' "reply wait: 2 s"
check_case "a reply wait out of range" 1 '[PING]\nTIMEOUT=9\n' "reply wait: 5 s" \
  "line 2: TIMEOUT=9 is no wait of 1 to 5 s: the service waits 5 s"
check_case "never pings" 1 '[PING]\nINTERVAL=0\n' "interval: 0: never pings" \
  "line 2: INTERVAL=0 gives the timer 0 ms: the service runs and never pings"
check_case "wraps" 1 '[PING]\nINTERVAL=4294968\n' "interval: a ping every 0.704 s" \
  "line 2: INTERVAL=4294968 wraps past 2^32 ms: a ping every 0.704 s"
check_case "no [PING]" 1 'IP=192.0.2.1\n[MONITOR]\nUPAFTER=0\n' \
  "line 1: IP=192.0.2.1 stands before any section; it is ignored" \
  "no [PING] section: the service pings 127.0.0.1 every 10 s" "line 3: UPAFTER=0 is taken as 1"
check_case "no file" 1 none "host: 127.0.0.1 (resolves to 127.0.0.1 now)" \
  "no QUELT.ini (or it cannot be read): every setting is its default"
# A name that resolves nowhere, asked in a network namespace without a network, so that the
# lookup leaves nothing.
if [[ $EUID -eq 0 ]]; then
  CHECK_WRAP=(unshare -n)
  check_case "unresolved" 1 '[PING]\nIP=nowhere.invalid\n' \
    "host: nowhere.invalid (does not resolve now)"
  # In words: without a network no name server answers.
  grep -qx "line 2: IP=nowhere.invalid does not resolve now: [a-z ]*; every ping fails until it does" \
    "$T/out" || fail "the unresolved host's reason: $OUT"
  CHECK_WRAP=()
fi

# The switches and no argument still behave as before: /check is no install, /install installs.
for arg in /check -Check; do
  run "$arg"
  expect_eq "$arg: status" "$RC" 1
  grep -q '^configuration: ' "$T/out" || fail "$arg: not the check [$OUT]"
done
finish
