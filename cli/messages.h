// SPDX-License-Identifier: MIT
// Everything pumprate-cli itself says, in English and in Chinese: one table of messages, each with
// its text in both languages and "{1}", "{2}" ... where its arguments go. The data it writes never
// changes with the language: the error cells keep the window's texts.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/language.h"

namespace cli {

enum class TMessage {
  // Options and usage.
  OptionTakes,
  ChoicesRecordNumber,
  ChoicesUnitPairs,
  ChoicesFormat,
  ChoicesDecimal,
  ChoicesScale,
  ChoicesLanguage,
  OptionNeeds,
  NeedsFileName,
  NeedsColumn,
  NeedsName,
  NeedsValue,
  DelimiterTakes,
  UnitsTwice,
  UnknownOption,
  TakesNoValue,
  NoTableNeedsChart,
  NoTableAndOutput,
  HeaderRowAndNoHeader,
  AskFromStandardInput,
  GiveOneFile,
  ChartOneFile,
  // Files.
  CannotRead,
  CannotWrite,
  CannotWriteAtAll,
  CannotOpen,
  CannotReplace,
  CannotReplaceHeld,
  IsDirectory,
  TooManyLinks,
  NameTooLong,
  TooManyOutputs,
  OutputIsInput,
  ContentsTable,
  ContentsChart,
  ReadOnly,
  ChartIsTable,
  ChartIsStandardOutput,
  StandardOutputIsInput,
  StandardOutputClosed,
  CannotReadStandardInputAgain,
  CannotReadInputAgain,
  Workbook,
  OutOfMemory,
  TableIncomplete,
  // Encodings.
  InvalidBytes,
  UnknownEncoding,
  NotChineseText,
  NoGb18030CodePage,
  // Records beyond their bounds.
  RecordTooManyCells,
  RecordCellTooLong,
  RecordTooLarge,
  // The header and the columns.
  QuantityFlow,
  QuantityHead,
  QuantitySpeed,
  QuantityMeasured,
  Column,
  ColumnWithHeader,
  HeaderCells,
  FirstRowCells,
  MoreCells,
  CellsListed,
  Joined,
  NameColumnsHint,
  ColumnNotInHeader,
  UnitNotRead,
  UnknownUnit,
  SeveralColumns,
  ChooseColumnsHint,
  NoHeaderCellNames,
  AlsoGivesOtherUnit,
  AlsoGivesNotRated,
  LabelNamesText,
  ColumnsTakesThreeOrFour,
  ColumnsNamesText,
  NoHeaderAmongFirst,
  EndsBeforeHeader,
  // The decimal separator and grouping.
  MarksConflict,
  MarksBeforeThreeDigits,
  MarksWhere,
  MarksWhereOne,
  // What was chosen.
  LineHeader,
  LineHeaderUnitsRow,
  LineNoHeader,
  LineColumn,
  LineColumnConverted,
  LineMeasuredNone,
  LineFractions,
  LineEncoding,
  LineEncodingNamed,
  LineDelimiter,
  LineDelimiterSep,
  LineDecimal,
  GroupedBy,
  GroupedBySpaces,
  GroupedByAndSpaces,
  NotGrouped,
  LineAsked,
  // The summary and the progress line.
  Summary,
  CountRow,
  CountRows,
  CountError,
  CountErrors,
  SummaryFirstError,
  SummaryBlank,
  SummaryBelow,
  SummaryOutsideNote,
  Explained,
  Progress,
  ProgressShare,
  PressAKey,
  // The explanations of a row's error the Chinese summary adds.
  ExplainNotANumber,
  ExplainOverflow,
  ExplainInvalidOperation,
  ExplainZeroDivide,
  ExplainUnterminated,
  ExplainNotAFraction,
  // The console's questions.
  AskEncoding,
  AskDecimal,
  AskHeaderRow,
  AskColumn,
  AskUnit,
  AskNoHeader,
  AskPrompt,
  AskAgain,
  AskSkipped,
  EncodingWesternEuropean,
  EncodingSimplifiedChinese,
  EncodingTraditionalChinese,
  EncodingJapanese,
  DecimalPointAnswer,
  DecimalCommaAnswer,
};

// An argument of a message: a text as it is, or another message, with arguments of its own, said in
// the same language. A message and its arguments also make a line said later, in the language the
// user is spoken to in.
struct TArgument {
  TArgument(std::string text) : Text(std::move(text)) {}
  TArgument(const char* text) : Text(text) {}
  TArgument(std::string_view text) : Text(text) {}
  TArgument(TMessage message, std::vector<TArgument> arguments = {})
      : Message(message), Arguments(std::move(arguments)) {}
  std::string Text;
  std::optional<TMessage> Message;
  std::vector<TArgument> Arguments;
};

struct TMessageText {
  TMessage Message;
  std::string_view En;
  std::string_view Zh;
};

// The table, in the order of TMessage.
std::span<const TMessageText> MessageTable() noexcept;

// A message in a language, its arguments in their places.
std::string Say(TLanguage language, TMessage message, const std::vector<TArgument>& arguments = {});
std::string Say(TLanguage language, const TArgument& said);

// The language the program speaks: --lang when given, else Chinese when the user's language is
// Chinese (on POSIX the first of LC_ALL, LC_MESSAGES and LANG that is set and not empty begins
// with "zh"; on Windows the user's UI language), else English.
TLanguage UserLanguage(std::optional<TLanguage> option);
// Whether the user's own language is Chinese (console_posix.cpp, console_windows.cpp).
bool UserLanguageIsChinese();

// The Chinese explanation of a row's error message (the window's texts and the program's own row
// errors), for the summary; empty for a message it does not know.
std::string_view ExplainedInChinese(std::string_view error);

}  // namespace cli
