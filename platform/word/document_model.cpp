/*
 * Presents the XML of a word-processing document as text with offsets and turns edits at those
 * offsets back into changes of run nodes. WalkBlocks lists a story's paragraphs with their starts
 * and pieces, and ReadStory keeps the result until an edit. An edit finds its paragraph, cuts or
 * splits runs, inserts nodes and then calls Touch, without which kept stories and table layouts
 * would describe the old tree. Offsets count UTF-8 bytes, with one position more for each
 * paragraph end. Numbers for new relationships, pictures and drawings come from counters that
 * Count sets up once.
 */
#include "platform/word/document_model.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/print/drawing_module.h"
#include "platform/system/files.h"
#include "platform/word/document_walk.h"
#include "platform/word/word_application.h"

namespace word {

// The prefix is dropped, so "w:p" and "p" both give "p", whatever prefix the file binds.
const char* LocalName(const pugi::xml_node& n) {
  const char* colon = std::strchr(n.name(), ':');
  return colon ? colon + 1 : n.name();
}

bool Is(const pugi::xml_node& n, const char* local) { return std::strcmp(LocalName(n), local) == 0; }

// Returns an empty node when nothing matches. pugixml lets an empty node be queried like any
// other, so calls can be nested without a check in between.
pugi::xml_node Child(const pugi::xml_node& n, const char* local) {
  for (pugi::xml_node c : n.children())
    if (Is(c, local)) return c;
  return {};
}

double VmlPoints(const std::string& length) {
  char* unit = nullptr;
  const double value = std::strtod(length.c_str(), &unit);
  // strtod leaves unit at the first character it did not use. "36pt" stays 36, "1in" gives 72, and
  // a bare "48" has no unit, counts as pixels and gives 36.
  const std::string u(unit, std::strspn(unit, "abcdefghijklmnopqrstuvwxyz"));
  if (u == "pt") return value;
  if (u == "in") return value * 72;
  if (u == "cm") return value * 72 / 2.54;
  if (u == "mm") return value * 72 / 25.4;
  if (u == "pc") return value * 12;
  return value * 0.75;  // pixels at 96 DPI
}

std::string VmlStyleValue(const std::string& style, const std::string& property) {
  std::size_t from = 0;
  while (from < style.size()) {
    const std::size_t end = std::min(style.find(';', from), style.size());
    const std::string item = style.substr(from, end - from);
    const std::size_t colon = item.find(':');
    if (colon != std::string::npos) {
      std::string name = item.substr(0, colon);
      name.erase(0, name.find_first_not_of(' '));
      name.erase(name.find_last_not_of(' ') + 1);
      if (name == property) {
        std::string value = item.substr(colon + 1);
        value.erase(0, value.find_first_not_of(' '));
        return value;
      }
    }
    from = end + 1;
  }
  return {};
}

// The colour has red in its lowest byte, while the file wants red first: 0x0000FF becomes
// "FF0000".
std::string HexColour(long vbColour) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%02X%02X%02X", static_cast<unsigned>(vbColour & 0xFF),
                static_cast<unsigned>((vbColour >> 8) & 0xFF), static_cast<unsigned>((vbColour >> 16) & 0xFF));
  return buffer;
}

void SetShading(pugi::xml_node properties, const char* element, long colour) {
  pugi::xml_node shd = properties.child(element);
  if (!shd) shd = properties.append_child(element);
  // Old attributes go first, since a theme colour left behind could override the new fill.
  shd.remove_attributes();
  shd.append_attribute("w:val") = "clear";
  shd.append_attribute("w:color") = "auto";
  shd.append_attribute("w:fill") = HexColour(colour).c_str();
}

pugi::xml_node DocumentModel::Body() const { return Child(document.document_element(), "body"); }

namespace {

void CollectTables(pugi::xml_node parent, std::vector<pugi::xml_node>& out) {
  ForEachShown(parent, [&](pugi::xml_node c) {
    if (Is(c, "tbl")) out.push_back(c);
  });
}

bool HoldsTextFrame(pugi::xml_node n) { return static_cast<bool>(n.select_node(".//*[local-name()='txbxContent']").node()); }

}  // namespace

