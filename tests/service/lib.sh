# Helpers of the service executable's tests, on the shared test library: private run folders
# holding a copy of the executable, services started in the background, the system log caught,
# everything stopped and removed at the end. Source with: lib.sh EXECUTABLE DATAGRAM-SINK.
source "$(dirname "${BASH_SOURCE[0]}")/../lib/testlib.sh"

EXE_SRC=$1
SINK_EXE=$2
EXE_NAME=$(basename "$EXE_SRC")
T=$(mktemp -d /tmp/qp-service.XXXXXX)
PIDS=()

stop_all() {
  local p
  for p in "${PIDS[@]}"; do kill -KILL "$p" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$T"
}
at_exit stop_all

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

# A run folder with a copy of the executable; prints its path. Optional INI text as $2.
new_run() {
  local dir=$T/$1
  mkdir -p "$dir"
  cp "$EXE_SRC" "$dir/"
  if [[ $# -ge 2 ]]; then printf '%s' "$2" >"$dir/QUELT.ini"; fi
  echo "$dir"
}

log_of() { echo "$1/${EXE_NAME%.*}.log"; }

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

# Sends a signal and waits for the process to end; SVC_STATUS is its exit status.
stop_service() {  # pid signal timeout-seconds
  kill "-$2" "$1" 2>/dev/null
  wait_exit "$1" "$3"
  SVC_STATUS=$?
  ((SVC_STATUS != 124)) || fail "process $1 did not end after SIG$2"
}

# The system log's entries that reached $T/syslog, one a line as "ident[pid]: text".
syslog_entries() {
  tr -d '\r' <"$T/syslog" | grep -v '^$' | sed -E 's/^<[0-9]+>.* ([^ ]+\[[0-9]+\]): /\1: /'
}

# A datagram sink at a socket path writing to a file (notify socket, system log).
start_sink() {  # socket-path output-file
  "$SINK_EXE" "$1" "$2" &
  PIDS+=("$!")
  wait_until 5 test -S "$1"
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

# set_ping_range "LOW HIGH": the namespace's ping-socket groups (IPv4 and IPv6 ping sockets share
# the one setting); the first call keeps the range it found and puts it back at exit.
PING_RANGE_FILE=/proc/sys/net/ipv4/ping_group_range
restore_ping_range() { echo "$SAVED_PING_RANGE" >"$PING_RANGE_FILE"; }
set_ping_range() {
  if [[ -z ${SAVED_PING_RANGE:-} ]]; then
    SAVED_PING_RANGE=$(cat "$PING_RANGE_FILE")
    at_exit restore_ping_range
  fi
  echo "$1" >"$PING_RANGE_FILE"
}
