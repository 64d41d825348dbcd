// SPDX-License-Identifier: MIT
// Prints the decimal separator the user's locale settings give at start-up, as U+XXXX.
#include <cstdio>

#include "platform/runtime/float_text.h"

int main() {
  std::printf("U+%04X\n", static_cast<unsigned>(rtl::LocaleDecimalSeparator().Char()));
  return 0;
}
