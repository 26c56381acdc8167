// SPDX-License-Identifier: MIT
// Where the engine's bytes go. Each routine of the family builds the sink of its
// destination where its call starts and hands it to the engine (print_to), whose one word
// loop serves every destination; only make_room differs from one to another.
#ifndef ZU_SINK_H
#define ZU_SINK_H

#include <limits.h>
#include <stdarg.h>
#include <stddef.h>

#include <concepts>

#include "libzu.h"

namespace zu::detail {

// A destination: a window of memory, the bytes [start, at) held and [at, end) free, and
// make_room for a word that does not fit. The engine stores a word whole where the window
// has room for it; otherwise it calls make_room(wanted) with the word's size first, and
// then hands the word on in pieces, calling make_room(left) again each time the window is
// full.
//
// make_room hands on what the window holds, or grows it, or, while room is left, may do
// nothing (then the word is stored in pieces as far as it fits); on a full window it must
// leave room, or fail. It returns false when the destination fails (a write, the caller's
// function, no memory), errno telling why, the bytes handed on before it kept and the
// window emptied: nothing after a failure is tried.
struct Sink {
  char *at = nullptr;
  char *end = nullptr;
  bool (*make_room)(Sink *sink, size_t wanted) noexcept = nullptr;
  char *start = nullptr;
  // The window is handed on after every word: the caller's function gets a piece a word.
  bool piece_per_word = false;
  // What make_room hands the bytes to: a file descriptor, the caller's function and its
  // context, or a block (the caller's buffer, the growing block) of capacity bytes.
  int fd = -1;
  zu_put_function callback = nullptr;
  void *context = nullptr;
  char *block = nullptr;
  size_t capacity = 0;
  // A window of kPieceBytes where the bytes after a full bounded buffer only count.
  char *spare = nullptr;
};

// The protocol of the engine's word loop, which it reads a sink through.
template <class S>
concept ByteSink = requires(S &sink, size_t n) {
  { sink.room() } noexcept -> std::same_as<size_t>;
  { sink.take(n) } noexcept -> std::same_as<char *>;
  { sink.make_room(n) } noexcept -> std::same_as<bool>;
  { sink.end_word() } noexcept -> std::same_as<bool>;
};

// The buffer of zu_vwritef, on the call's stack: a text of up to PIPE_BUF bytes, which a
// pipe takes whole or not at all, is written in one write(2).
inline constexpr size_t kWriteBufferBytes = PIPE_BUF;

// The window of pieces of the file descriptor and the caller's function: a word of at most
// this many bytes reaches the destination in one piece.
inline constexpr size_t kPieceBytes = 256;

// The words of format, their conversions fetched from a copy of ap, stored into sink: the
// length of the whole output, or -1 with errno set: EINVAL for a null format or a refused
// word, EOVERFLOW for a field or a length beyond an int, or the error of make_room. Where
// it fails, the bytes before the failing word stay in the window, for the routine to hand
// on. errno is set only on failure.
int print_to(Sink *sink, const char *format, va_list ap) noexcept;

// The sinks: each its make_room, in a file of its own.

// A bounded buffer, block, of capacity bytes, its terminator's included: the window up to
// the terminator's byte, and then spare, a window of kPieceBytes whose bytes only count.
Sink buffer_sink(char *block, size_t capacity, char *spare) noexcept;
// Where the terminator of a buffer_sink's buffer goes: after the bytes stored so far.
char *buffer_terminator(const Sink &sink) noexcept;

// Pieces of a window of pieces (kPieceBytes) to the caller's function, one for each word.
Sink callback_sink(zu_put_function put, void *context, char *pieces) noexcept;

// Pieces of a window of pieces written to fd, one write(2) of one byte for every byte.
Sink fd_sink(int fd, char *pieces) noexcept;

// The buffer of zu_vwritef, written to fd whole once it is full and more bytes come.
Sink write_buffer_sink(int fd, char *buffer, size_t capacity) noexcept;

// A heap block that grows as it fills, with room kept for a terminator.
Sink growing_block_sink() noexcept;

// Hands on the bytes that the window holds, after the engine's result length: the result
// of the routine, errno_before put back when it succeeds. Where the engine failed, its
// errno is kept, unless handing on fails, which came first in the output.
int hand_on_rest(Sink *sink, int length, int errno_before) noexcept;

}  // namespace zu::detail

#endif