pugi::xml_node ShownBranch(pugi::xml_node alternateContent) {
  // Only one branch is used, since both describe the same drawing and reading both would count its
  // text twice.
  pugi::xml_node choice = Child(alternateContent, "Choice"), fallback = Child(alternateContent, "Fallback");
  // a text box the drawing markup lacks is read from its VML fallback
  if (!choice || (!HoldsTextFrame(choice) && HoldsTextFrame(fallback))) return fallback;
  return choice;
}

// Searches the whole subtree in document order. With descendIntoMatch false, a match inside a
// match is not listed: a text frame nested in another does not become an entry of its own.
void CollectShown(pugi::xml_node n, const char* local, std::vector<pugi::xml_node>& out, bool descendIntoMatch) {
  for (pugi::xml_node c : n.children()) {
    if (WrappingOf(c) == Wrapping::Hidden) continue;  // deleted or moved away: not shown
    if (Is(c, "AlternateContent")) {
      CollectShown(ShownBranch(c), local, out, descendIntoMatch);
      continue;
    }
    if (Is(c, local)) {
      out.push_back(c);
      if (!descendIntoMatch) continue;
    }
    CollectShown(c, local, out, descendIntoMatch);
  }
}

namespace {

// The text pieces of a paragraph: its runs, also those its wrappers hold.
void CollectPieces(pugi::xml_node n, std::vector<TextPiece>& pieces, long& offset) {
  ForEachShown(n, [&](pugi::xml_node c) {
    if (!Is(c, "r")) return;
    for (pugi::xml_node t : c.children()) {
      std::string text;
      if (Is(t, "t")) text = t.text().get();
      else if (Is(t, "tab")) text = "\t";
      else if (Is(t, "br") || Is(t, "cr")) text = "\v";
      else continue;
      // Anything else in a run, such as a picture, takes no offset. A run of "ab", a tab and "c"
      // gives pieces at 0, 2 and 3.
      pieces.push_back({t, c, offset, text});
      offset += static_cast<long>(text.size());
    }
  });
}

// A paragraph's pieces and text, read from its runs.
void ReadParagraph(StoryParagraph& para) {
  para.pieces.clear();
  para.text.clear();
  long inner = 0;
  CollectPieces(para.p, para.pieces, inner);
  for (const TextPiece& piece : para.pieces) para.text += piece.text;
}

void WalkBlocks(pugi::xml_node parent, pugi::xml_node tc, std::vector<StoryParagraph>& out, long& offset) {
  ForEachShown(parent, [&](pugi::xml_node c) {
    if (Is(c, "p")) {
      StoryParagraph para;
      para.p = c;
      para.start = offset;
      para.tc = tc;
      ReadParagraph(para);
      // The extra one is the paragraph's end: "ab" and "c" start at 0 and 3. An empty paragraph
      // takes one position too, so no two paragraphs share an offset.
      offset += static_cast<long>(para.text.size()) + 1;
      out.push_back(std::move(para));
    } else if (Is(c, "tbl")) {
      ForEachShown(c, [&](pugi::xml_node tr) {
        if (Is(tr, "tr"))
          ForEachShown(tr, [&](pugi::xml_node cell) {
            // The cell is passed on, so a paragraph in a nested table carries the innermost cell.
            // Cells and rows add no offsets of their own.
            if (Is(cell, "tc")) WalkBlocks(cell, cell, out, offset);
          });
      });
    }
  });
}

// A picture's bytes: only a regular file of a size a picture can have is read (a named pipe is not
// waited on, a device not read to its end); anything else gives nothing, as a missing file.
std::string ReadFile(const std::string& path) {
  std::string bytes;
  if (!sys::ReadRegularFile(path, bytes, sys::kLargestReadFile)) return {};
  return bytes;
}

}  // namespace

std::vector<pugi::xml_node> DocumentModel::TopTables() const {
  std::vector<pugi::xml_node> out;
  CollectTables(Body(), out);
  return out;
}

std::vector<pugi::xml_node> DocumentModel::TextFrameContents() const {
  std::vector<pugi::xml_node> out;
  // The position in this list, plus one, is the frame's story number in Story.
  CollectShown(Body(), "txbxContent", out, false);
  return out;
}

