// The one walk of a document's content every reader goes by (the stories and Find, the tables' rows
// and cells, Information, the story ranges, the readable text): a node's content as the word
// processor shows it. What a document may wrap around runs, paragraphs, tables, rows and cells is
// passed through (content controls, tracked insertions and moves to, smart tags, custom XML,
// hyperlinks, simple fields, text direction); what it does not show is left out (tracked deletions,
// of text and of rows, and the places text was moved from).
#pragma once

#include <pugixml.hpp>
#include <vector>

namespace word {

enum class Wrapping {
  Content,  // a node of the content itself (a run, a paragraph, a row, a cell, properties, marks)
  Through,  // a wrapper whose content is shown in its place
  Hidden,   // content the word processor does not show
};

Wrapping WrappingOf(pugi::xml_node n);
// The node a wrapper holds its content in (a content control's sdtContent, else the wrapper itself).
pugi::xml_node WrappedContent(pugi::xml_node wrapper);

// Visits the content children of parent in document order, wrappers passed through and hidden
// content left out. enter(wrapper) may keep the walk out of a wrapper by returning false (a field
// that stands for something else than its text).
template <class Visit, class Enter>
void ForEachShown(pugi::xml_node parent, Visit&& visit, Enter&& enter) {
  for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    switch (WrappingOf(c)) {
      case Wrapping::Content: visit(c); break;
      case Wrapping::Through:
        if (enter(c)) ForEachShown(WrappedContent(c), visit, enter);
        break;
      case Wrapping::Hidden: break;
    }
  }
}

template <class Visit>
void ForEachShown(pugi::xml_node parent, Visit&& visit) {
  ForEachShown(parent, visit, [](pugi::xml_node) { return true; });
}

// The shown children of a local name ("tr", "tc", "p", "r"), in order.
std::vector<pugi::xml_node> ShownChildren(pugi::xml_node parent, const char* local);
// The nearest node of a local name holding n (its row for a cell, its table for a row).
pugi::xml_node Holder(pugi::xml_node n, const char* local);
// Wrappers under n left without any content (a content control whose last paragraph went).
void DropEmptyWrappers(pugi::xml_node n);

}  // namespace word
