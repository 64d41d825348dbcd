// SPDX-License-Identifier: MIT
// The chart and the rated table of one run are never one file, however the two names are spelt:
// refused with exit status 2 and nothing written. The null device takes both.
#include "cli/output_place.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/program.h"
#include "tests/cli/cli_run.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;
using cli_test::Folder;
using cli_test::TRun;

const std::string kCatalogue = "Q,H,n\n50,20,2900\n";

TRun RunWith(const std::vector<std::string>& arguments, const std::optional<cli::TOutputPlace>& standard_output = {}) {
  cli::TStringSource input("");
  cli::TStringSink out, err;
  cli::TProgramStreams streams{input, out, err, false, std::nullopt, false, standard_output};
  const int status = cli::RunProgram(arguments, streams);
  return {status, out.Text, err.Text};
}

// Runs in the test's folder, so that names can be relative.
class OutputNames : public testing::Test {
 protected:
  OutputNames() : previous_(fs::current_path()) {
    fs::current_path(folder_.Path(""));
    folder_.Write("in.csv", kCatalogue);
    fs::create_directory(folder_.Path("sub"));
  }
  ~OutputNames() override { fs::current_path(previous_); }
  Folder folder_;
  fs::path previous_;
};

TEST_F(OutputNames, OneNewFileSpeltTwoWaysIsRefused) {
  const std::vector<std::pair<std::string, std::string>> spellings = {
      {"new.csv", "./new.csv"},
      {"new.csv", folder_.Path("new.csv")},
      {folder_.Path("new.csv"), "sub/../new.csv"},
      {"sub/new.csv", "./sub//new.csv"},
#ifdef _WIN32
      {"new.csv", "NEW.CSV"},
      {"new.csv", "sub\\..\\New.csv"},
#endif
  };
  for (const auto& [table, chart] : spellings) {
    for (const bool exists : {false, true}) {
      SCOPED_TRACE(table + " and " + chart + (exists ? ", existing" : ", new"));
      if (exists) folder_.Write(table, "old");
      const TRun run = RunWith({"-o", table, "--chart", chart, "in.csv"});
      EXPECT_EQ(run.Status, 2);
      EXPECT_NE(run.Error.find("is the rated table's file; write the chart to another file"), std::string::npos)
          << run.Error;
      EXPECT_EQ(fs::exists(table), exists);
      if (exists) {
        EXPECT_EQ(folder_.Read(table), "old");
      }
      // in.csv, sub/ and the old file: no temporary file anywhere.
      const auto files = std::distance(fs::recursive_directory_iterator("."), fs::recursive_directory_iterator());
      EXPECT_EQ(files, exists ? 3 : 2);
      fs::remove(table);
    }
  }
}

#ifndef _WIN32
TEST_F(OutputNames, ALinkToTheNewFileIsThatFile) {
  fs::create_symlink("new.csv", "link.svg");
  const TRun run = RunWith({"-o", "new.csv", "--chart", "link.svg", "in.csv"});
  EXPECT_EQ(run.Status, 2);
  EXPECT_FALSE(fs::exists("new.csv"));
  // Names that differ in case are two files here.
  const TRun two = RunWith({"-o", "new.csv", "--chart", "NEW.csv", "in.csv"});
  EXPECT_EQ(two.Status, 0) << two.Error;
  EXPECT_TRUE(fs::exists("new.csv") && fs::exists("NEW.csv"));
}
#endif

TEST_F(OutputNames, TheNullDeviceTakesBoth) {
#ifdef _WIN32
  const std::string null = "NUL";
#else
  const std::string null = "/dev/null";
#endif
  const TRun run = RunWith({"-o", null, "--chart", null, "in.csv"});
  EXPECT_EQ(run.Status, 0) << run.Error;
  EXPECT_EQ(RunWith({"--chart", null, "in.csv"}, cli::PlaceOf(null)).Status, 0);
}

// Standard output is an output only when the table goes there.
TEST_F(OutputNames, StandardOutputIsTheTablesWithoutMinusO) {
  folder_.Write("out.csv", "");
  const std::optional<cli::TOutputPlace> standard_output = cli::PlaceOf("out.csv");
  const TRun run = RunWith({"--chart", folder_.Path("out.csv"), "in.csv"}, standard_output);
  EXPECT_EQ(run.Status, 2);
  EXPECT_NE(run.Error.find("is standard output, where the rated table goes"), std::string::npos) << run.Error;
  EXPECT_EQ(run.Output, "");
  EXPECT_EQ(RunWith({"--chart", "./out.csv", "50", "20", "2900"}, standard_output).Status, 2);
  EXPECT_EQ(RunWith({"--no-table", "--chart", "out.csv", "in.csv"}, standard_output).Status, 0);
  EXPECT_EQ(RunWith({"-o", "t.csv", "--chart", "out.csv", "in.csv"}, standard_output).Status, 0);
}

TEST(OutputPlace, IsNoneWithoutItsFolder) {
  EXPECT_FALSE(cli::PlaceOf("no-such-folder-here/x.csv"));
  Folder folder;
  const std::optional<cli::TOutputPlace> a = cli::PlaceOf(folder.Path("a.csv"));
  ASSERT_TRUE(a);
  EXPECT_FALSE(a->File);
  EXPECT_TRUE(a->Folder);
  EXPECT_FALSE(cli::SamePlace(*a, *cli::PlaceOf(folder.Path("b.csv"))));
}

// A table or chart file the user may not write is refused unless --force, though its folder
// would let it be replaced; with --force it is replaced and stays read-only. (As root every file
// is writable: there the script test runs it as another user.)
TEST(ReadOnlyOutput, IsRefusedUnlessForced) {
#ifndef _WIN32
  if (geteuid() == 0) GTEST_SKIP() << "as root every file may be written";
#endif
  const fs::perms read_only = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  for (const char* option : {"-o", "--chart"}) {
    SCOPED_TRACE(option);
    Folder folder;
    const std::string input = folder.Write("in.csv", kCatalogue);
    const std::string out = folder.Write("out", "old");
    fs::permissions(out, read_only);
    const TRun refused = RunWith({option, out, input});
    EXPECT_EQ(refused.Status, 2);
    EXPECT_NE(refused.Error.find("cannot write " + out + ": it is read-only for this user; give --force to replace it"),
              std::string::npos)
        << refused.Error;
    EXPECT_EQ(folder.Read("out"), "old");
    EXPECT_EQ(folder.Files(), 2u);
    const TRun forced = RunWith({"--force", option, out, input});
    EXPECT_EQ(forced.Status, 0) << forced.Error;
    EXPECT_NE(folder.Read("out"), "old");
    EXPECT_EQ(fs::status(out).permissions() & fs::perms::owner_write, fs::perms::none);
    EXPECT_EQ(folder.Files(), 2u);
    fs::permissions(out, fs::perms::owner_write, fs::perm_options::add);
  }
}

}  // namespace
