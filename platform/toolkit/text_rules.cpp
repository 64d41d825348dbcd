// SPDX-License-Identifier: MIT
#include "platform/toolkit/text_rules.h"

#include "platform/toolkit/native.h"

namespace toolkit {

std::string ApplicationTitle(std::string_view ExecutablePath) {
  std::string_view name = ExecutablePath;
#ifdef _WIN32
  constexpr std::string_view kFolderSeparators = "\\/";
#else
  constexpr std::string_view kFolderSeparators = "/";
#endif
  if (const auto slash = name.find_last_of(kFolderSeparators); slash != std::string_view::npos)
    name.remove_prefix(slash + 1);
  if (const auto dot = name.find('.'); dot != std::string_view::npos) name = name.substr(0, dot);
  if (name.empty()) return {};

  // The first character stays as it is, whole however many bytes it takes in UTF-8.
  std::size_t first = 1;
  while (first < name.size() && (static_cast<unsigned char>(name[first]) & 0xC0) == 0x80) ++first;
  return std::string(name.substr(0, first)) + native::LowerCase(name.substr(first));
}

std::string ErrorBoxText(std::string_view Message) {
  std::string text(Message);
  // Every byte of a UTF-8 multi-byte character is 0x80 or above, so looking at the last byte
  // alone gives the rule for ASCII and non-ASCII endings alike.
  if (!text.empty() && static_cast<unsigned char>(text.back()) > 0x2E) text += '.';
  return text;
}

}  // namespace toolkit
