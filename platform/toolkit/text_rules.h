// SPDX-License-Identifier: MIT
// The two texts the application derives by rule: its title, from the executable's name, and the
// text of the error box, from an error's message.
#pragma once

#include <string>
#include <string_view>

namespace toolkit {

// The executable's file name without its folder and without everything from its first "." on,
// every character after the first lower-cased by the platform's rules: "/opt/RATING.V2.EXE" gives
// "Rating". UTF-8; on Windows "\\" separates folders too.
std::string ApplicationTitle(std::string_view ExecutablePath);

// The message with a "." appended, unless it is empty or its last character's code is at most
// that of "." (0x2E). A message ending in a non-ASCII character always gains the full stop.
std::string ErrorBoxText(std::string_view Message);

}  // namespace toolkit
