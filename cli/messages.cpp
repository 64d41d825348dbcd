// SPDX-License-Identifier: MIT
#include "cli/messages.h"

#include <array>

namespace cli {

namespace {

using M = TMessage;

// clang-format off
constexpr std::array kMessages = {
    // Options and usage.
    TMessageText{M::OptionTakes, "{1} takes {2}: '{3}'", "{1} 只接受{2}：'{3}'"},
    TMessageText{M::ChoicesRecordNumber, "a record number from 1", "从 1 起的行号"},
    TMessageText{M::ChoicesUnitPairs, "KEY=UNIT pairs, KEY one of flow, head, speed, efficiency",
                 "“键=单位”，键为 flow、head、speed、efficiency 之一"},
    TMessageText{M::ChoicesFormat, "csv or jsonl", "csv 或 jsonl"},
    TMessageText{M::ChoicesDecimal, ", or .", ", 或 ."},
    TMessageText{M::ChoicesScale, "percent or fraction", "percent 或 fraction"},
    TMessageText{M::ChoicesLanguage, "zh or en", "zh 或 en"},
    TMessageText{M::OptionNeeds, "{1} needs {2}", "{1} 需要{2}"},
    TMessageText{M::NeedsFileName, "a file name", "文件名"},
    TMessageText{M::NeedsColumn, "a column", "一列"},
    TMessageText{M::NeedsName, "a name", "名称"},
    TMessageText{M::NeedsValue, "a value", "一个值"},
    TMessageText{M::DelimiterTakes, "--delimiter takes one ASCII character other than a quote, or tab: '{1}'",
                 "--delimiter 只接受一个引号以外的 ASCII 字符，或 tab：'{1}'"},
    TMessageText{M::UnitsTwice, "{1} names {2} twice: '{3}'", "{1} 两次给出 {2}：'{3}'"},
    TMessageText{M::UnknownOption, "unknown option '{1}' (numbers that start with - go after --)",
                 "未知选项 '{1}'（以 - 开头的数放在 -- 之后）"},
    TMessageText{M::TakesNoValue, "{1} takes no value", "{1} 不接受值"},
    TMessageText{M::NoTableNeedsChart, "--no-table needs --chart: there is nothing else to write",
                 "--no-table 需要 --chart：否则没有可写的内容"},
    TMessageText{M::NoTableAndOutput, "-o and --no-table: the table is written nowhere",
                 "-o 与 --no-table 同时给出：评定表无处可写"},
    TMessageText{M::HeaderRowAndNoHeader, "--header-row and --no-header: choose one",
                 "--header-row 与 --no-header 只能选一个"},
    TMessageText{M::AskFromStandardInput,
                 "--ask reads its answers from standard input, so the catalogue cannot come from there",
                 "--ask 从标准输入读取回答，因此泵型录不能从标准输入读入"},
    TMessageText{M::GiveOneFile,
                 "give one file (or - for standard input), or three numbers: flow, head and speed; see --help",
                 "请给出一个文件（- 表示标准输入），或三个数：流量、扬程和转速；见 --help"},
    TMessageText{M::ChartOneFile, "--chart draws one file; give one file", "--chart 只画一个文件；请只给一个文件"},
    // Files.
    TMessageText{M::CannotRead, "cannot read {1}: {2}", "无法读取 {1}：{2}"},
    TMessageText{M::CannotWrite, "cannot write {1}: {2}", "无法写入 {1}：{2}"},
    TMessageText{M::CannotWriteAtAll, "cannot write {1}", "无法写入 {1}"},
    TMessageText{M::CannotOpen, "cannot open {1}: {2}", "无法打开 {1}：{2}"},
    TMessageText{M::CannotReplace, "cannot replace {1}: {2}", "无法替换 {1}：{2}"},
    TMessageText{M::CannotReplaceHeld,
                 "cannot replace {1}: it is open in another program (such as Excel) or read-only; close it and run again",
                 "无法替换 {1}：它已在另一个程序（如 Excel）中打开，或是只读文件；请关闭后再运行"},
    TMessageText{M::IsDirectory, "cannot read {1}: it is a directory", "无法读取 {1}：这是一个文件夹"},
    TMessageText{M::TooManyLinks, "cannot write {1}: too many symbolic links", "无法写入 {1}：符号链接层数过多"},
    TMessageText{M::NameTooLong, "cannot write {1}: the name is too long", "无法写入 {1}：名称过长"},
    TMessageText{M::TooManyOutputs, "cannot write {1}: too many output files", "无法写入 {1}：输出文件过多"},
    TMessageText{M::OutputIsInput, "the output {1} is the input file; write {2} to another file",
                 "输出 {1} 就是输入文件；请把{2}写到另一个文件"},
    TMessageText{M::ContentsTable, "the rated table", "评定表"},
    TMessageText{M::ContentsChart, "the chart", "图表"},
    TMessageText{M::ReadOnly, "cannot write {1}: it is read-only for this user; give --force to replace it",
                 "无法写入 {1}：它对当前用户是只读的；要替换它请加 --force"},
    TMessageText{M::ChartIsTable, "the chart {1} is the rated table's file; write the chart to another file",
                 "图表 {1} 就是评定表的文件；请把图表写到另一个文件"},
    TMessageText{M::ChartIsStandardOutput,
                 "the chart {1} is standard output, where the rated table goes; write the chart to another file or "
                 "give --no-table",
                 "图表 {1} 就是评定表所写的标准输出；请把图表写到另一个文件，或加 --no-table"},
    TMessageText{M::StandardOutputIsInput, "standard output is the input file; write the rated table to another file",
                 "标准输出就是输入文件；请把评定表写到另一个文件"},
    TMessageText{M::StandardOutputClosed, "standard output is closed", "标准输出已关闭"},
    TMessageText{M::CannotReadStandardInputAgain, "cannot read standard input again", "无法再次读取标准输入"},
    TMessageText{M::CannotReadInputAgain, "cannot read the input again from its start", "无法从头再次读取输入"},
    TMessageText{M::Workbook, "{1} is a workbook: save it as CSV UTF-8 first (文件 > 另存为 > CSV UTF-8)",
                 "{1} 是工作簿：请先另存为 CSV UTF-8（文件 > 另存为 > CSV UTF-8）"},
    TMessageText{M::OutOfMemory, "out of memory", "内存不足"},
    TMessageText{M::TableIncomplete, "the rated table on standard output is incomplete", "标准输出上的评定表不完整"},
    // Encodings.
    TMessageText{M::InvalidBytes, "the input is not valid {1}: invalid bytes at byte {2} (name its encoding with --encoding)",
                 "输入不是有效的 {1}：第 {2} 字节处的字节无效（请用 --encoding 指定其编码）"},
    TMessageText{M::UnknownEncoding, "unknown encoding '{1}'", "未知的编码 '{1}'"},
    TMessageText{M::NotChineseText,
                 "the input is neither UTF-8 nor Chinese text in {1} (fewer than half of its {2} two-byte characters "
                 "are Chinese ones); name its encoding with --encoding, such as --encoding cp1252 for a Western "
                 "European file or --encoding big5",
                 "输入既不是 UTF-8，也不是 {1} 编码的中文文本（其 {2} 个双字节字符中不到一半是汉字）；请用 --encoding "
                 "指定其编码，如西欧文件用 --encoding cp1252，繁体中文用 --encoding big5"},
    TMessageText{M::NoGb18030CodePage,
                 "the input holds GB18030 characters that {1} lacks, and this system has no GB18030 code page (54936) "
                 "to read them; save the file as CSV UTF-8",
                 "输入含有 {1} 没有的 GB18030 字符，而本系统没有读取它们的 GB18030 代码页（54936）；请把文件另存为 "
                 "CSV UTF-8"},
    // Records beyond their bounds.
    TMessageText{M::RecordTooManyCells,
                 "line {1}: a record of more than {2} cells, more than a catalogue can hold (Excel's limits are 16384 "
                 "cells in a row and 32767 characters in a cell); is this a catalogue?",
                 "第 {1} 行：一条记录超过 {2} 个单元格，超出泵型录所能有的（Excel 的上限是每行 16384 个单元格、每格 "
                 "32767 个字符）；这是泵型录吗？"},
    TMessageText{M::RecordCellTooLong,
                 "line {1}: a cell of more than {2} characters, more than a catalogue can hold (Excel's limits are "
                 "16384 cells in a row and 32767 characters in a cell); is this a catalogue?",
                 "第 {1} 行：一个单元格超过 {2} 个字符，超出泵型录所能有的（Excel 的上限是每行 16384 个单元格、每格 "
                 "32767 个字符）；这是泵型录吗？"},
    TMessageText{M::RecordTooLarge,
                 "line {1}: a record of more than {2} MiB, more than a catalogue can hold (Excel's limits are 16384 "
                 "cells in a row and 32767 characters in a cell); is this a catalogue?",
                 "第 {1} 行：一条记录超过 {2} MiB，超出泵型录所能有的（Excel 的上限是每行 16384 个单元格、每格 "
                 "32767 个字符）；这是泵型录吗？"},
    // The header and the columns.
    TMessageText{M::QuantityFlow, "flow", "流量"},
    TMessageText{M::QuantityHead, "head", "扬程"},
    TMessageText{M::QuantitySpeed, "speed", "转速"},
    TMessageText{M::QuantityMeasured, "measured efficiency", "实测效率"},
    TMessageText{M::Column, "column {1}", "第 {1} 列"},
    TMessageText{M::ColumnWithHeader, "column {1} '{2}'", "第 {1} 列 '{2}'"},
    TMessageText{M::HeaderCells, "The header's cells are:{1}", "表头的单元格是：{1}"},
    TMessageText{M::FirstRowCells, "The first row's cells are:{1}", "第一行的单元格是：{1}"},
    TMessageText{M::MoreCells, "\n  (and {1} more)", "\n  （另有 {1} 个）"},
    TMessageText{M::CellsListed, "{1}{2}", "{1}{2}"},
    // Its arguments one after another, however many.
    TMessageText{M::Joined, "{1}{2}", "{1}{2}"},
    TMessageText{M::NameColumnsHint,
                 "Name the flow, head and speed columns with --columns 2,3,4 (numbers from 1, or header texts; a fourth "
                 "names the measured efficiency), the header row with --header-row N, or say there is none with "
                 "--no-header.",
                 "请用 --columns 2,3,4 指定流量、扬程和转速列（从 1 起的列号或表头文字；第四项为实测效率），用 "
                 "--header-row N 指定表头所在行，或用 --no-header 说明没有表头。"},
    TMessageText{M::ColumnNotInHeader, "{1} names '{2}', which is not a column of the header.",
                 "{1} 给出的 '{2}' 不是表头中的列。"},
    TMessageText{M::UnitNotRead, "--units {1}={2}: not a unit this program reads for the {3}",
                 "--units {1}={2}：本程序不认识这个{3}单位"},
    TMessageText{M::UnknownUnit,
                 "{1} gives the {2} in '{3}', a unit this program does not read; give its unit with --units (flow: "
                 "m3/h, L/s, m3/s, m3/min, gpm; head: m, ft; speed: r/min, rpm; efficiency: %)",
                 "{1} 的{2}单位是 '{3}'，本程序不认识这个单位；请用 --units 给出其单位（flow：m3/h、L/s、m3/s、"
                 "m3/min、gpm；head：m、ft；speed：r/min、rpm；efficiency：%）"},
    TMessageText{M::SeveralColumns, "More than one column gives the {1}, none of them marked as the rated point (规定点, 额定):{2}",
                 "有多列给出{1}，但都没有标明规定点（规定点、额定）：{2}"},
    TMessageText{M::ChooseColumnsHint,
                 "Choose the flow, head and speed columns with --columns (numbers from 1 or header texts, a fourth for "
                 "the measured efficiency).",
                 "请用 --columns 选定流量、扬程和转速列（从 1 起的列号或表头文字，第四项为实测效率）。"},
    TMessageText{M::NoHeaderCellNames, "No header cell names the {1}.", "表头中没有一格给出{1}。"},
    TMessageText{M::AlsoGivesOtherUnit, "{1} also gives the {2}; not used (the column in {3} is)",
                 "{1} 也给出{2}；未使用（使用的是以 {3} 为单位的列）"},
    TMessageText{M::AlsoGivesNotRated, "{1} also gives the {2}; not used (the column marked as the rated point is)",
                 "{1} 也给出{2}；未使用（使用的是标明规定点的列）"},
    TMessageText{M::LabelNamesText, "--label names a header text, but the table has no header",
                 "--label 给出的是表头文字，但此表没有表头"},
    TMessageText{M::ColumnsTakesThreeOrFour,
                 "--columns takes three or four columns: flow, head, speed and optionally the measured efficiency",
                 "--columns 接受三列或四列：流量、扬程、转速，以及可选的实测效率"},
    TMessageText{M::ColumnsNamesText, "--columns names header texts, but the table has no header",
                 "--columns 给出的是表头文字，但此表没有表头"},
    TMessageText{M::NoHeaderAmongFirst,
                 "No record among the first 20 is a header naming the flow, head and speed columns, and the first row "
                 "is not a row of numbers.",
                 "前 20 行中没有一行是给出流量、扬程和转速列的表头，第一行也不是一行数字。"},
    TMessageText{M::EndsBeforeHeader, "the input ends before its header row {1}", "输入在其表头行 {1} 之前就结束了"},
    // The decimal separator and grouping.
    TMessageText{M::MarksConflict,
                 "conflicting decimal marks: some numbers show ',' as the decimal separator and others '.'",
                 "小数点互相矛盾：有的数以 ',' 为小数点，有的以 '.' 为小数点"},
    TMessageText{M::MarksBeforeThreeDigits,
                 "every {1} in the numbers stands before exactly three digits, so the file does not show whether it is "
                 "the decimal separator or groups thousands (1,100 may be 1100 or 1.1)",
                 "数中的每个 {1} 后面都正好是三位数字，文件无法说明它是小数点还是千位分隔符（1,100 可能是 1100，也可能是 "
                 "1.1）"},
    TMessageText{M::MarksWhere,
                 "This is what the duty and efficiency cells of the first {1} data rows show; say which mark is the "
                 "decimal separator with --decimal . or --decimal ,",
                 "以上是前 {1} 个数据行的工况与效率单元格所示；请用 --decimal . 或 --decimal , 指定小数点"},
    TMessageText{M::MarksWhereOne,
                 "This is what the duty and efficiency cells of the one data row show; say which mark is the decimal "
                 "separator with --decimal . or --decimal ,",
                 "以上是唯一一个数据行的工况与效率单元格所示；请用 --decimal . 或 --decimal , 指定小数点"},
    // What was chosen.
    TMessageText{M::LineHeader, "header: row {1} (line {2}) (--header-row {1})", "表头：第 {1} 条记录（第 {2} 行）（--header-row {1}）"},
    TMessageText{M::LineHeaderUnitsRow, "header: row {1} (line {2}), units in the row under it (--header-row {1})",
                 "表头：第 {1} 条记录（第 {2} 行），其下一行为单位（--header-row {1}）"},
    TMessageText{M::LineNoHeader, "header: none; the first three columns are the flow, head and speed (--no-header)",
                 "表头：无；前三列为流量、扬程和转速（--no-header）"},
    TMessageText{M::LineColumn, "{1}: {2}, in {3}", "{1}：{2}，单位 {3}"},
    TMessageText{M::LineColumnConverted, "{1}: {2}, in {3}, converted to {4} (x {5}; --units {6}={3})",
                 "{1}：{2}，单位 {3}，换算为 {4}（x {5}；--units {6}={3}）"},
    TMessageText{M::LineMeasuredNone, "measured efficiency: none", "实测效率：无"},
    TMessageText{M::LineFractions, "{1}, as fractions, read x 100 (--measured-scale fraction)",
                 "{1}，为小数，按 x 100 读取（--measured-scale fraction）"},
    TMessageText{M::LineEncoding, "encoding: {1} (--encoding {2})", "编码：{1}（--encoding {2}）"},
    TMessageText{M::LineEncodingNamed, "encoding: {1}", "编码：{1}"},
    TMessageText{M::LineDelimiter, "delimiter: {1} (--delimiter {2})", "分隔符：{1}（--delimiter {2}）"},
    TMessageText{M::LineDelimiterSep, "delimiter: {1} (from the file's sep= line) (--delimiter {2})",
                 "分隔符：{1}（来自文件的 sep= 行）（--delimiter {2}）"},
    TMessageText{M::LineDecimal, "decimal separator: '{1}', {2} (--decimal {1})", "小数点：'{1}'，{2}（--decimal {1}）"},
    TMessageText{M::GroupedBy, "digits grouped by '{1}'", "数字以 '{1}' 分组"},
    TMessageText{M::GroupedBySpaces, "digits grouped by spaces", "数字以空格分组"},
    TMessageText{M::GroupedByAndSpaces, "digits grouped by '{1}' and spaces", "数字以 '{1}' 和空格分组"},
    TMessageText{M::NotGrouped, "no digit grouping", "数字不分组"},
    TMessageText{M::LineAsked, "chosen in the console; the same on a command line: {1}", "已在控制台中选定；在命令行上相同的选择是：{1}"},
    // The summary and the progress line.
    TMessageText{M::Summary, "{1}, {2} rated, {3}", "共 {1}，{2} 行已评定，{3}"},
    TMessageText{M::CountRow, "{1} row", "{1} 行"},
    TMessageText{M::CountRows, "{1} rows", "{1} 行"},
    TMessageText{M::CountError, "{1} error", "{1} 个错误"},
    TMessageText{M::CountErrors, "{1} errors", "{1} 个错误"},
    TMessageText{M::SummaryFirstError, " (first at line {1}: {2})", "（第一个在第 {1} 行：{2}）"},
    TMessageText{M::SummaryBlank, ", {1} blank", "，{1} 行空行"},
    TMessageText{M::SummaryBelow, ", {1} below the standard efficiency", "，{1} 台低于标准效率"},
    TMessageText{M::SummaryOutsideNote, ", {1} with ns outside 20~300", "，{1} 台比转速在 20~300 之外"},
    TMessageText{M::Explained, "{1} ({2})", "{1}（{2}）"},
    TMessageText{M::Progress, "{1} rows, {2} rows/s", "{1} 行，每秒 {2} 行"},
    TMessageText{M::ProgressShare, ", {1} %", "，{1} %"},
    TMessageText{M::PressAKey, "Press any key to close ...", "按任意键关闭……"},
    // The explanations of a row's error the Chinese summary adds.
    TMessageText{M::ExplainNotANumber, "not a valid number", "不是有效的数字"},
    TMessageText{M::ExplainOverflow, "a number beyond the range", "数值超出范围"},
    TMessageText{M::ExplainInvalidOperation, "an impossible calculation, such as a negative flow or head",
                 "无法计算，如流量或扬程为负"},
    TMessageText{M::ExplainZeroDivide, "a division by zero: the head is 0", "除以零：扬程为 0"},
    TMessageText{M::ExplainUnterminated, "a quote is not closed", "引号没有闭合"},
    TMessageText{M::ExplainNotAFraction, "not a fraction as the column's other values are", "不像该列其他值那样是小数"},
    // The console's questions.
    TMessageText{M::AskEncoding, "Which is the file's encoding?", "文件的编码是哪一种？"},
    TMessageText{M::AskDecimal, "Which is the decimal separator?", "哪个是小数点？"},
    TMessageText{M::AskHeaderRow, "Which row is the header?", "哪一行是表头？"},
    TMessageText{M::AskColumn, "Which column is the {1}?", "哪一列是{1}？"},
    TMessageText{M::AskUnit, "In which unit is {1}?", "{1} 的单位是什么？"},
    TMessageText{M::AskNoHeader, "none: the first three columns are the flow, head and speed",
                 "没有表头：前三列为流量、扬程和转速"},
    TMessageText{M::AskPrompt, "Number (Enter skips the file): ", "请输入编号（直接按回车跳过此文件）："},
    TMessageText{M::AskAgain, "'{1}' is not one of the numbers listed.", "'{1}' 不是所列的编号。"},
    TMessageText{M::AskSkipped, "the file is skipped", "已跳过此文件"},
    TMessageText{M::EncodingWesternEuropean, "Windows-1252, Western European (cp1252)", "Windows-1252，西欧文字（cp1252）"},
    TMessageText{M::EncodingSimplifiedChinese, "GB18030, Simplified Chinese (gb18030)", "GB18030，简体中文（gb18030）"},
    TMessageText{M::EncodingTraditionalChinese, "Big5, Traditional Chinese (big5)", "Big5，繁体中文（big5）"},
    TMessageText{M::EncodingJapanese, "Shift-JIS, Japanese (shift-jis)", "Shift-JIS，日文（shift-jis）"},
    TMessageText{M::DecimalPointAnswer, "'.' (1.100 is 1.1; ',' groups thousands)", "'.'（1.100 即 1.1；',' 为千位分隔符）"},
    TMessageText{M::DecimalCommaAnswer, "',' (1,100 is 1.1; '.' groups thousands)", "','（1,100 即 1.1；'.' 为千位分隔符）"},
};
// clang-format on

constexpr bool InOrder() {
  // Compares each entry's enumerator with its position in the table. The loop runs over the
  // table's entries, not over the enumerators, so a new enumerator needs its entry added at the
  // same position: one put in the middle without its entry shifts the later values and is caught
  // here, while one added after the last is not seen by this loop.
  for (std::size_t i = 0; i < kMessages.size(); ++i) {
    if (static_cast<std::size_t>(kMessages[i].Message) != i) return false;
  }
  return true;
}
// Say and ExplainedInChinese use the enumerator itself as the index, with no search and no
// comparison at run time. Checking the order at compile time means that a moved, doubled or
// skipped entry stops the build instead of making the program print another message's text.
static_assert(InOrder(), "the message table follows the order of TMessage");

}  // namespace

// Gives code outside this file a view of the table, which is otherwise reachable only here. The
// array has static storage, so the span stays valid for the whole run and nothing is copied.
std::span<const TMessageText> MessageTable() noexcept { return kMessages; }

// Builds the sentence from the table's text in the chosen language, putting the argument numbered
// n where {n} stands. Arguments that are messages themselves are said first, through the other
// Say, in the same language. So Summary with CountRows of "12", the text "11" and CountError of
// "1" gives "12 rows, 11 rated, 1 error" in English and "共 12 行，11 行已评定，1 个错误" in Chinese.
std::string Say(TLanguage language, TMessage message, const std::vector<TArgument>& arguments) {
  // Joined must be handled before the table is consulted: its entry "{1}{2}" has room for two
  // arguments only and would drop a third. Here every argument is said in the order given with
  // nothing between them, so any space or line break has to come from the arguments themselves.
  // With no arguments the result is an empty string.
  if (message == M::Joined) {
    std::string joined;
    for (const TArgument& argument : arguments) joined += Say(language, argument);
    return joined;
  }
  // InOrder makes this direct index right for the entries the table holds. A value past the
  // table's end would read outside the array, as operator[] is not required to check it.
  const TMessageText& entry = kMessages[static_cast<std::size_t>(message)];
  // Any value other than Zh takes the English text, so a further language in TLanguage would speak
  // English here until it is given a column in the table and a case of its own.
  const std::string_view text = language == TLanguage::Zh ? entry.Zh : entry.En;
  std::string said;
  // The 32 bytes are room for typical short arguments. This only saves reallocations: a longer
  // result still grows as needed.
  said.reserve(text.size() + 32);
  // Walks the text byte by byte, which is sound for UTF-8 text: each byte of a multi-byte
  // character is 0x80 or above, so none can be mistaken for a brace or a digit inside a Chinese
  // sentence.
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A placeholder is exactly three bytes: a brace, one digit from 1 to 9 and a closing brace.
    // The length is tested before the two later bytes are read, so a brace near the end of the
    // text is not read past. A message can therefore number at most nine arguments: "{10}" fails
    // the last test, since '0' stands where the closing brace should be, and is copied as it is
    // written.
    if (text[i] == '{' && i + 2 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9' && text[i + 2] == '}') {
      // Placeholders count from 1 and the vector from 0, so {1} takes arguments[0].
      const std::size_t n = static_cast<std::size_t>(text[i + 1] - '1');
      // A placeholder without an argument leaves nothing behind: OptionNeeds with only "--label"
      // gives "--label needs ". In the same way an argument that no placeholder names is ignored,
      // so a count that does not fit the text shows only in the wording, not as an error.
      if (n < arguments.size()) {
        // The argument goes to said while the loop reads text, so what it holds is not scanned
        // again: a cell that contains "{2}" is shown with those three characters. Looking the
        // argument up by number also lets a text use it more than once, as LineHeader does with
        // the row number, which it repeats in the --header-row option, and lets each language put
        // the arguments in its own order.
        said += Say(language, arguments[n]);
      }
      // Moves from the opening brace to the closing one; the loop's own increment then steps past
      // that. In "{1}: {2}" the first placeholder starts at 0, i becomes 2 here and the next pass
      // reads the colon at 3.
      i += 2;
      continue;
    }
    // Everything that is not a whole placeholder lands here unchanged, including a lone brace and
    // each byte of a Chinese character.
    said += text[i];
  }
  return said;
}

