#pragma once
// Test case text that is made only when a test reads it, so that a case of many megabytes costs
// nothing while the test program starts or lists its tests (ctest starts it once per test).

#include <string>
#include <utility>

class LazyText {
 public:
  // Implicit, so that cases are written as plain text.
  LazyText(std::string text) : text_(std::move(text)) {}
  LazyText(const char* text) : text_(text) {}
  // A case that is large: `make` (a captureless lambda with a leading +) builds it.
  LazyText(std::string (*make)()) : make_(make) {}

  std::string Get() const { return make_ != nullptr ? make_() : text_; }

 private:
  std::string text_;
  std::string (*make_)() = nullptr;
};
