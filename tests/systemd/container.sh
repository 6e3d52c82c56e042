# A real systemd as PID 1 of an isolated container, for tests that need the service manager.
# Source it from bash as root; ct_init adds to the test's clean-up what removes everything it made.
#
#   ct_rootfs         builds the cached root file system unless it is there (ct_init calls it)
#   ct_init NAME      a fresh copy of the cached root file system (built once, under a lock)
#   ct_image NAME PACKAGES DEB...
#                     instead of ct_init: an image that mmdebstrap builds afresh, offline, from
#                     the cached root file system's packages and the given package files
#   ct_boot           boots the copy; returns once systemd says running or degraded
#   ct_run CMD...     runs a command inside, bounded by CT_RUN_TIMEOUT seconds (default 30)
#   ct_wait_end       waits for the container to end by itself (a reboot: status 133)
#   ct_poweroff       stops the container in order, then kills what is left
#
# Building needs the package mirror, which the test network's guard routes cut off while any
# test network is up: scripts/test builds it first (tests/systemd/rootfs.sh).
#
# CT_ROOT is the copy (the container's /, visible from here: put files under test there), CT_DIR
# the run folder with the container's console output (console.log). The container has loopback
# only, no name server (resolv.conf points at 127.0.0.1) and no apt repository.
CT_LIB_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$CT_LIB_DIR/../lib/testlib.sh"
# The shared root file system holds systemd and the libraries the project's programs link, so
# that the package's dependencies are there. A test that needs more packages in the container
# names them in CT_EXTRA_PACKAGES (comma separated); each list with packages beyond these gets a
# cached root file system of its own.
CT_BASE_PACKAGES=systemd,systemd-sysv,dbus,libsystemd0,libc6,libgcc-s1,libstdc++6
CT_BASE_PACKAGES+=,libfltk1.3,libfontconfig1,libx11-6
ct_beyond_base=$(tr ',' '\n' <<<"${CT_EXTRA_PACKAGES:-}" | grep -vxF -f <(tr ',' '\n' <<<"$CT_BASE_PACKAGES") |
  grep -v '^$' | paste -sd,)
