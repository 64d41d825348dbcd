// SPDX-License-Identifier: MIT
#include "cli/options.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

#include "cli/fatal_error.h"

namespace cli {

namespace {

// Throws in every case. Because it is [[noreturn]], setters can end an if chain with it or go on
// below it knowing the value is one of the accepted ones. The choices travel as a message, not as
// text, so they are said in the same language as the sentence around them.
[[noreturn]] void TakesOneOf(std::string_view name, TMessage choices, const std::string& value) {
  throw TFatalError(TMessage::OptionTakes, {name, choices, value});
}

// The caller decides what counts as missing, so one option can treat "-" as a file name not given
// while another accepts it.
void Needs(std::string_view name, bool missing, TMessage what) {
  if (missing) throw TFatalError(TMessage::OptionNeeds, {name, what});
}

// Takes the three words, the two characters \t as typed in a shell, a real tab, or one ASCII
// character such as "|". An empty value matches none of these and is refused, as are the double
// quote and the line ends.
char DelimiterNamed(const std::string& value) {
  if (value == "tab" || value == "\\t" || value == "\t") return '\t';
  if (value == "comma") return ',';
  if (value == "semicolon") return ';';
  // Without the cast, a platform where char is signed would see bytes from 0x80 up as negative
  // numbers and let them pass the ASCII test.
  if (value.size() == 1 && value[0] != '"' && value[0] != '\r' && value[0] != '\n' &&
      static_cast<unsigned char>(value[0]) < 0x80) {
    return value[0];
  }
  throw TFatalError(TMessage::DelimiterTakes, {value});
}

// Returns at least one part and keeps empty ones, so callers must check for them: "1,,3" gives
// "1", "" and "3", "a," gives "a" and "", and an empty value gives one empty part.
std::vector<std::string> SplitOn(const std::string& value, char mark) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t found = value.find(mark, start);
    // For the last part found is npos, and npos - start is still at least the length that remains,
    // so substr takes everything to the end.
    parts.push_back(value.substr(start, found - start));
    if (found == std::string::npos) return parts;
    // After a mark at the very end, start equals the size. find and substr both allow that, and
    // the next turn adds the empty last part and returns.
    start = found + 1;
  }
}

// Accepts a whole text of digits with a value from 1 up. Records are counted from 1, so 0 is
// refused like any other bad value.
unsigned RecordNumber(std::string_view name, const std::string& value) {
  unsigned number = 0;
  const char* end = value.data() + value.size();
  const auto [stop, error] = std::from_chars(value.data(), end, number);
  // from_chars stops at the first character it cannot use and reports no error for it, so stop
  // must be compared with end: "12x" reads 12 but stops before the x. A number too large for
  // unsigned is caught through error.
  if (value.empty() || value[0] == '+' || error != std::errc() || stop != end || number == 0) {
    TakesOneOf(name, TMessage::ChoicesRecordNumber, value);
  }
  return number;
}

// Turns "flow=L/s,head=ft" into {flow, L/s} and {head, ft}, in the order given. Keys must match
// exactly, in lower case. The unit's text is only required not to be empty; whether it is a known
// unit is not decided here.
std::vector<std::pair<std::string, std::string>> UnitsNamed(std::string_view name, const std::string& value) {
  static constexpr std::array<std::string_view, 4> kKeys = {"flow", "head", "speed", "efficiency"};
  std::vector<std::pair<std::string, std::string>> units;
  for (const std::string& pair : SplitOn(value, ',')) {
    const std::size_t equals = pair.find('=');
    // Without a "=", equals is npos and key becomes the whole pair; the test below refuses it
    // before the key is used.
    const std::string key = pair.substr(0, equals);
    // The npos test has to come first, since npos + 1 wraps to 0. The second test refuses a key
    // with nothing after it: in "flow=" the mark is at 4 and the size is 5. An empty value of the
    // option ends here too, as one empty pair.
    if (equals == std::string::npos || equals + 1 == pair.size() ||
        std::find(kKeys.begin(), kKeys.end(), key) == kKeys.end()) {
      TakesOneOf(name, TMessage::ChoicesUnitPairs, value);
    }
    // A key given twice is an error, so that neither unit silently wins over the other.
    if (std::any_of(units.begin(), units.end(), [&](const auto& unit) { return unit.first == key; })) {
      throw TFatalError(TMessage::UnitsTwice, {name, key, value});
    }
    units.emplace_back(key, pair.substr(equals + 1));
  }
  return units;
}

