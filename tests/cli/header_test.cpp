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

// A cell and the quantity it should be taken for; nullopt means the cell names none of them and
// its column must not be picked as a duty or efficiency column.
struct TNameRow {
  const char* Name;
  const char* Cell;
  std::optional<TQuantity> Quantity;
};

class HeaderCell : public testing::TestWithParam<TNameRow> {};

TEST_P(HeaderCell, NamesItsQuantity) { EXPECT_EQ(cli::QuantityNamed(GetParam().Cell), GetParam().Quantity); }

// A name counts with a unit, a symbol, an index or certain qualifiers around it, but not as part
// of a longer word: 流量计 and flowmeter name nothing although both contain a name for the flow.
// 国家标准效率(%) is a column the program itself appends, so it must not be taken for a measured
// efficiency when a rated table is read again.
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
                    TNameRow{"eta_capital", "Η", TQuantity::Measured},
                    TNameRow{"unit_after_slash", "流量 Q/(m³/h)", TQuantity::Flow},
                    TNameRow{"unit_without_brackets", "流量m3/h", TQuantity::Flow},
                    TNameRow{"percent_without_brackets", "效率%", TQuantity::Measured},
                    TNameRow{"rated_flow", "额定流量", TQuantity::Flow},
                    TNameRow{"design_flow", "设计流量(m3/h)", TQuantity::Flow},
                    TNameRow{"capacity", "Capacity", TQuantity::Flow},
                    TNameRow{"total_head", "Total head (ft)", TQuantity::Head},
                    TNameRow{"total_head_chinese", "总扬程", TQuantity::Head},
                    TNameRow{"rpm", "RPM", TQuantity::Speed},
                    TNameRow{"eff", "Eff.", TQuantity::Measured},
                    TNameRow{"pump_efficiency", "泵效率", TQuantity::Measured},
                    TNameRow{"alt_enter", "流量\n(m3/h)", TQuantity::Flow},
                    TNameRow{"index", "Q2", TQuantity::Flow},
                    TNameRow{"symbol_and_index", "流量Q1(m3/h)", TQuantity::Flow},
                    TNameRow{"gpm", "Flow (US gpm)", TQuantity::Flow},
                    TNameRow{"motor_efficiency", "电机效率", std::nullopt},
                    TNameRow{"npsh", "NPSH", std::nullopt},
                    TNameRow{"name_inside_a_word", "流量计", std::nullopt},
                    TNameRow{"appended_efficiency", "国家标准效率(%)", std::nullopt},
                    TNameRow{"appended_margin", "效率裕量(百分点)", std::nullopt},
                    TNameRow{"model", "型号", std::nullopt},
                    TNameRow{"flowmeter", "flowmeter", std::nullopt},
                    TNameRow{"number", "50", std::nullopt},
                    TNameRow{"empty", "", std::nullopt}),
    [](const auto& info) { return std::string(info.param.Name); });

// The unit and the rated-point mark a cell gives.
TEST(HeaderCell, GivesItsUnitAndMark) {
  // The unit comes back in lower case and without its brackets, so comparisons against it have to
  // use l/s and not L/s. The superscript in m³/h is kept as written, which leaves it distinct from
  // m3/h at this stage.
  EXPECT_EQ(cli::ParseHeaderCell("流量(L/s)").Unit, "l/s");
  EXPECT_EQ(cli::ParseHeaderCell("流量 Q/(m³/h)").Unit, "m³/h");
  EXPECT_EQ(cli::ParseHeaderCell("流量m3/h").Unit, "m3/h");
  EXPECT_EQ(cli::ParseHeaderCell("效率%").Unit, "%");
  EXPECT_EQ(cli::ParseHeaderCell("Flow (US gpm)").Unit, "us gpm");
  EXPECT_EQ(cli::ParseHeaderCell("扬程").Unit, "");
  EXPECT_TRUE(cli::ParseHeaderCell("额定流量").RatedPoint);
  // Brackets can hold the rated-point mark instead of a unit. Here the mark is recognised and the
  // unit stays empty, so 规定点 is not mistaken for an unknown unit.
  EXPECT_TRUE(cli::ParseHeaderCell("Q2(规定点)").RatedPoint);
  EXPECT_EQ(cli::ParseHeaderCell("Q2(规定点)").Unit, "");
  EXPECT_FALSE(cli::ParseHeaderCell("Q2").RatedPoint);
}

