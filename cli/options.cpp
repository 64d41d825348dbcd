// SPDX-License-Identifier: MIT
#include "cli/options.h"

#include "cli/fatal_error.h"

namespace cli {

namespace {

constexpr std::string_view kHelp =
    "用法 Usage:\n"
    "  pumprate-cli [--decimal , | .] [--] 流量 扬程 转速\n"
    "      一个工况 one duty: FLOW (m3/h) HEAD (m) SPEED (r/min) -> ns <TAB> efficiency\n"
    "  pumprate-cli [选项 options] 文件|-\n"
    "      评定 CSV/TSV 泵型录 rate a catalogue; rows in = rows out, 3 or 4 cells appended\n"
    "选项 Options:\n"
    "  -o, --output FILE       写入文件 write to FILE (replaced only when complete)\n"
    "  --delimiter , | ; | tab 分隔符 cell delimiter (default: from the first line)\n"
    "  --decimal , | .         小数点 decimal separator (default: locale / from the file)\n"
    "  --encoding NAME         编码 utf-8, utf-16le, utf-16be, gb18030 ... (default: BOM,\n"
    "                          else UTF-8 if valid, else GB18030 / the ANSI code page)\n"
    "  --columns A,B,C[,D]     流量,扬程,转速[,实测效率] by number from 1 or header text\n"
    "  --header, --no-header   第一行是/不是表头 the first row is / is not a header\n"
    "  --format csv | jsonl    输出格式 output format (jsonl: one JSON object per row)\n"
    "  --chart FILE.svg        图表 also draw the pumps on the efficiency curve (SVG)\n"
    "  --no-table              只要图表 write the chart only, no rated table\n"
    "  --label A               型号列 the chart's model column (number or header text)\n"
    "  -h, --help              本帮助 this help\n"
    "  --version               版本 version\n"
    "表头 Header names: 流量/flow/Q, 扬程/head/H, 转速/speed/n, 效率/实测效率/efficiency/η\n"
    "退出码 Exit status: 0 all rows rated, 1 some row had an error, 2 usage or file error\n";

char DelimiterNamed(const std::string& value) {
  if (value == "tab" || value == "\\t" || value == "\t") return '\t';
  if (value == "comma") return ',';
  if (value == "semicolon") return ';';
  if (value.size() == 1 && value[0] != '"' && value[0] != '\r' && value[0] != '\n' &&
      static_cast<unsigned char>(value[0]) < 0x80) {
    return value[0];
  }
  throw TFatalError("--delimiter takes one ASCII character other than a quote, or tab: '" + value + "'");
}

std::vector<std::string> SplitColumns(const std::string& value) {
  std::vector<std::string> columns;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = value.find(',', start);
    columns.push_back(value.substr(start, comma - start));
    if (comma == std::string::npos) return columns;
    start = comma + 1;
  }
}

}  // namespace

