# Shared steps of the report program's scripts: the switch that runs it under Wine, and one run
# of it in a folder. Source before the script reads its arguments, whose leading
# [--wine EMULATOR] it takes off (into WINE):
#
#   source "$(dirname "$0")/lib.sh"
#
# Set by the script: REPORT (the program) and DIR (its folder of artefacts).
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$HERE/../lib/testlib.sh"
WINE=
if [[ ${1:-} == --wine ]]; then
  WINE=$2
  shift 2
fi

# run FOLDER ARGS...: the report started in FOLDER (from a copy there), bounded in time; stdout
# without CRs in $DIR/out, stderr in $DIR/err, the exit status returned.
run() {
  local folder=$1 exe
  shift
  exe=$folder/$(basename "$REPORT")
  [[ -f $exe ]] || cp "$REPORT" "$exe"
  (cd "$folder" && timeout 60 ${WINE:+"$HERE/../win/wine-run.sh" "$WINE"} "$exe" "$@") \
    >"$DIR/out.raw" 2>"$DIR/err"
  local rc=$?
  tr -d '\r' <"$DIR/out.raw" >"$DIR/out"
  return $rc
}
