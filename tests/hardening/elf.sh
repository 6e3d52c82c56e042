#!/bin/bash
# Every Linux program of the build hardened as Debian builds its own: hardening-check says yes
# for each (control-flow marking aside: the system's start files carry none). A program in which
# the compiler found no call it could fortify shows only unprotected functions, so the check
# also holds every compilation of ours to the protector, _FORTIFY_SOURCE and the marking.
# usage: elf.sh COMPILE-COMMANDS BIN-FOLDER
set -uo pipefail
commands=$1 bin=$2
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}
command -v hardening-check >/dev/null || { echo "FAIL: no hardening-check (devscripts; scripts/setup)"; exit 1; }

# The compilations of the project's own sources (not the system's test framework).
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
while IFS= read -r line; do
  for flag in -fstack-protector-strong -D_FORTIFY_SOURCE=2 -fcf-protection -Werror=format-security; do
    [[ " $line " == *" $flag "* ]] || fail "compiled without $flag: ${line##* }"
  done
done < <(grep -E '"command": ' "$commands" | grep -F " $source_dir/" | sed -E 's/^ *"command": "(.*)",?$/\1/')

programs=0
for program in "$bin"/*; do
  [[ -f $program && -x $program ]] || continue
  [[ $(head -c4 "$program") == $'\x7fELF' ]] || continue
  ((++programs))
  report=$(hardening-check --nocfprotection "$program" 2>&1)
  while IFS= read -r row; do
    case $row in
      *": yes"* | *"(ignored)"* | *"Stack clash protection: unknown"*) ;;
      *"Fortify Source functions: no, only unprotected functions found!"* | *"Fortify Source functions: unknown, no protectable"*) ;;
      *) fail "$(basename "$program"):$row" ;;
    esac
  done < <(tail -n +2 <<<"$report")
done
((programs)) || fail "no programs in $bin"
((failed)) && exit 1
echo "passed: $programs programs"
