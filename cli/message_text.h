// SPDX-License-Identifier: MIT
// Text from the input (a cell, a typed number) as it may appear in a line on standard error:
// nothing in it can move the cursor, retitle the terminal, end the line or fill the log.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace cli {

// The longest cell a message quotes, in characters.
inline constexpr std::size_t kShownCellLength = 60;

// text with each control character written as an escape: "\n", "\r" and "\t" for the line
// breaks and the tab, "\\" for the backslash, "\x1B" (two upper-case hex digits) for any other
// C0 control, DEL, a C1 control (U+0080 to U+009F) or a byte that is not UTF-8, and "\u2028" and
// "\u2029" for the Unicode line and paragraph separators. Only the first limit characters
// (code points, each counted once however it is written) are shown; when there are more, "…"
// follows them.
std::string ShownText(std::string_view text, std::size_t limit);
// A cell quoted in a message: ShownText cut at kShownCellLength.
std::string ShownCell(std::string_view cell);
// One of the window's error messages for standard error: the text that "'%s' is not a valid
// floating point value" quotes shown as ShownCell shows it; any other message with its control
// characters escaped.
std::string ShownMessage(std::string_view message);

}  // namespace cli
