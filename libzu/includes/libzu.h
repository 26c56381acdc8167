/* SPDX-License-Identifier: MIT */
/* libzu: memory and string routines, number text, direct output and the zu_printf family.
 *
 * Every string a routine returns is a new heap block that the caller frees with free();
 * a null result means an allocation failed or the input was refused. */
#ifndef LIBZU_H
#define LIBZU_H

#include <stdarg.h>
#include <stddef.h>

/* No routine throws. C++ before C++11 has no noexcept, and says the same with throw(). */
#if defined(__cplusplus) && __cplusplus >= 201103L
#define ZU_NOEXCEPT noexcept
#elif defined(__cplusplus)
#define ZU_NOEXCEPT throw()
#else
#define ZU_NOEXCEPT
#endif

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__) || defined(__clang__)
#define ZU_OWNED __attribute__((warn_unused_result))
#else
#define ZU_OWNED
#endif

/* The compiler's printf format check reads the C library's format language, not this one:
 * it warns on some correct formats ('%5%', '% x') and misses some that fail ('%f', '%n').
 * Worst, it passes '%zu', '%jd', '%td', '%Lf' and '%qd', which this language prints as text
 * fetching nothing, so every later conversion reads the wrong argument (a '%s' may crash);
 * zu_printf(3) lists them. Define ZU_NO_FORMAT_ATTRIBUTE before including this header to
 * turn the check off; from C++, libzu.hpp checks this language itself. */
#if (defined(__GNUC__) || defined(__clang__)) && !defined(ZU_NO_FORMAT_ATTRIBUTE)
#define ZU_PRINTF_LIKE(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define ZU_PRINTF_LIKE(fmt, args)
#endif

/* Memory and string primitives */

/* Stores the low 8 bits of c into the first len bytes of b; returns b. */
void *zu_memset(void *b, int c, size_t len) ZU_NOEXCEPT;
/* Stores 0 into the first n bytes of s. */
void zu_bzero(void *s, size_t n) ZU_NOEXCEPT;
/* Copies len bytes from src to dst, also when the two overlap; returns dst. */
void *zu_memmove(void *dst, const void *src, size_t len) ZU_NOEXCEPT;
/* Returns the number of bytes before the first NUL of str. */
size_t zu_strlen(const char *str) ZU_NOEXCEPT;
/* Returns the first position of s, its terminator included, whose byte read as a signed
 * char equals c; null when none does. zu_strchr(s, 0) is the terminator of s. */
char *zu_strchr(const char *s, int c) ZU_NOEXCEPT;
/* Returns the first character of set, in set's order, that occurs in s (a pointer into
 * set); null when none does or set is empty. */
char *zu_strchrset(const char *s, const char *set) ZU_NOEXCEPT;
/* Returns a new copy of src; null when out of memory. */
char *zu_strdup(const char *src) ZU_NOEXCEPT ZU_OWNED;
/* Compares as unsigned bytes; returns 0 for equal strings, else the difference of the
 * first differing bytes. */
int zu_strcmp(const char *s1, const char *s2) ZU_NOEXCEPT;
/* Returns a new block of size + 1 zero bytes; null when out of memory. */
char *zu_strnew(size_t size) ZU_NOEXCEPT ZU_OWNED;
/* Returns a new block of size zero bytes; null when out of memory or size is 0. */
void *zu_memalloc(size_t size) ZU_NOEXCEPT ZU_OWNED;
/* Returns str1 followed by str2 as a new string and frees both, in every case; null when
 * out of memory or either is null. */
char *zu_concat_free(char *str1, char *str2) ZU_NOEXCEPT ZU_OWNED;

/* Decimal text conversions */

/* Reads white space, one optional sign and decimal digits from str; returns the value's
 * low 32 bits as an int, -1 (no '-') or 0 (after '-') when it leaves the 64-bit range. */
int zu_atoi(const char *str) ZU_NOEXCEPT;
/* Returns the decimal text of n, '-' in front when negative; null when out of memory. */
char *zu_itoa(long n) ZU_NOEXCEPT ZU_OWNED;
/* Returns the decimal text of n; null when out of memory. */
char *zu_utoa(unsigned long n) ZU_NOEXCEPT ZU_OWNED;

/* Base conversion */

/* Rewrites the heap string nbr (one optional '-', then digits of base_from) in the digits
 * of base_to. Frees nbr when it is accepted, also if the result cannot be allocated;
 * returns null, leaving nbr to the caller, when nbr, a base or the value is refused. */
char *zu_convertbase_free(char *nbr, const char *base_from, const char *base_to) ZU_NOEXCEPT
    ZU_OWNED;

/* Direct output: one write(2) per byte to file descriptor 1, no allocation, safe in a
 * signal handler. A write interrupted by a signal is made again; any other failure is not
 * reported, and errno is left as it was. */

/* Writes the byte c. */
void zu_putchar(char c) ZU_NOEXCEPT;
/* Writes nbr in the digits of base; writes nothing when base repeats a character, holds
 * '+' or '-', or is shorter than 2. */