// Parser, help and man page all walk this table, so an option added here is parsed and documented
// at once, in the order of the rows. An empty value column means the option takes no value, and
// its setter then gets an empty text. The setters assign and do not append, so of an option given
// twice the last one holds: a second --units replaces the whole first list.
constexpr std::array kOptions = {
    TOptionRow{"-o", "--output", "", "FILE",
               [](TOptions& o, std::string_view name, const std::string& value, bool) {
                 Needs(name, value.empty(), TMessage::NeedsFileName);
                 // Since an empty Output stands for standard output, a later "-o -" undoes an
                 // earlier "-o FILE", and "-o -" does not conflict with --no-table in
                 // ParseOptions.
                 o.Output = value == "-" ? "" : value;  // "-": standard output, as without -o
               },
               "write to FILE, replaced only when complete (-: stdout)",
               "写入文件，完成后才替换原文件（-：标准输出）"},
    TOptionRow{"", "--format", "", "csv | jsonl",
               [](TOptions& o, std::string_view name, const std::string& value, bool) {
                 // The words are compared exactly, so "CSV" is refused.
                 if (value == "csv") {
                   o.Format = TOutputFormat::Csv;
                 } else if (value == "jsonl") {
                   o.Format = TOutputFormat::Jsonl;
                 } else {
                   TakesOneOf(name, TMessage::ChoicesFormat, value);
                 }
               },
               "the rated table, or one JSON object per row",
               "输出格式：评定表，或每行一个 JSON 对象",
               "With jsonl, one JSON object per data row: its line number, the three duty texts, the results as the window shows them, the margin when there is a measured efficiency, and the error or null.",
               "jsonl：每个数据行一个 JSON 对象：行号、三个工况文字、与窗口程序相同的结果文字、有实测效率时的效率裕量，以及错误信息或 null。"},
    TOptionRow{"", "--chart", "", "FILE.svg",
               [](TOptions& o, std::string_view name, const std::string& value, bool) {
                 // A chart that was asked for therefore has a name that is not empty, which is how
                 // ParseOptions tells whether --no-table has a chart to go with.
                 Needs(name, value.empty() || value == "-", TMessage::NeedsFileName);  // the chart never goes to stdout
                 o.Chart = value;
               },
               "also draw the pumps on the efficiency curve (SVG)",
               "另画 SVG 图表：各泵在效率曲线上的位置",
               "The flow efficiency curve with every rated pump's standard efficiency on it, and its measured efficiency when the file has one; the rows not rated or out of range are listed beside the plot. The file is written as -o's is, and is never the input nor -o's file. The rated table still goes to standard output or -o.",
               "图中为流量效率曲线及每台已评定泵的国家标准效率，文件有实测效率时也画出实测效率；未评定或超出范围的行列在图旁。图表文件的写法与 -o 相同，且不能是输入文件或 -o 的文件。评定表仍写到标准输出或 -o。"},
    TOptionRow{"", "--no-table", "", "", [](TOptions& o, std::string_view, const std::string&, bool) { o.NoTable = true; },
               "with --chart: the chart only, no table",
               "与 --chart 同用：只要图表，不写评定表"},
    TOptionRow{"", "--label", "", "A",
               [](TOptions& o, std::string_view name, const std::string& value, bool) {
                 Needs(name, value.empty(), TMessage::NeedsColumn);
                 o.Columns.Label = value;
               },
               "the chart's model column (number from 1 or name)",
               "图表的型号列（列号从 1 起，或表头文字）",
               "Without it, the first column that is neither a duty nor the measured efficiency; without such a column, the line number.",
               "不给时用第一个既非工况也非实测效率的列；没有这样的列时用行号。"},
    TOptionRow{"", "--bom", "--no-bom", "",
               [](TOptions& o, std::string_view, const std::string&, bool negated) { o.Bom = !negated; },
               "write / do not write a byte-order mark",
               "输出加/不加字节顺序标记（BOM）",
               "Without either, a CSV or TSV output has one when the input had one, was not UTF-8 or was all ASCII; JSON lines never have one.",
               "都不给时，输入有 BOM、不是 UTF-8 或全是 ASCII 时 CSV/TSV 输出加 BOM；JSON lines 从不加。"},
    TOptionRow{"", "--encoding", "", "NAME",
               [](TOptions& o, std::string_view name, const std::string& value, bool) {
                 Needs(name, value.empty(), TMessage::NeedsName);
                 o.Encoding = value;
               },
               "encoding: utf-8, gb18030, cp1252... (default: guessed)",
               "输入编码 utf-8、gb18030、cp1252 等（默认自动判断）",
               "Any name iconv(1) knows. Without it, a byte-order mark names the encoding, else the file is read as UTF-8 when it is valid UTF-8, else in the legacy encoding (GB18030; on Windows the ANSI code page).",
               "可用 iconv(1) 认识的任何名称。不给时按字节顺序标记判断，否则文件是有效 UTF-8 时按 UTF-8 读，否则按传统编码（GB18030；Windows 上为系统 ANSI 代码页）读。"},
    TOptionRow{"", "--delimiter", "", ", | ; | tab",
               [](TOptions& o, std::string_view, const std::string& value, bool) { o.Delimiter = DelimiterNamed(value); },
               "cell delimiter (default: from the file)",
               "分隔符（默认由文件判断）"},
    TOptionRow{"", "--decimal", "", ", | .",
               [](TOptions& o, std::string_view name, const std::string& value, bool) {
                 if (value != "." && value != ",") TakesOneOf(name, TMessage::ChoicesDecimal, value);
                 // The test above leaves one ASCII character, so its byte is also its code point.
                 o.Decimal = rtl::TDecimalSeparator(static_cast<char32_t>(value[0]));
               },
               "decimal separator (default: locale / from the file)",
               "小数点（默认：区域设置，或由文件判断）"},
    TOptionRow{"", "--header", "--no-header", "",
               [](TOptions& o, std::string_view, const std::string&, bool negated) { o.Columns.Header = !negated; },
               "the first row is / is not a header",
               "第一行是/不是表头"},
    TOptionRow{"", "--header-row", "", "N",
               [](TOptions& o, std::string_view name, const std::string& value, bool) {
                 o.HeaderRow = RecordNumber(name, value);
               },
               "the header is record N (from 1)",
               "表头是第 N 条记录（从 1 起）"},
    TOptionRow{"", "--columns", "", "A,B,C[,D]",
               [](TOptions& o, std::string_view, const std::string& value, bool) {
                 // Neither the number of columns nor empty parts are checked here, and a number is
                 // not told apart from a name. The split is at every comma, so a column whose
                 // header text contains one has to be given by number.
                 o.Columns.Columns = SplitOn(value, ',');
               },
               "the flow,head,speed[,measured] columns: number or name",
               "流量,扬程,转速[,实测效率]：列号或表头文字",
               "By number from 1 or by header text; with several duty points (Q1, Q2, Q3) this chooses among them.",
               "按列号（从 1 起）或表头文字；有多个工况点（Q1、Q2、Q3）时用它选择。"},
    TOptionRow{"", "--units", "", "KEY=UNIT,...",
               [](TOptions& o, std::string_view name, const std::string& value, bool) {
                 o.Units = UnitsNamed(name, value);
               },
               "the columns' units, such as flow=L/s,head=ft",
               "各列的单位，如 flow=L/s,head=ft",
               "Keys flow, head, speed and efficiency. Flow in m3/h, L/s, m3/s, m3/min or US gpm; head in m or ft; speed in r/min; efficiency in %. Without it, the units in the header, else m3/h, m, r/min and %.",
               "键为 flow、head、speed、efficiency。流量 m3/h、L/s、m3/s、m3/min 或 US gpm；扬程 m 或 ft；转速 r/min；效率 %。不给时按表头中的单位，表头没有单位时为 m3/h、m、r/min、%。"},
    TOptionRow{"", "--measured-scale", "", "percent|fraction",
               [](TOptions& o, std::string_view name, const std::string& value, bool) {
                 if (value == "percent") {
                   o.MeasuredScale = TMeasuredScale::Percent;
                 } else if (value == "fraction") {
                   o.MeasuredScale = TMeasuredScale::Fraction;
                 } else {
                   TakesOneOf(name, TMessage::ChoicesScale, value);
                 }
               },
               "measured efficiency as 81 or as 0.81",
               "实测效率写作 81 或 0.81",
               "Without it, a measured column whose first values all lie in (0, 1] holds fractions and is read times 100.",
               "不给时，实测效率列前面的值都在 (0, 1] 内即视为小数，乘以 100 读入。"},
    TOptionRow{"", "--strict", "", "", [](TOptions& o, std::string_view, const std::string&, bool) { o.Strict = true; },
               "cells in the window's number syntax only",
               "单元格只按窗口程序的数字格式读",
               "A catalogue cell is a number exactly as the window reads one: no digit grouping, full-width digits, trailing unit or missing mark.",
               "型录单元格只按窗口程序的数字格式读：不接受千位分隔、全角数字、单位后缀或缺测记号。"},
    TOptionRow{"", "--explain", "", "", [](TOptions& o, std::string_view, const std::string&, bool) { o.Explain = true; },
               "print the choices made for the file and stop",
               "列出对文件所作的选择后退出，不评定",
               "The header row, the columns and their units, the encoding, the delimiter, the decimal separator and the measured column's scale, one line each, on standard output; nothing is rated or written.",
               "在标准输出列出表头行、所用的列及其单位、编码、分隔符、小数点及实测效率的刻度，每项一行；不评定，不写文件。"},
    TOptionRow{"", "--ask", "", "", [](TOptions& o, std::string_view, const std::string&, bool) { o.Ask = true; },
               "ask in the console what the file leaves open",
               "文件不能确定的选择在控制台询问",
               "For a choice the file does not settle (which column, which decimal separator, which encoding) the candidates are listed, numbered, and a number is read from standard input. Not with the catalogue on standard input.",
               "文件本身不能确定的选择（哪一列、哪个小数点、哪种编码）列出编号的候选项，从标准输入读一个编号。型录来自标准输入时不能用。"},
    TOptionRow{"", "--force", "", "", [](TOptions& o, std::string_view, const std::string&, bool) { o.Force = true; },
               "replace an output file that is read-only",
               "输出文件只读时也替换",
               "Without it, an output the user may not write (as test -w says; on Windows the read-only attribute) is refused.",
               "不给时，用户无写权限的输出文件（按 test -w；Windows 上为只读属性）被拒绝。"},
    TOptionRow{"", "--lang", "", "zh | en",
               [](TOptions& o, std::string_view name, const std::string& value, bool) {
                 if (value == "zh") {
                   o.Language = TLanguage::Zh;
                 } else if (value == "en") {
                   o.Language = TLanguage::En;
                 } else {
                   TakesOneOf(name, TMessage::ChoicesLanguage, value);
                 }
               },
               "the language of the messages",
               "提示信息的语言",
               "The rated data written are the same in every language.",
               "写出的评定数据在各种语言下相同。"},
    TOptionRow{"-h", "--help", "", "", [](TOptions& o, std::string_view, const std::string&, bool) { o.Help = true; },
               "print a short help", "显示简短帮助"},
    TOptionRow{"", "--version", "", "", [](TOptions& o, std::string_view, const std::string&, bool) { o.Version = true; },
               "print the version", "显示版本"},
};

