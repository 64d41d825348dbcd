// SPDX-License-Identifier: MIT
// The pieces of SVG text the chart is written from: user texts made safe for XML, coordinates and
// the numbers of the axes.
#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

namespace chart_svg {

inline constexpr std::size_t kWhole = std::numeric_limits<std::size_t>::max();

// Appends Text, read as UTF-8, as XML character data or attribute value: "&", "<", ">", '"' and
// "'" as entities; bytes that are not UTF-8 and characters XML 1.0 does not allow (controls other
// than tab and line feed, U+FFFE, U+FFFF) dropped, a carriage return too. At most MaxChars
// characters are kept; a longer text ends in "…" within that count.
void AppendEscaped(std::string& Out, std::string_view Text, std::size_t MaxChars = kWhole);
std::string Escaped(std::string_view Text, std::size_t MaxChars = kWhole);

// A coordinate to two decimals, without trailing zeros ("12.5", "300", "-0.25"); 0 for one that
// is not finite.
void AppendCoord(std::string& Out, double Value);
std::string Coord(double Value);

// A number as people read it: the run-time's 15-digit general format with "." and a true minus
// sign ("−10", "2.5", "10000").
std::string NumberText(double Value);

// The width a text takes at a font size, estimated from its characters (a wide one for a CJK
// character, about half that for others), to keep drawn labels apart.
double TextWidth(std::string_view Text, double FontSize);
// The number of characters of Text that fit in Width at FontSize, estimated as by TextWidth;
// kWhole when the whole text fits.
std::size_t CharsWithin(std::string_view Text, double FontSize, double Width);

}  // namespace chart_svg
