# Shared steps of the Windows integration tests under Wine. Each test gets a prefix of its own
# (a clone of one template), its own server and session, its own copy of the executable beside
# its own QUELT.ini and log, and whatever it started is stopped when it ends, whatever happened.
#
#   source lib.sh; wt_begin NAME EMULATOR EXE [--display]
#   (or wt_prefix NAME EMULATOR and what the test itself needs, such as wt_session)
#
# Set by CMake: QP_WT_WORK (the tests' folders and artefacts), QP_WT_TEMPLATE (the template prefix).
# Built on the shared test library (failing, expecting, waiting, the log's messages).
source "$(dirname "${BASH_SOURCE[0]}")/../lib/testlib.sh"

WT_WINE64=/usr/lib/wine/wine64
WT_SERVICE=QUELT_PingSrv
# err+eventlog prints each event-log string, fixme+advapi the source every RegisterEventSourceA
# names (Wine's event log is a stub), +msgbox the text of each message box.
WT_DEBUG=-all,err+eventlog,fixme+advapi,+msgbox
export WINEDLLOVERRIDES="mscoree,mshtml="
# What starts a test program under Wine (wt_gtest); a test may name a copy of it.
WT_RUN_SH=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/wine-run.sh

# Makes the template prefix once per machine; parallel tests wait for the first one.
wt_template() {
  local t=$QP_WT_TEMPLATE
  mkdir -p "$(dirname "$t")"
  (
    flock -w 110 9 || exit 1
    # The mark is set only once the prefix is whole, so a boot cut short is made again.
    if [[ ! -f $t/.qp-complete ]]; then
      rm -rf "$t" && mkdir -p "$t"
      WINEPREFIX=$t WINEDEBUG=-all timeout 100 "$WT_WINE64" wineboot -i >/dev/null 2>&1 &&
        WINEPREFIX=$t timeout 60 wineserver -w && [[ -f $t/system.reg ]] && touch "$t/.qp-complete"
    fi
  ) 9>"$t.lock"
  [[ -f $t/.qp-complete ]] || fatal "no template prefix at $t"
}

