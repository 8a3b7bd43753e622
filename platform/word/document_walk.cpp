#include "platform/word/document_walk.h"

#include <cstring>

#include "platform/word/document_model.h"

namespace word {

Wrapping WrappingOf(pugi::xml_node n) {
  const char* local = LocalName(n);
  // paragraphs, runs, rows, cells, texts and their properties, the most of a document, at a glance
  if (local[0] == 'p' || local[0] == 'r' || local[0] == 't') return Wrapping::Content;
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

namespace {

// The walk of NthShown, ended at the match.
pugi::xml_node NthShownFrom(pugi::xml_node parent, const char* local, long& index) {
  for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    switch (WrappingOf(c)) {
      case Wrapping::Content:
        if (Is(c, local) && --index == 0) return c;
        break;
      case Wrapping::Through:
        if (pugi::xml_node found = NthShownFrom(WrappedContent(c), local, index)) return found;
        break;
      case Wrapping::Hidden: break;
    }
  }
  return {};
}

}  // namespace

pugi::xml_node NthShown(pugi::xml_node parent, const char* local, long index) {
  if (index < 1) return {};
  return NthShownFrom(parent, local, index);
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
