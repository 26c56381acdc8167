#!/bin/sh
# SPDX-License-Identifier: MIT
# Fails when a program links a stage routine or the stages' reference driver: they define
# the language and the engine is proven against them, but a program runs the engine alone,
# so their code in it is dead weight. Prints each one found, with its bytes (nm -S).
#   no_stages_linked.sh NM PROGRAM...
nm=$1
shift
# The stages and their driver, in namespace zu::detail (zu_printf.h), words_by_stages in
# its unnamed namespace.
stages='print_by_stages|words_by_stages|next_word|word_length|width_precision|specifier|zu_convert|conv_i|conv_u'
stages="$stages|zu_expand_star|zu_flag_transform|zu_precision|precision_int|zu_width|width_flags"
stages="$stages|prefixed|zu_plus|zu_sharp|zu_sharp_again|zu_space|put_word|convert_with_flags"
stages="$stages|zu_put_word"
status=0
for program in "$@"; do
  symbols=$("$nm" -C -S -t d --defined-only "$program") || exit 1
  # "address size type name", the name demangled: a routine's own code or anything inside
  # it, and a template's instance that names it among its arguments ("<zu::detail::NAME(").
  found=$(printf '%s\n' "$symbols" |
    awk -v pattern="(^|[ <])zu::detail::([(]anonymous namespace[)]::)?($stages)[(]" 'NF >= 4 {
      name = $4; for (i = 5; i <= NF; i++) name = name " " $i
      if (name ~ pattern) { total += $2; print "  " $2 + 0 " bytes  " name }
    } END { if (total) print "  " total " bytes in all" }')
  if [ -n "$found" ]; then
    echo "$program links stage routines:"
    printf '%s\n' "$found"
    status=1
  fi
done
[ "$status" -ne 0 ] || echo "no stage routine and no reference driver in $*"
exit "$status"
