// SPDX-License-Identifier: MIT
// Where an output goes, so that two outputs of one run that are one file are told apart from two
// files, however each is spelt. The places are found by files_posix.cpp and files_windows.cpp.
#pragma once

#include <optional>

#include <string>

#include "cli/byte_stream.h"
#include "cli/fatal_error.h"

namespace cli {

struct TOutputPlace {
  // The file the name reaches, its links followed, when there is one.
  std::optional<TFileIdentity> File;
  // Else the folder the file would be made in (its links followed) and its name there; on
  // Windows the name in upper case, names being the same there whatever their case.
  std::optional<TFileIdentity> Folder;
  std::string Name;
  // The null device, which takes any number of outputs.
  bool Null = false;
};

// The place of an output's name; none when not even its folder can be found (it cannot be
// written then either).
std::optional<TOutputPlace> PlaceOf(const std::string& path);
// Standard output's place: the file, pipe or terminal it is (so /dev/stdout given with it is
// found to be it); none when that cannot be told.
std::optional<TOutputPlace> StandardOutputPlace();

// Whether two places are one file: the same file, or the same name in the same folder. The null
// device is never one with anything.
bool SamePlace(const TOutputPlace& a, const TOutputPlace& b);

// The refusal of an output file the user may not write, which --force overrides.
TFatalError ReadOnlyError(const std::string& path);

// Refuses (TFatalError) a chart that would be written where the rated table goes: -o's file
// (table), or with no -o standard output (standard_output, its place when the table goes there).
void RefuseChartOverTable(const std::string& chart, const std::string& table,
                          const std::optional<TOutputPlace>& standard_output);

}  // namespace cli
