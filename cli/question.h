// SPDX-License-Identifier: MIT
// A question the file leaves open that an option would settle: raised in place of the refusal
// where the console can ask the user instead (a dropped file, or --ask), with the answers listed.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/fatal_error.h"
#include "cli/units.h"

namespace cli {

enum class TQuestionKind { Encoding, Decimal, HeaderRow, Column, Unit };

struct TAnswer {
  TArgument Shown;    // as the list shows it
  std::string Value;  // an encoding's name, the decimal mark, a record number (empty: no header),
                      // a column's index from 0, a unit's spelling
};

// The refusal it stands for is its message: said as it is when nobody is asked.
class TQuestion : public TFatalError {
 public:
  TQuestion(TFatalError refusal, TQuestionKind kind, TArgument asked, std::vector<TAnswer> answers,
            std::optional<TQuantity> quantity = std::nullopt)
      : TFatalError(std::move(refusal)), Kind(kind), Asked(std::move(asked)), Answers(std::move(answers)),
        Quantity(quantity) {}
  TQuestionKind Kind;
  TArgument Asked;
  std::vector<TAnswer> Answers;
  std::optional<TQuantity> Quantity;  // for a column or a unit
};

}  // namespace cli
