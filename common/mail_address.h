// The two address rules of the mail functions: reducing one address entry to a plain address, and
// the check of a typed address.
#pragma once

#include <string>
#include <string_view>

namespace qor {

// The plain address of one entry ("张三<zs@example.com>", "<zs@example.com>" or "zs@example.com"
// all give "zs@example.com"); an empty text when the entry cannot be an address (it ends with ".",
// has no "@" or starts with one, or has no "." from its third character on).
std::string NormaliseMailAddress(std::string_view entry);

// True for an address of the form local@domain.com: exactly one "@", both parts made only of
// letters, digits, "_", "-" and ".", neither part beginning or ending with ".", no "..", a domain
// with a "." and a last label of "com" in any letter case.
bool IsValidMailAddress(std::string_view address);

}  // namespace qor
