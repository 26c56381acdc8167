// SPDX-License-Identifier: MIT
// Why a call of the family returned -1, as errno tells it: EINVAL for a word the language
// refuses, EOVERFLOW for a field or a length beyond an int, ENOMEM for an allocation. The
// error of a failed write is the subject of write_failure_test.cpp.
#include <errno.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "heap_checks.h"
#include "heap_recorder.h"
#include "libzu.h"
#include "printf_support.h"
#include "stdout_capture.h"
#include "unchecked_formats.h"

using zu_test::HeapRecorder;

namespace {

// A call's result and errno as it was right after the call.
struct Outcome {
  int result;
  int error;
};

struct Routine {
  const char *name;
  std::function<Outcome()> run;
};

// One call's format and arguments, given to each routine of the family: zu_printf,
// zu_dprintf and zu_writef each to a file of its own, zu_snprintf into a small buffer and
// zu_asprintf.
// errno is cleared before each call, so that it shows what the call set.
class Family {
 public:
  template <typename... Args>
  explicit Family(const char *format, Args... args)
      : Family(zu_test::Texts::kRegion, format, args...) {}

  // With Texts::kHeapOnly the driver of zu_printf, zu_dprintf and zu_snprintf keeps every
  // text on the heap, and zu_writef and zu_asprintf, which have no such form, are left out.
  template <typename... Args>
  Family(zu_test::Texts texts, const char *format, Args... args)
      : fd_(memfd_create("zu_dprintf", 0)), whole_fd_(memfd_create("zu_writef", 0)) {
    const int fd = fd_;
    const int whole_fd = whole_fd_;
    routines_ = {
        {"zu_printf",
         [=] {
           errno = 0;
           const int result = zu_test::print_with(texts, format, args...);
           return Outcome{result, errno};
         }},
        {"zu_dprintf",
         [=] {
           errno = 0;
           const int result = zu_test::write_with(texts, fd, format, args...);
           return Outcome{result, errno};
         }},
        {"zu_snprintf",
         [=] {
           char buffer[16];
           errno = 0;
           const int result = zu_test::store_with(texts, buffer, sizeof buffer, format, args...);
           return Outcome{result, errno};
         }},
    };
    if (texts == zu_test::Texts::kHeapOnly) return;
    routines_.push_back({"zu_writef", [=] {
                           errno = 0;
                           const int result = zu_writef(whole_fd, format, args...);
                           return Outcome{result, errno};
                         }});
    routines_.push_back(
        {"zu_asprintf",
         [=] {
           char *string = nullptr;
           errno = 0;
           const int result = zu_asprintf(&string, format, args...);
           const Outcome outcome{result, errno};
           free(string);
           return outcome;
         }});
  }
  ~Family() {
    close(fd_);
    close(whole_fd_);
  }
  Family(const Family &) = delete;
  Family &operator=(const Family &) = delete;

  const std::vector<Routine> &routines() const { return routines_; }

 private:
  int fd_;
  int whole_fd_;
  std::vector<Routine> routines_;
};

struct Refusal {
  const char *call;
  int error;
  Family family;
};

#define REFUSED(error, ...) Refusal{#__VA_ARGS__, error, Family(__VA_ARGS__)}

TEST(ZuPrintfErrno, TellsARefusedWordFromAFieldOrALengthBeyondAnInt) {
  const Refusal refusals[] = {
      // No format at all.
      REFUSED(EINVAL, nullptr),
      // No conversion letter, or a letter the language does not convert.
      REFUSED(EINVAL, "ab%5"),
      REFUSED(EINVAL, "%5k"),
      REFUSED(EINVAL, "%hlh d", 1),
      REFUSED(EINVAL, "%1$d", 1),
      REFUSED(EINVAL, "x%fy", 1.5),
      REFUSED(EINVAL, "%e", 1.5),
      REFUSED(EINVAL, "%g", 1.5),
      REFUSED(EINVAL, "%n", static_cast<int *>(nullptr)),
      // A field beyond an int, or a text that a field would take beyond one.
      REFUSED(EOVERFLOW, "a%2147483648d", 1),
      REFUSED(EOVERFLOW, "%.2147483648d", 1),
      REFUSED(EOVERFLOW, "%.99999999999999999999s", "abc"),
      REFUSED(EOVERFLOW, "%*d", INT_MIN, 1),
      REFUSED(EOVERFLOW, "%.2147483647d", -1),
      REFUSED(EOVERFLOW, "%.*d", INT_MAX, -5),
  };
  for (const Refusal &refusal : refusals) {
    for (const Routine &routine : refusal.family.routines()) {
      HeapRecorder heap;
      Outcome outcome{};
      zu_test::capture_stdout([&] { outcome = routine.run(); });
      EXPECT_EQ(outcome.result, -1) << routine.name << ": " << refusal.call;
      EXPECT_EQ(outcome.error, refusal.error)
          << routine.name << ": " << refusal.call << " left " << strerror(outcome.error);
      EXPECT_EQ(heap.live_blocks(), 0) << routine.name << ": " << refusal.call;
    }
  }
}

// Every allocation of the call fails in turn, the growing block's of zu_asprintf and its
// final copy among them: each failure gives -1 and ENOMEM, also where the library frees
// the word's blocks after the failure. With every text on the heap each word allocates;
// with the call's region only the word too long for it does, and zu_asprintf.
TEST(ZuPrintfErrno, TellsAFailedAllocation) {
  constexpr char kFormat[] = "a%5sb%-3dc%#x%*.*d|%70s|%*d\n";
  const int beyond = static_cast<int>(zu::detail::kRegionBytes) + 1;
  for (zu_test::Texts texts : zu_test::kBothTexts) {
    const Family family(texts, kFormat, "xy", 7, 255u, 6, 4, -3, "z", beyond, 5);
    for (const Routine &routine : family.routines()) {
      SCOPED_TRACE(testing::Message() << routine.name << ", " << zu_test::name_of(texts));
      int error = 0;
      const auto call = [&] {
        const Outcome outcome = routine.run();
        error = outcome.error;
        return outcome.result;
      };
      const zu_test::CleanRun clean = zu_test::run_clean(call);
      ASSERT_GT(clean.result, 0);
      zu_test::fail_each_allocation_in_turn(clean.allocations(), call,
                                            [&](int, const zu_test::Written &) {
                                              EXPECT_EQ(error, ENOMEM) << strerror(error);
                                            });
    }
  }
}

}  // namespace
