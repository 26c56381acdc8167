// SPDX-License-Identifier: MIT
// One call made by the engine behind the family (print_to) and by the stages
// (print_by_stages, the language's definition), on every destination: the caller's
// function, a buffer of no bytes, one of about half the output and one with room to spare,
// the growing block, and a file, a write(2) a byte. The two must leave the same bytes, the
// same result and the same errno in each. Every call must leave no block (zu_vasprintf its
// string alone), hand the caller's function no empty piece and write one byte a write(2),
// and the destinations of one engine must agree with one another: a buffer holds what fits
// of the bytes handed to the caller's function, then a NUL, and nothing changes after it.
// A caller that compares very many calls may have the bytes of the files kept by the tests'
// write seam instead, which makes no system call (Files), and may send the stages to the
// caller's function alone, the one-pass engine's every destination then being held to what
// the stages' pieces give it (Stages).
//
// For the tests and the printf fuzz target, which link the heap recorder and the write
// counter of this support. No recorder may run around a comparison: it records each call.
#ifndef ZU_TESTS_ENGINE_AGREEMENT_H
#define ZU_TESTS_ENGINE_AGREEMENT_H

#include <errno.h>
#include <limits.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string>
#include <utility>

#include "by_stages.h"
#include "heap_recorder.h"
#include "libzu.h"
#include "stdout_capture.h"
#include "zu_sink.h"

namespace zu_test {

// errno before every call: no call sets it, so one that succeeds must leave it so.
inline constexpr int kErrnoBefore = 4095;
// The longest output also written to a file: each of its bytes is a write(2) of its own.
inline constexpr size_t kLongestWritten = 4096;
// The longest output compared. The caller's function gathers the pieces in room made before
// the call, so that receiving them allocates nothing while the heap is recorded.
inline constexpr size_t kLongestCompared = size_t{1} << 20;
// The room first made for the pieces of an output whose length is not known yet.
inline constexpr size_t kFirstRoom = size_t{4} << 10;

// What one call left in its destination (a buffer with the guard bytes after its n), its
// result, and errno after it.
struct Outcome {
  std::string bytes;
  int result = 0;
  int error = 0;
  bool operator==(const Outcome &) const = default;
};

// Where the bytes of the destinations that are files go: to files of their own through
// write(2), or no further than the tests' write seam, which keeps them and makes no system
// call (WriteCounter::keep_in): the same checks, for callers that compare very many calls.
enum class Files { kWritten, kKeptBySeam };

// Where the stages themselves go: to every destination, or to the caller's function alone,
// the other destinations' outcomes then following from the pieces they handed on (each
// destination's rule below, kDestinations). The one-pass engine goes to every destination
// either way and is held to those outcomes: the second is for callers that compare very
// many calls, and that still send a sample of them to every destination of the stages.
enum class Stages { kEveryDestination, kCallerFunctionOnly };

struct Agreement {
  std::string disagreement;  // the first way in which the engines differ; empty when none
  Outcome made;              // what the stages handed the caller's function, also before a failure
  int stages_allocations = 0;  // the heap calls the stages made for it
};

namespace agreement {

enum class Engine { kOnePass, kStages };

constexpr size_t kGuardBytes = 8;
constexpr char kGuard = '#';

struct Pieces {
  std::string joined;
  bool empty_piece = false;
  bool overflowed = false;

