// SPDX-License-Identifier: MIT
#include "cli/units.h"

#include <array>

#include "platform/runtime/fpu.h"

namespace cli {

namespace {

struct TUnitSpellings {
  TUnit Unit;
  std::array<std::string_view, 8> Spellings;  // compared without spaces and ASCII case; empty: unused
};

// Each factor is the decimal of the exact conversion; the literal is the extended value nearest
// to it. The US gallon is 3.785411784 L, so 1 US gpm is 0.22712470704 m³/h.
const std::array<TUnitSpellings, 9> kUnits = {{
    {{TQuantity::Flow, "m³/h", "", 1.0L}, {"m3/h", "m³/h", "m^3/h", "cmh", "m3/hr", "m³/hr", "", ""}},
    {{TQuantity::Flow, "L/s", "3.6", 3.6L}, {"l/s", "", "", "", "", "", "", ""}},
    {{TQuantity::Flow, "m³/s", "3600", 3600.0L}, {"m3/s", "m³/s", "m^3/s", "", "", "", "", ""}},
    {{TQuantity::Flow, "m³/min", "60", 60.0L}, {"m3/min", "m³/min", "m^3/min", "", "", "", "", ""}},
    {{TQuantity::Flow, "US gpm", "0.22712470704", 0.22712470704L}, {"gpm", "usgpm", "", "", "", "", "", ""}},
    {{TQuantity::Head, "m", "", 1.0L}, {"m", "", "", "", "", "", "", ""}},
    {{TQuantity::Head, "ft", "0.3048", 0.3048L}, {"ft", "feet", "", "", "", "", "", ""}},
    {{TQuantity::Speed, "r/min", "", 1.0L}, {"r/min", "rpm", "min⁻¹", "min-1", "转/分", "r/m", "", ""}},
    {{TQuantity::Measured, "%", "", 1.0L}, {"%", "％", "", "", "", "", "", ""}},
}};

// Spaces and ASCII case do not count.
std::string Compact(std::string_view text) {
  std::string compact;
  compact.reserve(text.size());
  for (const char c : text) {
    if (c == ' ' || c == '\t') continue;
    compact += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return compact;
}

// The spellings as a span without the unused entries at the end.
std::span<const std::string_view> Used(const std::array<std::string_view, 8>& spellings) {
  std::size_t n = 0;
  while (n < spellings.size() && !spellings[n].empty()) ++n;
  return {spellings.data(), n};
}

}  // namespace

std::string_view QuantityWord(TQuantity quantity) noexcept {
  switch (quantity) {
    case TQuantity::Flow:
      return "flow";
    case TQuantity::Head:
      return "head";
    case TQuantity::Speed:
      return "speed";
    case TQuantity::Measured:
      break;
  }
  return "measured efficiency";
}

const TUnit& OwnUnit(TQuantity quantity) noexcept {
  for (const TUnitSpellings& u : kUnits) {
    if (u.Unit.Quantity == quantity && u.Unit.Own()) return u.Unit;
  }
  return kUnits.front().Unit;  // unreachable: every quantity has its own unit
}

std::vector<const TUnit*> UnitsOf(TQuantity quantity) {
  std::vector<const TUnit*> units;
  for (const TUnitSpellings& u : kUnits) {
    if (u.Unit.Quantity == quantity) units.push_back(&u.Unit);
  }
  return units;
}

std::string_view UnitsKeyOf(TQuantity quantity) noexcept {
  return quantity == TQuantity::Measured ? std::string_view("efficiency") : QuantityWord(quantity);
}

const TUnit* UnitNamed(TQuantity quantity, std::string_view spelling) noexcept {
  const std::string wanted = Compact(spelling);
  if (wanted.empty()) return nullptr;
  for (const TUnitSpellings& u : kUnits) {
    if (u.Unit.Quantity != quantity) continue;
    for (const std::string_view s : Used(u.Spellings)) {
      if (Compact(s) == wanted) return &u.Unit;
    }
  }
  return nullptr;
}

std::span<const std::string_view> SpellingsOf(const TUnit& unit) noexcept {
  for (const TUnitSpellings& u : kUnits) {
    if (&u.Unit == &unit) return Used(u.Spellings);
  }
  return {};
}

double ToOwnUnit(double value, const TUnit& unit) {
  if (unit.Own()) return value;
  const rtl::Extended product = rtl::InExtendedMode(
      [](rtl::Extended v, rtl::Extended factor) { return v * factor; }, static_cast<rtl::Extended>(value),
      unit.Factor);
  return rtl::HoldAsDouble(product);
}

}  // namespace cli
