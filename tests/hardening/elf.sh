#!/bin/bash
# Every Linux program of the build hardened as Debian builds its own: hardening-check says yes
# for each (control-flow marking aside: the system's start files carry none). A program in which
# the compiler found no call it could fortify shows only unprotected functions, so the check
# also holds every compilation of ours to the protector, _FORTIFY_SOURCE and the marking.
# usage: elf.sh COMPILE-COMMANDS PROGRAM...
source "$(dirname "$0")/../lib/testlib.sh"
commands=$1
shift
command -v hardening-check >/dev/null || fatal "no hardening-check (devscripts; scripts/setup)"

# The compilations of the project's own sources (not the system's test framework).
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
while IFS= read -r line; do
  for flag in -fstack-protector-strong -D_FORTIFY_SOURCE=2 -fcf-protection \
    -Werror=format-security; do
    [[ " $line " == *" $flag "* ]] || fail "compiled without $flag: ${line##* }"
  done
done < <(grep -E '"command": ' "$commands" | grep -F " $source_dir/" |
  sed -E 's/^ *"command": "(.*)",?$/\1/')

programs=0
for program in "$@"; do
  [[ $(head -c4 "$program" 2>/dev/null) == $'\x7fELF' ]] || { fail "$program: no ELF program"; continue; }
  ((++programs))
  report=$(hardening-check --nocfprotection "$program" 2>&1)
  while IFS= read -r row; do
    case $row in
      *": yes"* | *"(ignored)"* | *"Stack clash protection: unknown"*) ;;
      *"Fortify Source functions: no, only unprotected functions found!"*) ;;
      *"Fortify Source functions: unknown, no protectable libc functions used"*) ;;
      *) fail "$(basename "$program"):$row" ;;
    esac
  done < <(tail -n +2 <<<"$report")
done
((programs)) || fatal "no programs given"
finish "$programs programs"
