// SPDX-License-Identifier: MIT
// Header detection: the names of the duty columns, and the refusals when they cannot be told.
#include "cli/header.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "cli/fatal_error.h"

namespace {

using cli::TQuantity;

// Checks how the first row of a table is turned into column positions. Single cells go through
// QuantityNamed, whole rows through ChooseColumns, and rows that cannot be settled must end in a
// TFatalError whose message helps the user. The cases are tables of rows, and a row's Name becomes
// part of the gtest test name, so it must be unique within its table and made of letters, digits
// and underscores. Positions in the results count from 0, while the column numbers in options and
// messages count from 1.
struct TNameRow {
  const char* Name;
  const char* Cell;
  // Empty when the cell must not be taken for a duty or measured column.
  std::optional<TQuantity> Quantity;
};

class HeaderCell : public testing::TestWithParam<TNameRow> {};

TEST_P(HeaderCell, NamesItsQuantity) { EXPECT_EQ(cli::QuantityNamed(GetParam().Cell), GetParam().Quantity); }

// Case, outer blanks and a bracketed unit do not matter, so " FLOW [m3/h] " is still the flow. The
// rows with nullopt are near misses: "国家标准效率(%)" is a heading the program itself appends, so a
// table that was already rated must not have it read as the measured efficiency, and "flowmeter"
// shows that beginning with a known word is not enough.
INSTANTIATE_TEST_SUITE_P(
    Cells, HeaderCell,
    testing::Values(TNameRow{"liuliang_unit", "流量(m3/h)", TQuantity::Flow},
                    TNameRow{"liuliang_fullwidth_unit", "流量（m³/h）", TQuantity::Flow},
                    TNameRow{"liuliang_symbol", "流量Q", TQuantity::Flow},
                    TNameRow{"Flow_case", " FLOW [m3/h] ", TQuantity::Flow},
                    TNameRow{"Q_alone", "Q", TQuantity::Flow},
                    TNameRow{"yangcheng", "扬程(m)", TQuantity::Head},
                    TNameRow{"head_symbol", "Head H", TQuantity::Head},
                    TNameRow{"zhuansu_symbol_unit", "转速 n (r/min)", TQuantity::Speed},
                    TNameRow{"speed", "Speed", TQuantity::Speed},
                    TNameRow{"xiaolv", "效率(%)", TQuantity::Measured},
                    TNameRow{"shice_xiaolv", "实测效率", TQuantity::Measured},
                    TNameRow{"eta", "η (%)", TQuantity::Measured},
                    TNameRow{"appended_efficiency", "国家标准效率(%)", std::nullopt},
                    TNameRow{"appended_margin", "效率裕量(百分点)", std::nullopt},
                    TNameRow{"model", "型号", std::nullopt},
                    TNameRow{"flowmeter", "flowmeter", std::nullopt},
                    TNameRow{"number", "50", std::nullopt},
                    TNameRow{"empty", "", std::nullopt}),
    [](const auto& info) { return std::string(info.param.Name); });

struct TColumnsRow {
  const char* Name;
  std::vector<std::string> FirstRow;
  // The first member forces a header (true) or no header (false), and nullopt leaves it to
  // detection; the second lists the columns by number or by header text.
  cli::TColumnOptions Options;
  // True when the first row holds names, false when it is already data.
  bool Header;
  // Counted from 0, so column "2" of the options is expected here as 1.
  std::size_t Flow, Head, Speed;
  std::optional<std::size_t> Measured;
};

class Columns : public testing::TestWithParam<TColumnsRow> {};

TEST_P(Columns, AreChosenFromTheFirstRow) {
  const TColumnsRow& row = GetParam();
  const cli::TColumns columns = cli::ChooseColumns(row.FirstRow, row.Options);
  EXPECT_EQ(columns.Header, row.Header);
  EXPECT_EQ(columns.Flow, row.Flow);
  EXPECT_EQ(columns.Head, row.Head);
  EXPECT_EQ(columns.Speed, row.Speed);
  EXPECT_EQ(columns.Measured, row.Measured);
  // The width counts the unused cells of the first row too.
  EXPECT_EQ(columns.Width, row.FirstRow.size());
}

// The label is the first column the duty and the measured efficiency leave.
TEST(Columns, LabelIsTheFirstOtherColumn) {
  EXPECT_EQ(cli::ChooseColumns({"型号", "流量", "扬程", "转速"}, {}).Label, 0u);
  // The duty takes 0 to 2 and the efficiency 3, so the label falls to 4, the last column.
  EXPECT_EQ(cli::ChooseColumns({"流量", "扬程", "转速", "效率", "型号"}, {}).Label, 4u);
  // Three numbers use up the row, and no column is left for a label.
  EXPECT_EQ(cli::ChooseColumns({"50", "20", "2900"}, {}).Label, std::nullopt);
}

// Without names, three leading numbers are read as flow, head and speed in that order, and the "x"
// after them is ignored. With columns given, the chosen cells decide about the header: {"x", "50",
// "20", "2900"} with 2,3,4 is data although its first cell is text. "12,5" counts as a number.
INSTANTIATE_TEST_SUITE_P(
    FirstRows, Columns,
    testing::Values(
        TColumnsRow{"chinese_header", {"型号", "流量(m3/h)", "扬程(m)", "转速(r/min)", "效率(%)"}, {}, true, 1, 2, 3, 4},
        TColumnsRow{"columns_in_another_order", {"n", "H", "Q"}, {}, true, 2, 1, 0, std::nullopt},
        TColumnsRow{"numbers", {"50", "20", "2900", "x"}, {}, false, 0, 1, 2, std::nullopt},
        TColumnsRow{"numbers_with_decimal_commas", {"12,5", "20", "2900"}, {}, false, 0, 1, 2, std::nullopt},
        TColumnsRow{"columns_by_number", {"a", "b", "c", "d"}, {std::nullopt, {"2", "3", "4"}}, true, 1, 2, 3, std::nullopt},
        TColumnsRow{"columns_by_number_over_numbers", {"x", "50", "20", "2900"}, {std::nullopt, {"2", "3", "4"}}, false, 1,
                    2, 3, std::nullopt},
        TColumnsRow{"columns_by_text_with_measured", {"Typ", "Förderstrom", "Förderhöhe", "Drehzahl", "Wirkungsgrad"},
                    {std::nullopt, {"Förderstrom", "Förderhöhe", "Drehzahl", "Wirkungsgrad"}}, true, 1, 2, 3, 4},
        TColumnsRow{"no_header_forced", {"Q", "H", "n"}, {false, {}}, false, 0, 1, 2, std::nullopt}),
    [](const auto& info) { return std::string(info.param.Name); });

struct TRefusalRow {
  const char* Name;
  std::vector<std::string> FirstRow;
  cli::TColumnOptions Options;
  const char* Says;
};

class ColumnsRefused : public testing::TestWithParam<TRefusalRow> {};

// A refusal lists the first row's cells and how to name the columns.
TEST_P(ColumnsRefused, WithTheCellsAndTheWayOut) {
  const TRefusalRow& row = GetParam();
  try {
    cli::ChooseColumns(row.FirstRow, row.Options);
    // Reached only when ChooseColumns returned instead of throwing.
    ADD_FAILURE() << "columns chosen";
  } catch (const cli::TFatalError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find(row.Says), std::string::npos) << message;
    // Guards FirstRow[0], which has no element to give when the row is empty.
    if (!row.FirstRow.empty()) {
      EXPECT_NE(message.find("1: " + row.FirstRow[0]), std::string::npos) << message;
    }
    EXPECT_NE(message.find("--columns 2,3,4"), std::string::npos) << message;
  }
}

