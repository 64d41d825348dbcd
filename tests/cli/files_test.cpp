// SPDX-License-Identifier: MIT
// The file layer's error paths against the real system calls, a fault made on request in the
// next calls: interrupted and short reads and writes are carried on, a failed write, flush or
// rename leaves the old file and no temporary one. And the ends of a run that are not its
// file's: standard output closed at its other end, memory running out.
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>

#include "cli/byte_stream.h"
#include "cli/console.h"
#include "cli/fatal_error.h"
#include "cli/program.h"
#include "tests/cli/cli_run.h"
#include "tests/support/reference_duties.h"

#ifdef _WIN32
#include <windows.h>

#include "cli/files.h"
#else
#include <errno.h>

#include "cli/posix_calls.h"
#endif

namespace {

using test_support::ExampleTexts;

using cli_test::Folder;
using cli_test::RunCli;
using cli_test::TRun;

std::string Rows(int n) {
  std::string csv = "Q,H,n\n";
  for (int i = 0; i < n; ++i) csv += "50,20,2900\n";
  return csv;
}

std::string RatedRows(int n) {
  // An all-ASCII input's table starts with a byte-order mark, for the appended captions.
  std::string csv = "\xEF\xBB\xBFQ,H,n,比转速,国家标准效率(%),错误信息\n";
  for (int i = 0; i < n; ++i) csv += "50,20,2900," + ExampleTexts(",") + ",\n";
  return csv;
}

// A standard output that takes limit bytes and then fails as given.
template <typename TFailure>
class TFailingSink final : public cli::TByteSink {
 public:
  explicit TFailingSink(std::size_t limit) : limit_(limit) {}
  void Write(std::string_view bytes) override {
    if (Text.size() + bytes.size() > limit_) throw TFailure();
    Text.append(bytes);
  }
  std::string Text;

