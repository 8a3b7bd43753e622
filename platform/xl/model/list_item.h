// The item of a sheet's list that an object (a hyperlink, a table) names by its place; an object
// kept past the deletion of its item names none, and using it raises as the host does.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/xl/model/host_error.h"

namespace xl {

template <class T>
T& ListItem(std::vector<T>& list, std::size_t index) {
  if (index >= list.size()) throw HostError("应用程序定义或对象定义错误");
  return list[index];
}

}  // namespace xl
