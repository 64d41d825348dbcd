// SPDX-License-Identifier: MIT
// What a developer might write instead of our run-time conversions and extended arithmetic, so the
// benchmarks can show what ours costs against them. Same inputs and the same shape of result, but
// not the same digits: these work in doubles throughout and read and write with the C or C++
// library, so they follow neither our number syntax exactly nor our 15-digit rounding.
//
//   (a) strtod, double arithmetic with std::pow and std::sqrt, snprintf("%.15g")
//   (b) std::from_chars, the same double arithmetic, std::to_chars with 15 significant digits
#pragma once

#include <string>
#include <string_view>

#include "calc/pump_rating.h"
#include "ui/calculate_command.h"

namespace baseline {

// The text must be followed by a NUL in memory (strtod reads up to it); a text that is not a
// number throws std::invalid_argument.
double ReadStrtod(std::string_view text);
// Spaces around and a leading "+" are skipped, as our syntax allows; the rest is from_chars.
double ReadFromChars(std::string_view text);

// Into a buffer of kWriteCapacity characters; returns the length written.
inline constexpr std::size_t kWriteCapacity = 32;
std::size_t WriteSnprintfTo(double value, char* buffer);
std::size_t WriteToCharsTo(double value, char* buffer);
std::string WriteSnprintf(double value);
std::string WriteToChars(double value);

// ns = 3.65 · n · √(Q/3600) / H^0.75 and both curves, all in doubles. A result that is not finite
// throws std::domain_error.
TPumpRating RateInDoubles(const TPumpDuty& duty);

TRatingTexts CalculateA(std::string_view flow, std::string_view head, std::string_view speed);
TRatingTexts CalculateB(std::string_view flow, std::string_view head, std::string_view speed);

}  // namespace baseline
