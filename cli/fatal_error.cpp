// SPDX-License-Identifier: MIT
#include "cli/fatal_error.h"

namespace cli {

TFatalError::TFatalError(TMessage message, std::vector<TArgument> arguments)
    : std::runtime_error(Say(TLanguage::En, message, arguments)) {
  // Moved only now, since the base class's initializer has already used the arguments for the
  // English text.
  lines_.push_back({message, std::move(arguments)});
  english_ = std::runtime_error::what();
}

TFatalError& TFatalError::Then(TMessage message, std::vector<TArgument> arguments) {
  english_ += "\n" + Say(TLanguage::En, message, arguments);
  lines_.push_back({message, std::move(arguments)});
  return *this;
}

std::string TFatalError::Text(TLanguage language) const {
  std::string text;
  for (const TLine& line : lines_) {
    if (!text.empty()) text += '\n';
    text += Say(language, line.Message, line.Arguments);
  }
  return text;
}

// The base class's text is fixed at construction, so the lines added by Then are found only in
// english_.
const char* TFatalError::what() const noexcept { return english_.c_str(); }

}  // namespace cli
