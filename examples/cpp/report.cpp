// SPDX-License-Identifier: MIT
// Prints a small report with zu::printf, whose format is checked where the call is
// compiled, built against the installed libzu through find_package(libzu) and the target
// zu::zu.
#include <libzu.hpp>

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

// zu::printf fails only on an allocation failure here: its formats are checked.
void check_written(int written) {
  if (written < 0) throw std::runtime_error("cannot write the report");
}

// The library's strings are malloc'ed blocks that the caller frees.
using Text = std::unique_ptr<char, decltype(&std::free)>;

}  // namespace

int main() {
  const std::vector<Entry> entries = {{"apples", 12}, {"pears", -3}, {"plums", 40000}};
  try {
    long total = 0;
    for (const Entry &entry : entries) {
      // A '%d' here, or an int for the '%#08lx', would not compile.
      check_written(zu::printf("%-8s %+7ld  %#08lx\n", entry.name, entry.count,
                               static_cast<unsigned long>(entry.count) & 0xffffff));
      total += entry.count;
    }
    const Text total_text(zu_itoa(total), &std::free);
    if (!total_text) throw std::runtime_error("out of memory");
    check_written(zu::printf("%-8s %7s\n", "total", total_text.get()));
  } catch (const std::exception &error) {
    std::fprintf(stderr, "report: %s\n", error.what());
    return 1;
  }
  return 0;
}
