// SPDX-License-Identifier: MIT
// The languages the program speaks to its user: its help, man page and messages.
#pragma once

namespace cli {

enum class TLanguage { En, Zh };

}  // namespace cli
