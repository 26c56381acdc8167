// SPDX-License-Identifier: MIT
// Prints a small report with zu_vprintf behind a checked wrapper, built against the
// installed libzu through find_package(libzu) and the target zu::zu.
#include <libzu.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Entry {
  std::string name;
  long count;
};

// The format attribute lets the compiler check every call's arguments against its format.
[[gnu::format(printf, 1, 2)]] void print_line(const char *format, ...) {
  va_list ap;
  va_start(ap, format);
  const int written = zu_vprintf(format, ap);
  va_end(ap);
  if (written < 0) throw std::runtime_error(std::string("cannot write: ") + format);
}

// The library's strings are malloc'ed blocks that the caller frees.
using Text = std::unique_ptr<char, decltype(&std::free)>;

}  // namespace

int main() {
  const std::vector<Entry> entries = {{"apples", 12}, {"pears", -3}, {"plums", 40000}};
  try {
    long total = 0;
    for (const Entry &entry : entries) {
      print_line("%-8s %+7ld  %#08lx\n", entry.name.c_str(), entry.count,
                 static_cast<unsigned long>(entry.count) & 0xffffff);
      total += entry.count;
    }
    const Text total_text(zu_itoa(total), &std::free);
    if (!total_text) throw std::runtime_error("out of memory");
    print_line("%-8s %7s\n", "total", total_text.get());
  } catch (const std::exception &error) {
    std::fprintf(stderr, "report: %s\n", error.what());
    return 1;
  }
  return 0;
}