// Once some cells are recognised, the row is taken for a header and the message names the quantity
// that is missing or doubled. With no known name and fewer than three numbers the answer is
// "neither", unless a header is forced, and then the flow is the first one reported.
INSTANTIATE_TEST_SUITE_P(
    FirstRows, ColumnsRefused,
    testing::Values(
        TRefusalRow{"speed_not_named", {"型号", "流量", "扬程", "Drehzahl"}, {}, "No header cell names the speed"},
        TRefusalRow{"flow_named_twice", {"流量", "Q", "扬程", "转速"}, {}, "More than one header cell names the flow"},
        TRefusalRow{"neither_header_nor_numbers", {"Typ", "Förderstrom", "Förderhöhe", "Drehzahl"}, {}, "neither"},
        TRefusalRow{"too_few_numbers", {"50", "20"}, {}, "neither"},
        TRefusalRow{"header_forced_without_names", {"a", "b", "c"}, {true, {}}, "No header cell names the flow"},
        TRefusalRow{"columns_text_not_found", {"a", "b", "c"}, {std::nullopt, {"a", "b", "zz"}}, "'zz'"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(ColumnsOption, TakesThreeOrFourColumns) {
  // Two entries cannot cover flow, head and speed; a fourth entry would be the measured
  // efficiency.
  EXPECT_THROW(cli::ChooseColumns({"a", "b"}, {std::nullopt, {"1", "2"}}), cli::TFatalError);
  // With the header switched off the first row is data, so column texts have nothing to match,
  // even though these cells are equal to them.
  EXPECT_THROW(cli::ChooseColumns({"a", "b", "c"}, {false, {"a", "b", "c"}}), cli::TFatalError);
}

}  // namespace
