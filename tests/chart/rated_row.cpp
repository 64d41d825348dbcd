// SPDX-License-Identifier: MIT
#include "tests/chart/rated_row.h"

#include "calc/pump_rating.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/float_text.h"
#include "platform/runtime/fpu.h"
#include "ui/calculate_command.h"

namespace {

// Builds chart rows from duty texts: the texts to show come from Calculate, the numbers from
// RatePump on the same texts held as doubles. RatedCatalogue cuts a CSV text into lines and cells
// and passes each row to RatedRow, which settles the row's state first and only then reads the
// measured value, so a bad measured text cannot undo a rating.
const rtl::TDecimalSeparator kDot(U'.');

double Held(std::string_view text) { return rtl::HoldAsDouble(rtl::StrToFloat(text, kDot)); }

}  // namespace

TChartRow RatedRow(std::uint64_t Line, std::string_view Label, std::string_view Flow, std::string_view Head,
                   std::string_view Speed, std::string_view Measured) {
  TChartRow row;
  row.Line = Line;
  row.Label = Label;
  row.FlowText = Flow;
  row.HeadText = Head;
  row.SpeedText = Speed;
  row.MeasuredText = Measured;
  try {
    TRatingTexts texts = Calculate(Flow, Head, Speed, kDot);
    const TPumpRating rating = RatePump({Held(Flow), Held(Head), Held(Speed)});
    // Set before the range check, so an out-of-range row still has its flow and specific speed.
    row.Flow = Held(Flow);
    row.SpecificSpeedText = std::move(texts.SpecificSpeed);
    if (!rating.Efficiency) {
      row.State = TChartRow::TState::OutOfRange;
      return row;
    }
    row.State = TChartRow::TState::Rated;
    row.StandardEfficiency = *rating.Efficiency;
    row.StandardEfficiencyText = std::move(texts.Efficiency);
  } catch (const rtl::Exception& error) {
    row.State = TChartRow::TState::Error;
    row.Error = error.Message();
    return row;
  }
  if (Measured.empty()) return row;
  try {
    const double measured = Held(Measured);
    row.Measured = measured;
    // The subtraction runs in extended mode and is rounded to double once, at the end.
    row.Margin = rtl::HoldAsDouble(rtl::InExtendedMode(
        [](rtl::Extended m, rtl::Extended s) { return m - s; }, rtl::Extended{measured},
        rtl::Extended{row.StandardEfficiency}));
    row.MarginText = rtl::FloatToStr(*row.Margin, kDot);
  } catch (const rtl::Exception& error) {
    row.Error = error.Message();
  }
  return row;
}

std::vector<TChartRow> RatedCatalogue(std::string_view Csv) {
  std::vector<TChartRow> rows;
  std::uint64_t line = 0;
  while (!Csv.empty()) {
    const std::size_t end = Csv.find('\n');
    std::string_view text = Csv.substr(0, end);
    Csv.remove_prefix(end == std::string_view::npos ? Csv.size() : end + 1);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    // The count goes up before the blank test, so blank lines still move later rows' numbers on.
    if (++line == 1 || text.empty()) continue;
    std::vector<std::string_view> cells;
    for (std::size_t start = 0;;) {
      const std::size_t comma = text.find(',', start);
      // Without a further comma the length is huge, and substr clips it to the rest of the line.
      cells.push_back(text.substr(start, comma - start));
      if (comma == std::string_view::npos) break;
      start = comma + 1;
    }
    // Missing cells become empty views, and cells past the fifth are dropped.
    cells.resize(5);
    rows.push_back(RatedRow(line, cells[0], cells[1], cells[2], cells[3], cells[4]));
  }
  return rows;
}
