// SPDX-License-Identifier: MIT
// The steps of zu_convertbase_free. They live in the library's namespace so that no
// user function of the same name can collide with them.
#ifndef ZU_CONVERTBASE_H
#define ZU_CONVERTBASE_H

namespace zu::detail {

// 1 when base has 2 or more distinct bytes from 33 to 126, none of them '+' or '-'.
int is_base_valid(const char *base) noexcept;
// 1 when base is valid and nbr is a non-empty string of its digits.
int is_nbr_valid(const char *nbr, const char *base) noexcept;
// The value of nbr (valid in base); on overflow of 64 bits stores 1 in *error, returns 1.
unsigned long base_2_decimal(const char *nbr, const char *base, int *error) noexcept;
// decimal in the digits of base, '-' in front when malloc_size is 1; null when out of
// memory.
[[nodiscard]] char *decimal_2_base(unsigned long decimal, const char *base,
                                   int malloc_size) noexcept;

}  // namespace zu::detail

#endif
