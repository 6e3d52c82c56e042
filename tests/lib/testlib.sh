# The library every test script sources: one way to fail, to expect, to skip, to wait with a
# deadline and for a process to end, to clean up, and one reader of the log's lines.
#
#   source "$(dirname "$0")/../lib/testlib.sh"
#
# A script's first comment says what it checks. It exits 0 (passed), 1 (failed) or 77
# (skipped). `fail` reports a fault and goes on, so that one run shows every fault; `fatal`
# reports one after which nothing further can be checked, and ends the script. Either way the
# script ends with 1, whatever it does afterwards; `finish` ends it with its verdict.
set -uo pipefail
# Sourced once: the libraries built on it may each source it.
[[ -n ${TL_LOADED:-} ]] && return 0
TL_LOADED=1
TL_FAILED=0
TL_CLEANUPS=()

# fail TEXT: a fault; the script goes on and ends with 1.
fail() {
  echo "FAIL: $*"
  TL_FAILED=1
  return 1
}

# fatal TEXT: a fault that ends the script now (with its clean-up).
fatal() {
  fail "$@"
  exit 1
}

# skip REASON: the test cannot run here; the script ends with 77.
skip() {
  echo "skipped: $*"
  exit 77
}

need_root() { [[ $EUID -eq 0 ]] || skip "needs root (${1:-raw sockets, namespaces})"; }

# own_netns NAME ARGS...: runs the script again with ARGS, for at most 200 s, in a network
# namespace of its own, where QP_NAME_NETNS is set; there, it brings the loopback up with echo
# replies on. Called before the script makes anything, which would otherwise be left outside.
own_netns() {
  local mark=QP_$1_NETNS
  shift
  [[ -n ${!mark:-} ]] || exec timeout 200 unshare -n env "$mark=1" bash "$0" "$@"
  ip link set lo up
  sysctl -qw net.ipv4.icmp_echo_ignore_all=0
}

# expect_eq WHAT GOT WANTED
expect_eq() {
  [[ $2 == "$3" ]] || fail "$1: got [$2], wanted [$3]"
}

# expect_only_lines WHAT LINE...: a fault for every line on stdin that is none of the LINEs.
expect_only_lines() {
  local what=$1 line patterns=() others
  shift
  for line in "$@"; do patterns+=(-e "$line"); done
  others=$(grep -vxF "${patterns[@]}")
  expect_eq "$what" "$others" ""
}

# finish [TEXT]: ends the script, with 1 after any fault, else with "passed" (and TEXT) and 0.
finish() {
  ((TL_FAILED)) && exit 1
  echo "passed${1:+: $1}"
  exit 0
}

# at_exit COMMAND...: runs the command when the script ends, however it ends; the last one
# registered runs first. A clean-up never changes the script's verdict.
at_exit() {
  local step
  printf -v step '%q ' "$@"
  TL_CLEANUPS+=("$step")
}

tl_on_exit() {
  local rc=$? i
  trap - EXIT
  for ((i = ${#TL_CLEANUPS[@]} - 1; i >= 0; i--)); do
    eval "${TL_CLEANUPS[i]}" </dev/null
  done
  ((rc == 0 && TL_FAILED)) && rc=1
  exit "$rc"
}
trap tl_on_exit EXIT

# wait_until SECONDS COMMAND...: polls the command until it succeeds (status 0) or at least
# SECONDS have passed (status 1).
wait_until() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    ((SECONDS <= deadline)) || return 1
    sleep 0.1
  done
}

# wait_exit PID SECONDS: waits for the child PID to end and returns its exit status. One still
# running after SECONDS is killed, and the status is then 124.
wait_exit() {
  local pid=$1
  if ! wait_until "$2" process_ended "$pid"; then
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    return 124
  fi
  wait "$pid"
}

# process_ended PID: true once the process is gone.
process_ended() { ! kill -0 "$1" 2>/dev/null; }

# reachable_folder VAR: a new folder in VAR, removed at the end, that every user may pass and
# read (its owner alone may change it): for what a test runs as another user, since the
# checkout may lie in a folder that others cannot pass.
reachable_folder() {
  local dir
  dir=$(mktemp -d "/tmp/qp-$(basename "$0" .sh).XXXXXX") || fatal "no temporary folder"
  chmod 0755 "$dir"
  at_exit rm -rf "$dir"
  printf -v "$1" '%s' "$dir"
}

# log_lines LOG: every line of a log as its seconds since midnight, a tab and its message. The
# timestamp is the local date and time (its form follows the locale: "20.12.2026 17:46:24",
# "12/20/2026 5:46:24 PM"), or the date alone for a line of midnight's first second; a line
# without one counts as midnight, with all of it as the message.
log_lines() {
  [[ -f $1 ]] || return 0
  local date='[0-9]{1,4}([./-] ?[0-9]{1,4}){2}\.?' time='[0-9]{1,2}:[0-9]{2}:[0-9]{2}( [AP]M)?'
  tr -d '\r' <"$1" |
    sed -E "s/^$date ($time) /\\2\\t/; t; s/^$date /\\t/; t; s/^/\\t/" |
    awk '{
      tab = index($0, "\t"); stamp = substr($0, 1, tab - 1); seconds = 0
      if (stamp != "") {
        split(stamp, t, /[: ]/); hour = t[1]
        if (t[4] == "AM" && hour == 12) hour = 0
        if (t[4] == "PM" && hour != 12) hour += 12
        seconds = hour * 3600 + t[2] * 60 + t[3]
      }
      print seconds "\t" substr($0, tab + 1)
    }'
}

# messages LOG: the messages of a log, without timestamps.
messages() { log_lines "$1" | cut -f2-; }

# answered_echoes HOST: how many echo requests to HOST the messages on stdin show answered (the
# request's line followed by the echo's).
answered_echoes() { grep -A1 -xF -- "Odesilam echo: $1" | grep -cxF "An Echo was received"; }

# stamps LOG REGEX: the seconds since midnight of every line whose message matches REGEX.
stamps() { log_lines "$1" | awk -F'\t' -v re="$2" '$2 ~ re { print $1 }'; }

# plain_lines FILE: the lines of a file without CRs.
plain_lines() { tr -d '\r' <"$1"; }

# wait_count READER FILE REGEX N SECONDS: waits until READER FILE gives at least N lines that
# match the extended regular expression; a fault when they do not come in time.
wait_count() {
  local reader=$1 file=$2 regex=$3 n=$4
  wait_until "$5" tl_has_count "$reader" "$file" "$regex" "$n" ||
    fail "timed out waiting for $n x [$regex] in $(basename "$file")"
}
tl_has_count() { [[ -f $2 ]] && (($("$1" "$2" | grep -cE -- "$3") >= $4)); }
wait_lines() { wait_count plain_lines "$@"; }  # FILE REGEX N SECONDS
wait_messages() { wait_count messages "$@"; }  # LOG REGEX N SECONDS: its messages only
