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

#include "by_stages.h"
#include "heap_checks.h"
#include "heap_recorder.h"
#include "libzu.h"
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
  bool allocates;  // only zu_asprintf: its result
};

// The routines of the family, or the stages that define what they make, which allocate
// every text of every word.
enum class By { kFamily, kStages };

int accept_all(void * /*context*/, const char * /*bytes*/, size_t /*count*/) { return 0; }

// One call's format and arguments, given to each routine: zu_printf, zu_dprintf and
// zu_writef each to a file of its own, zu_snprintf into a small buffer, zu_cbprintf and
// zu_asprintf, or the stages
// to file descriptor 1, to the file and into the buffer. errno is cleared before each
// call, so that it shows what the call set.
class Family {
 public:
  template <typename... Args>
  explicit Family(const char *format, Args... args) : Family(By::kFamily, format, args...) {}

  template <typename... Args>
  Family(By by, const char *format, Args... args)
      : fd_(memfd_create("zu_dprintf", 0)), whole_fd_(memfd_create("zu_writef", 0)) {
    const int fd = fd_;
    const int whole_fd = whole_fd_;
    const auto outcome_of = [](auto call) {
      return [call] {
        errno = 0;
        const int result = call();
        return Outcome{result, errno};
      };
    };
    if (by == By::kStages) {
      routines_ = {
          {"stages to 1", outcome_of([=] { return zu_test::stages_printf(format, args...); }), true},
          {"stages to a file", outcome_of([=] { return zu_test::stages_dprintf(fd, format, args...); }),
           true},
          {"stages into a buffer", outcome_of([=] {
             char buffer[16];
             return zu_test::stages_snprintf(buffer, sizeof buffer, format, args...);
           }),
           true},
      };
      return;
    }
    routines_ = {
        {"zu_printf", outcome_of([=] { return zu_printf(format, args...); }), false},
        {"zu_dprintf", outcome_of([=] { return zu_dprintf(fd, format, args...); }), false},
        {"zu_writef", outcome_of([=] { return zu_writef(whole_fd, format, args...); }), false},
        {"zu_snprintf", outcome_of([=] {
           char buffer[16];
           return zu_snprintf(buffer, sizeof buffer, format, args...);
         }),
         false},
        {"zu_cbprintf", outcome_of([=] { return zu_cbprintf(accept_all, nullptr, format, args...); }),
         false},
        {"zu_asprintf",
         [=] {
           char *string = nullptr;
           errno = 0;
           const int result = zu_asprintf(&string, format, args...);
           const Outcome outcome{result, errno};
           free(string);
           return outcome;
         },
         true},
    };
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
      REFUSED(EOVERFLOW, "%.*5d", INT_MIN, 7),
      REFUSED(EOVERFLOW, "%44444444444.*5d", 300, 7),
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

// Every allocation of the call fails in turn: each failure gives -1 and ENOMEM, also
// where the library frees the word's blocks after the failure. The stages allocate for
// every word; of the family only zu_asprintf allocates, its growing block and the final
// copy.
TEST(ZuPrintfErrno, TellsAFailedAllocation) {
  constexpr char kFormat[] = "a%5sb%-3dc%#x%*.*d|%70s|%*d\n";
  for (By by : {By::kStages, By::kFamily}) {
    const Family family(by, kFormat, "xy", 7, 255u, 6, 4, -3, "z", 3000, 5);
    for (const Routine &routine : family.routines()) {
      if (!routine.allocates) continue;
      SCOPED_TRACE(routine.name);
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
