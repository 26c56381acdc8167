// SPDX-License-Identifier: MIT
// The family of zu_printf: zu_dprintf, zu_writef, zu_snprintf, zu_asprintf and zu_cbprintf
// make exactly the bytes and the result of zu_printf, each in its own destination.
#include <gtest/gtest.h>
#include <limits.h>
#include <stdarg.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "heap_checks.h"
#include "heap_copy.h"
#include "printf_cases.h"
#include "printf_support.h"
#include "stdout_capture.h"
#include "zu_printf.h"
#include "zu_sink.h"
#include "unchecked_formats.h"

using testing::AssertionFailure;
using testing::AssertionResult;
using testing::AssertionSuccess;
using zu_test::HeapRecorder;
using zu_test::StdoutCapture;

namespace {

// What zu_dprintf or zu_writef did to a file of its own, and to file descriptor 1.
struct Dprinted {
  std::string bytes;
  int result;
  int write_calls;
  int multi_byte_writes;
  std::vector<size_t> write_sizes;  // the bytes each write(2) asked to write, in order
  int stdout_write_calls;
  int allocations;
  int live_blocks;
};

// zu_vdprintf or zu_vwritef.
using WriteList = int (*)(int fd, const char *format, va_list ap) noexcept;

// The routine's call with the list, to a file of its own.
Dprinted dprint_list(WriteList routine, const char *format, va_list ap) {
  const int fd = memfd_create("zu_dprintf", 0);
  Dprinted printed{};
  {
    const StdoutCapture on_stdout;
    const zu_test::WriteCounter counter(fd);
    {
      const HeapRecorder heap;
      printed.result = routine(fd, format, ap);
      printed.allocations = heap.allocations();
      printed.live_blocks = heap.live_blocks();
    }
    printed.write_calls = counter.write_calls();
    printed.multi_byte_writes = counter.multi_byte_writes();
    printed.write_sizes = counter.sizes();
    printed.stdout_write_calls = on_stdout.write_calls();
  }
  printed.bytes = zu_test::file_contents(fd);
  close(fd);
  return printed;
}

Dprinted dprinted(WriteList routine, const char *format, ...) {
  va_list ap;
  va_start(ap, format);
  Dprinted printed = dprint_list(routine, format, ap);
  va_end(ap);
  return printed;
}

// The writes that zu_writef makes of a text of size bytes: as many whole buffers as it
// fills, then the rest; none for an empty text.
std::vector<size_t> whole_writes(size_t size) {
  std::vector<size_t> sizes;
  for (; size > zu::detail::kWriteBufferBytes; size -= zu::detail::kWriteBufferBytes) {
    sizes.push_back(zu::detail::kWriteBufferBytes);
  }
  if (size > 0) sizes.push_back(size);
  return sizes;
}

// zu_snprintf into a buffer of n bytes with guard bytes behind it: the result, and the
// buffer with its guard.
struct Stored {
  std::string buffer;
  int result;
};

constexpr char kGuard = '#';
constexpr size_t kGuardBytes = 8;

template <typename... Args>
Stored store(size_t n, const char *format, Args... args) {
  std::string buffer(n + kGuardBytes, kGuard);
  const int result = zu_snprintf(buffer.data(), n, format, args...);
  return {buffer, result};
}

// Whether buffer holds text, then a NUL, and nothing changed from n on.
AssertionResult holds(const Stored &stored, size_t n, const std::string &text) {
  const std::string expected = text + '\0';
  if (stored.buffer.compare(0, expected.size(), expected) != 0) {
    return AssertionFailure() << "stored '" << stored.buffer.substr(0, expected.size())
                              << "' instead of '" << text << "' and a NUL";
  }
  if (stored.buffer.find_first_not_of(kGuard, n) != std::string::npos) {
    return AssertionFailure() << "wrote beyond " << n << " bytes";
  }
  return AssertionSuccess();
}

// What each routine of the family made of one call. zu_vsnprintf stores into a buffer of
// kLarge bytes; zu_vasprintf's *out starts as a stale value that must be replaced.
constexpr size_t kLarge = 4096;

// What zu_vcbprintf handed the caller's function, every piece appended.
struct CalledBack {
  std::string bytes;
  bool empty_piece = false;
  int result = 0;
  int allocations = 0;
  int live_blocks = 0;

