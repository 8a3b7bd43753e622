#include "platform/word/document_walk.h"

#include <cstring>

#include "platform/word/document_model.h"

namespace word {

Wrapping WrappingOf(pugi::xml_node n) {
  const char* local = LocalName(n);
  for (const char* through : {"sdt", "ins", "moveTo", "smartTag", "customXml", "hyperlink", "fldSimple", "dir", "bdo"})
    if (std::strcmp(local, through) == 0) return Wrapping::Through;
  if (std::strcmp(local, "del") == 0 || std::strcmp(local, "moveFrom") == 0) return Wrapping::Hidden;
  return Wrapping::Content;
}

pugi::xml_node WrappedContent(pugi::xml_node wrapper) { return Is(wrapper, "sdt") ? Child(wrapper, "sdtContent") : wrapper; }

std::vector<pugi::xml_node> ShownChildren(pugi::xml_node parent, const char* local) {
  std::vector<pugi::xml_node> out;
  ForEachShown(parent, [&](pugi::xml_node c) {
    if (Is(c, local)) out.push_back(c);
  });
  return out;
}

pugi::xml_node NthShown(pugi::xml_node parent, const char* local, long index) {
  pugi::xml_node found;
  if (index < 1) return found;
  // the walk goes on past the match, but a table's rows are few next to the work done with each
  ForEachShown(parent, [&](pugi::xml_node c) {
    if (!found && Is(c, local) && --index == 0) found = c;
  });
  return found;
}

pugi::xml_node Holder(pugi::xml_node n, const char* local) {
  for (pugi::xml_node up = n.parent(); up; up = up.parent())
    if (Is(up, local)) return up;
  return {};
}

long ShownIndex(pugi::xml_node n, const char* holderLocal) {
  long index = 0, at = 0;
  ForEachShown(Holder(n, holderLocal), [&](pugi::xml_node c) {
    if (at == 0 && Is(c, LocalName(n))) {
      ++index;
      if (c == n) at = index;
    }
  });
  return at;
}

void DropEmptyWrappers(pugi::xml_node n) {
  for (pugi::xml_node c = n.first_child(); c;) {
    pugi::xml_node next = c.next_sibling();
    if (c.type() == pugi::node_element && WrappingOf(c) == Wrapping::Through) {
      DropEmptyWrappers(WrappedContent(c));
      bool holds = false;
      for (pugi::xml_node k : WrappedContent(c).children()) holds = holds || k.type() == pugi::node_element;
      if (!holds) n.remove_child(c);
    }
    c = next;
  }
}

}  // namespace word