CT_PACKAGES=$CT_BASE_PACKAGES${ct_beyond_base:+,$ct_beyond_base}
ct_cache_name=systemd-root${ct_beyond_base:+-$(cksum <<<"$ct_beyond_base" | cut -d' ' -f1)}
CT_CACHE=${CT_CACHE:-$(cd "$CT_LIB_DIR/../.." && pwd)/build/$ct_cache_name}
# The package files the cached root file system was built from, for images built offline.
CT_POOL=$CT_CACHE.pool
CT_RUNS=${CT_CACHE%/*}/systemd-runs
CT_BOOT_TIMEOUT=${CT_BOOT_TIMEOUT:-60}
CT_LIFETIME=${CT_LIFETIME:-600}  # the longest a container may live, whatever its test does
CT_RUN_TIMEOUT=${CT_RUN_TIMEOUT:-30}
CT_NAME='' CT_DIR='' CT_ROOT='' CT_NSPAWN='' CT_PID='' CT_STATUS=''
CT_CGROUPS=()

ct_log() { echo "container: $*" >&2; }

# The machine's apt sources as one-line entries, from both the classic and the deb822 files.
ct_sources() {
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [[ -f $f ]] && grep -E '^[[:space:]]*deb[[:space:]]' "$f"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [[ -f $f ]] || continue
    awk '
      function flush() {
        if (types ~ /(^| )deb( |$)/ && enabled != "no")
          for (u = 1; u <= nu; ++u) for (s = 1; s <= ns; ++s)
            printf "deb %s%s %s %s\n", (key != "" ? "[signed-by=" key "] " : ""), uri[u], suite[s], comps
        types = ""; enabled = ""; key = ""; comps = ""; nu = 0; ns = 0
      }
      /^[[:space:]]*#/ { next }
      /^[[:space:]]*$/ { flush(); next }
      {
        field = tolower($1); sub(/:$/, "", field); $1 = ""; sub(/^ +/, "")
        if (field == "types") types = $0
        else if (field == "uris") nu = split($0, uri, " ")
        else if (field == "suites") ns = split($0, suite, " ")
        else if (field == "components") comps = $0
        else if (field == "signed-by") key = $0
        else if (field == "enabled") enabled = tolower($0)
      }
      END { flush() }' "$f"
  done
}

# Builds the root file system once; parallel runs wait on the lock and take the finished one.
ct_rootfs() {
  mkdir -p "${CT_CACHE%/*}"
  (
    flock -w 600 9 || { ct_log "no lock on $CT_CACHE.lock"; exit 1; }
    [[ $(cat "$CT_CACHE/.complete" 2>/dev/null) == "$CT_PACKAGES" && -f $CT_POOL/Packages ]] &&
      exit 0
    local sources=() line tmp=$CT_CACHE.new
    while IFS= read -r line; do sources+=("$line"); done < <(ct_sources)
    ((${#sources[@]})) || { ct_log "the machine has no apt sources"; exit 1; }
    rm -rf "$tmp" "$tmp.pool"
    mkdir -p "$tmp.pool"
    ct_log "building the root file system (once)"
    # Its package files are kept, with their index: an image test builds from them offline.
    # timeout runs it in a process group of its own: with the terminal on stdin apt would be
    # stopped by SIGTTOU, so it gets none.
    timeout 600 mmdebstrap --quiet --mode=root --variant=minbase --include="$CT_PACKAGES" \
      --skip=essential/unlink \
      --customize-hook="mv \"\$1\"/var/cache/apt/archives/*.deb '$tmp.pool/'" \
      bookworm "$tmp" "${sources[@]}" >"$CT_CACHE.build.log" 2>&1 </dev/null ||
      { ct_log "mmdebstrap failed, see $CT_CACHE.build.log"; rm -rf "$tmp" "$tmp.pool"; exit 1; }
    (cd "$tmp.pool" && dpkg-scanpackages --multiversion . >Packages 2>/dev/null) ||
      { ct_log "no index of the package files"; rm -rf "$tmp" "$tmp.pool"; exit 1; }
    ct_settle_root "$tmp"
    rm -rf "$CT_CACHE" "$CT_POOL"
    mv "$tmp.pool" "$CT_POOL" && mv "$tmp" "$CT_CACHE" && echo "$CT_PACKAGES" >"$CT_CACHE/.complete"
  ) 9>"$CT_CACHE.lock"
}

# What every booted root file system gets: a fixed machine id (no boot is a first boot that
# applies presets), a name server that is never asked (127.0.0.1), an /etc/hosts.
ct_settle_root() {
  tr -d '-' </proc/sys/kernel/random/uuid >"$1/etc/machine-id"
  rm -f "$1/etc/resolv.conf"
  echo "nameserver 127.0.0.1" >"$1/etc/resolv.conf"
  printf '127.0.0.1\tlocalhost\n::1\tlocalhost ip6-localhost\n' >"$1/etc/hosts"
}

ct_cgroup_roots() {
  if [[ -d /sys/fs/cgroup/unified && -d /sys/fs/cgroup/systemd ]]; then
    echo /sys/fs/cgroup/systemd /sys/fs/cgroup/unified
  else
    echo /sys/fs/cgroup
  fi
}

# Kills every process in a cgroup tree and removes its folders, deepest first.
ct_remove_cgroup() {
  local cg=$1 pid i
  [[ -d $cg ]] || return 0
  for i in 1 2 3 4 5 6 7 8 9 10; do
    local left=0
    while IFS= read -r pid; do
      [[ -n $pid ]] && { kill -KILL "$pid" 2>/dev/null; left=1; }
    done < <(find "$cg" -name cgroup.procs -exec cat {} + 2>/dev/null)
    ((left)) || break
    sleep 0.2
  done
  find "$cg" -depth -type d -exec rmdir {} + 2>/dev/null
  [[ ! -d $cg ]] || ct_log "could not remove cgroup $cg"
}

# What a run left behind: its cgroups, the nspawn propagation folder, the copy.
ct_remove_run() {
  local name=$1 dir=$2 root
  for root in $(ct_cgroup_roots); do ct_remove_cgroup "$root/$name"; done
  rm -rf "/run/systemd/nspawn/propagate/$name"
  if [[ -d $dir ]] && ! grep -qF " $dir/" /proc/mounts; then rm -rf "$dir"; fi
}

# Runs of this folder whose test was killed before its trap ran.
ct_sweep_stale() {
  local dir pid
  for dir in "$CT_RUNS"/*-[0-9]*; do
    [[ -d $dir ]] || continue
    pid=${dir##*-}
    kill -0 "$pid" 2>/dev/null && continue
    ct_remove_run "$(basename "$dir")" "$dir"
  done
}

# The run's name, folder and clean-up, with the cached root file system built.
ct_begin() {
  need_root "a container"
  local tool
  for tool in mmdebstrap systemd-nspawn nsenter flock; do
    command -v "$tool" >/dev/null || { ct_log "$tool is missing (scripts/setup installs it)"; exit 1; }
  done
  at_exit ct_cleanup
  trap 'exit 143' TERM INT HUP
  mkdir -p "$CT_RUNS"
  ct_sweep_stale
  ct_rootfs || exit 1
  CT_NAME=$1-$$
  CT_DIR=$CT_RUNS/$CT_NAME
  CT_ROOT=$CT_DIR/root
  mkdir -p "$CT_DIR"
}

ct_init() {
  ct_begin "$1"
  cp -a "$CT_CACHE" "$CT_ROOT" || { ct_log "copy failed"; exit 1; }
  rm -f "$CT_ROOT/.complete"
  # Names resolve from /etc/hosts alone: an unknown name fails at once, and nothing is asked.
  sed -i -E 's/^hosts:.*/hosts:          files/' "$CT_ROOT/etc/nsswitch.conf"
}

