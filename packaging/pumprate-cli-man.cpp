// SPDX-License-Identifier: MIT
// Writes pumprate-cli's man page from its template, the OPTIONS section made from the program's
// own table of options, so that the page, --help and the parser never disagree.
//   pumprate-cli-man en|zh TEMPLATE OUT
// The template's line ".\" options" is replaced by the section. In the Chinese page a line may
// break after any Chinese character, as Chinese text breaks; roff breaks only at spaces.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "cli/options.h"

namespace {

// A text line with roff's zero-width break point "\:" after each character from U+3000 on
// (Chinese characters, their punctuation and the full-width forms), which UTF-8 writes as three
// bytes led by 0xE3 to 0xEF.
std::string BreakableChinese(const std::string& line) {
  if (line.starts_with('.') || line.starts_with('\'')) return line;  // a request
  std::string out;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const auto byte = static_cast<unsigned char>(line[i]);
    if (byte >= 0xE3 && byte <= 0xEF && i + 2 < line.size()) {
      out.append(line, i, 3);
      out += "\\:";
      i += 2;
    } else {
      out += line[i];
    }
  }
  return out;
}

void Append(std::ostringstream& page, const std::string& text, bool chinese) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) page << (chinese ? BreakableChinese(line) : line) << '\n';
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 || (std::string_view(argv[1]) != "en" && std::string_view(argv[1]) != "zh")) {
    std::fprintf(stderr, "usage: %s en|zh TEMPLATE OUT\n", argv[0]);
    return 2;
  }
  const cli::TLanguage language = std::string_view(argv[1]) == "zh" ? cli::TLanguage::Zh : cli::TLanguage::En;
  std::ifstream in(argv[2], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[2]);
    return 2;
  }
  std::ostringstream page;
  std::string line;
  bool placed = false;
  while (std::getline(in, line)) {
    if (line == ".\\\" options") {
      Append(page, cli::ManPageOptions(language), language == cli::TLanguage::Zh);
      placed = true;
    } else {
      Append(page, line, language == cli::TLanguage::Zh);
    }
  }
  if (!placed) {
    std::fprintf(stderr, "%s: %s has no line '.\\\" options' for the OPTIONS section\n", argv[0], argv[2]);
    return 2;
  }
  std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
  out << page.str();
  out.close();
  if (!out) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[3]);
    return 2;
  }
  return 0;
}
