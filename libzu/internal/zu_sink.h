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
// window emptied: nothing after a failure is tried. After the last word, hand_on_rest
// calls make_room(0) for the destinations that hand their bytes on: all that the window
// holds goes then.
struct Sink {
  char *at = nullptr;
  char *end = nullptr;
  bool (*make_room)(Sink *sink, size_t wanted) noexcept = nullptr;
  char *start = nullptr;
  // The window is handed on after every word: the caller's function gets a piece a word.
  bool piece_per_word = false;
};

// Each destination's sink holds, besides the window, only what its make_room hands the
// bytes to: a sink is built at every call, and each field is a store.

// The window of pieces of the file descriptor and the caller's function, and of the bytes
// that a bounded buffer only counts: a word of at most this many bytes reaches the
// destination in one piece.
inline constexpr size_t kPieceBytes = 256;

// The caller's buffer, and a window of its own where the bytes after it only count.
struct BufferSink : Sink {
  char spare[kPieceBytes];
};

// A file descriptor, written from a window of pieces or from zu_vwritef's buffer.
struct FdSink : Sink {
  int fd = -1;
};

// The caller's function and its context.
struct CallbackSink : Sink {
  zu_put_function callback;
  void *context;
};

// A heap block of capacity bytes; none until the first byte.
struct BlockSink : Sink {
  char *block = nullptr;
  size_t capacity = 0;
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

// The words of format, their conversions fetched from ap, which the caller owns and which
// is left where the last fetch left it, stored into sink: the
// length of the whole output, or -1 with errno set: EINVAL for a null format or a refused
// word, EOVERFLOW for a field or a length beyond an int, or the error of make_room. Where
// it fails, the bytes before the failing word stay in the window, for the routine to hand
// on. errno is set only on failure.
int print_to(Sink *sink, const char *format, va_list *ap) noexcept;

// The sinks: each built here, where its routine starts, and its make_room in a file of its
// own (room_in_buffer.cpp, ...), which only the routines that build it link.

bool room_in_buffer(Sink *sink, size_t wanted) noexcept;
bool room_for_callback(Sink *sink, size_t wanted) noexcept;
bool room_for_fd(Sink *sink, size_t wanted) noexcept;
bool room_in_write_buffer(Sink *sink, size_t wanted) noexcept;
bool room_in_growing_block(Sink *sink, size_t wanted) noexcept;

// The window of bytes bytes at start, empty, and the make_room behind it.
inline void open_window(Sink *sink, char *start, size_t bytes,
                        bool (*make_room)(Sink *, size_t) noexcept) noexcept {
  sink->at = sink->start = start;
  sink->end = start + bytes;
  sink->make_room = make_room;
}

// A bounded buffer, block, of capacity bytes, its terminator's included: the window up to
// the terminator's byte, and then the sink's spare window, whose bytes only count.
inline void start_buffer(BufferSink *sink, char *block, size_t capacity) noexcept {
  // A buffer of no bytes has no room at all.
  open_window(sink, block, capacity == 0 ? 0 : capacity - 1, room_in_buffer);
}

// zu_vsnprintf, for it and zu_snprintf: the words before a failing one make a string of
// their own too. ap is the caller's own, taken as the engine fetches.
[[gnu::always_inline]] inline int print_to_buffer(char *buf, size_t n, const char *format,
                                              va_list *ap) noexcept {
  BufferSink to_buffer;
  start_buffer(&to_buffer, buf, n);
  const int length = print_to(&to_buffer, format, ap);
  if (n > 0) {
    // After the bytes stored, or at the last byte once the buffer filled.
    char *terminator = to_buffer.start == buf ? to_buffer.at : buf + n - 1;
    *terminator = '\0';
  }
  return length;
}

// Pieces of a window of pieces (kPieceBytes) to the caller's function, one for each word.
inline CallbackSink callback_sink(zu_put_function put, void *context, char *pieces) noexcept {
  CallbackSink sink;
  open_window(&sink, pieces, kPieceBytes, room_for_callback);
  sink.piece_per_word = true;
  sink.callback = put;
  sink.context = context;
  return sink;
}

// Pieces of a window of pieces written to fd, one write(2) of one byte for every byte.
inline FdSink fd_sink(int fd, char *pieces) noexcept {
  FdSink sink;
  open_window(&sink, pieces, kPieceBytes, room_for_fd);
  sink.fd = fd;
  return sink;
}

// The buffer of zu_vwritef, written to fd whole once it is full and more bytes come.
inline FdSink write_buffer_sink(int fd, char *buffer, size_t capacity) noexcept {
  FdSink sink;
  open_window(&sink, buffer, capacity, room_in_write_buffer);
  sink.fd = fd;
  return sink;
}

// A heap block that grows as it fills, with room kept for a terminator; none until the
// first byte.
inline BlockSink growing_block_sink() noexcept {
  BlockSink sink;
  sink.make_room = room_in_growing_block;
  return sink;
}

// Hands on the bytes that the window holds, after the engine's result length: the result
// of the routine, errno_before put back when it succeeds. Where the engine failed, its
// errno is kept, unless handing on fails, which came first in the output.
int hand_on_rest(Sink *sink, int length, int errno_before) noexcept;

}  // namespace zu::detail

#endif