# Like ct_init, but CT_ROOT is an image that mmdebstrap builds as an image build would, from a
# local repository of the cached root file system's package files and the given ones: nothing
# is fetched. MMDEBSTRAP_LOG holds what it said, MMDEBSTRAP_STATUS its exit status.
ct_image() {  # name packages-by-name deb...
  local name=$1 include=$2 deb
  shift 2
  ct_begin "$name"
  local repo=$CT_DIR/repo
  mkdir -p "$repo/local"
  ln -s "$CT_POOL" "$repo/pool"
  sed 's|^Filename: \./|Filename: pool/|' "$CT_POOL/Packages" >"$repo/Packages"
  for deb in "$@"; do cp "$deb" "$repo/local/"; done
  (cd "$repo" && dpkg-scanpackages --multiversion local 2>/dev/null) >>"$repo/Packages"
  # mmdebstrap takes the packages of the suite it is given: the repository says it is bookworm.
  {
    printf 'Suite: bookworm\nCodename: bookworm\nArchitectures: amd64 all\nSHA256:\n'
    printf ' %s %s Packages\n' "$(sha256sum <"$repo/Packages" | cut -d' ' -f1)" \
      "$(stat -c %s "$repo/Packages")"
  } >"$repo/Release"
  MMDEBSTRAP_LOG=$CT_DIR/mmdebstrap.log
  timeout 600 mmdebstrap --mode=root --variant=minbase --include="$include" \
    bookworm "$CT_ROOT" "deb [trusted=yes] copy://$repo ./" >"$MMDEBSTRAP_LOG" 2>&1 </dev/null
  MMDEBSTRAP_STATUS=$?
  [[ -d $CT_ROOT/etc ]] || return 0
  ct_settle_root "$CT_ROOT"
  sed -i -E 's/^hosts:.*/hosts:          files/' "$CT_ROOT/etc/nsswitch.conf"
}

