// SPDX-License-Identifier: MIT
#include "bench/baselines.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

#include "calc/efficiency_curves.h"

namespace baseline {

namespace {

// A curve segment with its constants as doubles, from the same tables the program uses.
struct TDoubleSegment {
  // Hi always belongs to the segment; Lo belongs to it only when ClosedBelow is set.
  double Lo;
  double Hi;
  bool ClosedBelow;
  TCurveShape Shape;
  // The meaning depends on Shape. For an arc, C and A are the centre's x and y and R is the
  // radius; for a line, R is the steepness, C the x it is measured from and A the value there, as
  // far as the shape uses them.
  double C;
  double A;
  double R;
};

std::vector<TDoubleSegment> InDoubles(std::span<const TCurveSegment> curve) {
  std::vector<TDoubleSegment> segments;
  for (const TCurveSegment& s : curve) {
    segments.push_back({s.Lo, s.Hi, s.ClosedBelow, s.Shape, static_cast<double>(s.C),
                        static_cast<double>(s.A), static_cast<double>(s.R)});
  }
  return segments;
}

// Converted once, outside the rating functions, so that a measured call neither converts the
// tables nor allocates for them.
const std::vector<TDoubleSegment> kFlowCurve = InDoubles(kFlowEfficiencyCurve);
const std::vector<TDoubleSegment> kCorrectionCurve = InDoubles(kSpeedCorrectionCurve);

// The first segment that contains x decides. An x outside all of them, or a NaN, which fails every
// comparison, gives no value.
std::optional<double> Evaluate(const std::vector<TDoubleSegment>& curve, double x) {
  for (const TDoubleSegment& s : curve) {
    // Where one segment ends at 100 and the next starts there with ClosedBelow false, x = 100 is
    // evaluated by the earlier one.
    const bool above_lo = s.ClosedBelow ? x >= s.Lo : x > s.Lo;
    if (!above_lo || x > s.Hi) continue;
    switch (s.Shape) {
      case TCurveShape::RisingArc:
        // Upper half of the circle: with C = 0, A = 0, R = 5, x = 3 gives 4. The falling arc takes
        // the lower half and gives -4.
        return s.A + std::sqrt(s.R * s.R - (x - s.C) * (x - s.C));
      case TCurveShape::FallingArc:
        return s.A - std::sqrt(s.R * s.R - (x - s.C) * (x - s.C));
      case TCurveShape::LineFromLeftEnd:
        // With C = 100, A = 10, R = 0.5, x = 120 gives 20; the downward line with the same
        // constants gives 0.
        return s.A + (x - s.C) * s.R;
      case TCurveShape::LineDownFromLeftEnd:
        return s.A - (x - s.C) * s.R;
      case TCurveShape::LineDownFromZero:
        return s.A - s.R * x;
      case TCurveShape::LineThroughLeftEnd:
        return (x - s.C) * s.R;
      case TCurveShape::Zero:
        return 0.0;
    }
  }
  return std::nullopt;
}

[[noreturn]] void NotANumber(std::string_view text) {
  throw std::invalid_argument("'" + std::string(text) + "' is not a valid floating point value");
}

// Removes only the space character; a tab stays and makes from_chars reject the text.
std::string_view TrimSpaces(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Without an efficiency the fixed text is returned and the writer is not called.
std::string EfficiencyText(const TPumpRating& rating, std::string (*write)(double)) {
  return rating.Efficiency ? write(*rating.Efficiency) : std::string(kOutOfRangeText);
}

}  // namespace

double ReadStrtod(std::string_view text) {
  char* end = nullptr;
  const double value = std::strtod(text.data(), &end);
  // strtod leaves end at the start when it converted nothing, as for "abc" or an empty text.
  if (end == text.data()) NotANumber(text);
  // strtod skips leading white space itself; only trailing spaces remain to be allowed.
  const char* const last = text.data() + text.size();
  while (end < last && *end == ' ') ++end;
  // Catches trailing characters, as in "12x", and also a number that runs on past the end of the
  // view: then end lies beyond last.
  if (end != last) NotANumber(text);
  return value;
}

double ReadFromChars(std::string_view text) {
  std::string_view number = TrimSpaces(text);
  // from_chars does not accept a leading plus. Only one is removed, so "++5" is still rejected.
  if (!number.empty() && number.front() == '+') number.remove_prefix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  // A number too large for a double, such as "1e999", is an error here, whereas ReadStrtod returns
  // infinity for it.
  if (error != std::errc() || end != number.data() + number.size()) NotANumber(text);
  return value;
}

std::size_t WriteSnprintfTo(double value, char* buffer) {
  // The longest output at 15 digits, such as -1.23456789012345e-308, has 22 characters and fits
  // with its NUL, so the returned length is what was really written.
  return static_cast<std::size_t>(std::snprintf(buffer, kWriteCapacity, "%.15g", value));
}

std::size_t WriteToCharsTo(double value, char* buffer) {
  const auto result =
      std::to_chars(buffer, buffer + kWriteCapacity, value, std::chars_format::general, 15);
  // to_chars writes no NUL; the length comes from the end pointer alone.
  return static_cast<std::size_t>(result.ptr - buffer);
}

std::string WriteSnprintf(double value) {
  char buffer[kWriteCapacity];
  return std::string(buffer, WriteSnprintfTo(value, buffer));
}

std::string WriteToChars(double value) {
  char buffer[kWriteCapacity];
  return std::string(buffer, WriteToCharsTo(value, buffer));
}

// Example: Flow 3600, Head 16 and Speed 100 give 3.65 · 100 · 1 / 8 = 45.625.
TPumpRating RateInDoubles(const TPumpDuty& duty) {
  const double ns =
      3.65 * duty.Speed * std::sqrt(duty.Flow / 3600.0) / std::pow(duty.Head, 0.75);
  // One test covers the bad duties: a zero head divides by zero, and a negative flow or head makes
  // the root or the power NaN.
  if (!std::isfinite(ns)) throw std::domain_error("Invalid floating point operation");
  // The flow curve takes the flow as entered, not divided by 3600; the correction curve takes ns.
  // Either may yield no value, and Efficiency stays empty unless both do.
  TPumpRating rating{ns, Evaluate(kFlowCurve, duty.Flow), Evaluate(kCorrectionCurve, ns), {}};
  if (rating.BaseEfficiency && rating.EfficiencyCorrection) {
    rating.Efficiency = *rating.BaseEfficiency - *rating.EfficiencyCorrection;
  }
  return rating;
}

namespace {

// The Calculate command's steps with the given reading and writing and the double arithmetic.
template <double (*Read)(std::string_view), std::string (*Write)(double)>
TRatingTexts CalculateWith(std::string_view flow, std::string_view head, std::string_view speed) {
  // The texts are read in this order, and the first invalid one throws before the later ones are
  // looked at.
  TPumpDuty duty;
  duty.Flow = Read(flow);
  duty.Head = Read(head);
  duty.Speed = Read(speed);
  const TPumpRating rating = RateInDoubles(duty);
  return {Write(rating.SpecificSpeed), EfficiencyText(rating, Write)};
}

}  // namespace

TRatingTexts CalculateA(std::string_view flow, std::string_view head, std::string_view speed) {
  return CalculateWith<ReadStrtod, WriteSnprintf>(flow, head, speed);
}

TRatingTexts CalculateB(std::string_view flow, std::string_view head, std::string_view speed) {
  return CalculateWith<ReadFromChars, WriteToChars>(flow, head, speed);
}

}  // namespace baseline
