#include "platform/xl/model/linked_books.h"

#include "platform/vb/compare.h"

namespace xl {

const LinkedSheet* LinkedBook::Sheet(std::string_view name) const {
  for (const LinkedSheet& s : sheets)
    if (vb::StrComp(name, s.name, vb::CompareMethod::Text) == 0) return &s;
  return nullptr;
}

}  // namespace xl