std::vector<pugi::xml_node> DocumentModel::ShapeNodes() const {
  std::vector<pugi::xml_node> anchors;
  for (pugi::xml_node n : [&] {
         std::vector<pugi::xml_node> all;
         CollectShown(Body(), "anchor", all, false);
         std::vector<pugi::xml_node> vml;
         CollectShown(Body(), "pict", vml, false);
         all.insert(all.end(), vml.begin(), vml.end());
         return all;
       }())
    anchors.push_back(n);
  // document order
  std::sort(anchors.begin(), anchors.end(),
            [](const pugi::xml_node& a, const pugi::xml_node& b) { return a.offset_debug() < b.offset_debug(); });
  return anchors;
}

std::vector<StoryParagraph> DocumentModel::Story(int story) const {
  std::vector<StoryParagraph> out;
  long offset = 0;
  if (story == 0) {
    WalkBlocks(Body(), {}, out, offset);
  } else {
    const auto frames = TextFrameContents();
    // Story 1 is the first text frame; a number past the last frame gives an empty list.
    if (story <= static_cast<int>(frames.size())) WalkBlocks(frames[static_cast<std::size_t>(story - 1)], {}, out, offset);
  }
  return out;
}

const std::vector<StoryParagraph>& DocumentModel::ReadStory(int story) const {
  // The reference stays good only until the next Touch, which may drop or change the entry. Code
  // that edits works on a copy or on a fresh Story.
  const auto kept = stories_.find(story);
  if (kept != stories_.end()) return kept->second;
  return stories_[story] = Story(story);
}

// For changes to the structure, such as paragraphs added, removed or split, and for changes not
// confined to one known paragraph.
void DocumentModel::Touch() {
  changed = true;
  stories_.clear();
  layouts_.clear();
}

// For a change within one paragraph. Its pieces are read again and later paragraphs shift by the
// difference in length: "abc" grown to "abcde" moves them by 2. The list of paragraphs itself must
// be unchanged, or this cheaper update would keep wrong entries.
void DocumentModel::Touch(pugi::xml_node paragraph) {
  changed = true;
  for (auto story = stories_.begin(); story != stories_.end();) {
    std::vector<StoryParagraph>& paragraphs = story->second;
    const auto at = std::find_if(paragraphs.begin(), paragraphs.end(),
                                 [&](const StoryParagraph& p) { return p.p == paragraph; });
    if (at == paragraphs.end()) {  // a text frame in it may have come or gone
      story = stories_.erase(story);
      continue;
    }
    const long before = static_cast<long>(at->text.size());
    ReadParagraph(*at);
    const long moved = static_cast<long>(at->text.size()) - before;
    for (auto later = at + 1; later != paragraphs.end(); ++later) later->start += moved;
    ++story;
  }
  // a table of a text frame inside the paragraph
  std::erase_if(layouts_, [&](const auto& kept) {
    for (pugi::xml_node up = kept.first.parent(); up; up = up.parent())
      if (up == paragraph) return true;
    return false;
  });
}

std::vector<StoryParagraph> DocumentModel::Blocks(pugi::xml_node parent) {
  std::vector<StoryParagraph> out;
  long offset = 0;
  WalkBlocks(parent, {}, out, offset);
  return out;
}

std::vector<StoryParagraph> DocumentModel::CellParagraphs(pugi::xml_node tc) const {
  std::vector<StoryParagraph> out;
  long offset = 0;
  WalkBlocks(tc, tc, out, offset);
  return out;
}

const DocumentModel::TableLayout& DocumentModel::Layout(pugi::xml_node table) const {
  const auto kept = layouts_.find(table);
  if (kept != layouts_.end()) return kept->second;
  TableLayout& layout = layouts_[table];
  layout.rows = ShownChildren(table, "tr");
  for (pugi::xml_node row : layout.rows) {
    layout.cells.push_back(ShownChildren(row, "tc"));
    // The width is that of the longest row, counted in cells: rows of 2 and 3 cells give 3, and a
    // cell spanning several columns counts once.
    layout.columns = std::max(layout.columns, static_cast<long>(layout.cells.back().size()));
  }
  return layout;
}