// The row an option's name names, and whether it is the row's negation.
std::optional<std::pair<const TOptionRow*, bool>> RowNamed(std::string_view name) {
  // Names must match in full; a shortened form such as "--out" finds nothing. The empty tests keep
  // rows without a short name or a negation from being compared at all. The pointer returned
  // points into the static table and stays valid.
  for (const TOptionRow& row : kOptions) {
    if (name == row.Long || (!row.Short.empty() && name == row.Short)) return std::pair{&row, false};
    if (!row.Negation.empty() && name == row.Negation) return std::pair{&row, true};
  }
  return std::nullopt;
}

// A short option with a value may have it glued on: -oFILE.
const TOptionRow* ShortWithGluedValue(std::string_view argument) {
  // "-o" alone is left out by its size, so that its value is taken from the next argument. Long
  // options are left out because they carry their value after "=".
  if (argument.starts_with("--") || argument.size() <= 2) return nullptr;
  for (const TOptionRow& row : kOptions) {
    // Only options with a value qualify, so flags cannot be run together: "-hx" matches nothing
    // here and ends as an unknown option.
    if (!row.Short.empty() && !row.Value.empty() && argument.starts_with(row.Short)) return &row;
  }
  return nullptr;
}

// The names as the help and the man page list them: "-o, --output", "--header, --no-header".
std::string Names(const TOptionRow& row) {
  std::string names;
  if (!row.Short.empty()) names += std::string(row.Short) + ", ";
  names += row.Long;
  if (!row.Negation.empty()) names += ", " + std::string(row.Negation);
  return names;
}

