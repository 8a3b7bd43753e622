// The word processor: an application made for one caller (a private instance), its documents
// opened from .docx and .docm files (the package read with libzip, its parts with pugixml), and the
// members a caller uses: Visible, Documents.Open, ActiveDocument, Activate, the selection (HomeKey,
// EndKey, Find, Text, Shading, InlineShapes.AddPicture, Information), a document's paragraphs,
// ranges, tables and cells, text frames, Save, Close, PrintOut and ExportAsFixedFormat, and Quit,
// which drops unsaved changes. .doc files and damaged packages cannot be read here: opening one
// raises as an unreadable file does.
//
// Positions in a story are byte offsets into the UTF-8 texts the members return: every paragraph
// reads as its text followed by "\r"; a tab reads as "\t" and a line break as "\v".
#pragma once

#include <pugixml.hpp>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace pugi {
class xml_document;
class xml_node;
}  // namespace pugi

namespace word {

// The error the object model raises, with its number.
class WordError : public std::runtime_error {
 public:
  WordError(int number, const std::string& text) : std::runtime_error(text), number_(number) {}
  int Number() const { return number_; }

 private:
  int number_;
};

inline constexpr int kCannotCreateObject = 429;
inline constexpr const char* kCannotCreateObjectText = "ActiveX 部件不能创建对象";
inline constexpr int kCannotOpenFile = 5792;
inline constexpr int kMemberMissing = 5941;

// Selection.HomeKey / EndKey unit, Selection.Information types, ExportAsFixedFormat's PDF type.
inline constexpr int wdStory = 6;
inline constexpr int wdWithInTable = 12;
inline constexpr int wdEndOfRangeRowNumber = 14;
inline constexpr int wdMaximumNumberOfRows = 15;
inline constexpr int wdEndOfRangeColumnNumber = 17;
inline constexpr int wdMaximumNumberOfColumns = 18;
inline constexpr int wdExportFormatPDF = 17;
// Selection.InsertBreak type of a page break.
inline constexpr int wdPageBreak = 7;

// Whether the machine has the word processor (the host program's --no-word clears it).
void SetInstalled(bool installed);
bool Installed();

// Whether a file is a document the word processor can open.
bool CanOpen(const std::string& path);

class Document;
struct DocumentModel;
class WriterProcess;

// A document as a person reads it: paragraphs one a line, table rows with cells separated by tabs,
// pictures as "[图片 W×H]" (points). Raises WordError for a file that cannot be opened.
std::string ReadableText(const std::string& path);

// A paragraph of a story: its range and its text (ending with "\r").
struct Paragraph {
  long start = 0, end = 0;
  std::string text;
};

// An inline picture: its size in points (the extent's EMU ÷ 12700). It stands for its picture while
// the picture stays in the document, as the word processor's own does.
class InlineShape {
 public:
  InlineShape(DocumentModel* model, pugi::xml_node extent) : model_(model), extent_(extent) {}
  double Width() const;
  double Height() const;
  void SetWidth(double points);
  void SetHeight(double points);

 private:
  void SetExtent(const char* attribute, double points);
  DocumentModel* model_;
  pugi::xml_node extent_;
};

// A table cell, addressed from 1 as Table.Cell(row, column).
class Cell {
 public:
  Cell(DocumentModel* model, long table, long row, long column)
      : model_(model), table_(table), row_(row), column_(column) {}
  // Its content followed by the end-of-cell mark "\r\a"; paragraphs separated by "\r".
  std::string Text() const;
  // Replaces the whole content (pictures too); "\n" becomes a line break.
  void SetText(const std::string& text);
  // The row's height in points (w:trHeight; without one: the lines of the fullest cell at their font
  // size × 1.2 plus the cell margins).
  double Height() const;
  // Shading.BackgroundPatternColor: a VB colour long (0xBBGGRR).
  void SetBackgroundPatternColor(long colour);
  // Range.InlineShapes.AddPicture(FileName): the picture at the end of the cell.
  InlineShape AddPicture(const std::string& file);

 private:
  DocumentModel* model_;
  long table_, row_, column_;
};

class Table {
 public:
  Table(DocumentModel* model, long index) : model_(model), index_(index) {}
  // Raises WordError 5941 for a cell that does not exist or that a vertical merge covers.
  Cell CellAt(long row, long column) const;
  long RowCount() const;

 private:
  DocumentModel* model_;
  long index_;
};

// A shape of the document; TextFrame members raise for a shape without a text frame.
class Shape {
 public:
  Shape(DocumentModel* model, long index) : model_(model), index_(index) {}
  bool HasTextFrame() const;
  std::string TextFrameText() const;
  // TextFrame.TextRange.Select
  void SelectTextFrame();
  double Height() const;