namespace {

// Whether the character of a UTF-8 sequence starting at text[i] (n bytes long) may stand in XML 1.0.
bool XmlAllows(std::string_view text, std::size_t i) {
  // Control characters other than tab and line ends are banned, and a part holding one would not
  // load as XML. Bytes from 0x80 up pass, apart from the two sequences below.
  const unsigned char c = static_cast<unsigned char>(text[i]);
  if (c < 0x20) return c == '\t' || c == '\n' || c == '\r';
  // U+FFFE and U+FFFF: EF BF BE, EF BF BF
  return !(c == 0xEF && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xBF &&
           (static_cast<unsigned char>(text[i + 2]) & 0xFE) == 0xBE);
}

std::string WithoutForbidden(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A control character drops one byte; for the three-byte sequences the loop's own step adds
    // the third to the two skipped.
    if (XmlAllows(text, i)) out += text[i];
    else if (static_cast<unsigned char>(text[i]) == 0xEF) i += 2;  // the whole U+FFFE / U+FFFF
  }
  return out;
}

bool HoldsForbidden(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!XmlAllows(text, i)) return true;
  return false;
}

void SweepForbidden(pugi::xml_node n) {
  for (pugi::xml_attribute a : n.attributes())
    if (HoldsForbidden(a.value())) a.set_value(WithoutForbidden(a.value()).c_str());
  if ((n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) && HoldsForbidden(n.value()))
    n.set_value(WithoutForbidden(n.value()).c_str());
  for (pugi::xml_node c : n.children()) SweepForbidden(c);
}

}  // namespace

std::vector<DocumentLine> DocumentLines(const std::string& text) {
  // There is always a first line, so empty text gives one empty line. "a\r\nb\fc" gives "a", "b"
  // and "c", the last with pageBreakBefore set.
  std::vector<DocumentLine> lines(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n' || c == '\v' || c == '\f') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lines.push_back({{}, c == '\f'});
    } else if (XmlAllows(text, i)) {
      lines.back().text += c;
    } else if (static_cast<unsigned char>(c) == 0xEF) {
      i += 2;
    }
  }
  return lines;
}

std::string StoryTextOf(const std::vector<DocumentLine>& lines) {
  std::string text;
  // Joined with the character CollectPieces reads for a w:br, so the result equals what the story
  // shows once WriteRuns has written the lines.
  for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\v" : "") + lines[i].text;
  return text;
}

std::string SerializePart(pugi::xml_document& doc) {
  // Changes the tree itself, not a copy: a single forbidden character would make the part
  // unreadable. The raw format adds no indentation, which could pass for text.
  SweepForbidden(doc);
  std::ostringstream out;
  doc.save(out, "", pugi::format_raw);
  return out.str();
}

// Writes one run per line and chains them: each goes after the one before, and all but the first
// open with a w:br. "a\vb" becomes a run with "a" and a run with a break and "b". An empty line
// keeps its run, so blank lines survive.
std::vector<pugi::xml_node> WriteRuns(pugi::xml_node paragraph, pugi::xml_node after, pugi::xml_node rPr,
                                      const std::string& text) {
  std::vector<pugi::xml_node> runs;
  for (const DocumentLine& line : DocumentLines(text)) {
    pugi::xml_node run;
    // after a run inside a hyperlink or a content control: inside it too
    if (after) run = after.parent().insert_child_after("w:r", after);
    else if (pugi::xml_node pPr = Child(paragraph, "pPr")) run = paragraph.insert_child_after("w:r", pPr);
    else run = paragraph.prepend_child("w:r");
    // Run properties have to come first in a run, ahead of break and text.
    if (rPr) run.append_copy(rPr);
    if (!runs.empty()) {
      pugi::xml_node br = run.append_child("w:br");
      if (line.pageBreakBefore) br.append_attribute("w:type") = "page";
    }
    if (!line.text.empty()) {
      pugi::xml_node t = run.append_child("w:t");
      // Without this, leading and trailing spaces could be lost when the file is read.
      t.append_attribute("xml:space") = "preserve";
      t.text().set(line.text.c_str());
    }
    runs.push_back(run);
    after = run;
  }
  return runs;
}

