// SPDX-License-Identifier: MIT
// The x87 floor of RatePump: the rating's arithmetic alone, as the x87 unit executes it, with
// everything around it taken away (the search for the curve segments, the optional results, the
// function calls and the look at the results for faults). Per duty it runs
//   - the control-word check of the program's x87 mode (FNSTCW and a compare);
//   - the specific speed as one block of x87 instructions: the power's logarithm (FLDLN2, FYL2X),
//     its product with 0.75 and its exponential (FLDL2E, FMUL, FRNDINT, FSUB, F2XM1, FLD1,
//     FADD, FSCALE), the division by 3600 and the square root, the products and the division,
//     and the rounding to a double;
//   - for each curve the duty reaches, the segment's extended arithmetic (an arc's square root
//     among it), the segment found before the benchmark starts;
//   - the extended difference of the two curve values, rounded to a double.
// The results equal RatePump's to the last bit; the benchmark program checks that before it times.
#pragma once

#include <span>
#include <vector>

#include "calc/efficiency_curves.h"
#include "calc/pump_rating.h"

namespace floor87 {

// A curve segment as written, with a line's left end (a whole number) also as a double, which
// the line reads as one, as the rating does.
struct TFloorSegment {
  TCurveSegment Segment;
  double LeftEnd;
};

// A duty with the curve segments its rating reaches (nullptr: off that curve).
struct TFloorDuty {
  double Flow;
  double Head;
  double Speed;
  const TFloorSegment* FlowSegment;
  const TFloorSegment* CorrectionSegment;
};

// The segments each duty reaches, found with RatePump's own specific speed.
std::vector<TFloorDuty> FloorDuties(std::span<const TPumpDuty> duties);

// The rating's x87 work for one duty.
TPumpRating RateOnFloor(const TFloorDuty& duty) noexcept;

}  // namespace floor87