// A first row with its options, and the columns expected from it. Flow, Head, Speed and Measured
// are indexes from 0, while columns given by number in the options count from 1.
struct TColumnsRow {
  const char* Name;
  std::vector<std::string> FirstRow;
  cli::TColumnOptions Options;
  // Used twice: it picks the function that Choose calls, and it is the value expected in the
  // Header of the result.
  bool Header;
  std::size_t Flow, Head, Speed;
  std::optional<std::size_t> Measured;
};

class Columns : public testing::TestWithParam<TColumnsRow> {};

// ChooseColumns takes a list of header rows, so the single row is wrapped in one;
// ColumnsWithoutHeader takes the row itself as the first row of data.
cli::TColumns Choose(const std::vector<std::string>& first_row, const cli::TColumnOptions& options, bool header) {
  return header ? cli::ChooseColumns({first_row}, options) : cli::ColumnsWithoutHeader(first_row, options);
}

TEST_P(Columns, AreChosenFromTheFirstRow) {
  const TColumnsRow& row = GetParam();
  const cli::TColumns columns = Choose(row.FirstRow, row.Options, row.Header);
  EXPECT_EQ(columns.Header, row.Header);
  EXPECT_EQ(columns.Flow.Index, row.Flow);
  EXPECT_EQ(columns.Head.Index, row.Head);
  EXPECT_EQ(columns.Speed.Index, row.Speed);
  // Measured is optional, so it is tested before its Index is read, and its absence is compared as
  // nullopt. A missing efficiency column is thus a checked result and not a crash.
  EXPECT_EQ(columns.Measured ? std::optional(columns.Measured->Index) : std::nullopt, row.Measured);
  EXPECT_EQ(columns.Width, row.FirstRow.size());
}

// The label is the first column the duty and the measured efficiency leave.
TEST(Columns, LabelIsTheFirstOtherColumn) {
  EXPECT_EQ(cli::ChooseColumns({{"型号", "流量", "扬程", "转速"}}, {}).Label, 0u);
  // Indexes 0 to 2 go to the duty and 3 to the measured efficiency, which leaves 4 for the label.
  // In the next case the three columns are all taken and there is no label.
  EXPECT_EQ(cli::ChooseColumns({{"流量", "扬程", "转速", "效率", "型号"}}, {}).Label, 4u);
  EXPECT_EQ(cli::ColumnsWithoutHeader({"50", "20", "2900"}, {}).Label, std::nullopt);
}

// Columns given as 2, 3, 4 come out as indexes 1, 2, 3, and a fourth one given is the measured
// efficiency. Without a header or such a choice the first three columns are flow, head and speed
// in that order, and a further column is not assumed to be an efficiency. With the header forced
// off, even Q, H, n is treated as data.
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
  // Most refusals come from reading a header, so rows leave this out; false sends the row through
  // ColumnsWithoutHeader instead.
  bool Header = true;
};

class ColumnsRefused : public testing::TestWithParam<TRefusalRow> {};

// A refusal lists the first row's cells and how to name the columns.
TEST_P(ColumnsRefused, WithTheCellsAndTheWayOut) {
  const TRefusalRow& row = GetParam();
  try {
    Choose(row.FirstRow, row.Options, row.Header);
    // Reached only if nothing was thrown. ADD_FAILURE records the failure and goes on, so it does
    // not land in the catch below.
    ADD_FAILURE() << "columns chosen";
  } catch (const cli::TFatalError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find(row.Says), std::string::npos) << message;
    // Guards FirstRow[0], which does not exist for an empty row. The message numbers the cells
    // from 1, the same count that --columns takes.
    if (!row.FirstRow.empty()) {
      EXPECT_NE(message.find("1: " + row.FirstRow[0]), std::string::npos) << message;
    }
    EXPECT_NE(message.find("--columns 2,3,4"), std::string::npos) << message;
  }
}

