// The parts of an open document the object model works on, and the walk that turns its XML into
// stories of paragraphs with byte offsets.
#pragma once

#include <map>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace word {

class Selection;
struct DocumentPicture;

// A piece of a paragraph's text: a w:t, w:tab or w:br node of a run.
struct TextPiece {
  pugi::xml_node node, run;
  long start = 0;  // within the paragraph
  std::string text;
};

struct StoryParagraph {
  pugi::xml_node p;
  long start = 0;
  std::string text;  // without the closing "\r"
  std::vector<TextPiece> pieces;
  pugi::xml_node tc;  // the innermost cell holding it, if any
};

struct DocumentModel {
  std::string path;
  // The main part, as the package's office-document relationship names it ("word/document.xml").
  std::string mainPart = "word/document.xml";
  pugi::xml_document document, rels, types;
  std::map<std::string, std::string> addedParts;  // part name → bytes
  bool changed = false;
  Selection* selection = nullptr;  // the application's, for TextFrame.TextRange.Select

  pugi::xml_node Body() const;
  // The main part's folder ("word/"), its relationships part ("word/_rels/document.xml.rels"), the
  // part a relationship target of the main part names, and the target that names a part.
  std::string Folder() const;
  std::string RelationshipsPart() const;
  std::string PartOfTarget(const std::string& target) const;
  std::string TargetOfPart(const std::string& part) const;
  std::vector<pugi::xml_node> TopTables() const;
  // Story 0 is the main story, story k the k-th text frame's content.
  std::vector<pugi::xml_node> TextFrameContents() const;
  std::vector<pugi::xml_node> ShapeNodes() const;
  std::vector<StoryParagraph> Story(int story) const;
  // The same, kept from one reading to the next until the document changes (Touch): what the
  // selection, the paragraphs and the cells read for every placeholder of a long report.
  const std::vector<StoryParagraph>& ReadStory(int story) const;
  // Every change of the document's XML ends here: it is unsaved, and the stories are read anew.
  void Touch();
  // A change within one paragraph that adds, moves or removes no paragraph, row or cell (its runs
  // rewritten, a picture placed or sized in it): that paragraph alone is read anew, and those after
  // it move by the change of its length; other stories and the tables inside it are read anew.
  void Touch(pugi::xml_node paragraph);
  // The paragraphs of the blocks under a node (a part's root, a note, a text frame's content) as a
  // story reads them, counted from their start.
  static std::vector<StoryParagraph> Blocks(pugi::xml_node parent);
  // A cell's paragraphs (those of tables in it included) as the story reads them, counted from the
  // cell's start.
  std::vector<StoryParagraph> CellParagraphs(pugi::xml_node tc) const;

  // A table's shown rows and each row's shown cells, kept until the document changes other than
  // within one paragraph: what the cell look-ups and Information count by.
  struct TableLayout {
    std::vector<pugi::xml_node> rows;
    std::vector<std::vector<pugi::xml_node>> cells;  // by row
    long columns = 0;                                // the most cells of a row
  };
  const TableLayout& Layout(pugi::xml_node table) const;

  // Text written into a paragraph at offset (a prior range [start, end) removed): runs after the
  // run at offset, with its formatting, as WriteRuns writes it. Returns the new runs.
  std::vector<pugi::xml_node> Replace(int story, long start, long end, const std::string& text);
  // Runs covering exactly [start, end) of a story (split where needed).
  std::vector<pugi::xml_node> RunsIn(int story, long start, long end);
  // Splits the paragraph holding offset there: what follows moves into a new paragraph after it,
  // with the same paragraph properties (a section's settings stay with the first). The new paragraph.
  pugi::xml_node SplitParagraph(int story, long offset);
  // A run holding the picture, inserted at offset; the new wp:extent.
  pugi::xml_node InsertPicture(int story, long start, long end, const std::string& file);
  // The run of a picture of file placed after `after` in parent (its first content when empty); the
  // new wp:extent. A picture its camera recorded as turned goes in upright, at the size it is seen.
  pugi::xml_node PictureRun(pugi::xml_node parent, pugi::xml_node after, const std::string& file);