void zu_putnbrbase(int nbr, const char *base) ZU_NOEXCEPT;

/* Formatted output: one format language and one engine for every destination. A call
 * that fails returns -1 and sets errno: EINVAL for a null format or a word the language
 * refuses (no conversion letter, or e, f, g, n), EOVERFLOW for a field or a result beyond
 * an int, ENOMEM when zu_asprintf cannot allocate its string, and for a file descriptor
 * the error of the write(2) that failed. A call that succeeds leaves errno as it found it.
 * No call makes a heap call, whatever its format, but zu_asprintf's for its result: all
 * but zu_asprintf and zu_vasprintf are safe in a signal handler (zu_cbprintf when its put
 * is), on an alternate stack of 16 KiB too. */

/* Writes string with its conversions filled in from the arguments to file descriptor 1,
 * one write(2) per byte; returns the number of bytes written, or -1 when a conversion or
 * a write fails (the bytes before it stay written, none after it is tried). A write
 * interrupted by a signal is made again. */
int zu_printf(const char *string, ...) ZU_NOEXCEPT ZU_PRINTF_LIKE(1, 2);
/* As zu_printf, with the arguments taken from ap. */
int zu_vprintf(const char *string, va_list ap) ZU_NOEXCEPT ZU_PRINTF_LIKE(1, 0);
/* As zu_printf, to file descriptor fd. */
int zu_dprintf(int fd, const char *format, ...) ZU_NOEXCEPT ZU_PRINTF_LIKE(2, 3);
/* As zu_dprintf, with the arguments taken from ap. */
int zu_vdprintf(int fd, const char *format, va_list ap) ZU_NOEXCEPT ZU_PRINTF_LIKE(2, 0);
/* As zu_dprintf, with its bytes and result, but the whole text is made in a buffer of
 * PIPE_BUF (4096) bytes on the call's stack and written with as few write(2) calls as it
 * takes: a text of up to 4096 bytes in one, which a pipe never mixes with another writer's;
 * a longer one in writes of 4096 bytes, in order. A short write is continued and an
 * interrupted one made again. A failure leaves written the words before a refused one and
 * what the writes before a failed one took; errno tells why, as for zu_dprintf. */
int zu_writef(int fd, const char *format, ...) ZU_NOEXCEPT ZU_PRINTF_LIKE(2, 3);
/* As zu_writef, with the arguments taken from ap. */
int zu_vwritef(int fd, const char *format, va_list ap) ZU_NOEXCEPT ZU_PRINTF_LIKE(2, 0);
/* Stores the bytes zu_printf would write in buf: at most n - 1 of them, then a NUL; when
 * n is 0 nothing is stored and buf may be null. Returns the length of the whole output,
 * or -1 when a conversion fails; then buf holds the words before the failing one, as far
 * as they fit, terminated (n > 0). Writes nothing. */
int zu_snprintf(char *buf, size_t n, const char *format, ...) ZU_NOEXCEPT ZU_PRINTF_LIKE(3, 4);
/* As zu_snprintf, with the arguments taken from ap. */
int zu_vsnprintf(char *buf, size_t n, const char *format, va_list ap) ZU_NOEXCEPT
    ZU_PRINTF_LIKE(3, 0);
/* Stores in *out a new string, a block of exactly result + 1 bytes that the caller frees,
 * holding the bytes zu_printf would write. Returns their number, or -1 with *out null and
 * no block left when a conversion or an allocation fails. Writes nothing. */
int zu_asprintf(char **out, const char *format, ...) ZU_NOEXCEPT ZU_PRINTF_LIKE(2, 3);
/* As zu_asprintf, with the arguments taken from ap. */
int zu_vasprintf(char **out, const char *format, va_list ap) ZU_NOEXCEPT ZU_PRINTF_LIKE(2, 0);
/* Receives the next count bytes of a zu_cbprintf call's output (count > 0; NUL bytes of a
 * %c of 0 among them) with the context the call was given; returns 0 to go on, anything
 * else to stop the call. */
typedef int (*zu_put_function)(void *context, const char *bytes, size_t count);
/* Hands the bytes zu_printf would write to put, in order and in pieces (a word of at most
 * 256 bytes in one piece, a longer one in one or more), and allocates nothing. Returns
 * their number, or -1 when a conversion fails, when put is null (errno EINVAL) or when put
 * returns nonzero: then errno holds what put left in it, and put is not called again.
 * Writes nothing. */
int zu_cbprintf(zu_put_function put, void *context, const char *format, ...) ZU_NOEXCEPT
    ZU_PRINTF_LIKE(3, 4);
/* As zu_cbprintf, with the arguments taken from ap. */
int zu_vcbprintf(zu_put_function put, void *context, const char *format, va_list ap) ZU_NOEXCEPT
    ZU_PRINTF_LIKE(3, 0);

#ifdef __cplusplus
}
#endif

#endif