namespace {

// Splits the run of a paragraph at an offset; the node after which text at that offset goes
// (empty: at the paragraph's start).
pugi::xml_node SplitAt(StoryParagraph& para, long at) {
  // Call it on freshly read pieces and read them again afterwards: a cut moves text into a new run
  // that para does not know.
  pugi::xml_node last;
  for (const TextPiece& piece : para.pieces) {
    const long end = piece.start + static_cast<long>(piece.text.size());
    if (at >= end) {
      last = piece.run;
      continue;
    }
    if (at <= piece.start) return last;
    // inside a w:t: the run is cut in two, the second half a copy
    const long cut = at - piece.start;
    pugi::xml_node run = piece.run;
    pugi::xml_node second = run.parent().insert_copy_after(run, run);
    // in the first: drop everything after the piece, keep the piece's head
    bool past = false;
    for (pugi::xml_node c = run.first_child(); c;) {
      pugi::xml_node next = c.next_sibling();
      if (past) run.remove_child(c);
      else if (c == piece.node) {
        c.text().set(piece.text.substr(0, static_cast<std::size_t>(cut)).c_str());
        past = true;
      }
      c = next;
    }
    // in the second: drop everything before the piece, keep the piece's tail
    std::size_t index = 0;
    // The piece is the last child kept in the first half, so the count is also its place in the
    // copy. With rPr, "abcd" and a tab cut at 2, index is 2: the first half keeps rPr and "ab",
    // the copy rPr, "cd" and the tab.
    for (pugi::xml_node c = run.first_child(); c; c = c.next_sibling()) ++index;  // children kept in first
    std::size_t i = 0;
    for (pugi::xml_node c = second.first_child(); c;) {
      pugi::xml_node next = c.next_sibling();
      ++i;
      if (Is(c, "rPr")) {
      } else if (i < index) {
        second.remove_child(c);
      } else if (i == index) {
        c.text().set(piece.text.substr(static_cast<std::size_t>(cut)).c_str());
        c.remove_attribute("xml:space");
        c.append_attribute("xml:space") = "preserve";
      }
      c = next;
    }
    return run;
  }
  return last;
}

// Both ends count as inside. Paragraphs are one position apart, so an offset on an end still
// belongs to one paragraph only. The pointer is into story and lives no longer than it.
StoryParagraph* ParagraphAt(std::vector<StoryParagraph>& story, long offset) {
  for (StoryParagraph& para : story)
    if (offset >= para.start && offset <= para.start + static_cast<long>(para.text.size())) return &para;
  return nullptr;
}

// Removes [from, to) (paragraph offsets) of a paragraph's text.
void Cut(StoryParagraph& para, long from, long to) {
  // Offsets refer to the pieces as read, so one pass can change several without adjusting the
  // range; the pieces are out of date afterwards.
  for (const TextPiece& piece : para.pieces) {
    const long end = piece.start + static_cast<long>(piece.text.size());
    if (end <= from || piece.start >= to) continue;
    if (Is(piece.node, "t")) {
      // For "hello" starting at 3 and a cut of [4, 6), a is 1 and b is 3, which leaves "h" and
      // "lo".
      const long a = std::max(from, piece.start) - piece.start, b = std::min(to, end) - piece.start;
      std::string kept = piece.text.substr(0, static_cast<std::size_t>(a)) + piece.text.substr(static_cast<std::size_t>(b));
      pugi::xml_node t = piece.node;
      t.text().set(kept.c_str());
      if (!t.attribute("xml:space")) t.append_attribute("xml:space") = "preserve";
    } else {
      // A tab or break is a single byte and goes whole; its run stays, even if empty.
      pugi::xml_node run = piece.run;
      run.remove_child(piece.node);
    }
  }
}

pugi::xml_node RunPropertiesAt(const StoryParagraph& para, long at) {
  // The piece that covers or starts at the offset decides: between "ab" and "cd", offset 2 takes
  // the formatting of "cd". At the paragraph's end it is the last piece; a paragraph without
  // pieces gives nothing.
  for (const TextPiece& piece : para.pieces)
    if (at < piece.start + static_cast<long>(piece.text.size()) || &piece == &para.pieces.back())
      return Child(piece.run, "rPr");
  return {};
}

}  // namespace

StoryParagraph DocumentModel::KeptParagraphAt(int story, long offset) const {
  // Returns a copy, so the caller can hold it across the Touch that drops or rewrites the kept
  // one.
  for (const StoryParagraph& para : ReadStory(story))
    if (offset >= para.start && offset <= para.start + static_cast<long>(para.text.size())) return para;
  throw WordError(4605, "此方法或属性无效");
}

