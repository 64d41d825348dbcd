// SPDX-License-Identifier: MIT
// Legacy encodings through the system's code pages; the default is the ANSI code page, what
// Excel writes as plain "CSV". GB18030 is code page 54936.
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "cli/fatal_error.h"
#include "cli/text_encoding.h"
#include "platform/runtime/utf16.h"

namespace cli {

namespace {

unsigned CodePageNamed(const std::string& name) {
  if (name.empty()) return GetACP();
  std::string canonical;
  for (const char c : name) {
    if (c != '-' && c != '_') canonical += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  // GB18030 is code page 54936; where the system lacks it (Wine), its two-byte part, code page
  // 936, which is what Excel writes as plain "CSV" on a Chinese Windows.
  if (canonical == "gb18030") return IsValidCodePage(54936) ? 54936 : 936;
  if (canonical == "gbk" || canonical == "gb2312") return 936;
  if (canonical == "big5") return 950;
  if (canonical == "shiftjis" || canonical == "sjis") return 932;
  if (canonical == "ansi") return GetACP();
  if (canonical.starts_with("cp")) canonical.erase(0, 2);
  if (canonical.starts_with("windows")) canonical.erase(0, 7);
  if (!canonical.empty() && canonical.find_first_not_of("0123456789") == std::string::npos && canonical.size() < 6) {
    const unsigned page = static_cast<unsigned>(std::stoul(canonical));
    if (IsValidCodePage(page)) return page;
  }
  throw TFatalError(TMessage::UnknownEncoding, {name});
}

class TCodePageDecoder final : public TDecoder {
 public:
  TCodePageDecoder(const std::string& name, std::size_t offset_base)
      : code_page_(CodePageNamed(name)), name_(name.empty() ? "CP" + std::to_string(code_page_) : name),
        offset_(offset_base) {}

  void Decode(std::string_view piece, bool last, std::string& out) override {
    carry_.append(piece);
    const std::size_t whole = last ? carry_.size() : WholeCharacters();
    if (whole > 0) {
      const int units = MultiByteToWideChar(code_page_, MB_ERR_INVALID_CHARS, carry_.data(), static_cast<int>(whole),
                                            nullptr, 0);
      if (units <= 0) throw InvalidBytesError(name_, offset_ + FirstInvalid(whole));
      wide_.resize(static_cast<std::size_t>(units));
      MultiByteToWideChar(code_page_, MB_ERR_INVALID_CHARS, carry_.data(), static_cast<int>(whole), wide_.data(),
                          units);
      out += rtl::Utf8(wide_);
    }
    offset_ += whole;
    carry_.erase(0, whole);
  }

 private:
  // The length of the character at i of carry_, by its lead byte (and for GB18030 its second).
  std::size_t LengthAt(std::size_t i) const {
    const auto* s = reinterpret_cast<const unsigned char*>(carry_.data());
    if (code_page_ == 54936) {
      if (s[i] >= 0x81 && s[i] <= 0xFE) return (i + 1 < carry_.size() && s[i + 1] >= 0x30 && s[i + 1] <= 0x39) ? 4 : 2;
      return 1;
    }
    return IsDBCSLeadByteEx(code_page_, s[i]) ? 2 : 1;
  }

  // Where the first character of carry_'s first n bytes that does not convert starts: each is tried
  // by itself, on the error path only.
  std::size_t FirstInvalid(std::size_t n) const {
    for (std::size_t i = 0; i < n;) {
      const std::size_t length = std::min(LengthAt(i), n - i);
      if (MultiByteToWideChar(code_page_, MB_ERR_INVALID_CHARS, carry_.data() + i, static_cast<int>(length), nullptr,
                              0) <= 0) {
        return i;
      }
      i += length;
    }
    return 0;
  }

  // The bytes of carry_ up to the last character that lies wholly in it.
  std::size_t WholeCharacters() const {
    const std::size_t n = carry_.size();
    std::size_t i = 0;
    while (i < n) {
      const std::size_t length = LengthAt(i);
      if (i + length > n) return i;
      i += length;
    }
    return i;
  }

  unsigned code_page_;
  std::string name_;
  std::string carry_;
  std::wstring wide_;
  unsigned long long offset_;
};

}  // namespace

bool LegacyDefaultIsChinese() {
  const unsigned page = GetACP();
  return page == 936 || page == 54936;
}

std::string LegacyDefaultName() { return "CP" + std::to_string(GetACP()); }

bool LegacyDefaultReadsFourByteGb18030() { return GetACP() == 54936; }

bool Gb18030Available() { return IsValidCodePage(54936) != 0; }

std::unique_ptr<TDecoder> MakeLegacyDecoder(const std::string& name, std::size_t offset_base) {
  return std::make_unique<TCodePageDecoder>(name, offset_base);
}

}  // namespace cli
