#!/bin/bash
# wine-run.sh WINE PROGRAM [ARGS...]: runs a Windows test program under Wine for CTest.
# Under load, Wine's loader now and then ends a process within milliseconds, before the program
# has run at all and without a word. Such a start (a failure with no output on either stream) is
# tried once more, so that a test's result is its program's, not the loader's.
out=$(mktemp) err=$(mktemp)
child=
trap '[[ -n $child ]] && kill "$child" 2>/dev/null; rm -f "$out" "$err"' EXIT
trap 'exit 143' TERM INT

run() {
  "$@" >"$out" 2>"$err" &
  child=$!
  wait "$child"
  local rc=$?
  child=
  return $rc
}

run "$@"
rc=$?
if ((rc != 0)) && [[ ! -s $out && ! -s $err ]]; then
  echo "wine-run: $1 ended with $rc before the program wrote anything; starting it once more" >&2
  run "$@"
  rc=$?
fi
cat "$out"
cat "$err" >&2
exit $rc
