# Helpers of the service executable's tests: private run folders holding a copy of the
# executable, services started in the background, log and datagram waits, cleanup on exit.
# Source with: lib.sh EXECUTABLE DATAGRAM-SINK. Scripts exit 0 (pass), 1 (fail) or 77 (skip).
set -uo pipefail

EXE_SRC=$1
SINK_EXE=$2
EXE_NAME=$(basename "$EXE_SRC")
T=$(mktemp -d /tmp/qp-service.XXXXXX)
PIDS=()
FAILED=0

cleanup() {
  local p
  for p in "${PIDS[@]}"; do kill -KILL "$p" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$T"
}
trap cleanup EXIT

need_root() {
  if [[ $EUID -ne 0 ]]; then
    echo "skipped: needs root (raw sockets, mount namespaces)"
    exit 77
  fi
}

fail() {
  echo "FAIL: $*"
  FAILED=1
}

expect_eq() {  # what, got, wanted
  if [[ "$2" != "$3" ]]; then fail "$1: got [$2], wanted [$3]"; fi
}

# expect_failed_ticks LABEL LOG TICK-LINE ENTRY: between "Program execute" and "Program exit" the
# log holds only each tick's first line, and the system log ($T/syslog) one ENTRY (an extended
# regular expression) per tick, under the service's name and process.
expect_failed_ticks() {
  local label=$1 log=$2 line=$3 entry=$4 got i entries
  mapfile -t got < <(messages "$log")
  expect_eq "$label: first line" "${got[0]}" "Program execute"
  expect_eq "$label: last line" "${got[-1]}" "Program exit"
  for ((i = 1; i < ${#got[@]} - 1; ++i)); do
    expect_eq "$label: line $i" "${got[i]}" "$line"
  done
  entries=$(tr -d '\r' <"$T/syslog" | grep -cE "^<[0-9]+>.* $EXE_NAME\[$SVC_PID\]: $entry$")
  expect_eq "$label: one entry per tick" "$entries" "$((${#got[@]} - 2))"
}

finish() {
  if ((FAILED)); then exit 1; fi
  echo "passed"
  exit 0
}

# A run folder with a copy of the executable; prints its path. Optional INI text as $2.
new_run() {
  local dir=$T/$1
  mkdir -p "$dir"
  cp "$EXE_SRC" "$dir/"
  if [[ $# -ge 2 ]]; then printf '%s' "$2" >"$dir/QUELT.ini"; fi
  echo "$dir"
}

log_of() { echo "$1/${EXE_NAME%.*}.log"; }

# Every line of a log as its seconds since midnight, a tab and its message. The timestamp is the
# date and the time (the German locale gives "d.M.yyyy HH:mm:ss"), or the date alone for a line
# of midnight's first second.
log_lines() {
  [[ -f $1 ]] || return 0
  tr -d '\r' <"$1" | awk '{
    msg = $0; sub(/^[^ ]+ /, "", msg); seconds = 0
    if ($2 ~ /^[0-9]+:[0-9]+:[0-9]+$/) {
      sub(/^[^ ]+ /, "", msg); split($2, t, ":"); seconds = t[1] * 3600 + t[2] * 60 + t[3]
    }
    print seconds "\t" msg
  }'
}

# The messages of a log, without timestamps.
messages() { log_lines "$1" | cut -f2-; }

# Seconds since midnight of every line of a log whose message matches the pattern.
stamps() { log_lines "$1" | awk -F'\t' -v re="$2" '$2 ~ re { print $1 }'; }

# Makes a private /dev whose "log" is the socket $1, so that syslog(3) entries reach the test,
# binds the rest of /dev from the real one, and runs the remaining arguments. For unshare -m.
PRIVATE_DEV='
  sock=$1; shift
  dev=$sock.dev
  mkdir -p "$dev" && mount -t tmpfs tmpfs "$dev" || exit 1
  for n in null zero full random urandom tty; do
    [[ -e /dev/$n ]] || continue
    touch "$dev/$n" && mount --bind "/dev/$n" "$dev/$n"
  done
  touch "$dev/log" && mount --bind "$sock" "$dev/log" && mount --rbind "$dev" /dev || exit 1
  exec "$@"'

# Starts the executable of a run folder in the background (extra environment as arguments),
# with a German locale for the timestamps; SVC_PID is its process id. With SYSLOG_SOCK set, its
# system log goes to that socket.
start_service() {
  local dir=$1
  shift
  local wrap=()
  if [[ -n ${SYSLOG_SOCK:-} ]]; then wrap=(unshare -m bash -c "$PRIVATE_DEV" bash "$SYSLOG_SOCK"); fi
  (cd "$dir" && exec "${wrap[@]}" env LC_ALL=de_DE.UTF-8 "$@" "$dir/$EXE_NAME" \
    </dev/null >"$dir/stdout" 2>"$dir/stderr") &
  SVC_PID=$!
  PIDS+=("$SVC_PID")
}

# Waits until a file holds at least n lines matching an extended regular expression.
wait_count() {  # reader file regex n timeout-seconds
  local deadline=$((SECONDS + $5))
  while ((SECONDS <= deadline)); do
    if [[ -f $2 ]] && (($("$1" "$2" | grep -cE -- "$3") >= $4)); then return 0; fi
    sleep 0.1
  done
  fail "timed out waiting for $4 x [$3] in $(basename "$2")"
  return 1
}
plain_lines() { tr -d '\r' <"$1"; }
wait_lines() { wait_count plain_lines "$@"; }  # file regex n timeout-seconds
wait_messages() { wait_count messages "$@"; }  # log regex n timeout-seconds: its messages only

# Sends a signal and waits for the process to end; SVC_STATUS is its exit status.
stop_service() {  # pid signal timeout-seconds
  kill "-$2" "$1" 2>/dev/null
  local deadline=$((SECONDS + $3))
  while kill -0 "$1" 2>/dev/null && ((SECONDS <= deadline)); do sleep 0.1; done
  if kill -0 "$1" 2>/dev/null; then
    fail "process $1 did not end after SIG$2"
    kill -KILL "$1"
  fi
  wait "$1"
  SVC_STATUS=$?
}

# The system log's entries that reached $T/syslog, one a line as "ident[pid]: text".
syslog_entries() {
  tr -d '\r' <"$T/syslog" | grep -v '^$' | sed -E 's/^<[0-9]+>.* ([^ ]+\[[0-9]+\]): /\1: /'
}

# A datagram sink at a socket path writing to a file (notify socket, system log).
start_sink() {  # socket-path output-file
  "$SINK_EXE" "$1" "$2" &
  PIDS+=("$!")
  local deadline=$((SECONDS + 5))
  until [[ -S $1 ]] || ((SECONDS > deadline)); do sleep 0.05; done
}

# A run from start to a SIGTERM once its log holds n lines matching the pattern; DIR and LOG
# name its folder and log, SVC_STATUS its exit status.
run_until() {  # name ini-text pattern n timeout-seconds
  DIR=$(new_run "$1" "$2")
  LOG=$(log_of "$DIR")
  start_service "$DIR"
  wait_lines "$LOG" "$3" "$4" "$5"
  stop_service "$SVC_PID" TERM 15
}