// The text is cut from and written into one paragraph (its line breaks are breaks within it): that
// paragraph alone is read again.
std::vector<pugi::xml_node> DocumentModel::Replace(int story, long start, long end, const std::string& text) {
  StoryParagraph para = KeptParagraphAt(story, start);
  const long a = start - para.start;
  const long b = std::min(end - para.start, static_cast<long>(para.text.size()));
  pugi::xml_document keep;
  // Copied before the cut, so new text looks like what it replaces. If bold "ab" before plain "cd"
  // is replaced, offset 0 would resolve to the plain run after the cut.
  if (pugi::xml_node rPr = RunPropertiesAt(para, a)) keep.append_copy(rPr);
  if (b > a) {
    Cut(para, a, b);
    // SplitAt writes text back from the pieces, so pieces from before the cut would bring the
    // removed text back.
    Touch(para.p);
    para = KeptParagraphAt(story, start);  // the paragraph again, after the cut
  }
  pugi::xml_node after = SplitAt(para, a);
  std::vector<pugi::xml_node> runs;
  if (!text.empty()) runs = WriteRuns(para.p, after, keep.first_child(), text);
  // A content control written into shows its text from now on, no longer its placeholder text.
  for (pugi::xml_node up = runs.empty() ? pugi::xml_node() : runs.front().parent(); up && up != para.p; up = up.parent())
    if (Is(up, "sdtContent")) {
      pugi::xml_node properties = Child(up.parent(), "sdtPr");
      properties.remove_child(Child(properties, "showingPlcHdr"));
    }
  Touch(para.p);
  return runs;
}

std::vector<pugi::xml_node> DocumentModel::RunsIn(int story, long start, long end) {
  {
    // Both borders are cut so that the wanted text fills whole runs. Each cut starts from a fresh
    // Story, because the pieces of the first no longer match the tree. For "abcdef" in one run, 2
    // to 4 gives "ab", "cd" and "ef" and returns the run with "cd".
    auto paragraphs = Story(story);
    if (StoryParagraph* para = ParagraphAt(paragraphs, end)) SplitAt(*para, end - para->start);
  }
  {
    auto paragraphs = Story(story);
    if (StoryParagraph* para = ParagraphAt(paragraphs, start)) SplitAt(*para, start - para->start);
  }
  std::vector<pugi::xml_node> runs;
  for (const StoryParagraph& para : Story(story))
    for (const TextPiece& piece : para.pieces) {
      const long s = para.start + piece.start;
      if (s >= start && s + static_cast<long>(piece.text.size()) <= end &&
          (runs.empty() || runs.back() != piece.run))
        runs.push_back(piece.run);
    }
  Touch();
  return runs;
}

pugi::xml_node DocumentModel::SplitParagraph(int story, long offset) {
  auto paragraphs = Story(story);
  StoryParagraph* para = ParagraphAt(paragraphs, offset);
  if (para == nullptr) throw WordError(4605, "此方法或属性无效");
  pugi::xml_node p = para->p;
  // the child of the paragraph after which the second half begins (empty: after its properties); at
  // the paragraph's end everything, pictures included, stays in the first half
  const bool atEnd = offset - para->start >= static_cast<long>(para->text.size());
  pugi::xml_node after = atEnd ? p.last_child() : SplitAt(*para, offset - para->start);
  while (after && after.parent() != p) after = after.parent();
  pugi::xml_node properties = Child(p, "pPr");
  if (!after) after = properties;
  pugi::xml_node second = p.parent().insert_child_after(p.name(), p);
  if (properties) {
    // Both halves keep the style, alignment and list of the paragraph. The section break is left
    // out of the copy because it may exist only once and is moved below.
    pugi::xml_node copy = second.append_copy(properties);
    if (pugi::xml_node section = Child(copy, "sectPr")) copy.remove_child(section);
  }
  for (pugi::xml_node c = after ? after.next_sibling() : p.first_child(); c;) {
    pugi::xml_node next = c.next_sibling();
    // Nodes are moved, not copied, so handles to runs and pictures stay valid.
    if (!Is(c, "pPr")) second.append_move(c);
    c = next;
  }
  // a section break belongs at the end of the second half
  if (pugi::xml_node section = Child(properties, "sectPr")) {
    pugi::xml_node secondProperties = Child(second, "pPr");
    if (!secondProperties) secondProperties = second.prepend_child("w:pPr");
    secondProperties.append_move(section);
  }
  // The number of paragraphs has changed, which the one-paragraph Touch cannot express.
  Touch();
  return second;
}

