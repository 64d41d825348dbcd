// SPDX-License-Identifier: MIT
// The whole program run in-process on its arguments and a standard input, and a folder of files
// of its own for each test.
#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cli/byte_stream.h"
#include "cli/csv_reader.h"
#include "cli/program.h"

namespace cli_test {

namespace fs = std::filesystem;

struct TRun {
  int Status;
  std::string Output;
  std::string Error;
};

inline TRun RunCli(const std::vector<std::string>& arguments, std::string input = {}, bool dropped = false) {
  cli::TStringSource stdin_source(std::move(input));
  cli::TStringSink out, err;
  cli::TProgramStreams streams{stdin_source, out, err, false, std::nullopt, dropped};
  const int status = cli::RunProgram(arguments, streams);
  return {status, out.Text, err.Text};
}

// The records of a UTF-8 text, as the program reads them with the delimiter given (or the one its
// first line uses most).
inline std::vector<cli::TCsvRecord> ReadRecords(const std::string& text, std::optional<char> delimiter = std::nullopt) {
  struct TWhole final : cli::TTextSource {
    std::string text;
    bool given = false;
    bool Read(std::string& out) override {
      if (given || text.empty()) return false;
      given = true;
      out += text;
      return true;
    }
  } source;
  source.text = text;
  cli::TCsvReader reader(source);
  reader.SetDelimiter(delimiter ? *delimiter : cli::DetectDelimiter(reader.FirstLine()));
  std::vector<cli::TCsvRecord> records;
  cli::TCsvRecord record;
  while (reader.Next(record)) records.push_back(record);
  return records;
}

// A folder of its own for each test, removed afterwards.
class Folder {
 public:
  Folder() {
    static int counter = 0;
    path_ = fs::temp_directory_path() /
            ("pumprate-cli-test-" + std::to_string(std::random_device{}()) + "-" + std::to_string(++counter));
    fs::create_directories(path_);
  }
  ~Folder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  std::string Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path_ / fs::u8path(name), std::ios::binary) << bytes;
    return Path(name);
  }
  std::string Path(const std::string& name) const {
    const std::u8string path = (path_ / fs::u8path(name)).u8string();
    return std::string(path.begin(), path.end());
  }
  std::string Read(const std::string& name) const {
    std::ifstream file(path_ / fs::u8path(name), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }
  std::size_t Files() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(path_), fs::directory_iterator()));
  }

 private:
  fs::path path_;
};

}  // namespace cli_test