TOptions ParseOptions(const std::vector<std::string>& arguments) {
  TOptions options;
  bool operands_only = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (operands_only || argument == "-" || !argument.starts_with('-')) {
      options.Operands.push_back(argument);
      continue;
    }
    if (argument == "--") {
      operands_only = true;
      continue;
    }
    std::string name = argument;
    std::optional<std::string> value;
    if (const std::size_t equals = argument.find('='); argument.starts_with("--") && equals != std::string::npos) {
      name = argument.substr(0, equals);
      value = argument.substr(equals + 1);
    } else if (argument.starts_with("-o") && argument.size() > 2 && !argument.starts_with("--")) {
      name = "-o";
      value = argument.substr(2);
    }
    const auto take_value = [&]() -> std::string {
      if (value) return *value;
      if (i + 1 >= arguments.size()) throw TFatalError(name + " needs a value");
      return arguments[++i];
    };
    const auto no_value = [&] {
      if (value) throw TFatalError(name + " takes no value");
    };
    if (name == "-h" || name == "--help") {
      no_value();
      options.Help = true;
    } else if (name == "--version") {
      no_value();
      options.Version = true;
    } else if (name == "-o" || name == "--output") {
      options.Output = take_value();
      if (options.Output.empty()) throw TFatalError(name + " needs a file name");
      if (options.Output == "-") options.Output.clear();  // standard output, as without -o
    } else if (name == "--chart") {
      options.Chart = take_value();
      if (options.Chart.empty() || options.Chart == "-") throw TFatalError(name + " needs a file name");
    } else if (name == "--no-table") {
      no_value();
      options.NoTable = true;
    } else if (name == "--label") {
      options.Columns.Label = take_value();
      if (options.Columns.Label.empty()) throw TFatalError(name + " needs a column");
    } else if (name == "--delimiter") {
      options.Delimiter = DelimiterNamed(take_value());
    } else if (name == "--decimal") {
      const std::string separator = take_value();
      if (separator != "." && separator != ",") throw TFatalError("--decimal takes , or .: '" + separator + "'");
      options.Decimal = rtl::TDecimalSeparator(static_cast<char32_t>(separator[0]));
    } else if (name == "--encoding") {
      options.Encoding = take_value();
      if (options.Encoding.empty()) throw TFatalError("--encoding needs a name");
    } else if (name == "--columns") {
      options.Columns.Columns = SplitColumns(take_value());
    } else if (name == "--header") {
      no_value();
      options.Columns.Header = true;
    } else if (name == "--no-header") {
      no_value();
      options.Columns.Header = false;
    } else if (name == "--header-row") {
      const std::string row = take_value();
      if (row.empty() || row.size() > 6 || row.find_first_not_of("0123456789") != std::string::npos || std::stoul(row) == 0) {
        throw TFatalError("--header-row takes a row number from 1: '" + row + "'");
      }
      options.HeaderRow = static_cast<unsigned>(std::stoul(row));
    } else if (name == "--units") {
      for (const std::string& entry : SplitColumns(take_value())) {
        const std::size_t equals = entry.find('=');
        const std::string key = entry.substr(0, equals);
        if (equals == std::string::npos || (key != "flow" && key != "head" && key != "speed" && key != "efficiency")) {
          throw TFatalError("--units takes flow=UNIT, head=UNIT, speed=UNIT or efficiency=UNIT: '" + entry + "'");
        }
        options.Units.emplace_back(key, entry.substr(equals + 1));
      }
    } else if (name == "--measured-scale") {
      const std::string scale = take_value();
      if (scale == "percent") {
        options.MeasuredScale = TMeasuredScale::Percent;
      } else if (scale == "fraction") {
        options.MeasuredScale = TMeasuredScale::Fraction;
      } else {
        throw TFatalError("--measured-scale takes percent or fraction: '" + scale + "'");
      }
    } else if (name == "--bom" || name == "--no-bom") {
      no_value();
      options.Bom = name == "--bom";
    } else if (name == "--explain") {
      no_value();
      options.Explain = true;
    } else if (name == "--strict") {
      no_value();
      options.Strict = true;
    } else if (name == "--format") {
      const std::string format = take_value();
      if (format == "csv") {
        options.Format = TOutputFormat::Csv;
      } else if (format == "jsonl") {
        options.Format = TOutputFormat::Jsonl;
      } else {
        throw TFatalError("--format takes csv or jsonl: '" + format + "'");
      }
    } else {
      throw TFatalError("unknown option '" + argument + "' (numbers that start with - go after --)");
    }
  }
  if (options.NoTable && options.Chart.empty()) throw TFatalError("--no-table needs --chart: there is nothing else to write");
  if (options.NoTable && !options.Output.empty()) throw TFatalError("-o and --no-table: the table is written nowhere");
  return options;
}

std::string_view HelpText() { return kHelp; }

std::string VersionText() { return std::string("pumprate-cli ") + PUMPRATE_VERSION + "\n"; }

}  // namespace cli
