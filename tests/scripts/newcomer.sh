#!/bin/bash
# The scripts as a newcomer uses them at a terminal: scripts/run stops the service it started
# when the script itself is ended (SIGTERM, SIGHUP) as well as by Ctrl-C; the root file system
# step of the container tests reads no terminal (timeout runs it in a process group of its own,
# where apt would be stopped for good); scripts/build on a machine set up for scripts/run alone
# says what to install instead of failing in CMake; scripts/package deb installs only what the
# Debian packages need.
source "$(dirname "$0")/../lib/testlib.sh"
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
T=$(mktemp -d /tmp/qp-newcomer.XXXXXX)
at_exit rm -rf "$T"
# Whatever a failed step left running: each scripts/run job's whole group.
end_jobs() {
  local job
  for job in "$T"/run-*/job; do [[ -s $job ]] && kill -TERM -- "-$(cat "$job")" 2>/dev/null; done
  sleep 0.5
}
at_exit end_jobs

# --- scripts/run, ended by each signal a session sends: SIGTERM to the script alone, a hang-up
# and Ctrl-C to the terminal's whole job.
for signal in TERM HUP INT; do
  dir=$T/run-$signal
  mkdir -p "$dir"
  printf '[PING]\nIP=127.0.0.1\nINTERVAL=1\n' >"$dir/QUELT.ini"
  # setsid: a process group of its own, as a terminal's job has.
  # The job is no child of this shell: its end by a signal is not told here.
  (QP_RUN_DIR=$dir setsid bash -c 'echo $$ >"$2/job"; "$1"/scripts/run >"$2/out" 2>&1' \
    _ "$ROOT" "$dir" </dev/null &)
  wait_lines "$dir/quelt-pingsrv.log" 'Odesilam echo' 1 240 || { cat "$dir/out"; continue; }
  wait_until 5 test -s "$dir/job"
  job=$(cat "$dir/job")
  script=$(pgrep -P "$job" -n)
  service=$(pgrep -x -P "$script" quelt-pingsrv)
  [[ -n $script && -n $service ]] || { fail "$signal: no script or service found"; continue; }
  if [[ $signal == TERM ]]; then kill -TERM "$script"; else kill -"$signal" -- "-$job"; fi
  wait_until 20 process_ended "$service" || {
    fail "SIG$signal to scripts/run left the service running"
    kill -KILL "$service"
  }
  wait_until 20 process_ended "$script" || fail "SIG$signal: scripts/run did not end"
  expect_eq "SIG$signal: the last log line" "$(messages "$dir/quelt-pingsrv.log" | tail -1)" \
    "Program exit"
done

# --- the container tests' root file system, built at a terminal (script(1) gives one).
if command -v script >/dev/null; then
  mkdir -p "$T/bin"
  # Stands in for mmdebstrap: it sets up the terminal as apt does, then makes a root.
  cat >"$T/bin/mmdebstrap" <<'FAKE'
#!/bin/bash
stty -echo 2>/dev/null
while [[ $# -gt 0 && $1 != bookworm ]]; do shift; done
mkdir -p "$2/etc"
FAKE
  chmod +x "$T/bin/mmdebstrap"
  export CT_CACHE=$T/root CT_LIB=$ROOT/tests/systemd/container.sh
  PATH=$T/bin:$PATH timeout 60 script -qec \
    'bash -c "source \"$CT_LIB\"; ct_rootfs && echo built"' /dev/null >"$T/rootfs.out" 2>&1
  rc=$?
  ((rc == 124)) && fail "the root file system step stopped on the terminal"
  grep -q built "$T/rootfs.out" || fail "the root file system step: $(tr -d '\r' <"$T/rootfs.out")"
  unset CT_CACHE
fi

# --- scripts/build where only scripts/run's packages are installed: told what to run.
mkdir -p "$T/dpkg"
cat >"$T/dpkg/dpkg-query" <<'FAKE'
#!/bin/bash
# Everything but GoogleTest is installed.
[[ " $* " == *" libgtest-dev "* ]] && exit 1
echo "install ok installed"
FAKE
chmod +x "$T/dpkg/dpkg-query"
PATH=$T/dpkg:$PATH "$ROOT/scripts/build" linux >"$T/build.out" 2>&1
expect_eq "scripts/build without GoogleTest: status" "$?" 1
grep -q "libgtest-dev" "$T/build.out" || fail "scripts/build does not name what is missing"
grep -q "scripts/setup" "$T/build.out" || fail "scripts/build does not say what to run: $(cat "$T/build.out")"
grep -q "Could NOT find" "$T/build.out" && fail "scripts/build still ran CMake"
# --- what scripts/package deb installs: what the packages need, none of the tests' tools.
cat >"$T/dpkg/dpkg-query" <<'FAKE'
#!/bin/bash
exit 1
FAKE
needed=" $(PATH=$T/dpkg:$PATH "$ROOT/scripts/setup" check package) "
for p in cmake libsystemd-dev libfltk1.3-dev scdoc; do
  [[ $needed == *" $p "* ]] || fail "scripts/setup package lacks $p: [$needed]"
done
for p in wine64 chromium clang g++-mingw-w64-x86-64-posix googletest lintian; do
  [[ $needed == *" $p "* ]] && fail "scripts/setup package installs $p"
done
finish