  // A relationship id of word/document.xml no relationship has yet ("rIdN").
  std::string NewRelationshipId();
  // A drawing id (wp:docPr) no drawing of the main story has yet.
  long NewDrawingId();

 private:
  // What inserting pictures counts on, found once from the document and counted on from there, so
  // that each new picture costs the same however many went before: the numbers after the highest
  // relationship id, drawing id and picture part name in use; the parts of pictures already added,
  // by their bytes' hash, so that the same picture is stored once.
  struct PictureCounters {
    bool counted = false;
    long relationship = 1, drawing = 1, part = 1;
    std::multimap<std::size_t, std::string> partsByHash;  // hash → relationship id
  } counters_;
  mutable std::map<int, std::vector<StoryParagraph>> stories_;
  mutable std::map<pugi::xml_node, TableLayout> layouts_;
  void Count();
  // A copy of the kept paragraph of a story holding an offset; raises when none does.
  StoryParagraph KeptParagraphAt(int story, long offset) const;
  pugi::xml_node PlacePicture(pugi::xml_node parent, pugi::xml_node after, const DocumentPicture& picture);
};

// A part of the package as saved; empty when it cannot be read.
std::string PackagePart(const std::string& path, const std::string& name);
// A part of a document: added in this session, else as saved in its package.
std::string CurrentPart(const DocumentModel& model, const std::string& name);
// The target of the main part's first relationship of a type; empty when it has none.
std::string RelationshipTarget(const DocumentModel& model, const std::string& type);
// A part name with its "." and ".." steps resolved.
std::string NormalPartName(std::string part);
// Reads the main story, its relationships and the content types of a .docx/.docm package; false when
// the file is no document the word processor can read.
bool LoadDocumentModel(DocumentModel& model, const std::string& path);
// The package's bytes as the document would be saved: its file with the main part, its relationships,
// the content types and the parts added in this session written anew. Raises WordError when the
// file cannot be read or written. Parts of also (name → bytes) are written in place of the document's.
std::string SavedPackage(DocumentModel& model, const std::map<std::string, std::string>& also = {});

// The branch of an mc:AlternateContent the document is read from: its Choice, but its Fallback when
// that alone holds a text box (a text box given only as VML) or there is no Choice.
pugi::xml_node ShownBranch(pugi::xml_node alternateContent);
// Nodes of a local name under n in document order, alternate content read from its shown branch;
// descendIntoMatch also collects matches inside matches.
void CollectShown(pugi::xml_node n, const char* local, std::vector<pugi::xml_node>& out, bool descendIntoMatch);

// A VML length ("50pt", "1.5in", "2cm", "20mm", "48px" or a bare number of pixels) in points.
double VmlPoints(const std::string& length);
// The value of a property of a VML style ("position:absolute;margin-left:10pt"); empty when absent.
std::string VmlStyleValue(const std::string& style, const std::string& property);

const char* LocalName(const pugi::xml_node& n);
bool Is(const pugi::xml_node& n, const char* local);
pugi::xml_node Child(const pugi::xml_node& n, const char* local);
// A text as the word processor holds it when it is written into a document: lines separated by
// line breaks (a line feed, a carriage return, both together, or a vertical tab) or by page breaks
// (a form feed), and in the lines only characters XML 1.0 allows (other control characters, U+FFFE
// and U+FFFF are dropped).
struct DocumentLine {
  std::string text;
  bool pageBreakBefore = false;  // the break before this line is a page break (else a line break)
};
std::vector<DocumentLine> DocumentLines(const std::string& text);
// The text of such lines as a story reads it back: each break a vertical tab.
std::string StoryTextOf(const std::vector<DocumentLine>& lines);
// A part's XML as saved: every text and attribute value first rid of the characters XML 1.0 forbids,
// so that every reader opens it.
std::string SerializePart(pugi::xml_document& doc);

// Text runs written after a node of a paragraph (or as its first runs when after is empty),
// formatted as model (an rPr to copy, may be empty); the text is written as DocumentLines gives it.
std::vector<pugi::xml_node> WriteRuns(pugi::xml_node paragraph, pugi::xml_node after, pugi::xml_node rPr,
                                      const std::string& text);
void SetShading(pugi::xml_node properties, const char* element, long colour);
std::string HexColour(long vbColour);

}  // namespace word
