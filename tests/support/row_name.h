// SPDX-License-Identifier: MIT
// Names for the rows of data-driven tests, made from the row's input texts, so that a failing
// row names itself (as "ReferenceDuty/Rates/12p5_20_2900") and can be run alone with
// --gtest_filter or ctest -R.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace test_support {

// GoogleTest accepts only letters, digits and "_" in a test's name: each text keeps its letters
// and digits, "." becomes "p", "-" "minus", "+" "plus", any other character "x"; the texts are
// joined by "_". An empty text is written "empty".
inline std::string RowName(std::initializer_list<std::string_view> texts) {
  std::string name;
  for (std::string_view text : texts) {
    if (!name.empty()) name += '_';
    if (text.empty()) name += "empty";
    for (const char c : text) {
      if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
        name += c;
      } else if (c == '.') {
        name += 'p';
      } else if (c == '-') {
        name += "minus";
      } else if (c == '+') {
        name += "plus";
      } else {
        name += 'x';
      }
    }
  }
  return name;
}

}  // namespace test_support