// The parts of the help that are not in the option table, one set for a language. HelpText puts
// the program's name between Usage or Indent and the operands, so these texts leave it out.
struct THelpWords {
  std::string_view Usage;
  // Blanks as wide as Usage is on the screen, to line up the two forms: 7 for "Usage: ", 6 for the
  // three double-width Chinese characters.
  std::string_view Indent;
  std::string_view Catalogue;  // the catalogue form's operands and what it does
  std::string_view OneDuty;    // the one-duty form's operands and what it does
  std::string_view ExitStatus;
};

// Indexed by the value of TLanguage, so the sets must stand in that enum's order, and a language
// added there needs its set here.
constexpr THelpWords kHelpWords[] = {
    {"Usage: ", "       ", "[OPTIONS] FILE|-        rate a CSV/TSV catalogue",
     "[--decimal , | .] [--] FLOW HEAD SPEED   one duty",
     "Exit status: 0 all rated, 1 a row had an error, 2 usage or file error\n"},
    {"用法：", "      ", "[选项] 文件|-               评定 CSV/TSV 泵型录",
     "[--decimal , | .] [--] 流量 扬程 转速   评定一个工况",
     "退出码：0 全部评定，1 有行出错，2 用法或文件错误\n"},
};

constexpr std::size_t kHelpColumn = 26;  // where the descriptions begin

