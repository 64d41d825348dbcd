// SPDX-License-Identifier: MIT
// The units a catalogue's columns may be given in, and how a value in one becomes a value in the
// product's own units (m³/h, m, r/min, %).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/extended.h"

namespace cli {

enum class TQuantity { Flow, Head, Speed, Measured };

// "flow", "head", "speed", "measured efficiency".
std::string_view QuantityWord(TQuantity quantity) noexcept;

struct TUnit {
  TQuantity Quantity;
  std::string_view Name;  // as the summary names it: "m³/h", "L/s", "US gpm", "ft", ...
  // The factor to the product's unit as a decimal (empty for the product's unit itself); its value
  // is the extended value nearest to that decimal.
  std::string_view FactorText;
  rtl::Extended Factor;
  bool Own() const noexcept { return FactorText.empty(); }
};

// The units a quantity may be given in, the product's own first.
std::vector<const TUnit*> UnitsOf(TQuantity quantity);
// The key --units names a quantity by: "flow", "head", "speed", "efficiency".
std::string_view UnitsKeyOf(TQuantity quantity) noexcept;

// The product's own unit of a quantity.
const TUnit& OwnUnit(TQuantity quantity) noexcept;

// The unit a spelling names for a quantity ("m3/h", "m³/h", "L/s", "gpm", "ft", "rpm", "转/分",
// "%": spaces and ASCII case do not count), or none for a spelling this program does not know for
// that quantity.
const TUnit* UnitNamed(TQuantity quantity, std::string_view spelling) noexcept;

// Every spelling of a unit, for a cell that repeats its column's unit after the number
// ("12.5 m3/h", "2900r/min", "78 %").
std::span<const std::string_view> SpellingsOf(const TUnit& unit) noexcept;

// A value read in unit, held in the product's unit: one extended multiplication by the factor,
// rounded to a double. Raises EOverflow ("Floating point overflow") when the product leaves the
// double range.
double ToOwnUnit(double value, const TUnit& unit);

}  // namespace cli
