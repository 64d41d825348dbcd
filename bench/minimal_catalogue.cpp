// SPDX-License-Identifier: MIT
// The catalogue job done as plainly as it can be, as the yardstick of `pumprate-cli -o OUT FILE`'s
// processor time: reads FILE in 1 MiB blocks, splits each line on commas (flow, head, speed and
// the measured efficiency in the second to fifth cells, the first line a header), converts with
// std::from_chars, rates in doubles with the curves as tables of points, writes each line with
// the specific speed, the efficiency, the error and the margin appended by std::to_chars into a
// temporary file beside OUT, then fsync and rename over OUT. Its digits are not the window's.
//   minimal_catalogue -o OUT FILE
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bench/catalogue_curves.h"

namespace {

constexpr std::size_t kBlock = std::size_t{1} << 20;

std::string g_temporary;

[[noreturn]] void Fail(const char* what, const std::string& name) {
  std::fprintf(stderr, "minimal_catalogue: %s %s: %s\n", what, name.c_str(), std::strerror(errno));
  if (!g_temporary.empty()) unlink(g_temporary.c_str());
  std::exit(2);
}

// The output, gathered into blocks of 1 MiB and written whole.
class TOutput {
 public:
  TOutput(int fd, std::string name) : fd_(fd), name_(std::move(name)) { buffer_.reserve(kBlock + 4096); }
  std::string& Buffer() { return buffer_; }
  void FlushIfFull() {
    if (buffer_.size() >= kBlock) Flush();
  }
  void Flush() {
    for (std::size_t done = 0; done < buffer_.size();) {
      const ssize_t n = write(fd_, buffer_.data() + done, buffer_.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) Fail("cannot write", name_);
      done += static_cast<std::size_t>(n);
    }
    buffer_.clear();
  }

 private:
  int fd_;
  std::string name_;
  std::string buffer_;
};

void AppendNumber(std::string& out, double value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15);
  out.append(text, result.ptr);
}

std::optional<double> Number(std::string_view cell) {
  double value = 0;
  const auto [end, error] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
  if (error != std::errc() || end != cell.data() + cell.size()) return std::nullopt;
  return value;
}

// One data line (without its line end) and what is appended to it.
void RateLine(std::string_view line, std::string& out) {
  std::string_view cells[5];
  std::size_t count = 0;
  for (std::size_t start = 0; count < 5;) {
    const std::size_t comma = line.find(',', start);
    cells[count++] = line.substr(start, comma - start);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  out.append(line);
  const std::optional<double> flow = Number(cells[1]), head = Number(cells[2]), speed = Number(cells[3]);
  if (!flow || !head || !speed) {
    const std::string_view bad = !flow ? cells[1] : !head ? cells[2] : cells[3];
    out += ",,,'";
    out.append(bad);
    out += "' is not a valid floating point value,";
    return;
  }
  const double ns = 3.65 * *speed * std::sqrt(*flow / 3600) / std::pow(*head, 0.75);
  out += ',';
  AppendNumber(out, ns);
  const std::optional<double> base = bench_catalogue::Lookup(bench_catalogue::kFlowCurve, *flow);
  const std::optional<double> correction =
      ns > 0 ? bench_catalogue::Lookup(bench_catalogue::kCorrectionCurve, ns) : std::nullopt;
  if (!base || !correction) {
    out += ",超出范围,,";
    return;
  }
  const double efficiency = *base - *correction;
  out += ',';
  AppendNumber(out, efficiency);
  out += ",,";
  if (count == 5 && !cells[4].empty()) {
    if (const std::optional<double> measured = Number(cells[4])) AppendNumber(out, *measured - efficiency);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 || std::string_view(argv[1]) != "-o") {
    std::fprintf(stderr, "usage: %s -o OUT FILE\n", argv[0]);
    return 2;
  }
  const std::string target = argv[2], input_name = argv[3];
  const int in = open(input_name.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) Fail("cannot open", input_name);
  const std::size_t slash = target.rfind('/');
  g_temporary = slash == std::string::npos ? "." + target + ".XXXXXX"
                                           : target.substr(0, slash + 1) + "." + target.substr(slash + 1) + ".XXXXXX";
  const int fd = mkstemp(g_temporary.data());
  if (fd < 0) {
    g_temporary.clear();
    Fail("cannot write", target);
  }
  fchmod(fd, 0644);
  TOutput output(fd, target);

  // Lines are taken from a buffer that holds what is left of the last block and the next block.
  std::vector<char> buffer(2 * kBlock);
  std::size_t held = 0;
  bool header = true;
  for (bool end_of_file = false; !end_of_file;) {
    if (buffer.size() - held < kBlock) buffer.resize(held + kBlock);  // a line longer than a block
    const ssize_t n = read(in, buffer.data() + held, kBlock);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail("cannot read", input_name);
    end_of_file = n == 0;
    held += static_cast<std::size_t>(n);
    const std::string_view text(buffer.data(), held);
    std::size_t start = 0;
    for (;;) {
      std::size_t stop = text.find('\n', start);
      if (stop == std::string_view::npos) {
        if (!end_of_file || start == held) break;
        stop = held;  // the last line without a line end
      }
      std::string_view line = text.substr(start, stop - start);
      const bool cr = line.ends_with('\r');
      if (cr) line.remove_suffix(1);
      std::string& out = output.Buffer();
      if (header) {
        out.append(line);
        out += ",比转速,国家标准效率(%),错误信息,效率裕量(百分点)";
        header = false;
      } else {
        RateLine(line, out);
      }
      if (cr) out += '\r';
      if (stop < held) out += '\n';
      output.FlushIfFull();
      start = stop + 1;
      if (start >= held) break;
    }
    start = std::min(start, held);
    std::memmove(buffer.data(), buffer.data() + start, held - start);
    held -= start;
  }
  output.Flush();
  if (fsync(fd) != 0 || close(fd) != 0) Fail("cannot write", target);
  if (rename(g_temporary.c_str(), target.c_str()) != 0) Fail("cannot replace", target);
  close(in);
  return 0;
}
