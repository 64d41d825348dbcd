// SPDX-License-Identifier: MIT
// The user's locale decimal separator, read through POSIX locales.
#include <langinfo.h>
#include <locale.h>

#include <optional>

#include "platform/runtime/decimal_separator.h"

namespace rtl {

TDecimalSeparator LocaleDecimalSeparator() {
  // A locale object of its own, so the process-wide C locale stays as it is.
  locale_t locale = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
  if (locale == static_cast<locale_t>(nullptr)) return TDecimalSeparator();
  const char* radix = nl_langinfo_l(RADIXCHAR, locale);
  const std::optional<TDecimalSeparator> separator =
      radix != nullptr ? SeparatorFromText(radix) : std::nullopt;
  freelocale(locale);
  return separator.value_or(TDecimalSeparator());
}

}  // namespace rtl
