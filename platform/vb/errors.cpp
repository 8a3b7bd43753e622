/*
 * Maps VB error numbers to the message texts that a RuntimeError built from a number alone
 * carries; a number outside the switch gets the general application-defined text.
 */
#include "platform/vb/errors.h"

namespace vb {

std::string ErrorDescription(int number) {
  switch (number) {
    case kInvalidProcedureCall: return "无效的过程调用或参数";
    case kOverflow: return "溢出";
    case kSubscriptOutOfRange: return "下标越界";
    case kTypeMismatch: return "类型不匹配";
    case kInvalidPatternString: return "无效的模式字符串";
    case kInvalidUseOfNull: return "无效使用 Null";
    default: return "应用程序定义或对象定义错误";
  }
}

RuntimeError::RuntimeError(int number) : std::runtime_error(ErrorDescription(number)), number_(number) {}

}  // namespace vb