// roff text: hyphens as minus signs (option names are typed with them), backslashes escaped.
std::string Roff(std::string_view text) {
  // Works byte by byte, which leaves Chinese text whole: in UTF-8 the bytes of a character outside
  // ASCII are all 0x80 or above and cannot equal "-" or a backslash. Only plain text may go
  // through it, since font marks such as \fB would be escaped as well.
  std::string roff;
  for (const char c : text) {
    if (c == '-') {
      roff += "\\-";
    } else if (c == '\\') {
      roff += "\\e";
    } else {
      roff += c;
    }
  }
  return roff;
}

}  // namespace

std::span<const TOptionRow> OptionTable() { return kOptions; }

// Goes through the arguments once, finds the table row for an option and lets its setter store the
// value. Conflicts between options are checked after the loop, so their order on the command line
// does not matter. The program's own name must not be among the arguments: it would be taken for
// an operand.
TOptions ParseOptions(const std::vector<std::string>& arguments) {
  TOptions options;
  bool operands_only = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // Operands may stand between options. A single "-" and an empty argument count as operands. A
    // negative number such as "-5" does not, and is an unknown option unless "--" comes before it.
    if (operands_only || argument == "-" || !argument.starts_with('-')) {
      options.Operands.push_back(argument);
      continue;
    }
    // Only the first "--" is dropped; a second one is caught above as an operand.
    if (argument == "--") {
      operands_only = true;
      continue;
    }
    std::string name = argument;
    // Unset means no value was attached, which differs from an empty one: "--output=" has an empty
    // value and does not take the next argument.
    std::optional<std::string> value;
    // Splits at the first "=", so "--units=flow=L/s" gives "--units" and "flow=L/s". Short options
    // are not split this way: "-o=x" names the file "=x".
    if (const std::size_t equals = argument.find('='); argument.starts_with("--") && equals != std::string::npos) {
      name = argument.substr(0, equals);
      value = argument.substr(equals + 1);
    } else if (const TOptionRow* glued = ShortWithGluedValue(argument)) {
      name = glued->Short;
      value = argument.substr(glued->Short.size());
    }
    const auto found = RowNamed(name);
    if (!found) throw TFatalError(TMessage::UnknownOption, {argument});
    const auto [row, negated] = *found;
    if (row->Value.empty()) {
      // Even "--strict=" is refused, as its value is present though empty.
      if (value) throw TFatalError(TMessage::TakesNoValue, {name});
      row->Set(options, name, "", negated);
      continue;
    }
    if (!value) {
      if (i + 1 >= arguments.size()) throw TFatalError(TMessage::OptionNeeds, {name, TMessage::NeedsValue});
      // The next argument is taken as it stands, even when it begins with "-", which "-o -" needs.
      // Moving i past it keeps it from being read again as an option or operand.
      value = arguments[++i];
    }
    row->Set(options, name, *value, negated);
  }
  // These checks run with --help and --version too, which the loop only records.
  if (options.NoTable && options.Chart.empty()) throw TFatalError(TMessage::NoTableNeedsChart);
  if (options.NoTable && !options.Output.empty()) throw TFatalError(TMessage::NoTableAndOutput);
  // --header together with --header-row is accepted; it is --no-header that contradicts it.
  if (options.HeaderRow && options.Columns.Header == false) {
    throw TFatalError(TMessage::HeaderRowAndNoHeader);
  }
  // The answers to the questions are read from standard input, so the catalogue cannot come from
  // there as well. A "-" given after "--" counts too.
  if (options.Ask && std::find(options.Operands.begin(), options.Operands.end(), "-") != options.Operands.end()) {
    throw TFatalError(TMessage::AskFromStandardInput);
  }
  return options;
}