namespace {

// The number after a prefix at the start of a text ("rId12" → 12); 0 when none follows.
long NumberAfter(std::string_view text, std::string_view prefix) {
  if (text.substr(0, prefix.size()) != prefix) return 0;
  long n = 0;
  for (std::size_t i = prefix.size(); i < text.size() && text[i] >= '0' && text[i] <= '9' && n < 100000000; ++i)
    n = n * 10 + (text[i] - '0');
  return n;
}

}  // namespace

void DocumentModel::Count() {
  // Runs once, on the first request for a number; from then on the counters alone decide, so a new
  // relationship or drawing has to draw its id from them. Each counter holds the next free number:
  // with rId1 and rId7 in the file the next is 8.
  if (counters_.counted) return;
  counters_.counted = true;
  for (pugi::xml_node r : rels.document_element().children()) {
    counters_.relationship = std::max(counters_.relationship, NumberAfter(r.attribute("Id").value(), "rId") + 1);
    counters_.part = std::max(counters_.part, NumberAfter(r.attribute("Target").value(), "media/qorimage") + 1);
  }
  for (const auto& [name, bytes] : addedParts)
    counters_.part = std::max(counters_.part, NumberAfter(name, Folder() + "media/qorimage") + 1);
  for (pugi::xpath_node n : document.select_nodes("//*[local-name()='docPr']"))
    counters_.drawing = std::max(counters_.drawing, static_cast<long>(std::min(n.node().attribute("id").as_llong(), 1LL << 40)) + 1);
}

std::string DocumentModel::NewRelationshipId() {
  Count();
  return "rId" + std::to_string(counters_.relationship++);
}

long DocumentModel::NewDrawingId() {
  Count();
  return counters_.drawing++;
}

// A picture file read as it is to go into a document, before anything of the document changes:
// raises for a file that cannot be read or is no picture.
struct DocumentPicture {
  std::string bytes;
  print::PictureInfo info;
};

namespace {

DocumentPicture ReadDocumentPicture(const std::string& file) {
  std::string bytes = ReadFile(file);
  if (bytes.empty()) throw WordError(5152, "文件名无效：" + file);
  print::DrawingModule& drawing = print::Drawing();
  std::optional<print::PictureInfo> info = drawing.PingPicture(bytes);
  if (!info) throw WordError(5152, "无法插入图片：" + file);
  // a photo its camera recorded as turned goes in as every viewer shows it
  if (info->orientation != 1) {
    std::string upright = drawing.UprightPicture(bytes);
    std::optional<print::PictureInfo> turned = upright.empty() ? std::nullopt : drawing.PingPicture(upright);
    if (turned) {
      bytes = std::move(upright);
      info = turned;
    }
  }
  return {std::move(bytes), *info};
}

}  // namespace

pugi::xml_node DocumentModel::PictureRun(pugi::xml_node parent, pugi::xml_node after, const std::string& file) {
  return PlacePicture(parent, after, ReadDocumentPicture(file));
}

