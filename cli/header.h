// SPDX-License-Identifier: MIT
// Which cells of a row hold the duty (and the measured efficiency), and whether the first row is
// a header: read from the header's names, from --columns, or the first three columns of a table
// that starts with numbers. Anything unclear is refused, never guessed.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

enum class TQuantity { Flow, Head, Speed, Measured };

// The quantity a header cell names: flow / Q / 流量, head / H / 扬程, speed / n / 转速, or the
// measured efficiency 效率 / 实测效率 / efficiency / η; any case, with or without a unit in
// half- or full-width brackets or a symbol after the name ("流量(m3/h)", "流量（m³/h）", "流量Q",
// "转速 n (r/min)").
std::optional<TQuantity> QuantityNamed(std::string_view cell);

struct TColumnOptions {
  std::optional<bool> Header;        // --header / --no-header
  std::vector<std::string> Columns;  // --columns: three or four numbers from 1 or header texts
  std::string Label = {};            // --label: the model's column, a number from 1 or header text
};

struct TColumns {
  bool Header = false;  // the first row is a header
  std::size_t Flow = 0, Head = 1, Speed = 2;
  std::optional<std::size_t> Measured;
  // The row's label (the model): the column --label names, else the first column that is none of
  // the above, when there is one.
  std::optional<std::size_t> Label;
  std::size_t Width = 0;  // the header's cells (the first row's when there is no header)
};

// Chooses the columns from the first row. Raises TFatalError with the first row's cells and how
// to name the columns when they cannot be told.
TColumns ChooseColumns(const std::vector<std::string>& first_row, const TColumnOptions& options);

// The cells a header gets appended, in order: specific speed, efficiency, error, and the margin
// when the measured efficiency is read.
inline constexpr std::string_view kSpecificSpeedCaption = "比转速";
inline constexpr std::string_view kEfficiencyCaption = "国家标准效率(%)";
inline constexpr std::string_view kErrorCaption = "错误信息";
inline constexpr std::string_view kMarginCaption = "效率裕量(百分点)";

}  // namespace cli