 private:
  DocumentModel* model_;
  long index_;
};

// The application's selection: a range of one story (the main story or a text frame's).
class Selection {
 public:
  explicit Selection(class Application* app) : app_(app) {}
  void HomeKey(int unit = wdStory);
  void EndKey(int unit = wdStory);
  // Find.Execute(FindText): literal, case-sensitive, forward, no wrap; within a non-collapsed
  // selection (unless it is the previous match), else from the insertion point to the story's end.
  // The selection moves to the match.
  bool FindExecute(const std::string& text);
  std::string Text() const;
  // Replaces the selected text; the selection then covers the new text.
  void SetText(const std::string& text);
  void SetBackgroundPatternColor(long colour);
  InlineShape AddPicture(const std::string& file);
  // InsertBreak(wdPageBreak): the paragraph is split at the selection's start, a page break closes
  // its first half and the selection moves to the start of the second. Other types raise.
  void InsertBreak(int type = wdPageBreak);
  // InsertFile(FileName, Range "", ConfirmConversions, Link, Attachment): the other document's body
  // (paragraphs, tables, pictures with their parts and relationships renumbered) at the selection
  // of the main story; its styles by id (a style this document lacks gives way to this document's
  // default), its numbering kept as new lists of this document; not its section settings. Only the
  // whole file (Range "") without link or attachment can be inserted; raises for a file that cannot
  // be read. The selection moves to the end of the inserted content.
  void InsertFile(const std::string& file, const std::string& range = "", bool confirmConversions = false,
                  bool link = false, bool attachment = false);
  // Information(12, 14, 15, 17, 18); 0 for other types.
  long Information(int type) const;
  // Selection.SetRange(start, end) within the selection's story.
  void SetRange(long start, long end) {
    start_ = start;
    end_ = end < start ? start : end;
  }
  long Start() const { return start_; }
  long End() const { return end_; }

 private:
  friend class Document;
  friend class Shape;
  DocumentModel& Model() const;
  class Application* app_;
  int story_ = 0;  // 0 the main story, k the k-th text frame
  long start_ = 0, end_ = 0;
};

class Document {
 public:
  explicit Document(std::string path, class Application* app = nullptr);
  ~Document();
  const std::string& FullName() const { return path_; }
  std::string Name() const;
  // The tables of the main story, nested ones not counted.
  long TablesCount() const;
  bool Saved() const;

  // The paragraphs of the main story in order, those in table cells included.
  std::vector<Paragraph> Paragraphs() const;
  // Paragraphs.Count and Paragraphs(index), from 1; raises WordError 5941 for an index outside.
  long ParagraphsCount() const;
  Paragraph Paragraphs(long index) const;
  // StoryRanges: the text of every story of the document as the word processor shows it, paragraphs
  // ending in "\r": the main story and its text frames, then the headers and footers of every
  // section, the footnotes and the endnotes, each part with the text frames it holds (a text box
  // read once, from the form it is shown in).
  std::vector<std::string> StoryRangeTexts() const;
  // Document.Range(start, end).Select
  void SelectRange(long start, long end);
  Table Tables(long index);
  std::vector<Shape> Shapes();

  // Save in place: the changed parts rewritten, every other part byte-identical.
  void Save();
  // PrintOut: one job on the machine's default printer, its pages the document as it stands (saved
  // or not) drawn by LibreOffice Writer.
  void PrintOut();
  // ExportAsFixedFormat(OutputFileName, ExportFormat, …): a PDF of the document as it stands, drawn
  // by LibreOffice Writer; raises and leaves no file on failure (Writer missing, failing or late).
  void ExportAsFixedFormat(const std::string& file, int format);

  DocumentModel& Model() const { return *model_; }

 private:
  // The document's PDF pages, drawn by the application's Writer (or one of its own for a document
  // opened without one); the path lives until the next drawing.
  std::filesystem::path DrawnPages(std::unique_ptr<WriterProcess>& own);
  std::string path_;
  class Application* app_;
  std::unique_ptr<DocumentModel> model_;
};

class Application {
 public:
  // CreateObject("Word.Application"): raises WordError 429 on a machine without the word processor.
  static std::unique_ptr<Application> Create();
  ~Application();

  bool Visible = false;
  // Options: PrintBackground (print while the document stays usable) is kept as set; a job here is
  // spooled at once either way.
  struct ApplicationOptions {
    bool PrintBackground = true;
  } Options;
  // Documents.Open(FileName): raises WordError when the file is missing or cannot be read.
  Document& Open(const std::string& path);
  Document* ActiveDocument() const { return documents_.empty() ? nullptr : documents_.back().get(); }
  long DocumentCount() const { return static_cast<long>(documents_.size()); }
  void Activate() {}
  word::Selection& Selection() { return selection_; }
  // Document.Close: saved first when saveChanges is set, else unsaved changes are dropped.
  void Close(Document& document, bool saveChanges = false);
  // Quit: every document closed, unsaved changes dropped, LibreOffice Writer ended; the object is
  // of no use afterwards.
  void Quit();
  bool HasQuit() const { return quit_; }
  // The LibreOffice Writer that draws the application's documents, started at its first use.
  WriterProcess& Writer();

 private:
  Application();
  std::vector<std::unique_ptr<Document>> documents_;
  std::unique_ptr<WriterProcess> writer_;
  word::Selection selection_;
  bool quit_ = false;
};

}  // namespace word
