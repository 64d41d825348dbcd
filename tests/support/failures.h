// SPDX-License-Identifier: MIT
// The first few failing cases of a property test, so one report names them without flooding the
// output when a rule breaks for many inputs.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace test_support {

class TFailures {
 public:
  void Add(const std::string& what) {
    if (count_++ < 10) listed_ += what + "\n";
  }
  void Expect() const { EXPECT_EQ(count_, 0) << "first failures:\n" << listed_; }

 private:
  long count_ = 0;
  std::string listed_;
};

}  // namespace test_support
