// SPDX-License-Identifier: MIT
#include "cli/dropped_file.h"

#include <algorithm>
#include <cctype>

#include "cli/fatal_error.h"

namespace cli {

namespace {

// Where the file's own name starts, after the last / or \.
std::size_t NameStart(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? 0 : slash + 1;
}

std::string Extension(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  // A dot in a directory name is no extension: in C:\a.b\file the dot is at 4 and the name starts
  // at 7, so the result is empty.
  if (dot == std::string::npos || dot < NameStart(path)) return {};
  std::string extension = path.substr(dot);
  // Lower case lets RefuseWorkbook match .XLSX as well. The length stays the same, which
  // RatedFileName relies on to cut the stem.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

}  // namespace

std::string RatedFileName(const std::string& input, char delimiter,
                          const std::function<bool(const std::string&)>& exists) {
  const std::string extension = Extension(input);
  const std::string stem = input.substr(0, input.size() - extension.size());
  const std::string ending = delimiter == '\t' ? ".txt" : ".csv";
  std::string name = stem + ".rated" + ending;
  // Tries (2), (3) and so on until exists says no; with pumps.rated.csv and pumps.rated (2).csv
  // there, the result is pumps.rated (3).csv.
  for (int n = 2; exists(name); ++n) name = stem + ".rated (" + std::to_string(n) + ")" + ending;
  return name;
}

void RefuseWorkbook(const std::string& input) {
  const std::string extension = Extension(input);
  if (extension == ".xlsx" || extension == ".xlsm" || extension == ".xls" || extension == ".et" || extension == ".ods") {
    // The message gives the file's name without its directory.
    throw TFatalError(TMessage::Workbook, {input.substr(NameStart(input))});
  }
}

}  // namespace cli