  explicit Pieces(size_t room) { joined.reserve(room); }
};

inline int receive(void *context, const char *bytes, size_t count) {
  auto *pieces = static_cast<Pieces *>(context);
  if (count == 0) pieces->empty_piece = true;
  if (pieces->joined.size() + count > pieces->joined.capacity()) {
    pieces->overflowed = true;
    return 0;
  }
  pieces->joined.append(bytes, count);
  return 0;
}

inline int vcbprintf_by(Engine engine, Pieces *pieces, const char *format, va_list ap) {
  if (engine == Engine::kOnePass) return zu_vcbprintf(receive, pieces, format, ap);
  return stages_vcbprintf(receive, pieces, format, ap);
}

inline int vsnprintf_by(Engine engine, char *buf, size_t n, const char *format, va_list ap) {
  if (engine == Engine::kOnePass) return zu_vsnprintf(buf, n, format, ap);
  return stages_vsnprintf(buf, n, format, ap);
}

inline int vasprintf_by(Engine engine, char **out, const char *format, va_list ap) {
  if (engine == Engine::kOnePass) return zu_vasprintf(out, format, ap);
  return stages_vasprintf(out, format, ap);
}

inline int vdprintf_by(Engine engine, int fd, const char *format, va_list ap) {
  if (engine == Engine::kOnePass) return zu_vdprintf(fd, format, ap);
  return stages_vdprintf(fd, format, ap);
}

// A call's result and errno, the heap calls it made, and the blocks it left but the one
// it hands back in *kept.
struct Recorded {
  int result;
  int error;
  int heap_calls;
  int live_blocks;
};

// call(list, &kept) with a copy of ap, errno set before it and the heap recorded.
template <typename Call>
Recorded recorded(va_list ap, const Call &call) {
  va_list each;
  va_copy(each, ap);
  Recorded recorded{};
  {
    const HeapRecorder heap;
    errno = kErrnoBefore;
    const void *kept = nullptr;
    recorded.result = call(each, &kept);
    recorded.error = errno;
    recorded.heap_calls = heap.allocations();
    recorded.live_blocks = heap.live_blocks() - (kept != nullptr && heap.is_live(kept) ? 1 : 0);
  }
  va_end(each);
  return recorded;
}

// One engine's calls of a format on every destination.
struct Made {
  Outcome called_back;  // the pieces handed to the caller's function, joined
  Outcome counted;      // a buffer of no bytes
  Outcome cut;          // a buffer of about half the bytes
  Outcome stored;       // a buffer with room to spare
  Outcome allocated;    // zu_vasprintf's string, empty on -1
  Outcome written;      // a file, when the output is short enough
  Outcome written_whole;  // the same by zu_vwritef; for the stages, their file's again
  std::string fault;    // the first rule of a single call that one of them broke
  int heap_calls = 0;   // those of the call to the caller's function
};

// A buffer of n bytes and its guard after a call that stored what fits of bytes.
inline std::string stored_form(const std::string &bytes, size_t n) {
  std::string buffer(n + kGuardBytes, kGuard);
  if (n == 0) return buffer;
  const size_t fits = bytes.size() < n - 1 ? bytes.size() : n - 1;
  buffer.replace(0, fits, bytes, 0, fits);
  buffer[fits] = '\0';
  return buffer;
}

inline size_t cut_size(size_t length) { return length / 2 + 1; }
inline size_t roomy_size(size_t length) { return length + 1 + 64; }

// A descriptor that is never open: a write on it that passed the seam would fail.
constexpr int kNeverOpen = INT_MAX;

// What the stages' destinations hold when they agree with the pieces in made.called_back.
inline void follow_from_pieces(Made *made);

// What engine makes of the format on every destination. The buffers are sized after
// length, the bytes the stages handed on, or for the stages themselves after their own.
// The stages to the caller's function alone, when stages says so.
inline Made made_by(Engine engine, const char *format, va_list ap, const size_t *length,
                    Files files, Stages stages = Stages::kEveryDestination) {
  Made made;
  const auto fault = [&made](bool broken, const char *what) {
    if (broken && made.fault.empty()) made.fault = what;
  };

  // The stages' length is known after their call only: most outputs fit a small room, and
  // one that does not is made again in a room of its length (of the longest, on -1).
  Pieces pieces(length == nullptr ? kFirstRoom : *length + 1);
  const auto to_pieces = [&](va_list each, const void **) {
    return vcbprintf_by(engine, &pieces, format, each);
  };
  Recorded by_callback = recorded(ap, to_pieces);
  if (length == nullptr && pieces.overflowed) {
    const auto whole = static_cast<size_t>(by_callback.result);
    pieces = Pieces(by_callback.result >= 0 && whole < kLongestCompared ? whole + 1
                                                                        : kLongestCompared);
    by_callback = recorded(ap, to_pieces);
  }
  made.called_back = {std::move(pieces.joined), by_callback.result, by_callback.error};
  made.heap_calls = by_callback.heap_calls;
  fault(by_callback.live_blocks != 0, "the call to the caller's function left a block");
  // The one pass makes no heap call but zu_vasprintf's for its string.
  const bool one_pass = engine == Engine::kOnePass;
  fault(one_pass && by_callback.heap_calls != 0, "the call to the caller's function allocated");
  fault(pieces.empty_piece, "the caller's function was handed an empty piece");
  fault(pieces.overflowed, "more bytes were handed on than the comparison holds");
  if (!one_pass && stages == Stages::kCallerFunctionOnly) {
    follow_from_pieces(&made);
    return made;
  }
  const size_t bytes = length == nullptr ? made.called_back.bytes.size() : *length;

  const auto into_buffer = [&](size_t n, Outcome *outcome) {
    std::string buffer(n + kGuardBytes, kGuard);
    const Recorded stored = recorded(ap, [&](va_list each, const void **) {
      return vsnprintf_by(engine, buffer.data(), n, format, each);
    });
    *outcome = {std::move(buffer), stored.result, stored.error};
    fault(stored.live_blocks != 0, "a call into a buffer left a block");
    fault(one_pass && stored.heap_calls != 0, "a call into a buffer allocated");
  };
  into_buffer(0, &made.counted);
  into_buffer(cut_size(bytes), &made.cut);
  into_buffer(roomy_size(bytes), &made.stored);

  char *const stale = reinterpret_cast<char *>(&made);
  char *text = stale;
  const Recorded by_block = recorded(ap, [&](va_list each, const void **kept) {
    const int result = vasprintf_by(engine, &text, format, each);
    *kept = text;
    return result;
  });
  made.allocated = {"", by_block.result, by_block.error};
  fault(by_block.live_blocks != 0, "zu_vasprintf left a block besides its string");
  if (by_block.result < 0) {
    fault(text != nullptr, "zu_vasprintf left a string on -1");
  } else if (text == nullptr || text == stale) {
    fault(true, "zu_vasprintf gave no string");
  } else {
    made.allocated.bytes.assign(text, static_cast<size_t>(by_block.result));
    fault(text[by_block.result] != '\0', "zu_vasprintf's string is not terminated");
    free(text);
  }

  if (bytes > kLongestWritten) return made;
  // The seam keeps one byte more than the file is to get, so that an excess shows.
  const bool kept_by_seam = files == Files::kKeptBySeam;
  std::string room(kept_by_seam ? bytes + 1 : 0, '\0');
  int write_calls = 0;
  int multi_byte_writes = 0;
  // call(fd, list) on a file of its own, or on the seam: what it left there, and its writes.
  const auto to_file = [&](const auto &call, Outcome *outcome, Recorded *by_fd) {
    const int fd = kept_by_seam ? kNeverOpen : memfd_create("zu_engines", 0);
    if (fd < 0) return false;
    size_t kept = 0;
    *by_fd = recorded(ap, [&](va_list each, const void **) {
      WriteCounter counter(fd);
      if (kept_by_seam) counter.keep_in(room.data(), room.size());
      const int result = call(fd, each);
      write_calls = counter.write_calls();
      multi_byte_writes = counter.multi_byte_writes();
      kept = counter.kept_bytes();
      return result;
    });
    if (kept_by_seam) {
      *outcome = {room.substr(0, kept), by_fd->result, by_fd->error};
    } else {
      *outcome = {file_contents(fd), by_fd->result, by_fd->error};
      close(fd);
    }
    return true;
  };
  Recorded by_fd{};
  if (!to_file([&](int fd, va_list each) { return vdprintf_by(engine, fd, format, each); },
               &made.written, &by_fd)) {
    fault(true, "no file to write to");
    return made;
  }
  fault(by_fd.live_blocks != 0, "a call to a file left a block");
  fault(one_pass && by_fd.heap_calls != 0, "a call to a file allocated");
  fault(write_calls != static_cast<int>(made.written.bytes.size()) || multi_byte_writes != 0,
        "a call to a file did not write one byte a write(2)");
  if (!one_pass) {
    made.written_whole = made.written;
    return made;
  }
  Recorded by_writef{};
  if (!to_file([&](int fd, va_list each) { return zu_vwritef(fd, format, each); },
               &made.written_whole, &by_writef)) {
    fault(true, "no file to write to");
    return made;
  }
  fault(by_writef.live_blocks != 0 || by_writef.heap_calls != 0, "zu_vwritef allocated");
  // Its text in writes of a whole buffer, the last one's rest after them.
  const size_t whole = made.written_whole.bytes.size();
  const size_t writes = (whole + zu::detail::kWriteBufferBytes - 1) / zu::detail::kWriteBufferBytes;
  fault(write_calls != static_cast<int>(writes), "zu_vwritef made more writes than it needs");
  return made;
}

// The bytes around the first at which text and other differ, shown with escapes.
inline std::string shown(const std::string &text, const std::string &other) {
  size_t first = 0;
  while (first < text.size() && first < other.size() && text[first] == other[first]) first++;
  const size_t from = first < 16 ? 0 : first - 16;
  std::string out = "'";
  if (from > 0) out += "...";
  for (size_t i = from; i < text.size() && i < from + 64; i++) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x20 && byte < 0x7f && byte != '\\') {
      out += static_cast<char>(byte);
    } else {
      char escaped[8];
      snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      out += escaped;
    }
  }
  if (from + 64 < text.size()) out += "...";
  return out + "' (" + std::to_string(text.size()) + " bytes)";
}