 private:
  std::size_t limit_;
};

template <typename TFailure>
TRun RunWithFailingOutput(const std::vector<std::string>& arguments, std::size_t limit) {
  cli::TStringSource input("");
  TFailingSink<TFailure> out(limit);
  cli::TStringSink err;
  cli::TProgramStreams streams{input, out, err, false, std::nullopt, false};
  const int status = cli::RunProgram(arguments, streams);
  return {status, out.Text, err.Text};
}

// The reader of standard output gone: exit 2, nothing said, the chart's temporary file removed.
TEST(BrokenPipe, EndsTheRunQuietlyAndLeavesNoTemporaryFile) {
  Folder folder;
  const std::string input = folder.Write("in.csv", Rows(20000));
  const TRun run = RunWithFailingOutput<cli::TBrokenPipe>({"--chart", folder.Path("c.svg"), input}, 100000);
  EXPECT_EQ(run.Status, 2);
  EXPECT_EQ(run.Error, "");
  EXPECT_FALSE(run.Output.empty());
  EXPECT_EQ(folder.Files(), 1u);
}

TEST(OutOfMemory, IsExit2WithAPlainMessageAndNoTemporaryFile) {
  Folder folder;
  const std::string input = folder.Write("in.csv", Rows(20000));
  folder.Write("c.svg", "old");
  const TRun run = RunWithFailingOutput<std::bad_alloc>({"--chart", folder.Path("c.svg"), input}, 100000);
  EXPECT_EQ(run.Status, 2);
  EXPECT_EQ(run.Error, "pumprate-cli: out of memory\n");
  EXPECT_EQ(folder.Read("c.svg"), "old");
  EXPECT_EQ(folder.Files(), 2u);
}

#ifdef _WIN32

// The console's close, the user's log-off and the system's shut-down remove the temporary files as
// Ctrl+C does, the old file left as it was.
TEST(ConsoleEvents, RemoveTheTemporaryFilesAsCtrlCDoes) {
  Folder folder;
  folder.Write("out.csv", "old");
  for (const DWORD event : {CTRL_C_EVENT, CTRL_BREAK_EVENT, CTRL_CLOSE_EVENT, CTRL_LOGOFF_EVENT, CTRL_SHUTDOWN_EVENT}) {
    SCOPED_TRACE(event);
    const auto table = cli::TOutputFile::Open(folder.Path("out.csv"), std::nullopt);
    const auto chart = cli::TOutputFile::Open(folder.Path("c.svg"), std::nullopt, cli::TMessage::ContentsChart);
    table->Write("new");
    EXPECT_EQ(folder.Files(), 3u);
    EXPECT_FALSE(cli::ConsoleControlHandler()(event));
    EXPECT_EQ(folder.Files(), 1u);
    EXPECT_EQ(folder.Read("out.csv"), "old");
  }
}

#else

using cli::posix::TCall;

class SystemCallFault : public testing::Test {
 protected:
  void TearDown() override { cli::posix::ClearFaults(); }
  Folder folder_;
};

// Interrupted reads and writes, and writes that take only part of their bytes, are carried on
// to the same table.
TEST_F(SystemCallFault, InterruptedAndShortCallsAreCarriedOn) {
  const std::string input = folder_.Write("in.csv", Rows(3000));
  const struct {
    const char* Name;
    void (*Fault)();
  } faults[] = {
      {"read interrupted", [] { cli::posix::FailNext(TCall::Read, 3, EINTR); }},
      {"write interrupted", [] { cli::posix::FailNext(TCall::Write, 3, EINTR); }},
      {"short writes", [] { cli::posix::ShortenNextWrites(40, 1000); }},
  };
  for (const auto& fault : faults) {
    SCOPED_TRACE(fault.Name);
    fault.Fault();
    const TRun run = RunCli({"-o", folder_.Path("out.csv"), input});
    EXPECT_EQ(run.Status, 0) << run.Error;
    EXPECT_EQ(folder_.Read("out.csv"), RatedRows(3000));
    EXPECT_EQ(folder_.Files(), 2u);
    cli::posix::ClearFaults();
  }
}

// A call that fails outright: exit 2 naming the file and the system's reason, the old file as it
// was and no temporary file beside it.
TEST_F(SystemCallFault, FailedCallLeavesTheOldFile) {
  const std::string input = folder_.Write("in.csv", Rows(3000));
  const struct {
    const char* Name;
    TCall Call;
    int Error;
    const char* Says;
  } faults[] = {
      {"read", TCall::Read, EIO, "cannot read "},
      {"write", TCall::Write, ENOSPC, "cannot write "},
      {"flush", TCall::Fsync, EIO, "cannot write "},
      {"rename", TCall::Rename, EXDEV, "cannot replace "},
  };
  for (const auto& fault : faults) {
    SCOPED_TRACE(fault.Name);
    folder_.Write("out.csv", "old");
    cli::posix::FailNext(fault.Call, 1, fault.Error);
    const TRun run = RunCli({"-o", folder_.Path("out.csv"), input});
    EXPECT_EQ(run.Status, 2);
    EXPECT_NE(run.Error.find(fault.Says), std::string::npos) << run.Error;
    EXPECT_NE(run.Error.find(std::strerror(fault.Error)), std::string::npos) << run.Error;
    EXPECT_EQ(folder_.Read("out.csv"), "old");
    EXPECT_EQ(folder_.Files(), 2u);
    cli::posix::ClearFaults();
  }
}

// The program's own standard output: EPIPE is the broken pipe; standard error's failures are
// dropped, there being nowhere to report them.
TEST_F(SystemCallFault, StandardOutputBrokenPipeAndStandardErrorDropped) {
  cli::posix::FailNext(TCall::Write, 1, EPIPE);
  EXPECT_THROW(cli::StandardOutput().Write("x"), cli::TBrokenPipe);
  cli::posix::FailNext(TCall::Write, 1, ENOSPC);
  EXPECT_THROW(cli::StandardOutput().Write("x"), cli::TFatalError);
  cli::posix::FailNext(TCall::Write, 1, EPIPE);
  EXPECT_NO_THROW(cli::StandardError().Write("x"));
}

#endif

}  // namespace
