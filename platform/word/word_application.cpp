/*
 * Gives documents the form of Word's object model: an Application opens Documents, whose tables,
 * cells, shapes and pictures are small handles onto the document's DocumentModel. Tables, cells
 * and shapes keep one-based numbers and look their nodes up at each call, so an edit can change
 * what a handle points to; no handle may outlive its Document. Text is addressed by a story number
 * and offsets into that story, where each paragraph's mark takes one place. The Application's one
 * Selection works on the active document. Edits reach the file only through Save.
 */
#include "platform/word/word_application.h"

#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <atomic>
#include <sstream>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <pugixml.hpp>

#include "platform/system/file_beside.h"
#include "platform/system/files.h"
#include "platform/system/temporary_file.h"
#include "platform/word/document_model.h"
#include "platform/word/document_walk.h"
#include "platform/word/writer_process.h"

namespace word {
namespace {

std::atomic<bool>& InstalledFlag() {
  static std::atomic<bool> installed{true};
  return installed;
}

double Round(double v) { return std::nearbyint(v); }

}  // namespace

void SetInstalled(bool installed) { InstalledFlag() = installed; }
bool Installed() { return InstalledFlag(); }

// ---- Document ------------------------------------------------------------------------------

Document::Document(std::string path, Application* app)
    : path_(std::move(path)), app_(app), model_(std::make_unique<DocumentModel>()) {
  model_->selection = app_ ? &app_->Selection() : nullptr;
  if (!LoadDocumentModel(*model_, path_)) throw WordError(kCannotOpenFile, "Word 无法打开文件：" + path_);
}

Document::~Document() = default;

std::string Document::Name() const { return std::filesystem::path(path_).filename().string(); }
long Document::TablesCount() const { return static_cast<long>(model_->TopTables().size()); }
bool Document::Saved() const { return !model_->changed; }

namespace {
// The end counts the paragraph mark: "abc" at 10 runs from 10 to 14 and reads "abc\r".
Paragraph ParagraphOf(const StoryParagraph& p) { return {p.start, p.start + static_cast<long>(p.text.size()) + 1, p.text + "\r"}; }
}  // namespace

std::vector<Paragraph> Document::Paragraphs() const {
  std::vector<Paragraph> out;
  for (const StoryParagraph& p : model_->ReadStory(0)) out.push_back(ParagraphOf(p));
  return out;
}

long Document::ParagraphsCount() const { return static_cast<long>(model_->ReadStory(0).size()); }

Paragraph Document::Paragraphs(long index) const {
  const auto& story = model_->ReadStory(0);
  if (index < 1 || index > static_cast<long>(story.size())) throw WordError(kMemberMissing, "集合所要求的成员不存在。");
  return ParagraphOf(story[static_cast<std::size_t>(index - 1)]);
}

void Document::SelectRange(long start, long end) {
  if (app_ == nullptr) return;
  word::Selection& s = app_->Selection();
  // The range is in the main story, with the start held at 0 or above and the end never before it:
  // (-5, 3) gives 0 to 3, (8, 3) gives 8 to 8.
  s.story_ = 0;
  s.start_ = std::max(0L, start);
  s.end_ = std::max(s.start_, end);
}

Table Document::Tables(long index) {
  if (index < 1 || index > TablesCount()) throw WordError(kMemberMissing, "集合所要求的成员不存在。");
  return Table(model_.get(), index);
}

std::vector<Shape> Document::Shapes() {
  std::vector<Shape> out;
  const long n = static_cast<long>(model_->ShapeNodes().size());
  for (long i = 1; i <= n; ++i) out.emplace_back(model_.get(), i);
  return out;
}

void Document::Save() {
  // The package is written into a file made new beside the document (never one or a link left there
  // under a name known in advance), through the handle it was made with, and put in its place; a
  // file marked read-only is not replaced.
  const std::string saved = SavedPackage(*model_);
  sys::FileBeside aside(path_, ".docx");
  if (!aside.Ok() || !aside.Write(saved) || !aside.Commit()) throw WordError(5153, "无法保存文件：" + path_);
  // Reached only when the file is in place: a failed save raises above, and the document still
  // counts as unsaved.
  model_->addedParts.clear();
  model_->changed = false;
}

// ---- Tables and cells ----------------------------------------------------------------------

namespace {

pugi::xml_node TableNode(DocumentModel* model, long index) {
  const auto tables = model->TopTables();
  if (index < 1 || index > static_cast<long>(tables.size())) throw WordError(kMemberMissing, "集合所要求的成员不存在。");
  return tables[static_cast<std::size_t>(index - 1)];
}

pugi::xml_node CellNode(DocumentModel* model, long table, long row, long column) {
  const DocumentModel::TableLayout& layout = model->Layout(TableNode(model, table));
  if (row < 1 || row > static_cast<long>(layout.rows.size())) throw WordError(kMemberMissing, "集合所要求的成员不存在。");
  const std::vector<pugi::xml_node>& cells = layout.cells[static_cast<std::size_t>(row - 1)];
  if (column < 1 || column > static_cast<long>(cells.size())) throw WordError(kMemberMissing, "集合所要求的成员不存在。");
  pugi::xml_node tc = cells[static_cast<std::size_t>(column - 1)];
  // A cell merged downwards is reached only through its top cell, the one marked "restart". The
  // cells below carry a vMerge with another value or none, and raise: in a merge over rows 2 to 4,
  // rows 3 and 4 have no member there.
  pugi::xml_node vMerge = Child(Child(tc, "tcPr"), "vMerge");
  if (vMerge && std::string(vMerge.attribute("w:val").value()) != "restart")
    throw WordError(kMemberMissing, "集合所要求的成员不存在。");
  return tc;
}

// Marks stand between the paragraphs and the cell's end mark closes the text: "a" and "b" give
// "a\rb\r\a", an empty cell "\r\a".
std::string CellText(DocumentModel* model, pugi::xml_node tc) {
  std::string text;
  // the cell's paragraphs (nested tables included) as the story reads them
  const std::vector<StoryParagraph> paragraphs = model->CellParagraphs(tc);
  for (std::size_t i = 0; i < paragraphs.size(); ++i) text += paragraphs[i].text + (i + 1 < paragraphs.size() ? "\r" : "");
  return text + "\r\a";
}

double FontSizeOf(pugi::xml_node n, const DocumentModel& model) {
  // sz counts half points, so 21 is 10.5 points. The first size found under n stands for all of
  // it.
  if (pugi::xml_node sz = n.select_node(".//*[local-name()='rPr']/*[local-name()='sz']").node())
    return sz.attribute("w:val").as_double() / 2;
  (void)model;
  return 10.5;
}

}  // namespace

long Table::RowCount() const { return static_cast<long>(model_->Layout(TableNode(model_, index_)).rows.size()); }

Cell Table::CellAt(long row, long column) const {
  // Called for its checks: a missing cell raises here, not at the first use of the handle.
  CellNode(model_, index_, row, column);
  return Cell(model_, index_, row, column);
}

std::string Cell::Text() const { return CellText(model_, CellNode(model_, table_, row_, column_)); }

void Cell::SetText(const std::string& text) {
  pugi::xml_node tc = CellNode(model_, table_, row_, column_);
  auto paragraphs = ShownChildren(tc, "p");
  pugi::xml_node first = paragraphs.empty() ? pugi::xml_node() : paragraphs.front();
  // The formatting of the first run that has any is copied out here, because removing that run
  // below destroys its nodes. Without one, keep stays empty and WriteRuns gets an empty node.
  pugi::xml_document keep;
  if (first)
    if (pugi::xml_node rPr = first.select_node(".//*[local-name()='r']/*[local-name()='rPr']").node()) keep.append_copy(rPr);
  // everything shown but the cell's properties and its first paragraph's properties goes (the
  // content control holding the first paragraph stays, one left empty goes)
  std::vector<pugi::xml_node> gone;
  // Nodes are gathered first and removed afterwards: the walk reads the next sibling from the node
  // just visited, which must still be there.
  ForEachShown(tc, [&](pugi::xml_node c) {
    if (!Is(c, "tcPr") && c != first) gone.push_back(c);
  });
  for (pugi::xml_node c : gone) c.parent().remove_child(c);
  DropEmptyWrappers(tc);
  // A cell must hold at least one paragraph, even when the text is empty.
  if (!first) first = tc.append_child("w:p");
  for (pugi::xml_node c = first.first_child(); c;) {
    pugi::xml_node next = c.next_sibling();
    if (!Is(c, "pPr")) first.remove_child(c);
    c = next;
  }
  if (!text.empty()) WriteRuns(first, {}, keep.first_child(), text);
  // a cell of one paragraph keeps its paragraphs: that one alone is read again
  if (gone.empty() && !paragraphs.empty()) model_->Touch(first);
  else model_->Touch();
}

double Cell::Height() const {
  pugi::xml_node tc = CellNode(model_, table_, row_, column_);
  pugi::xml_node tr = Holder(tc, "tr");
  // A height set on the row, in twentieths of a point, is taken as it is: 567 gives 28.35. Zero or
  // none leads to the estimate below.
  if (pugi::xml_node h = Child(Child(tr, "trPr"), "trHeight"))
    if (h.attribute("w:val").as_double() > 0) return h.attribute("w:val").as_double() / 20;
  double margins = 0;
  // The step empties tbl, so the body runs once at most, for the nearest table.
  for (pugi::xml_node tbl = Holder(tr, "tbl"); tbl; tbl = {}) {
    pugi::xml_node mar = Child(Child(tbl, "tblPr"), "tblCellMar");
    margins += Child(mar, "top").attribute("w:w").as_double() / 20 + Child(mar, "bottom").attribute("w:w").as_double() / 20;
  }
  double fullest = 0;
  // The fullest cell sets the height, at one line of 1.2 times the font size per paragraph: three
  // paragraphs at 10.5 make 37.8. Margins of 100 twentieths at top and bottom add 10.
  for (pugi::xml_node cell : ShownChildren(tr, "tc")) {
    double lines = 0;
    for (pugi::xml_node p : ShownChildren(cell, "p")) lines += FontSizeOf(p, *model_) * 1.2;
    fullest = std::max(fullest, lines);
  }
  return fullest + margins;
}

void Cell::SetBackgroundPatternColor(long colour) {
  pugi::xml_node tc = CellNode(model_, table_, row_, column_);
  pugi::xml_node tcPr = Child(tc, "tcPr");
  // WordprocessingML wants tcPr before the cell's content, hence prepended.
  if (!tcPr) tcPr = tc.prepend_child("w:tcPr");
  SetShading(tcPr, "w:shd", colour);
  // shading changes no text, row or cell: what was read of the stories and tables stays true
  model_->changed = true;
}

InlineShape Cell::AddPicture(const std::string& file) {
  pugi::xml_node tc = CellNode(model_, table_, row_, column_);
  auto paragraphs = ShownChildren(tc, "p");
  pugi::xml_node p = paragraphs.empty() ? tc.append_child("w:p") : paragraphs.back();
  pugi::xml_node last;
  for (pugi::xml_node c : p.children()) last = c;
  if (last && Is(last, "pPr")) last = {};
  return InlineShape(model_, model_->PictureRun(p, last, file));
}

// ---- Inline pictures -----------------------------------------------------------------------

void InlineShape::SetExtent(const char* attribute, double points) {
  // There are 12700 EMU to a point: 100.5 points give 1276350.
  const long long emu = static_cast<long long>(Round(points * 12700));
  extent_.attribute(attribute).set_value(emu);
  // the picture's own transform follows
  if (pugi::xml_node ext = extent_.parent().select_node(".//*[local-name()='xfrm']/*[local-name()='ext']").node())
    ext.attribute(attribute).set_value(emu);
  model_->Touch(Holder(extent_, "p"));
}

double InlineShape::Width() const { return extent_.attribute("cx").as_double() / 12700; }
double InlineShape::Height() const { return extent_.attribute("cy").as_double() / 12700; }
// Each side is set alone and the other keeps its size, so the proportions change unless both are
// set.
void InlineShape::SetWidth(double points) { SetExtent("cx", points); }
void InlineShape::SetHeight(double points) { SetExtent("cy", points); }

// ---- Shapes --------------------------------------------------------------------------------

namespace {
pugi::xml_node ShapeNode(DocumentModel* model, long index) {
  const auto shapes = model->ShapeNodes();
  if (index < 1 || index > static_cast<long>(shapes.size())) throw WordError(kMemberMissing, "集合所要求的成员不存在。");
  return shapes[static_cast<std::size_t>(index - 1)];
}
// The story number of a shape's text frame; raises for a shape without one.
int FrameStory(DocumentModel* model, long index) {
  pugi::xml_node shape = ShapeNode(model, index);
  pugi::xml_node content = shape.select_node(".//*[local-name()='txbxContent']").node();
  if (!content) throw WordError(4120, "参数值错误：该形状没有文本框。");
  const auto frames = model->TextFrameContents();
  // Story 0 is the main text, so the frame at place i of the list is story i + 1; the number holds
  // only while the list keeps its order.
  for (std::size_t i = 0; i < frames.size(); ++i)
    if (frames[i] == content) return static_cast<int>(i + 1);
  throw WordError(4120, "参数值错误：该形状没有文本框。");
}
}  // namespace

bool Shape::HasTextFrame() const {
  return static_cast<bool>(ShapeNode(model_, index_).select_node(".//*[local-name()='txbxContent']").node());
}

std::string Shape::TextFrameText() const {
  std::string text;
  for (const StoryParagraph& p : model_->ReadStory(FrameStory(model_, index_))) text += p.text + "\r";
  return text;
}

void Shape::SelectTextFrame() {
  const int story = FrameStory(model_, index_);
  long end = 0;
  // The last paragraph leaves its end here, mark included: "ab" and "c" start at 0 and 3 and give
  // 5.
  for (const StoryParagraph& p : model_->ReadStory(story)) end = p.start + static_cast<long>(p.text.size()) + 1;
  Selection* selection = model_->selection;
  if (selection == nullptr) return;
  selection->story_ = story;
  selection->start_ = 0;
  selection->end_ = std::max(0L, end);
}


double Shape::Height() const {
  pugi::xml_node shape = ShapeNode(model_, index_);
  if (pugi::xml_node extent = Child(shape, "extent")) return extent.attribute("cy").as_double() / 12700;
  // VML: the height in the shape's style
  if (pugi::xml_node v = shape.select_node(".//*[@style]").node()) {
    const std::string height = VmlStyleValue(v.attribute("style").value(), "height");
    if (!height.empty()) return VmlPoints(height);
  }
  return 0;
}

// ---- Selection -----------------------------------------------------------------------------

DocumentModel& Selection::Model() const {
  // Asked for at each call, so the story and offsets are read against whichever document is active
  // now; Open and Close therefore put the selection back to the start.
  Document* document = app_->ActiveDocument();
  if (document == nullptr) throw WordError(4248, "没有打开的文档，所以该命令无效。");
  return document->Model();
}

void Selection::HomeKey(int) {
  story_ = 0;
  start_ = end_ = 0;
}

void Selection::EndKey(int) {
  // The main story always ends with a paragraph after its last table, as the word processor keeps it.
  if (story_ == 0) {
    pugi::xml_node body = Model().Body();
    pugi::xml_node last = body.last_child();
    // The section's properties, when present, close the body and must stay last: the new paragraph
    // goes between the table and them.
    if (last && Is(last, "sectPr")) last = last.previous_sibling();
    if (last && Is(last, "tbl")) {
      body.insert_child_after("w:p", last);
      Model().Touch();
    }
  }
  long end = 0;
  // Without the + 1 of SelectTextFrame the caret stands before the last mark: for "ab" and "c" at
  // 4, not 5.
  for (const StoryParagraph& p : Model().ReadStory(story_)) end = p.start + static_cast<long>(p.text.size());
  start_ = end_ = end;
}

bool Selection::FindExecute(const std::string& text) {
  if (text.empty()) return false;
  // A selection that is the found text itself (the previous match) searches on after it.
  const bool within = end_ > start_ && Text() != text;
  // Any other selection bounds the search to itself; a caret or a previous match searches on to
  // the story's end. In "abcabc" a caret at 0 finds "abc" at 0 to 3, then at 3 to 6, then nothing,
  // and the selection stays on the last match.
  const long from = within ? start_ : end_;
  for (const StoryParagraph& p : Model().ReadStory(story_)) {
    const long pEnd = p.start + static_cast<long>(p.text.size());
    if (pEnd < from) continue;
    // Each paragraph is searched by itself, so a match never runs over a mark. With p.start 10 and
    // from 12 the search begins at 2; in paragraphs starting after from it begins at 0.
    const std::size_t at = p.text.find(text, static_cast<std::size_t>(std::max(0L, from - p.start)));
    if (at == std::string::npos) continue;
    const long s = p.start + static_cast<long>(at), e = s + static_cast<long>(text.size());
    // Matches come in story order, so once one ends past the selection no later one can fit.
    if (within && e > end_) return false;
    start_ = s;
    end_ = e;
    return true;
  }
  return false;
}

std::string Selection::Text() const {
  std::string story;
  for (const StoryParagraph& p : Model().ReadStory(story_)) story += p.text + "\r";
  // substr throws for a start beyond the text, so that case is answered here; an end beyond it is
  // cut by substr itself.
  if (start_ >= static_cast<long>(story.size())) return "";
  return story.substr(static_cast<std::size_t>(start_), static_cast<std::size_t>(end_ - start_));
}

void Selection::SetText(const std::string& text) {
  Model().Replace(story_, start_, end_, text);
  // The selection comes to cover the new text, its length measured on the text in story form and
  // not on the argument's own size.
  end_ = start_ + static_cast<long>(StoryTextOf(DocumentLines(text)).size());
}

void Selection::SetBackgroundPatternColor(long colour) {
  for (pugi::xml_node run : Model().RunsIn(story_, start_, end_)) {
    pugi::xml_node rPr = Child(run, "rPr");
    if (!rPr) rPr = run.prepend_child("w:rPr");
    SetShading(rPr, "w:shd", colour);
  }
}

InlineShape Selection::AddPicture(const std::string& file) {
  DocumentModel& model = Model();
  pugi::xml_node extent = model.InsertPicture(story_, start_, end_, file);
  end_ = start_;
  return InlineShape(&model, extent);
}

long Selection::Information(int type) const {
  DocumentModel& model = Model();
  const auto& story = model.ReadStory(story_);
  // the paragraph holding the end of the selection: the last one starting at or before it
  const long end = end_ > start_ ? end_ - 1 : end_;
  // A selection's end lies one past its last character, so the place before it is looked up: 0 to
  // 3 over "ab\r" asks for 2, still in the paragraph at 0. The binary search needs the starts in
  // ascending order.
  const auto after = std::upper_bound(story.begin(), story.end(), end,
                                      [](long offset, const StoryParagraph& p) { return offset < p.start; });
  const StoryParagraph* at = after == story.begin() ? nullptr : &*(after - 1);
  // The place of the mark, start plus size, still belongs to the paragraph; an offset beyond it
  // belongs to none.
  if (at != nullptr && end > at->start + static_cast<long>(at->text.size())) at = nullptr;
  // Word's True is -1 and its False 0; the other questions answer -1 outside a table.
  if (at == nullptr || !at->tc) return type == wdWithInTable ? 0 : -1;
  pugi::xml_node tc = at->tc, tr = Holder(tc, "tr");
  const DocumentModel::TableLayout& layout = model.Layout(Holder(tr, "tbl"));
  const auto row = std::find(layout.rows.begin(), layout.rows.end(), tr);
  if (row == layout.rows.end()) return 0;
  const std::vector<pugi::xml_node>& cells = layout.cells[static_cast<std::size_t>(row - layout.rows.begin())];
  switch (type) {
    case wdWithInTable: return -1;  // True
    case wdEndOfRangeRowNumber: return static_cast<long>(row - layout.rows.begin()) + 1;
    case wdEndOfRangeColumnNumber: return static_cast<long>(std::find(cells.begin(), cells.end(), tc) - cells.begin()) + 1;
    case wdMaximumNumberOfRows: return static_cast<long>(layout.rows.size());
    case wdMaximumNumberOfColumns: return layout.columns;
    default: return 0;
  }
}

// ---- Application ---------------------------------------------------------------------------

Application::Application() : selection_(this) {}
Application::~Application() = default;

WriterProcess& Application::Writer() {
  if (writer_ == nullptr) writer_ = std::make_unique<WriterProcess>();
  return *writer_;
}

std::unique_ptr<Application> Application::Create() {
  if (!Installed()) throw WordError(kCannotCreateObject, kCannotCreateObjectText);
  return std::unique_ptr<Application>(new Application());
}

Document& Application::Open(const std::string& path) {
  if (quit_) throw WordError(462, "远程服务器不存在或不可用");
  if (!std::filesystem::exists(path)) throw WordError(5174, "找不到该文件：" + path);
  // If the constructor raises, nothing has been added. The list holds pointers, so references to
  // open documents stay good while it grows.
  documents_.push_back(std::make_unique<Document>(path, this));
  selection_.HomeKey();
  return *documents_.back();
}

void Application::Close(Document& document, bool saveChanges) {
  // A save that fails raises before the document is dropped, so it stays open. After the erase,
  // the reference and the handles got from it are dead.
  if (saveChanges && !document.Saved()) document.Save();
  std::erase_if(documents_, [&](const std::unique_ptr<Document>& d) { return d.get() == &document; });
  selection_.HomeKey();
}

void Application::Quit() {
  // Unsaved changes are dropped with the documents; once quit_ is set, Open raises.
  documents_.clear();
  writer_.reset();
  quit_ = true;
}

}  // namespace word
