// SPDX-License-Identifier: MIT
#include "cli/dialogue.h"

#include <string_view>

#include "cli/message_text.h"
#include "platform/runtime/utf8.h"

namespace cli {

namespace {

// An answer as typed: full-width digits (a Chinese input method's) and spaces read as ASCII.
std::string PlainAnswer(std::string_view typed) {
  std::string plain;
  for (std::size_t i = 0; i < typed.size();) {
    const rtl::TUtf8Char c = rtl::DecodeUtf8(typed.substr(i));
    if (c.Status == rtl::TUtf8Status::Valid && c.Char >= 0xFF10 && c.Char <= 0xFF19) {
      // The full-width digits are consecutive, so U+FF12 less 0xFF10 is 2, giving '2'.
      plain += static_cast<char>('0' + (c.Char - 0xFF10));
    } else if (c.Status == rtl::TUtf8Status::Valid && (c.Char == 0x3000 || c.Char == '\t' || c.Char == '\r')) {
      // A carriage return left by a CRLF line end becomes a space too, and the trimming below
      // removes it.
      plain += ' ';
    } else {
      // Anything else, malformed bytes included, is kept as typed, so AskInConsole can show it
      // back.
      plain.append(typed, i, c.Length);
    }
    i += c.Length;
  }
  const std::size_t first = plain.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return plain.substr(first, plain.find_last_not_of(' ') - first + 1);
}

std::optional<std::string> ReadAnswerLine(TProgramStreams& streams) {
  if (streams.ReadAnswer) return streams.ReadAnswer();
  std::string line;
  char c;
  bool any = false;
  // One byte at a time, so that nothing after the line break is taken from the input.
  while (streams.Input.Read(&c, 1) == 1) {
    any = true;
    if (c == '\n') return line;
    line += c;
  }
  // A last line without a line break still counts as an answer; none is returned only when not a
  // single byte was read.
  return any ? std::optional<std::string>(line) : std::nullopt;
}

}  // namespace

std::optional<std::size_t> AskInConsole(const TQuestion& question, TProgramStreams& streams, TLanguage language,
                                        const std::string& about) {
  std::string listed = "pumprate-cli: " + about + question.Text(language) + "\n" + Say(language, question.Asked) + "\n";
  for (std::size_t i = 0; i < question.Answers.size(); ++i) {
    listed += "  " + std::to_string(i + 1) + ") " + Say(language, question.Answers[i].Shown) + "\n";
  }
  streams.Error.Write(listed);
  for (int attempt = 0; attempt < 3; ++attempt) {
    streams.Error.Write(Say(language, TMessage::AskPrompt));
    const std::optional<std::string> typed = ReadAnswerLine(streams);
    if (!typed) {
      // No Enter was echoed after the prompt, so the line is ended here.
      streams.Error.Write("\n");
      return std::nullopt;
    }
    const std::string answer = PlainAnswer(*typed);
    if (answer.empty()) return std::nullopt;
    // At most three digits reach std::stoul, so it can neither throw nor overflow. "0002" is
    // therefore asked again, while "002" is taken as 2.
    if (answer.size() < 4 && answer.find_first_not_of("0123456789") == std::string::npos) {
      const std::size_t n = std::stoul(answer);
      // The list is numbered from 1 and the result from 0: typing 2 returns 1. A 0 or a number
      // past the list uses up an attempt.
      if (n >= 1 && n <= question.Answers.size()) return n - 1;
    }
    streams.Error.Write(Say(language, TMessage::AskAgain, {ShownCell(answer)}) + "\n");
  }
  return std::nullopt;
}

// The kind decides how Value is read: a name, a separator character, a row or column number, or a
// unit. For Column and Unit the question's Quantity must be set, as it is dereferenced unchecked.
std::string ApplyAnswer(const TQuestion& question, const TAnswer& answer, TOptions& options) {
  switch (question.Kind) {
    case TQuestionKind::Encoding:
      options.Encoding = answer.Value;
      return "--encoding " + answer.Value;
    case TQuestionKind::Decimal:
      options.Decimal = rtl::TDecimalSeparator(static_cast<char32_t>(answer.Value[0]));
      return "--decimal " + answer.Value;
    case TQuestionKind::HeaderRow:
      // An empty value stands for the answer that the file has no header row.
      if (answer.Value.empty()) {
        options.Columns.Header = false;
        return "--no-header";
      }
      options.HeaderRow = static_cast<unsigned>(std::stoul(answer.Value));
      return "--header-row " + answer.Value;
    case TQuestionKind::Column:
      options.Columns.Chosen[static_cast<std::size_t>(*question.Quantity)] = std::stoul(answer.Value);
      return {};
    case TQuestionKind::Unit:
      break;
  }
  // Only Unit gets here, as the other kinds return inside the switch.
  const std::string key(UnitsKeyOf(*question.Quantity));
  options.Units.emplace_back(key, answer.Value);
  return "--units " + key + "=" + answer.Value;
}

}  // namespace cli
