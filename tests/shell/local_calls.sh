#!/bin/sh
# SPDX-License-Identifier: MIT
# Fails when libzu.so reaches a routine of its own through the PLT: its calls of its own
# routines bind inside it, so a zu_ name that another object of the process defines changes
# nothing of what they do, and they cost no indirect jump.
# Usage: local_calls.sh OBJDUMP LIBRARY
objdump=$1
library=$2

code=$("$objdump" -d "$library") || exit 1
through_plt=$(printf '%s\n' "$code" | grep -E '<zu_[a-z_]+@plt>')
if [ -n "$through_plt" ]; then
  echo "$library reaches its own routines through the PLT:"
  printf '%s\n' "$through_plt"
  exit 1
fi
# The calls are there, straight: each variadic form calls its v form (zu_snprintf goes to
# the engine itself, as zu_vsnprintf does).
for form in printf dprintf writef asprintf cbprintf; do
  printf '%s\n' "$code" | awk -v routine="<zu_$form>:" -v callee="<zu_v$form>" '
    $2 == routine { inside = 1; next }
    inside && /^$/ { exit }
    inside && /(call|jmp)/ && index($0, callee) { found = 1 }
    END { exit !found }' || { echo "zu_$form does not call zu_v$form straight"; exit 1; }
done
echo "no zu_ routine reached through the PLT; the variadic forms call their v forms straight"