// Says one argument, and with the Say above forms a recursion that ends at arguments holding plain
// text. A nested message brings its own Arguments, so {1} inside it means its first argument and
// not the outer message's. Passing language down keeps a sentence in one language: UnknownUnit
// with QuantityFlow as its second argument says "flow" in English and "流量" in Chinese.
std::string Say(TLanguage language, const TArgument& said) {
  // Message is tested first, so Text counts only when there is no message. Text is passed on as it
  // is, with no escaping here: whatever comes from the input must already be in the form in which
  // it may be shown, such as ShownCell gives.
  return said.Message ? Say(language, *said.Message, said.Arguments) : said.Text;
}

// The language named by an option wins, and the system is asked only when there is none. main
// passes nullopt for its closing prompt, so that line follows the system's language whatever the
// command line says.
TLanguage UserLanguage(std::optional<TLanguage> option) {
  if (option) return *option;
  // English is the fallback for every user whose system language is not reported as Chinese, not
  // only for English ones.
  return UserLanguageIsChinese() ? TLanguage::Zh : TLanguage::En;
}

// Recognises a row's error by its English wording, since the text is all that is passed in. The
// literals below must therefore match the errors letter for letter: when the wording of an error
// changes where it is made, its explanation silently becomes empty rather than failing. The result
// is a view of the table's static text, so the caller may keep it after error itself is gone.
std::string_view ExplainedInChinese(std::string_view error) {
  // Takes the Chinese column directly and not through Say, so no placeholder is filled in. A
  // message used here must have a text without {1}, as the six Explain ones do.
  const auto zh = [](TMessage message) { return kMessages[static_cast<std::size_t>(message)].Zh; };
  // Compared by its end because the error starts with the quoted cell, which differs from row to
  // row: "'12a' is not a valid floating point value" gives "不是有效的数字". The quote at the start of
  // the literal ties the match to the end of that cell.
  if (error.ends_with("' is not a valid floating point value")) return zh(M::ExplainNotANumber);
  // This error and the next three quote no cell, so the whole text must be equal; a longer message
  // that merely contains these words is not explained.
  if (error == "Floating point overflow") return zh(M::ExplainOverflow);
  if (error == "Invalid floating point operation") return zh(M::ExplainInvalidOperation);
  if (error == "Floating point division by zero") return zh(M::ExplainZeroDivide);
  if (error == "the row ends inside a quoted cell") return zh(M::ExplainUnterminated);
  // Another error that starts with a quoted value, so again only its end is compared. The range
  // (0, 1] is part of the wording that must match, not a check made here. Its ending differs from
  // that of the first test, so the order of the two does not matter.
  if (error.ends_with("' is not a fraction in (0, 1] as the column's other values are")) return zh(M::ExplainNotAFraction);
  // An empty view means that there is no explanation for this error. It is an ordinary result that
  // the caller has to allow for, and each explanation in the table is non-empty, so empty() tells
  // the two cases apart.
  return {};
}

}  // namespace cli
