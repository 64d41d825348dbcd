// SPDX-License-Identifier: MIT
#include "platform/toolkit/text_rules.h"

#include <QChar>
#include <QString>

namespace toolkit {

std::string ApplicationTitle(std::string_view ExecutablePath) {
  std::string_view name = ExecutablePath;
  if (const auto slash = name.rfind('/'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
  if (const auto dot = name.find('.'); dot != std::string_view::npos) name = name.substr(0, dot);

  // Work on code points so a non-ASCII first character stays whole and the rest lower-case fully.
  std::u32string chars = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())).toStdU32String();
  for (std::size_t i = 1; i < chars.size(); ++i) chars[i] = QChar::toLower(chars[i]);
  return QString::fromStdU32String(chars).toStdString();
}

std::string ErrorBoxText(std::string_view Message) {
  std::string text(Message);
  // Every byte of a UTF-8 multi-byte character is 0x80 or above, so looking at the last byte
  // alone gives the rule for ASCII and non-ASCII endings alike.
  if (!text.empty() && static_cast<unsigned char>(text.back()) > 0x2E) text += '.';
  return text;
}

}  // namespace toolkit
