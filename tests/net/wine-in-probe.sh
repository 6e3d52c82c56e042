#!/bin/bash
# Runs a Windows test program under Wine with a Wine server of its own, started here, inside the
# test network's probe namespace (call it through tests/net/in-probe.sh). Wine's server creates
# the sockets: a server started outside would send the test's packets from the machine's own
# network instead of the namespace's.
#
# usage: wine-in-probe.sh EMULATOR PROGRAM [ARGS...]    (clones $WINEPREFIX when it exists)
source "$(dirname "$0")/../win/lib.sh"
emulator=$1
shift
from=${WINEPREFIX:-}
work=$(mktemp -d "${TMPDIR:-/tmp}/qp-wine.XXXXXX")
export WINEPREFIX=$work/prefix WINEDEBUG=${WINEDEBUG:--all}
at_exit rm -rf "$work"
at_exit wt_stop_server
mkdir -p "$WINEPREFIX"
if [[ -n $from && -f $from/system.reg ]]; then
  wt_clone_prefix "$WINEPREFIX" "$from"
else
  timeout 300 /usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1
fi
timeout 240 "$emulator" "$@"
