// SPDX-License-Identifier: MIT
// Files dropped onto the program (or sent to it from Explorer's "Send to" menu) on Windows: each
// is rated into a new file beside it, never over an existing one.
#pragma once

#include <functional>
#include <string>

namespace cli {

// NAME.rated.csv beside input (NAME.rated.txt for a tab-separated one), or NAME.rated (2).csv and
// so on when that exists; exists tells whether a file of that name is there.
std::string RatedFileName(const std::string& input, char delimiter,
                          const std::function<bool(const std::string&)>& exists);

// Raises TFatalError for an Excel workbook (.xlsx, .xlsm, .xls), which must be saved as CSV first.
void RefuseWorkbook(const std::string& input);

}  // namespace cli