inline std::string described(const Outcome &outcome, const Outcome &other) {
  return shown(outcome.bytes, other.bytes) + ", result " + std::to_string(outcome.result) +
         ", errno " +
         (outcome.error == kErrnoBefore ? std::string("untouched") : std::to_string(outcome.error));
}

// Each destination: its name, where its outcome is kept, and the bytes it holds when it
// agrees with the outcome of the pieces handed to the caller's function.
struct Destination {
  const char *name;
  Outcome Made::*outcome;
  std::string (*expected)(const Outcome &handed);
};

constexpr Destination kDestinations[] = {
    {"to the caller's function", &Made::called_back,
     [](const Outcome &handed) { return handed.bytes; }},
    {"into no buffer", &Made::counted,
     [](const Outcome &handed) { return stored_form(handed.bytes, 0); }},
    {"into a buffer that cuts it", &Made::cut,
     [](const Outcome &handed) {
       return stored_form(handed.bytes, cut_size(handed.bytes.size()));
     }},
    {"into a roomy buffer", &Made::stored,
     [](const Outcome &handed) {
       return stored_form(handed.bytes, roomy_size(handed.bytes.size()));
     }},
    {"into the growing block", &Made::allocated,
     [](const Outcome &handed) { return handed.result < 0 ? std::string() : handed.bytes; }},
    {"to a file", &Made::written, [](const Outcome &handed) { return handed.bytes; }},
    {"to a file, written whole", &Made::written_whole,
     [](const Outcome &handed) { return handed.bytes; }},
};

