/*
 * Sorts the nodes of a document into content, wrappers and hidden parts by local name, and finds
 * nodes on that footing. WrappingOf makes the choice for ForEachShown, with which ShownChildren
 * collects; DropEmptyWrappers goes by the same choice after an edit. Holder looks the other way,
 * up the parents.
 */
#include "platform/word/document_walk.h"

#include <cstring>

#include "platform/word/document_model.h"

namespace word {

Wrapping WrappingOf(pugi::xml_node n) {
  const char* local = LocalName(n);
  // a row deleted with tracking is not shown, as text deleted so
  if (local[0] == 't' && local[1] == 'r' && local[2] == '\0')
    return Child(Child(n, "trPr"), "del") ? Wrapping::Hidden : Wrapping::Content;
  // paragraphs, runs, rows, cells, texts and their properties, the most of a document, at a glance
  if (local[0] == 'p' || local[0] == 'r' || local[0] == 't') return Wrapping::Content;
  // No name here may begin with p, r or t: those have been answered above and never get this far.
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

// Starts at the parent, so n itself is never the answer; without a holder the node is empty.
pugi::xml_node Holder(pugi::xml_node n, const char* local) {
  for (pugi::xml_node up = n.parent(); up; up = up.parent())
    if (Is(up, local)) return up;
  return {};
}

void DropEmptyWrappers(pugi::xml_node n) {
  for (pugi::xml_node c = n.first_child(); c;) {
    pugi::xml_node next = c.next_sibling();
    if (c.type() == pugi::node_element && WrappingOf(c) == Wrapping::Through) {
      // Inner wrappers go first, so that one holding nothing but emptied wrappers goes too.
      DropEmptyWrappers(WrappedContent(c));
      bool holds = false;
      for (pugi::xml_node k : WrappedContent(c).children()) holds = holds || k.type() == pugi::node_element;
      if (!holds) n.remove_child(c);
    }
    c = next;
  }
}

}  // namespace word
