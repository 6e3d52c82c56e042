#!/bin/bash
# Every Windows program of the build placed at random by the loader (dynamic base, with the
# relocations that needs; on x86_64 anywhere in the 64-bit space), in memory never executed as
# code (NX compatible), and built with the stack protector, read from its PE headers and its
# symbols.
# usage: pe.sh OBJDUMP NM POINTER-SIZE PROGRAM...
source "$(dirname "$0")/../lib/testlib.sh"
objdump=$1 nm=$2 pointer=$3
shift 3
wanted=(DYNAMIC_BASE NX_COMPAT)
((pointer == 8)) && wanted+=(HIGH_ENTROPY_VA)

programs=0
for program in "$@"; do
  ((++programs))
  name=$(basename "$program")
  headers=$("$objdump" -p -h "$program") || { fail "$name: not a PE file"; continue; }
  # The flags follow the DllCharacteristics line, one a line, until the next field.
  flags=$(awk '/^DllCharacteristics/ { on = 1; next } on && /^\t\t/ { print $1; next } { on = 0 }' \
    <<<"$headers")
  for flag in "${wanted[@]}"; do
    grep -qx "$flag" <<<"$flags" || fail "$name: no $flag (has: $(paste -sd' ' <<<"$flags"))"
  done
  grep -qE '^ +[0-9]+ \.reloc ' <<<"$headers" || fail "$name: no relocations for a dynamic base"
  # The protector's run time, linked in statically: where a guarded function goes on a failed check.
  symbols=$("$nm" "$program" 2>/dev/null)
  grep -qE ' T _?__stack_chk_fail$' <<<"$symbols" || fail "$name: no stack protector"
done
((programs)) || fatal "no programs given"
finish "$programs programs"
