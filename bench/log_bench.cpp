// SPDX-License-Identifier: MIT
// Figure 8: 10,000 log lines to a file, one call a line, side by side in one run: zu_writef,
// which writes each line whole, zu_dprintf, a write(2) a byte, the C library's dprintf, and
// {fmt}'s fmt::print to a FILE of the same file without a buffer, so that each line is in
// the file when its call returns, as with the others. The line is the log line of figure 5
// (kinds.h), its number and level changing from line to line. Before anything is timed,
// the four must write identical files. Prints its rows of the table of ratios.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <iterator>
#include <string>

#include "kinds.h"
#include "libzu.h"
#include "ratio_table.h"

namespace {

constexpr int kLines = 10000;

// The log line's words, with the arguments of line i.
#define ZU_LOG_FORMAT ZU_KIND_FORMAT(ZU_LOG_LINE)
#define ZU_LOG_FMT_FORMAT ZU_KIND_FMT_FORMAT(ZU_LOG_LINE)
#define ZU_LOG_ARGUMENTS(i) \
  "2026-12-24T06:42:07Z", (i), ((i) % 7 == 0 ? "warning" : "info"), 0xbeef0000u + (i)

// The file every benchmark writes, emptied before each run of its lines; a FILE of it too,
// without a buffer, for fmt::print.
struct LogFile {
  int fd;
  FILE *stream;
};

LogFile open_log_file() {
  char path[] = "/tmp/zu_bench_log.XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) abort();
  unlink(path);
  FILE *stream = fdopen(dup(fd), "w");
  if (stream == nullptr) abort();
  setvbuf(stream, nullptr, _IONBF, 0);
  return {fd, stream};
}

const LogFile kLog = open_log_file();

void empty_log() {
  if (ftruncate(kLog.fd, 0) != 0 || lseek(kLog.fd, 0, SEEK_SET) != 0) abort();
  rewind(kLog.stream);
}

enum class Writer { kZuWritef, kZuDprintf, kDprintf, kFmtPrint };

// The 10,000 lines, through the writer: the bytes written, or -1 when a call failed.
long write_lines(Writer writer) {
  empty_log();
  long bytes = 0;
  for (int i = 0; i < kLines; i++) {
    int written = 0;
    switch (writer) {
      case Writer::kZuWritef:
        written = zu_writef(kLog.fd, ZU_LOG_FORMAT, ZU_LOG_ARGUMENTS(i));
        break;
      case Writer::kZuDprintf:
        written = zu_dprintf(kLog.fd, ZU_LOG_FORMAT, ZU_LOG_ARGUMENTS(i));
        break;
      case Writer::kDprintf:
        written = dprintf(kLog.fd, ZU_LOG_FORMAT, ZU_LOG_ARGUMENTS(i));
        break;
      case Writer::kFmtPrint:
        // It returns nothing: what it wrote is checked in the file.
        fmt::print(kLog.stream, ZU_LOG_FMT_FORMAT, ZU_LOG_ARGUMENTS(i));
        break;
    }
    if (written < 0) return -1;
    bytes += written;
  }
  return bytes;
}

std::string log_contents() {
  std::string text;
  char chunk[1 << 16];
  for (off_t at = 0;;) {
    const ssize_t n = pread(kLog.fd, chunk, sizeof chunk, at);
    if (n <= 0) return text;
    text.append(chunk, static_cast<size_t>(n));
    at += n;
  }
}

constexpr Writer kWriters[] = {Writer::kZuWritef, Writer::kZuDprintf, Writer::kDprintf,
                               Writer::kFmtPrint};
constexpr const char *kWriterNames[] = {"zu_writef", "zu_dprintf", "dprintf", "fmt_print"};

// Whether the four write the same file, and every call succeeds.
bool writers_agree() {
  std::string expected;
  for (size_t w = 0; w < std::size(kWriters); w++) {
    const long bytes = write_lines(kWriters[w]);
    const std::string made = log_contents();
    if (w == 0) expected = made;
    if (bytes < 0 || made != expected || made.empty()) {
      fprintf(stderr, "%s wrote %zu bytes, not the %zu of zu_writef\n", kWriterNames[w],
              made.size(), expected.size());
      return false;
    }
  }
  return true;
}

void log_lines(benchmark::State &state, Writer writer) {
  for (auto _ : state) benchmark::DoNotOptimize(write_lines(writer));
  state.counters["lines"] = kLines;
}

}  // namespace

int main(int argc, char **argv) {
  if (!writers_agree()) return 1;
  for (size_t w = 0; w < std::size(kWriters); w++) {
    benchmark::RegisterBenchmark((std::string("log_lines/") + kWriterNames[w]).c_str(), log_lines,
                                 kWriters[w]);
  }
  const zu_bench::Runs runs = zu_bench::run_benchmarks(argc, argv);
  zu_bench::print_row(runs, "8. 10,000 log lines to a file, one call a line: zu_writef ÷ dprintf",
                      "log_lines/zu_writef", "log_lines/dprintf", zu_bench::kMilliseconds,
                      "≤ 1.10", [](double ratio) { return ratio <= 1.1; });
  zu_bench::print_comparison_row(runs, "8, beside it: zu_dprintf, a write(2) a byte ÷ dprintf",
                                 "log_lines/zu_dprintf", "log_lines/dprintf",
                                 zu_bench::kMilliseconds);
  zu_bench::print_comparison_row(runs, "8, beside it: fmt::print, unbuffered FILE ÷ dprintf",
                                 "log_lines/fmt_print", "log_lines/dprintf",
                                 zu_bench::kMilliseconds);
  return 0;
}
