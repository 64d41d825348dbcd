// SPDX-License-Identifier: MIT
// Runs the Calculate command over lines of typed texts, for the golden-file tests.
//
// Each input line holds the flow, head and speed texts separated by TAB; inside a text the
// escapes \t, \\ and \n stand for a tab, a backslash and a newline. Each output line is
//   OK<TAB>specific speed<TAB>efficiency     or     ERR<TAB>message
// with the same escapes. --sep C sets the decimal separator (one character) for both directions.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "platform/runtime/decimal_separator.h"
#include "platform/runtime/errors.h"
#include "ui/calculate_command.h"

namespace {

std::string Unescape(std::string_view field) {
  std::string text;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 1 < field.size()) {
      const char next = field[++i];
      text += next == 't' ? '\t' : next == 'n' ? '\n' : next;
    } else {
      text += field[i];
    }
  }
  return text;
}

std::string Escape(std::string_view text) {
  std::string field;
  for (const char c : text) {
    if (c == '\\') {
      field += "\\\\";
    } else if (c == '\t') {
      field += "\\t";
    } else if (c == '\n') {
      field += "\\n";
    } else {
      field += c;
    }
  }
  return field;
}

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    fields.push_back(Unescape(std::string_view(line).substr(start, tab - start)));
    if (tab == std::string::npos) return fields;
    start = tab + 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
  // Bytes in and out as they are, as on POSIX: no CR before each LF, and no end of input at ^Z.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  rtl::TDecimalSeparator separator(U'.');
  for (int i = 1; i < argc; ++i) {
    std::optional<rtl::TDecimalSeparator> given;
    if (std::strcmp(argv[i], "--sep") == 0 && i + 1 < argc && (given = rtl::SeparatorFromText(argv[i + 1]))) {
      separator = *given;
      ++i;
    } else {
      std::fprintf(stderr, "usage: %s [--sep C] < lines of flow<TAB>head<TAB>speed\n", argv[0]);
      return 2;
    }
  }
  rtl::SetDecimalSeparator(separator);

  std::string line;
  int line_number = 0;
  while (std::getline(std::cin, line)) {
    ++line_number;
    const std::vector<std::string> texts = SplitTabs(line);
    if (texts.size() != 3) {
      std::fprintf(stderr, "line %d: expected three TAB-separated texts\n", line_number);
      return 2;
    }
    try {
      const TRatingTexts result = Calculate(texts[0], texts[1], texts[2]);
      std::cout << "OK\t" << Escape(result.SpecificSpeed) << '\t' << Escape(result.Efficiency) << '\n';
    } catch (const rtl::Exception& e) {
      std::cout << "ERR\t" << Escape(e.Message()) << '\n';
    }
  }
  return 0;
}