  // Room made before a recorder starts, so that the heap it sees is the engine's alone.
  CalledBack() { bytes.reserve(kLarge); }
};

int call_back(void *context, const char *bytes, size_t count) {
  auto *called_back = static_cast<CalledBack *>(context);
  if (count == 0) called_back->empty_piece = true;
  called_back->bytes.append(bytes, count);
  return 0;
}

struct FamilyRun {
  zu_test::Printed printed;
  Dprinted to_fd;
  Dprinted written_whole;
  Stored stored;
  int stored_allocations;
  int stored_live_blocks;
  CalledBack called_back;
  int allocated;
  char *text;
  size_t text_block;  // the size of text's block, 0 if it is none
  int allocated_live_blocks;
};

// Whether zu_vdprintf, zu_vwritef, zu_vsnprintf, zu_vcbprintf and zu_vasprintf made what
// zu_vprintf made of a call: the same bytes and result, one write(2) per byte to the
// descriptor from zu_vdprintf and one for the whole text from zu_vwritef (the text of the
// words before a failing one, after a failure), none on 1, no empty piece handed to the
// caller's function, the allocations of zu_vsnprintf, nothing left on the heap but
// zu_vasprintf's block of exactly result + 1 bytes, or no block and a null string when the
// call fails.
AssertionResult made_the_same(const FamilyRun &run) {
  // zu_vasprintf's string is taken first, so that no way out of here leaks it.
  const bool text_set = run.text != nullptr;
  const std::string made = run.text_block == 0 ? "" : std::string(run.text, run.text_block);
  if (run.text_block != 0) free(run.text);
  const zu_test::Printed &printed = run.printed;
  const Dprinted &to_fd = run.to_fd;
  if (to_fd.bytes != printed.bytes || to_fd.result != printed.result) {
    return AssertionFailure() << "zu_vdprintf wrote '" << to_fd.bytes << "' and returned "
                              << to_fd.result;
  }
  if (to_fd.write_calls != static_cast<int>(to_fd.bytes.size()) || to_fd.multi_byte_writes != 0 ||
      to_fd.stdout_write_calls != 0) {
    return AssertionFailure() << "zu_vdprintf made " << to_fd.write_calls << " write calls ("
                              << to_fd.multi_byte_writes << " of more than a byte), "
                              << to_fd.stdout_write_calls << " on 1";
  }
  const Dprinted &whole = run.written_whole;
  if (whole.bytes != printed.bytes || whole.result != printed.result) {
    return AssertionFailure() << "zu_vwritef wrote '" << whole.bytes << "' and returned "
                              << whole.result;
  }
  if (whole.write_sizes != whole_writes(whole.bytes.size()) || whole.stdout_write_calls != 0) {
    return AssertionFailure() << "zu_vwritef made " << whole.write_calls << " write calls for "
                              << whole.bytes.size() << " bytes, " << whole.stdout_write_calls
                              << " on 1";
  }
  if (whole.allocations != run.stored_allocations || whole.live_blocks != 0) {
    return AssertionFailure() << "zu_vwritef made " << whole.allocations
                              << " allocations (zu_vsnprintf " << run.stored_allocations << "), "
                              << whole.live_blocks << " left";
  }
  if (run.stored.result != printed.result) {
    return AssertionFailure() << "zu_vsnprintf returned " << run.stored.result;
  }
  if (AssertionResult held = holds(run.stored, kLarge, printed.bytes); !held) {
    return AssertionFailure() << "zu_vsnprintf " << held.message();
  }
  if (run.stored_live_blocks != 0) return AssertionFailure() << "zu_vsnprintf left a block";
  const CalledBack &called_back = run.called_back;
  if (called_back.result != printed.result || called_back.bytes != printed.bytes) {
    return AssertionFailure() << "zu_vcbprintf handed on '" << called_back.bytes
                              << "' and returned " << called_back.result;
  }
  if (called_back.empty_piece) return AssertionFailure() << "zu_vcbprintf handed on an empty piece";
  if (called_back.allocations != run.stored_allocations || called_back.live_blocks != 0) {
    return AssertionFailure() << "zu_vcbprintf made " << called_back.allocations
                              << " allocations (zu_vsnprintf " << run.stored_allocations << "), "
                              << called_back.live_blocks << " left";
  }
  if (run.allocated != printed.result) {
    return AssertionFailure() << "zu_vasprintf returned " << run.allocated;
  }
  if (run.allocated < 0) {
    if (text_set) return AssertionFailure() << "zu_vasprintf left *out set";
    if (run.allocated_live_blocks != 0) return AssertionFailure() << "zu_vasprintf left a block";
    return AssertionSuccess();
  }
  if (run.text_block != printed.bytes.size() + 1 || run.allocated_live_blocks != 1) {
    return AssertionFailure() << "zu_vasprintf left " << run.allocated_live_blocks
                              << " blocks, its own of " << run.text_block << " bytes";
  }
  if (made != printed.bytes + '\0')
    return AssertionFailure() << "zu_vasprintf made '" << made << "'";
  return AssertionSuccess();
}

// Whether the family makes what zu_printf makes of this call, each routine through its
// form that takes a list (the variadic forms only start the list for it, and are called
// by the tests below): one function then serves every list of arguments, where a
// template would be compiled again for each list of types.
AssertionResult family_agrees(const char *format, ...) {
  va_list ap;
  va_start(ap, format);
  FamilyRun run{};
  va_list each;
  va_copy(each, ap);
  int printed = 0;
  const zu_test::Written written =
      zu_test::capture_stdout([&] { printed = zu_vprintf(format, each); });
  run.printed = {written.bytes, printed, written.write_calls, written.multi_byte_writes};
  va_end(each);
  va_copy(each, ap);
  run.to_fd = dprint_list(zu_vdprintf, format, each);
  va_end(each);
  va_copy(each, ap);
  run.written_whole = dprint_list(zu_vwritef, format, each);
  va_end(each);
  {
    const HeapRecorder heap;
    run.stored.buffer.assign(kLarge + kGuardBytes, kGuard);
    va_copy(each, ap);
    run.stored.result = zu_vsnprintf(run.stored.buffer.data(), kLarge, format, each);
    va_end(each);
    run.stored_allocations = heap.allocations();
    run.stored_live_blocks = heap.live_blocks();
  }
  {
    const HeapRecorder heap;
    va_copy(each, ap);
    run.called_back.result = zu_vcbprintf(call_back, &run.called_back, format, each);
    va_end(each);
    run.called_back.allocations = heap.allocations();
    run.called_back.live_blocks = heap.live_blocks();
  }
  const HeapRecorder heap;
  run.text = reinterpret_cast<char *>(&run);
  run.allocated = zu_vasprintf(&run.text, format, ap);
  va_end(ap);
  run.text_block = heap.size_of_block(run.text);
  run.allocated_live_blocks = heap.live_blocks();
  return made_the_same(run);
}

TEST(ZuPrintfFamily, AgreesWithZuPrintfOnTheGeneratedCases) {
  zu_test::Generator generator(zu_test::kCasesSeed);
  for (int i = 0; i < 5000; i++) {
    const zu_test::Case c = generator.next();
    zu_test::with_arguments(c, [&](const char *format, auto... args) {
      EXPECT_TRUE(family_agrees(format, args...)) << "format " << c.format << ", value " << c.value;
      return 0;
    });
    if (testing::Test::HasFailure()) return;
  }
}

// Formats of this language that the generated cases leave out, and failing calls: the
// bytes of the words before a failing word, and -1.
TEST(ZuPrintfFamily, AgreesWithZuPrintfBeyondTheSharedLanguageAndOnFailure) {
  EXPECT_TRUE(family_agrees(""));
  EXPECT_TRUE(family_agrees("abc%dxyz", 123));
  EXPECT_TRUE(family_agrees("a%%b%%%|100%"));
  EXPECT_TRUE(family_agrees("%5%|%-5%|%k"));
  EXPECT_TRUE(family_agrees("a%%b%%%|100%|%5%|%k"));
  EXPECT_TRUE(family_agrees("a%cb%c", 0, 256));
  EXPECT_TRUE(family_agrees("%s|%p|%#x|% u", static_cast<char *>(nullptr),
                            static_cast<void *>(nullptr), 0u, 7u));
  EXPECT_TRUE(family_agrees("%05s|%'d|%hd", "a-b", 1234, 70000));
  EXPECT_TRUE(family_agrees("ab%5"));
  EXPECT_TRUE(family_agrees("%5k"));
  EXPECT_TRUE(family_agrees("ab%dcd%5k", 12));
  EXPECT_TRUE(family_agrees("x%fy", 1.0));
  EXPECT_TRUE(family_agrees("%d%n", 1));
  EXPECT_TRUE(family_agrees("a%2147483648d", 1));
  EXPECT_TRUE(family_agrees("%.*d", INT_MAX, -5));
}

// A text of up to the buffer's size, which is at least PIPE_BUF, is one write(2), however
// many words make it; a longer one is whole buffers, in order, then the rest. The bytes and
// the result are zu_dprintf's.
TEST(ZuWritef, WritesAsFewTimesAsItsBufferAllows) {
  constexpr size_t kBuffer = zu::detail::kWriteBufferBytes;
  static_assert(kBuffer >= PIPE_BUF);
  const std::string buffer_of_text(kBuffer, 'b');
  const std::string ten_kilobytes(10240, 't');
  // Each a padded '%', which fetches nothing: five bytes.
  const std::string short_words = zu_test::repeated("%5%", 2048);
  struct Row {
    const char *what;
    std::function<Dprinted(WriteList)> call;
    size_t size;
  };
  const Row rows[] = {
      {"a short line", [](WriteList w) { return dprinted(w, "%s=%d\n", "key", 42); }, 7},
      {"the buffer's size of literal text",
       [&](WriteList w) { return dprinted(w, buffer_of_text.c_str()); }, kBuffer},
      {"one byte more, in a word of its own",
       [&](WriteList w) { return dprinted(w, "%s%c", buffer_of_text.c_str(), 'x'); }, kBuffer + 1},
      {"10 KB in one %s", [&](WriteList w) { return dprinted(w, "%s", ten_kilobytes.c_str()); },
       10240},
      {"10 KB of short words", [&](WriteList w) { return dprinted(w, short_words.c_str()); },
       10240},
      {"10 KB of one padded word", [](WriteList w) { return dprinted(w, "%10240d", 7); }, 10240},
      {"10 KB of a precision and a padded string",
       [](WriteList w) { return dprinted(w, "%.10000d|%239s", 5, "x"); }, 10240},
  };
  for (const Row &row : rows) {
    const Dprinted by_bytes = row.call(zu_vdprintf);
    const Dprinted whole = row.call(zu_vwritef);
    EXPECT_EQ(by_bytes.result, static_cast<int>(row.size)) << row.what;
    EXPECT_EQ(whole.result, by_bytes.result) << row.what;
    EXPECT_TRUE(whole.bytes == by_bytes.bytes) << row.what;
    EXPECT_EQ(whole.write_calls, static_cast<int>((row.size + kBuffer - 1) / kBuffer)) << row.what;
    EXPECT_EQ(whole.write_sizes, whole_writes(row.size)) << row.what;
    EXPECT_EQ(whole.live_blocks, 0) << row.what;
  }
}

TEST(ZuSnprintf, StoresAtMostNMinusOneBytesThenANul) {
  const std::string kNul(1, '\0');
  struct Bound {
    const char *format;
    int argument;
    size_t n;
    std::string stored;
    int result;
  };
  const Bound bounds[] = {
      {"abc%dxyz", 123, 1, "", 9},
      {"abc%dxyz", 123, 2, "a", 9},
      {"abc%dxyz", 123, 8, "abc123x", 9},     // one short of the length
      {"abc%dxyz", 123, 9, "abc123xy", 9},    // exactly the length: no room for the last
      {"abc%dxyz", 123, 10, "abc123xyz", 9},  // one over: everything and the NUL
      {"abc%dxyz", 123, 100, "abc123xyz", 9},
      {"%5%", 0, 3, "  ", 5},
      // A NUL byte from %c is stored like any other.
      {"a%cb", 0, 3, "a" + kNul, 3},
      {"a%cb", 0, 4, "a" + kNul + "b", 3},
      // A failing word after some text: the words before it, as far as they fit.
      {"ab%dcd%5", 12, 100, "ab12cd", -1},
      {"ab%dcd%5", 12, 4, "ab1", -1},
      {"ab%dcd%n", 12, 1, "", -1},
      {"%5k", 0, 100, "", -1},
  };
  for (const Bound &bound : bounds) {
    HeapRecorder heap;
    const Stored stored = store(bound.n, bound.format, bound.argument);
    EXPECT_EQ(stored.result, bound.result) << bound.format << ", n " << bound.n;
    EXPECT_TRUE(holds(stored, bound.n, bound.stored)) << bound.format << ", n " << bound.n;
    EXPECT_EQ(heap.live_blocks(), 0) << bound.format << ", n " << bound.n;
  }
}

// A string is measured a byte at a time up to some length and by the C library beyond,
// and a long text is stored by memcpy: every length on both sides, each string and each
// format in a block of its own size, so that a read past either is caught under the
// sanitizers and valgrind.
TEST(ZuSnprintf, StoresStringsAndRunsOfTextOfEveryLength) {
  for (size_t length = 0; length <= 100; length++) {
    const std::string text(length, 't');
    char *string = zu_test::heap_copy(text);
    char *format = zu_test::heap_copy(text + "%s" + text);
    char buffer[3 * 100 + 1];
    EXPECT_EQ(zu_snprintf(buffer, sizeof buffer, format, string), static_cast<int>(3 * length));
    EXPECT_EQ(std::string(buffer), text + text + text);
    free(format);
    free(string);
  }
}

TEST(ZuSnprintf, StoresNothingWhenNIsZero) {
  const zu_test::Written written = zu_test::capture_stdout([] {
    EXPECT_EQ(zu_snprintf(nullptr, 0, "abc%dxyz", 123), 9);
    EXPECT_EQ(zu_snprintf(nullptr, 0, "ab%5"), -1);
  });
  const Stored stored = store(0, "abc%dxyz", 123);
  EXPECT_EQ(stored.result, 9);
  EXPECT_EQ(stored.buffer, std::string(kGuardBytes, kGuard));
  EXPECT_EQ(written.write_calls, 0);
}

// A few calls of zu_asprintf, their words of every kind, short and long; what it
// allocates is its result, the growing block and its copy of the exact size.
constexpr int kCallCount = 4;

int allocate_call(int index, char **out) {
  switch (index) {
    case 0:
      return zu_asprintf(out, "ab%%cd%5%ef");
    case 1:
      return zu_asprintf(out, "<%+08.3ld|%-*s>", -37L, -6, "ab");
    case 2:
      return zu_asprintf(out, "%#010x %# 08X|%*d", 255u, 255u, 3000, 7);
    default:
      return zu_asprintf(out, "%020p|%5c|%s", reinterpret_cast<void *>(0xabc), 0,
                         static_cast<char *>(nullptr));
  }
}

TEST(ZuAsprintf, FailsEveryAllocationInTurnWithANullStringAndNoBlock) {
  char stale = 0;  // where *out points before each call: it must be replaced
  for (int index = 0; index < kCallCount; index++) {
    SCOPED_TRACE(testing::Message() << "call " << index);
    char *text = nullptr;
    const auto allocate = [&] {
      text = &stale;
      return allocate_call(index, &text);
    };
    const zu_test::CleanRun clean = zu_test::run_clean(allocate);
    ASSERT_GE(clean.result, 0);
    free(text);
    zu_test::fail_each_allocation_in_turn(
        clean.allocations(), allocate,
        [&](int /*failing*/, const zu_test::Written & /*written*/) { EXPECT_EQ(text, nullptr); });
  }
}

// zu_dprintf and zu_snprintf hold one word's memory at a time, however long the output.
TEST(ZuPrintfFamily, PeakHeapOfDprintfAndSnprintfDoesNotGrowWithTheWords) {
  const int fd = memfd_create("zu_dprintf", 0);
  ASSERT_GE(fd, 0);
  {
    SCOPED_TRACE("zu_dprintf");
    zu_test::expect_flat_peak("ab%-8.3%", [&](const char *format, int words) {
      EXPECT_EQ(zu_dprintf(fd, format), 10 * words);
    });
  }
  close(fd);
  SCOPED_TRACE("zu_snprintf");
  char buffer[64];
  zu_test::expect_flat_peak("ab%-8.3%", [&](const char *format, int words) {
    EXPECT_EQ(zu_snprintf(buffer, sizeof buffer, format), 10 * words);
  });
}

// The growing result is enlarged geometrically, by half: a long output takes a few dozen
// enlargements, not one a word, it never holds more than half as much again as its text,
// and the result is all it holds.
TEST(ZuAsprintf, GrowsTheResultGeometrically) {
  const std::string format = zu_test::repeated("ab%-8.3%", 10000);
  int printed_allocations = 0;
  {
    HeapRecorder heap;
    const zu_test::Written written = zu_test::capture_stdout([&] { zu_printf(format.c_str()); });
    ASSERT_EQ(written.bytes.size(), 100000u);
    printed_allocations = heap.allocations();
  }
  HeapRecorder heap;
  char *text = nullptr;
  ASSERT_EQ(zu_asprintf(&text, format.c_str()), 100000);
  // 100,000 bytes from a first block of 64: 19 growths by half, and the block cut to size.
  EXPECT_LE(heap.allocations() - printed_allocations, 21);
  EXPECT_LE(heap.peak_bytes(), 3 * size_t{100001} / 2);
  EXPECT_EQ(heap.size_of_block(text), 100001u);
  EXPECT_EQ(heap.live_blocks(), 1);
  free(text);
}

// The forms that take a va_list are the ones the variadic forms call; each once here.
int through_lists(int routine, void *destination, const char *format, ...) {
  va_list ap;
  va_start(ap, format);
  int result = 0;
  switch (routine) {
    case 0:
      result = zu_vdprintf(*static_cast<int *>(destination), format, ap);
      break;
    case 1:
      result = zu_vsnprintf(static_cast<char *>(destination), 16, format, ap);
      break;
    default:
      result = zu_vasprintf(static_cast<char **>(destination), format, ap);
      break;
  }
  va_end(ap);
  return result;
}

TEST(ZuPrintfFamily, FormsThatTakeAList) {
  int fd = memfd_create("zu_vdprintf", 0);
  EXPECT_EQ(through_lists(0, &fd, "%s=%*d", "x", 4, 42), 6);
  EXPECT_EQ(zu_test::file_contents(fd), "x=  42");
  close(fd);
  char buffer[16];
  EXPECT_EQ(through_lists(1, buffer, "%s=%*d", "x", 4, 42), 6);
  EXPECT_STREQ(buffer, "x=  42");
  char *text = nullptr;
  EXPECT_EQ(through_lists(2, &text, "%s=%*d", "x", 4, 42), 6);
  EXPECT_STREQ(text, "x=  42");
  free(text);
}

// zu_printf's own writing step, kept beside the destinations: size bytes to 1, NUL bytes
// included, both blocks freed.
TEST(ZuPutWord, WritesSizeBytesToOneAndFreesTheWord) {
  HeapRecorder heap;
  const zu_test::Written written = zu_test::capture_stdout([] {
    EXPECT_EQ(zu::detail::zu_put_word(zu_test::heap_copy(std::string("a\0bc", 4)), zu_strdup("c"), 3), 3);
    EXPECT_EQ(zu::detail::zu_put_word(zu_test::heap_copy("x"), nullptr, 0), 0);
  });
  EXPECT_EQ(written.bytes, std::string("a\0b", 3));
  EXPECT_EQ(written.write_calls, 3);
  EXPECT_EQ(heap.live_blocks(), 0);
}

}  // namespace