ct_boot() {
  local root
  CT_CGROUPS=()
  for root in $(ct_cgroup_roots); do
    mkdir -p "$root/$CT_NAME" || { ct_log "cannot make cgroup $root/$CT_NAME"; return 1; }
    CT_CGROUPS+=("$root/$CT_NAME")
  done
  (
    for root in "${CT_CGROUPS[@]}"; do echo "$BASHPID" >"$root/cgroup.procs" || exit 1; done
    SYSTEMD_NSPAWN_LOCK=0 exec timeout --kill-after=10 "$CT_LIFETIME" systemd-nspawn --quiet \
      --register=no --keep-unit --boot --directory="$CT_ROOT" --machine="$CT_NAME" \
      --private-network --link-journal=no --resolv-conf=off --timezone=off --console=read-only
  ) </dev/null >>"$CT_DIR/console.log" 2>&1 &
  CT_NSPAWN=$!
  CT_STATUS=''
  local deadline=$((SECONDS + CT_BOOT_TIMEOUT)) state='' child
  CT_PID=''
  while ((SECONDS < deadline)); do
    if ! kill -0 "$CT_NSPAWN" 2>/dev/null; then
      ct_log "nspawn ended while booting; console:"
      tail -20 "$CT_DIR/console.log" >&2
      return 1
    fi
    if [[ -z $CT_PID ]]; then
      # timeout -> systemd-nspawn -> the container's systemd
      for child in $(pgrep -P "$CT_NSPAWN"); do CT_PID=$(pgrep -x -P "$child" systemd); done
    fi
    if [[ -n $CT_PID ]]; then
      state=$(CT_RUN_TIMEOUT=5 ct_run systemctl is-system-running 2>/dev/null)
      [[ $state == running || $state == degraded ]] && return 0
    fi
    sleep 0.3
  done
  ct_log "not running after ${CT_BOOT_TIMEOUT}s (state [$state]); console:"
  tail -20 "$CT_DIR/console.log" >&2
  return 1
}

ct_run() {
  [[ -n $CT_PID ]] || { ct_log "no container runs"; return 125; }
  timeout --kill-after=5 "$CT_RUN_TIMEOUT" nsenter -t "$CT_PID" -m -u -i -n -p -C -r -w \
    env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 SYSTEMD_PAGER=cat SYSTEMD_COLORS=0 "$@" \
    </dev/null
}

# Waits for nspawn to end by itself; CT_STATUS is its exit status (133 after a reboot inside).
ct_wait_end() {
  local limit=${1:-60}
  if ! wait_until "$limit" process_ended "$CT_NSPAWN"; then
    ct_log "the container did not end within ${limit}s"
    return 1
  fi
  wait "$CT_NSPAWN"
  CT_STATUS=$?
  ct_release
}

# After nspawn has ended: what it left in the cgroups, and the cgroups themselves.
ct_release() {
  local cg
  for cg in "${CT_CGROUPS[@]}"; do ct_remove_cgroup "$cg"; done
  CT_CGROUPS=()
  rm -rf "/run/systemd/nspawn/propagate/$CT_NAME"
  CT_PID='' CT_NSPAWN=''
}

ct_poweroff() {
  [[ -n $CT_NSPAWN ]] || return 0
  kill -TERM "$CT_NSPAWN" 2>/dev/null
  if ! ct_wait_end 30; then
    kill -KILL "$CT_NSPAWN" 2>/dev/null
    wait "$CT_NSPAWN" 2>/dev/null
    ct_release
  fi
}

ct_cleanup() {
  [[ -n $CT_NAME ]] || return 0
  if [[ -n $CT_NSPAWN ]]; then ct_poweroff; fi
  ct_remove_run "$CT_NAME" "$CT_DIR"
}