inline void follow_from_pieces(Made *made) {
  const Outcome &handed = made->called_back;
  const bool written = handed.bytes.size() <= kLongestWritten;
  for (const Destination &destination : kDestinations) {
    if (destination.outcome == &Made::called_back) continue;
    const bool to_file =
        destination.outcome == &Made::written || destination.outcome == &Made::written_whole;
    if (to_file && !written) continue;
    made->*destination.outcome = {destination.expected(handed), handed.result, handed.error};
  }
}

// Where the destinations of made disagree with the bytes it handed the caller's function;
// empty when nowhere.
inline std::string inconsistency(const Made &made, bool written) {
  const Outcome &handed = made.called_back;
  const size_t length = handed.bytes.size();
  if (handed.result >= 0 && handed.result != static_cast<int>(length)) {
    return "the result is not the number of bytes handed on";
  }
  if (handed.result >= 0 && handed.error != kErrnoBefore) return "a success changed errno";
  for (const Destination &destination : kDestinations) {
    const bool to_file =
        destination.outcome == &Made::written || destination.outcome == &Made::written_whole;
    if (!written && to_file) continue;
    const Outcome &outcome = made.*destination.outcome;
    const std::string expected = destination.expected(handed);
    if (outcome.result != handed.result || outcome.error != handed.error ||
        outcome.bytes != expected) {
      const Outcome from_pieces{expected, handed.result, handed.error};
      return std::string(destination.name) + ", " + described(outcome, from_pieces) +
             ", where the pieces handed to the caller's function give " +
             described(from_pieces, outcome);
    }
  }
  return "";
}

}  // namespace agreement

inline Agreement compare_engines_v(const char *format, va_list ap,
                                   Files files = Files::kWritten,
                                   Stages to = Stages::kEveryDestination) {
  using agreement::Engine;
  using agreement::Made;
  const Made stages = agreement::made_by(Engine::kStages, format, ap, nullptr, files, to);
  const size_t length = stages.called_back.bytes.size();
  const Made one_pass = agreement::made_by(Engine::kOnePass, format, ap, &length, files);
  Agreement result{"", stages.called_back, stages.heap_calls};
  for (const agreement::Destination &destination : agreement::kDestinations) {
    const auto &mine = one_pass.*destination.outcome;
    const auto &theirs = stages.*destination.outcome;
    if (mine == theirs) continue;
    result.disagreement = std::string(destination.name) + ": the one-pass engine made " +
                          agreement::described(mine, theirs) + ", the stages " +
                          agreement::described(theirs, mine);
    return result;
  }
  if (!stages.fault.empty()) {
    result.disagreement = "the stages: " + stages.fault;
  } else if (!one_pass.fault.empty()) {
    result.disagreement = "the one-pass engine: " + one_pass.fault;
  } else {
    const std::string inconsistent =
        agreement::inconsistency(stages, length <= kLongestWritten);
    if (!inconsistent.empty()) result.disagreement = "both engines: " + inconsistent;
  }
  return result;
}

inline Agreement compare_engines(const char *format, ...) {
  va_list ap;
  va_start(ap, format);
  Agreement result = compare_engines_v(format, ap);
  va_end(ap);
  return result;
}

inline Agreement compare_engines_to(Files files, const char *format, ...) {
  va_list ap;
  va_start(ap, format);
  Agreement result = compare_engines_v(format, ap, files);
  va_end(ap);
  return result;
}

inline Agreement compare_engines_with(Files files, Stages to, const char *format, ...) {
  va_list ap;
  va_start(ap, format);
  Agreement result = compare_engines_v(format, ap, files, to);
  va_end(ap);
  return result;
}

}  // namespace zu_test

#endif