pugi::xml_node DocumentModel::PlacePicture(pugi::xml_node parent, pugi::xml_node after, const DocumentPicture& picture) {
  const std::string& bytes = picture.bytes;
  const print::PictureInfo* info = &picture.info;
  // A picture without a usable resolution counts as 96 DPI: 800 pixels then make 600 points, or
  // 7,620,000 of the file's units at 12,700 to the point.
  const double dpiX = info->SeenDpiX() <= 0 ? 96 : info->SeenDpiX(), dpiY = info->SeenDpiY() <= 0 ? 96 : info->SeenDpiY();
  const double widthPt = info->SeenColumns() * 72.0 / dpiX, heightPt = info->SeenRows() * 72.0 / dpiY;
  std::string extension = info->format;
  for (char& c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  if (extension == "jpg") extension = "jpeg";
  const std::string contentType = "image/" + extension;

  // the part, its relationship and its content type; a picture added before is used again
  Count();
  std::string id, partName;
  // The hash only narrows the search; the bytes are compared as well. A candidate counts only
  // while its relationship still exists and still leads to a part with those bytes.
  const std::size_t hash = std::hash<std::string>{}(bytes);
  for (auto [at, end] = counters_.partsByHash.equal_range(hash); at != end && id.empty(); ++at) {
    for (pugi::xml_node r : rels.document_element().children())  // the relationship, still there?
      if (at->second == r.attribute("Id").value()) {
        const auto part = addedParts.find(PartOfTarget(r.attribute("Target").value()));
        if (part != addedParts.end() && part->second == bytes) id = at->second, partName = part->first;
        break;
      }
  }
  if (id.empty()) {
    const std::string target = "media/qorimage" + std::to_string(counters_.part++) + "." + extension;
    id = NewRelationshipId();
    pugi::xml_node rel = rels.document_element().append_child("Relationship");
    rel.append_attribute("Id") = id.c_str();
    rel.append_attribute("Type") = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";
    rel.append_attribute("Target") = target.c_str();
    partName = PartOfTarget(target);
    addedParts[partName] = bytes;
    counters_.partsByHash.emplace(hash, id);
  }
  const std::string name = partName.substr(partName.rfind('/') + 1);
  bool known = false;
  for (pugi::xml_node d : types.document_element().children("Default"))
    if (std::string(d.attribute("Extension").value()) == extension) known = true;
  if (!known) {
    pugi::xml_node d = types.document_element().prepend_child("Default");
    d.append_attribute("Extension") = extension.c_str();
    d.append_attribute("ContentType") = contentType.c_str();
  }

  const long cx = static_cast<long>(widthPt * 12700 + 0.5), cy = static_cast<long>(heightPt * 12700 + 0.5);
  const long pid = NewDrawingId();
  std::ostringstream xml;
  // The fragment declares each namespace it uses so that it parses on its own; w is dropped again
  // because the document's root binds it.
  xml << "<w:r xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:drawing>"
      << "<wp:inline xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" distT=\"0\" "
         "distB=\"0\" distL=\"0\" distR=\"0\"><wp:extent cx=\""
      << cx << "\" cy=\"" << cy << "\"/><wp:docPr id=\"" << pid << "\" name=\"图片 " << pid
      << "\"/><a:graphic xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><a:graphicData "
         "uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic "
         "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:nvPicPr><pic:cNvPr id=\""
      << pid << "\" name=\"" << name
      << "\"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill><a:blip "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" r:embed=\""
      << id << "\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill><pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\""
      << cx << "\" cy=\"" << cy
      << "\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic></a:graphicData>"
         "</a:graphic></wp:inline></w:drawing></w:r>";
  pugi::xml_document fragment;
  fragment.load_string(xml.str().c_str());
  pugi::xml_node run = fragment.first_child();
  run.remove_attribute("xmlns:w");
  pugi::xml_node placed;
  // The run is copied out of fragment, so nothing in the document depends on it later. With no
  // node to follow, it goes first in the parent but behind its properties.
  if (after) placed = parent.insert_copy_after(run, after);
  else if (pugi::xml_node pPr = Child(parent, "pPr")) placed = parent.insert_copy_after(run, pPr);
  else placed = parent.prepend_copy(run);
  // The one-node Touch works on a paragraph of a story; a parent such as a hyperlink takes the
  // full one.
  if (Is(parent, "p")) Touch(parent);
  else Touch();
  // The size element just placed, so the caller can resize the picture.
  return placed.select_node(".//*[local-name()='extent']").node();
}

pugi::xml_node DocumentModel::InsertPicture(int story, long start, long end, const std::string& file) {
  // a file that is no picture leaves the selected text where it was
  const DocumentPicture picture = ReadDocumentPicture(file);
  // Replacing with nothing deletes the selection. The paragraph is looked up only afterwards,
  // since its pieces have changed.
  if (end > start) Replace(story, start, end, "");
  StoryParagraph para = KeptParagraphAt(story, start);
  pugi::xml_node after = SplitAt(para, start - para.start);
  return PlacePicture(para.p, after, picture);
}

}  // namespace word