# wt_clone_prefix TO [FROM]: a prefix made from FROM (the template by default). Hard links share
# the large, read-only part; what Wine writes in place is copied.
wt_clone_prefix() {
  local to=$1 from=${2:-$QP_WT_TEMPLATE}
  mkdir -p "$to"
  cp -al "$from/drive_c" "$to/"
  rm -rf "$to/drive_c/users" "$to/drive_c/windows/temp"
  cp -a "$from/drive_c/users" "$to/drive_c/"
  [[ -d $from/drive_c/windows/temp ]] && cp -a "$from/drive_c/windows/temp" "$to/drive_c/windows/"
  for ini in "$from"/drive_c/windows/*.ini; do
    [[ -f $ini ]] && rm -f "$to/drive_c/windows/${ini##*/}" && cp -a "$ini" "$to/drive_c/windows/"
  done
  cp -a "$from/dosdevices" "$from"/*.reg "$from/.update-timestamp" "$to/"
}

# wt_prefix NAME EMULATOR: the test's folder, a clone of the template as its prefix and a
# persistent server for it, all gone again with the test's end (the folder's artefacts stay).
wt_prefix() {
  WT_NAME=$1 WT_WINE=$2
  WT_DIR=$QP_WT_WORK/$WT_NAME
  WT_EVENTS=$WT_DIR/session-stderr.log
  WT_XVFB_PID='' WT_WATCHDOG_PID=''
  rm -rf "$WT_DIR"
  mkdir -p "$WT_DIR"
  # The test's own prefix is named before anything can fail, so that the clean-up never stops
  # the server of a prefix it inherited.
  export WINEPREFIX=$WT_DIR/prefix
  at_exit wt_end
  wt_watchdog
  wt_template
  wt_clone_prefix "$WINEPREFIX"
  # A persistent server keeps one session for the whole test.
  wineserver -p
}

# wt_session [--display]: starts the session. Services started by the SCM inherit WINEDEBUG and
# stderr from its first process, so the event log lands in a file (a pipe would be held open by
# services.exe and hang us).
wt_session() {
  if [[ ${1:-} == --display ]]; then wt_display; fi
  WINEDEBUG=$WT_DEBUG timeout 120 "$WT_WINE64" cmd /c exit >"$WT_EVENTS" 2>&1 ||
    fatal "the Wine session did not start"
}

wt_begin() {
  wt_prefix "$1" "$2"
  WT_APP=$WT_DIR/app
  WT_EXE=$WT_APP/$WT_SERVICE.exe
  WT_LOG=$WT_APP/$WT_SERVICE.log
  mkdir -p "$WT_APP"
  cp "$3" "$WT_EXE" || fatal "no executable $3"
  wt_session "${4:-}"
}

# wt_gtest EXE FILTER COUNT [COMMAND...]: runs the cases of a test program that FILTER selects
# (through COMMAND, when given), shows their output (kept in test.log) and fails unless all COUNT
# of them ran and passed; a case that skips itself could not set up the state it tests. The
# output goes to a file: a session begun by the program would hold a pipe open.
wt_gtest() {
  local exe=$1 filter=$2 count=$3 out rc
  shift 3
  WINEDEBUG=-all timeout 120 "$@" "$WT_RUN_SH" "$WT_WINE" "$exe" \
    --gtest_filter="$filter" >"$WT_DIR/test.log" 2>&1
  rc=$?
  out=$(tr -d '\r' <"$WT_DIR/test.log")
  printf '%s\n' "$out"
  ((rc == 0)) || fatal "$filter failed"
  grep -q '^\[  SKIPPED \]' <<<"$out" && fatal "$filter was skipped"
  grep -q "^\\[  PASSED  \\] $count test" <<<"$out" || fatal "not all $count of $filter passed"
}

# Ends the test, with its clean-up, well before CTest's own time-out would kill the script and
# leave its server and services running; every single command is bounded below that.
wt_watchdog() {
  trap 'echo "FAIL: out of time"; exit 124' TERM INT
  (
    trap 'kill "$nap" 2>/dev/null; exit 0' TERM
    sleep "${WT_BUDGET:-150}" &
    nap=$!
    wait "$nap" && kill -TERM $$
  ) &
  WT_WATCHDOG_PID=$!
}

# wt_display [FOLDER [SCREEN]]: an Xvfb display of the test's own (Xvfb picks a free number and
# tells it through a descriptor), exported as DISPLAY; its process id is WT_XVFB_PID.
wt_display() {
  local fifo=${1:-$WT_DIR}/display
  Xvfb -displayfd 3 -screen 0 "${2:-800x600x24}" -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  WT_XVFB_PID=$!
  wait_until 10 test -s "$fifo" || fatal "Xvfb did not start"
  DISPLAY=:$(tr -d '\n' <"$fifo")
  export DISPLAY
}

# wt_stop_server [COMMAND...]: stops the prefix's Wine server (through COMMAND, when given, such
# as another user's) and waits a while for it to end.
wt_stop_server() {
  "$@" wineserver -k 2>/dev/null
  timeout 20 "$@" wineserver -w 2>/dev/null
}

wt_end() {
  if [[ -n ${WINEPREFIX:-} && -d $WINEPREFIX ]]; then wt_stop_server; fi
  [[ -n ${WT_XVFB_PID:-} ]] && kill "$WT_XVFB_PID" 2>/dev/null && wait "$WT_XVFB_PID" 2>/dev/null
  [[ -n ${WT_WATCHDOG_PID:-} ]] && kill "$WT_WATCHDOG_PID" 2>/dev/null
  # The clone is thrown away; logs and screenshots stay in $WT_DIR as artefacts.
  [[ -n ${WT_DIR:-} ]] && rm -rf "$WT_DIR/prefix"
}

# Runs sc (64-bit; it serves both builds) and prints its output without CRs.
wt_sc() {
  WINEDEBUG=-all timeout 60 "$WT_WINE64" sc "$@" >"$WT_DIR/sc.out" 2>&1
  local rc=$?
  tr -d '\r' <"$WT_DIR/sc.out"
  return $rc
}

# Runs reg (64-bit, for both builds) and prints its output without CRs; reg's exit status.
wt_reg() { WINEDEBUG=-all timeout 30 "$WT_WINE64" reg "$@" 2>/dev/null | tr -d '\r'; }

# The service's state number as `sc query` reports it (empty if there is none).
wt_state() {
  wt_sc query "$WT_SERVICE" | awk '/STATE/ {print $3; exit}'
}

# Runs our own service tool (tests/win/svcctl.cpp) and prints its output without CRs.
wt_svcctl() { WINEDEBUG=-all timeout 30 "$WT_WINE" "$WT_SVCCTL" "$@" 2>/dev/null | tr -d '\r'; }

# Sends a control code through our own tool; prints "STATE <n> <NAME>".
wt_control() { wt_svcctl control "$WT_SERVICE" "$1"; }

# Runs the executable with arguments; its stderr (event log, message boxes) goes to run-stderr.log.
wt_run() {
  WINEDEBUG=$WT_DEBUG timeout 60 "$WT_WINE" "$WT_EXE" "$@" >"$WT_DIR/run-stdout.log" 2>"$WT_DIR/run-stderr.log"
}

wt_state_is() { [[ $(wt_state) == "$1" ]]; }

# Starts the installed service and waits until it runs; stops it and waits until it has stopped.
wt_start() {
  wt_sc start "$WT_SERVICE" >/dev/null || fatal "sc start failed"
  wait_until 20 wt_state_is 4 || fatal "not running: state $(wt_state)"
}
wt_stop() {
  wt_sc stop "$WT_SERVICE" >/dev/null || fatal "sc stop failed"
  wait_until 20 wt_state_is 1 || fatal "not stopped: state $(wt_state)"
}

# A copy of the service's log beside the test's artefacts, for a log inside the prefix that goes
# with the test's end: at_exit wt_keep_log.
wt_keep_log() { cp -f "$WT_LOG" "$WT_DIR/" 2>/dev/null; }

# The messages of the service's log, one a line.
wt_messages() { messages "$WT_LOG"; }

wt_count() { wt_messages | grep -cxF -- "$1"; }

# The event-log strings written so far in the session, one a line, as Wine escapes them.
wt_events() {
  sed -nE 's/^[0-9a-f]+:err:eventlog:ReportEventW L"(.*)"$/\1/p' "${1:-$WT_EVENTS}"
}

# The sources that RegisterEventSourceA was asked for.
wt_event_sources() {
  sed -nE 's/^[0-9a-f]+:fixme:advapi:RegisterEventSourceA \(\(null\),"(.*)"\): stub$/\1/p' \
    "${1:-$WT_EVENTS}"
}

# The texts of the message boxes shown, one a line, as Wine escapes them.
wt_boxes() {
  sed -nE 's/^[0-9a-f]+:trace:msgbox:MSGBOX_OnInit L"(.*)"$/\1/p' "${1:-$WT_DIR/run-stderr.log}"
}

wt_write_ini() {
  printf '[PING]\r\n' >"$WT_APP/QUELT.ini"
  local line
  for line in "$@"; do printf '%s\r\n' "$line" >>"$WT_APP/QUELT.ini"; done
}

# Waits for the message box titled TITLE, saves its picture as SHOT.png beside the test's logs
# and presses OK. There is no window manager, so the picture has no title bar.
wt_dismiss_box() {
  local title=$1 shot=$2 wid
  wid=$(timeout 30 xdotool search --sync --onlyvisible --name "^$title\$" 2>/dev/null | head -1)
  [[ -n $wid ]] || return 1
  import -window "$wid" "$WT_DIR/$shot.png" 2>/dev/null || return 1
  xdotool key --window "$wid" Return 2>/dev/null
  # Window ids are reused: the box must be gone before the next search.
  wait_until 15 wt_no_box "$title"
}

wt_no_box() { ! xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }

# wt_expect_box TITLE SHOT TEXT ARGS...: runs the executable with the arguments, dismisses the
# box titled TITLE (if one is expected) and checks that the box held TEXT and was the only one.
# Returns the executable's exit status.
wt_expect_box() {
  local title=$1 shot=$2 text=$3 rc
  shift 3
  wt_run "$@" &
  local pid=$!
  if [[ -n $title ]]; then
    wt_dismiss_box "$title" "$shot" || { kill "$pid"; fatal "no \"$title\" box for $*"; }
  fi
  wait "$pid"
  rc=$?
  expect_eq "boxes of $*" "$(wt_boxes)" "$(wt_escape "$text")"
  cp "$WT_DIR/run-stderr.log" "$WT_DIR/$shot.stderr.log"
  return $rc
}

# The service's stored configuration (qc) or last status report (query) as our tool prints
# them, "FIELD : value" lines.
wt_qc() { wt_svcctl "${1:-qc}" "$WT_SERVICE"; }

# wt_field FIELD TEXT: the value of one field of such lines.
wt_field() { sed -nE "s/^$1 : (.*)$/\1/p" <<<"$2"; }

# The system's text for an error code, as the executable under test gets it.
wt_system_text() { wt_svcctl message "$1"; }

# A text as Wine's debug channels print it: backslash, quote, CR and LF escaped.
wt_escape() {
  local s=${1//\\/\\\\}
  s=${s//\"/\\\"}
  s=${s//$'\r'/\\r}
  printf '%s' "${s//$'\n'/\\n}"
}

# True while a process of the executable under test runs (Wine shows it by its Windows path).
wt_exe_running() {
  local path p
  path=$(winepath -w "$WT_EXE" 2>/dev/null)
  for p in /proc/[0-9]*/cmdline; do
    [[ $(tr '\0' ' ' <"$p" 2>/dev/null) == "$path"* ]] && return 0
  done
  return 1
}

wt_exe_gone() { ! wt_exe_running; }

# Type, category, event ID and string count of each ReportEventA call, as "0x0001 0x0000
# 0x00000000 0x0001" (an error entry of category 0, ID 0, with one string).
wt_event_kinds() {
  sed -nE 's/^[0-9a-f]+:fixme:advapi:ReportEventA \([0-9A-F]+,(0x[0-9a-f]+),(0x[0-9a-f]+),(0x[0-9a-f]+),[0-9A-F]+,(0x[0-9a-f]+),.*$/\1 \2 \3 \4/p' \
    "${1:-$WT_EVENTS}"
}
