// SPDX-License-Identifier: MIT
// The bits of an extended value as text, and an extended value from its bits, for tests that
// compare results to the last bit.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/runtime/extended.h"

namespace testbits {

// The 20 hexadecimal digits of an extended value: sign and exponent, then the significand.
inline std::string Bits(rtl::Extended value) {
  std::uint64_t significand;
  std::uint16_t sign_exponent;
  std::memcpy(&significand, &value, sizeof significand);
  std::memcpy(&sign_exponent, reinterpret_cast<const char*>(&value) + 8, sizeof sign_exponent);
  char text[21];
  std::snprintf(text, sizeof text, "%04x%016llx", sign_exponent,
                static_cast<unsigned long long>(significand));
  return text;
}

// An extended value from its sign-and-exponent field and its 64-bit significand.
inline rtl::Extended FromBits(std::uint16_t sign_exponent, std::uint64_t significand) {
  unsigned char bytes[sizeof(rtl::Extended)] = {};
  std::memcpy(bytes, &significand, sizeof significand);
  std::memcpy(bytes + 8, &sign_exponent, sizeof sign_exponent);
  rtl::Extended value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

}  // namespace testbits
