#!/bin/bash
# options.sh VIEWER: --help and --version answer on stdout with status 0 without a window (no
# display is given, so one would fail) and without a file of the option's name or a log; an
# unknown option shows the usage on stderr with status 2.
source "$(dirname "$0")/../lib/testlib.sh"
dir=$(mktemp -d /tmp/qp-logview-options.XXXXXX)
at_exit rm -rf "$dir"
exe=$dir/$(basename "$1")
cp "$1" "$exe"
name=$(basename "$exe")

run() {  # ARGS...: OUT, ERR and RC
  (cd "$dir" && env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$exe" "$@" >"$dir/.out" \
    2>"$dir/.err" </dev/null)
  RC=$?
  OUT=$(cat "$dir/.out") ERR=$(cat "$dir/.err")
}

run --help
expect_eq "--help: status" "$RC" 0
[[ $OUT == "Usage: $name [LOGFILE]"* && -z $ERR ]] || fail "--help: [$OUT] [$ERR]"
run --version
[[ $RC == 0 && $OUT == "$name (Quelter Ping) "[0-9]* ]] || fail "--version: $RC [$OUT] [$ERR]"
for option in --bogus -x; do
  run "$option"
  expect_eq "$option: status" "$RC" 2
  [[ -z $OUT && $ERR == *"unknown option '$option'"*"Usage: $name"* ]] ||
    fail "$option: [$OUT] [$ERR]"
done
expect_eq "files made" "$(cd "$dir" && ls -A | grep -vxF -e "$name" -e .out -e .err)" ""
finish