std::string HelpText(TLanguage language) {
  const THelpWords& words = kHelpWords[static_cast<int>(language)];
  std::string help;
  help += std::string(words.Usage) + "pumprate-cli " + std::string(words.Catalogue) + "\n";
  help += std::string(words.Indent) + "pumprate-cli " + std::string(words.OneDuty) + "\n";
  for (const TOptionRow& row : kOptions) {
    std::string line = "  " + Names(row);
    if (!row.Value.empty()) line += " " + std::string(row.Value);
    // Pads to the description column when at least two blanks fit, else puts just two. "  -o,
    // --output FILE" is 19 long and gets 7 blanks; "  --measured-scale percent|fraction" is 35
    // long and its description starts further right. Names and values are ASCII in all rows, so
    // bytes equal screen columns in both languages.
    line += line.size() + 2 <= kHelpColumn ? std::string(kHelpColumn - line.size(), ' ') : "  ";
    line += language == TLanguage::Zh ? row.Zh : row.En;
    help += line + "\n";
  }
  // This text brings its own line break, unlike the usage words above.
  help += words.ExitStatus;
  return help;
}

// Gives only the options section of the man page, not a whole page. For each row, .TP takes the
// next input line as the tag, so names and value must stay on one line, with the description
// starting on the line after.
std::string ManPageOptions(TLanguage language) {
  std::string roff = language == TLanguage::Zh ? ".SH 选项\n" : ".SH OPTIONS\n";
  for (const TOptionRow& row : kOptions) {
    roff += ".TP\n";
    if (!row.Short.empty()) roff += "\\fB" + Roff(row.Short) + "\\fR, ";
    roff += "\\fB" + Roff(row.Long) + "\\fR";
    if (!row.Negation.empty()) roff += ", \\fB" + Roff(row.Negation) + "\\fR";
    if (!row.Value.empty()) {
      // A name the user chooses in italics, words typed as they stand in bold.
      const bool placeholder = std::any_of(row.Value.begin(), row.Value.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
      // The whole value gets one face, and a single capital decides it: "FILE.svg" is italic
      // throughout, "csv | jsonl" bold.
      roff += (placeholder ? " \\fI" : " \\fB") + Roff(row.Value) + "\\fR";
    }
    roff += "\n";
    std::string text(language == TLanguage::Zh ? row.Zh : row.En);
    // The table keeps these texts in lower case for the help, while here they open a sentence.
    // They must begin with an ASCII character, because toupper is not defined for a negative char.
    if (language == TLanguage::En && !text.empty()) text[0] = static_cast<char>(std::toupper(text[0]));
    // Chinese sentences follow each other without a space.
    roff += Roff(text) + (language == TLanguage::Zh ? "。" : ".\n");
    const std::string_view more = language == TLanguage::Zh ? row.ManZh : row.ManEn;
    if (!more.empty()) roff += Roff(more) + "\n";
    // The Chinese description was added without a line break, as roff would turn one into a space
    // before the further text. With no further text the break is still owed, or the next .TP would
    // end up in the middle of a line and be printed instead of obeyed.
    if (language == TLanguage::Zh && more.empty()) roff += "\n";
  }
  return roff;
}

// Starting from a std::string makes the + signs join texts; like HelpText, the result ends with
// its own line break.
std::string VersionText() { return std::string("pumprate-cli ") + PUMPRATE_VERSION + "\n"; }

}  // namespace cli