INSTANTIATE_TEST_SUITE_P(
    FirstRows, ColumnsRefused,
    testing::Values(
        TRefusalRow{"speed_not_named", {"型号", "流量", "扬程", "Drehzahl"}, {}, "No header cell names the speed"},
        TRefusalRow{"neither_header_nor_numbers", {"Typ", "Förderstrom", "Förderhöhe", "Drehzahl"}, {}, "not a row of numbers", false},
        TRefusalRow{"too_few_numbers", {"50", "20"}, {}, "not a row of numbers", false},
        TRefusalRow{"header_forced_without_names", {"a", "b", "c"}, {true, {}}, "No header cell names the flow"},
        TRefusalRow{"columns_text_not_found", {"a", "b", "c"}, {std::nullopt, {"a", "b", "zz"}}, "'zz'"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(ColumnsOption, TakesThreeOrFourColumns) {
  EXPECT_THROW(cli::ChooseColumns({{"a", "b"}}, {std::nullopt, {"1", "2"}}), cli::TFatalError);
  // Three columns are given, so the count is right, and their texts even match the cells. It is
  // still refused: without a header there are no names to match, and columns can be given only by
  // number.
  EXPECT_THROW(cli::ColumnsWithoutHeader({"a", "b", "c"}, {false, {"a", "b", "c"}}), cli::TFatalError);
}

// Several columns of one quantity: the product's unit first, then the rated point; else a refusal
// that lists them.
TEST(Columns, OfOneQuantityGivenTwice) {
  // The flow in m3/h wins over the one in L/s although it stands further right. The column passed
  // over is reported in Notes, numbered from 1, so index 1 appears there as column 2.
  const cli::TColumns units = cli::ChooseColumns({{"型号", "流量(L/s)", "流量(m3/h)", "扬程", "转速"}}, {});
  EXPECT_EQ(units.Flow.Index, 2u);
  ASSERT_EQ(units.Notes.size(), 1u);
  EXPECT_NE(cli::Say(cli::TLanguage::En, units.Notes[0]).find("column 2 '流量(L/s)' also gives the flow; not used"), std::string::npos);
  const cli::TColumns rated = cli::ChooseColumns({{"Q1", "H1", "Q2(规定点)", "H2(规定点)", "Q3", "H3", "n"}}, {});
  EXPECT_EQ(rated.Flow.Index, 2u);
  EXPECT_EQ(rated.Head.Index, 3u);
  // The second list is the units row, empty here, and the third holds the marks of merged cells,
  // whose text stands only in their first column. 规定点 at index 3 therefore also covers the blank
  // at index 4, which makes the head there the rated one.
  const cli::TColumns merged =
      cli::ChooseColumns({{"型号", "Q", "H", "Q", "H", "n"}, {}, {"", "最小流量点", "", "规定点", "", ""}}, {});
  EXPECT_EQ(merged.Flow.Index, 3u);
  EXPECT_EQ(merged.Head.Index, 4u);
  try {
    // Neither a unit nor a mark sets one flow apart from the others, so no guess is made. Naming
    // Q2 in the options settles the same row, as the last check shows.
    cli::ChooseColumns({{"Q1", "Q2", "Q3", "H", "n"}}, {});
    ADD_FAILURE() << "columns chosen";
  } catch (const cli::TFatalError& e) {
    EXPECT_NE(std::string(e.what()).find("More than one column gives the flow"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("column 3 'Q3'"), std::string::npos) << e.what();
  }
  EXPECT_EQ(cli::ChooseColumns({{"Q1", "Q2", "Q3", "H", "n"}}, {std::nullopt, {"Q2", "H", "n"}}).Flow.Index, 1u);
}

// The unit of each column: its header's, the units row's, --units; converted ones say so.
TEST(Columns, TakeTheirUnits) {
  // Unit->Name is the program's own spelling, not the cell's: RPM becomes r/min. An efficiency
  // without a unit is taken as a percentage.
  const cli::TColumns named = cli::ChooseColumns({{"流量(L/s)", "Head (ft)", "RPM", "效率"}}, {});
  EXPECT_EQ(named.Flow.Unit->Name, "L/s");
  EXPECT_EQ(named.Head.Unit->Name, "ft");
  EXPECT_EQ(named.Speed.Unit->Name, "r/min");
  EXPECT_EQ(named.Measured->Unit->Name, "%");
  const cli::TColumns units_row = cli::ChooseColumns({{"流量", "扬程", "转速"}, {"m³/s", "m", "r/min"}}, {});
  EXPECT_EQ(units_row.Flow.Unit->Name, "m³/s");
  // An imperial gallon is about a fifth larger than a US one, so this unit must be refused and not
  // read as the gpm that --units accepts below as US gpm.
  EXPECT_THROW(cli::ChooseColumns({{"流量(Imp gpm)", "扬程", "转速"}}, {}), cli::TFatalError);
  cli::TColumnOptions options;
  options.Units = {{"flow", "gpm"}};
  EXPECT_EQ(cli::ChooseColumns({{"流量", "扬程", "转速"}}, options).Flow.Unit->Name, "US gpm");
}

}  // namespace
