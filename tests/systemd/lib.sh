# Helpers of the tests that run the service under a real systemd in a container.
# Source with: lib.sh EXECUTABLE DATAGRAM-SINK.
source "$(dirname "${BASH_SOURCE[0]}")/../service/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/container.sh"

UNIT=QUELT_PingSrv
UNIT_FILE=/etc/systemd/system/$UNIT.service
MAX_EXPOSURE=2.0

# Polls a command inside the container until it succeeds.
ct_wait_for() {  # label seconds cmd...
  local label=$1 seconds=$2
  shift 2
  wait_until "$seconds" ct_quiet "$@" || fail "timed out waiting for $label"
}
ct_quiet() { ct_run "$@" >/dev/null 2>&1; }

# A folder inside the container holding the executable (and QUELT.ini when given), owned as given.
ct_service_folder() {  # folder owner [ini-text]
  local dir=$CT_ROOT$1
  mkdir -p "$dir"
  cp "$EXE_SRC" "$dir/"
  if [[ $# -ge 3 ]]; then printf '%s' "$3" >"$dir/QUELT.ini"; fi
  chown -R "$2" "$dir"
  chmod 755 "$dir"
}

# Runs a command inside; OUT and ERR hold what it printed (without CRs), RC its exit status.
ct_capture() {
  ct_run "$@" >"$T/out" 2>"$T/err"
  RC=$?
  OUT=$(tr -d '\r' <"$T/out")
  ERR=$(tr -d '\r' <"$T/err")
}

# Runs the executable of a container folder with switches, as ct_capture.
ct_switch() {  # folder switches...
  local folder=$1
  shift
  ct_capture "$folder/$EXE_NAME" "$@"
}

# The installed unit as systemd takes it: no complaint from verify, an exposure of at most
# MAX_EXPOSURE.
check_unit() {  # label
  local exposure
  # The container has no man: the manual pages that a unit names are the package's to check.
  expect_eq "$1: systemd-analyze verify" \
    "$(ct_run systemd-analyze verify --man=no "$UNIT_FILE" 2>&1)" ""
  exposure=$(ct_run systemd-analyze security "$UNIT" 2>&1 |
    sed -nE 's/.*Overall exposure level for .*: ([0-9.]+).*/\1/p')
  if [[ -z $exposure ]] || ! awk -v e="$exposure" -v m="$MAX_EXPOSURE" 'BEGIN { exit !(e <= m) }'; then
    fail "$1: exposure [$exposure], wanted at most $MAX_EXPOSURE"
    ct_run systemd-analyze security "$UNIT" 2>&1 | grep -v '^✓'
  fi
}

# The messages of the service's log inside the container, without timestamps.
ct_messages() { messages "$CT_ROOT$1"; }
