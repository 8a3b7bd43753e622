// VB run-time errors. A conversion or string routine that VB would stop with a run-time error throws
// vb::RuntimeError carrying VB's error number and the Chinese system's message, so that an
// "On Error" style caller can catch it, read Number() and go on.
#pragma once

#include <stdexcept>
#include <string>

namespace vb {

// The error numbers the helpers raise.
enum ErrorNumber : int {
  kInvalidProcedureCall = 5,  // 无效的过程调用或参数
  kOverflow = 6,              // 溢出
  kSubscriptOutOfRange = 9,   // 下标越界
  kTypeMismatch = 13,         // 类型不匹配
  kInvalidPatternString = 93, // 无效的模式字符串
  kInvalidUseOfNull = 94,     // 无效使用 Null
};

class RuntimeError : public std::runtime_error {
 public:
  explicit RuntimeError(int number);
  RuntimeError(int number, const std::string& description)
      : std::runtime_error(description), number_(number) {}
  int Number() const { return number_; }

 private:
  int number_;
};

// VB's description text of an error number ("类型不匹配" for 13).
std::string ErrorDescription(int number);

}  // namespace vb
