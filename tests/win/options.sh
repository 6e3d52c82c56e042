#!/bin/bash
# options.sh NAME EMULATOR SERVICE VIEWER: the programs' options under Wine, whose stdout is the
# test's pipe as a console's would be: --help and --version answer there with status 0 and make
# no log and no window; an unknown option shows the usage on stderr with status 2; /check (as
# typed in cmd) reads QUELT.ini and names its problems with their lines, status 1.
source "$(dirname "$0")/lib.sh"
wt_begin "$1" "$2" "$3"
viewer=$WT_APP/$(basename "$4")
cp "$4" "$viewer" || fatal "no viewer $4"

run() {  # EXE ARGS...: OUT (without CRs), ERR and RC
  local exe=$1
  shift
  (cd "$WT_APP" && WINEDEBUG=-all timeout 60 "$WT_WINE" "$exe" "$@" >"$WT_DIR/out" 2>"$WT_DIR/err")
  RC=$?
  OUT=$(tr -d '\r' <"$WT_DIR/out")
  ERR=$(tr -d '\r' <"$WT_DIR/err")
}

for exe in "$WT_EXE" "$viewer"; do
  name=$(basename "$exe")
  run "$exe" --help
  expect_eq "$name --help: status" "$RC" 0
  [[ $OUT == "Usage: $name "* ]] || fail "$name --help: stdout [$OUT]"
  run "$exe" --version
  [[ $RC == 0 && $OUT == "$name (Quelter Ping) "[0-9]* ]] || fail "$name --version: $RC [$OUT]"
  run "$exe" --bogus
  expect_eq "$name --bogus: status" "$RC" 2
  [[ $ERR == *"Usage: $name "* && -z $OUT ]] || fail "$name --bogus: [$OUT] [$ERR]"
done
[[ -e $WT_LOG ]] && fail "an option started the service: there is a log"
ls "$WT_APP" | grep -q -- '--' && fail "an option made a file: $(ls "$WT_APP")"

printf '[PING]\r\nIP=192.0.2.10\r\nINTERVALL=30\r\nINTERVAL=30s\r\n' >"$WT_APP/QUELT.ini"
run "$WT_EXE" /check
expect_eq "/check: status" "$RC" 1
for line in "host: 192.0.2.10 (resolves to 192.0.2.10 now)" "interval: a ping every 10 s" \
  "line 3: no section knows the key INTERVALL ([PING] reads IP, INTERVAL, DEBUG, TIMEOUT, FAMILY); it is ignored" \
  "line 4: INTERVAL=30s: no number; the service takes the default 10"; do
  grep -qxF -- "$line" <<<"$OUT" || fail "/check: no line [$line] in:
$OUT"
done
[[ -e $WT_LOG ]] && fail "/check started the service: there is a log"
finish
