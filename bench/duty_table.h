// SPDX-License-Identifier: MIT
// The fixed table of pump duties every benchmark runs over, as the three texts a user types.
#pragma once

#include <span>
#include <string_view>

struct TDutyTexts {
  // Each view is of a string literal, so its text is also terminated by a NUL.
  std::string_view Flow;
  std::string_view Head;
  std::string_view Speed;
};

std::span<const TDutyTexts> DutyTable() noexcept;
