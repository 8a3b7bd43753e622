// Reading a worksheet part fast: the rows of <sheetData>, which hold nearly all of a large part,
// are read by a scanner made for them; the rest of the part (and every row the scanner does not
// expect) goes to the general parser. The handler gets the same events either way.
//
// The scanner reads UTF-8 rows of plain elements, attributes, text, the five predefined entities
// and character references. A comment, processing instruction or CDATA section, a name outside
// ASCII, a reference to another entity, an invalid character or anything else it does not expect
// sends the part from the start of that row on to the general parser, which then reads it as it
// reads any part (and finds the same faults in it). A part with a document type declaration, or in
// an encoding other than UTF-8, is read by the general parser from the start; rows where a prefix
// of bare names is declared (xlsx_namespaces.h) are read by it too, as it hands on their elements
// by bare name.
//
// A reader of cells may take the plain rows straight (RowSink): rows of <c> elements that hold a
// <v> and an inline string of one <t>, with the attributes such a reader uses, go to it as they
// are, without events; every other row still goes out as events (or to the parser) as above.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xl/files/package/xlsx_xml_stream.h"

namespace xl::xlsx {

struct KnownAttribute;

// The attributes of a plain <row> a reader of cells uses, NUL-ended; nullptr where the tag has none.
struct ScannedRow {
  const char* r = nullptr;
  const char* s = nullptr;
  const char* ht = nullptr;
  const char* customHeight = nullptr;
  const char* customFormat = nullptr;
  const char* hidden = nullptr;
  const char* outlineLevel = nullptr;
  const char* collapsed = nullptr;
};

// A cell of a plain row: its attributes, the text of its <v> and the text of the <t> of its inline
// string (empty when <is> holds none); nullptr where the cell has no such attribute or element.
struct ScannedCell {
  const char* r = nullptr;
  const char* s = nullptr;
  const char* t = nullptr;
  const char* cm = nullptr;
  const char* vm = nullptr;
  const char* ph = nullptr;
  const char* value = nullptr;
  std::size_t valueSize = 0;
  const char* text = nullptr;
  std::size_t textSize = 0;
  const char* textSpace = nullptr;  // the xml:space of that <t>
};

// Takes the plain rows whole, in the order they stand. Stopping the part (through its stream)
// from here stops the scanner as a handler's Stop does.
class RowSink {
 public:
  virtual ~RowSink() = default;
  virtual void Row(const ScannedRow& row, const ScannedCell* cells, std::size_t count) = 0;
};

// Reads whole <row> elements from bytes and hands their events to a handler, a row at a time:
// the events of a row go out only once the whole row is read and found well-formed.
class SheetDataScanner {
 public:
  enum class Result {
    kMore,        // every whole row was read; the rest (if any) is a row not yet whole
    kEnd,         // stopped at the </sheetData> end tag
    kUnexpected,  // stopped at a row (or other markup) the scanner does not read
  };
  // stream (when given) tells when the handler stopped the part: no further event goes out then.
  // sink (when given) takes the plain rows.
  explicit SheetDataScanner(XmlHandler& handler, const XmlStream* stream = nullptr, RowSink* sink = nullptr)
      : handler_(handler), stream_(stream), sink_(sink) {}
  // Reads rows from data; used tells how many bytes went to the handler.
  Result Scan(const char* data, std::size_t size, std::size_t& used);
  // The rows read so far.
  std::size_t Rows() const { return rows_; }

 private:
  enum class Step { kOk, kMore, kUnexpected };
  struct Event {
    enum Kind : std::uint8_t { kStart, kEnd, kText } kind;
    std::uint32_t at;     // arena offset of the name or text
    std::uint32_t size;   // of a text
    std::uint32_t first;  // of a start tag: its first attribute in attributes_, and their count
    std::uint32_t count;
  };
  // A cell of a plain row as read: arena offsets (kNone when absent) of its attributes r, s, t, cm,
  // vm, ph, its value, its text and the xml:space of its text, until the row is whole.
  struct CellAt {
    std::uint32_t at[9];  // as CellSlot counts them
    std::uint32_t valueSize, textSize;
  };
  Step Row(const char*& p, const char* end);
  // A plain row at p, for the sink; kUnexpected for any other row.
  Step PlainRow(const char*& p, const char* end);
  Step PlainCell(const char*& p, const char* end, CellAt& cell);
  // The inline string <is> of a plain cell: at most one <t>, its text's offset and size and the
  // offset of its xml:space.
  Step PlainInline(const char*& p, const char* end, std::uint32_t& at, std::uint32_t& size, std::uint32_t& space);
  // The start tag <name …> at p with known attributes only, each at most once; their arena offsets
  // go to slots. empty tells whether it was "<name …/>".
  Step PlainTag(const char*& p, const char* end, std::string_view name, const KnownAttribute* known,
                std::size_t count, std::uint32_t* slots, bool& empty);
  static Step Blanks(const char*& p, const char* end);
  // The end tag </name> at p.
  static Step PlainEnd(const char*& p, const char* end, std::string_view name);
  // Text up to the next tag into the arena, NUL-ended; its arena offset and size.
  Step PlainText(const char*& p, const char* end, std::uint32_t& at, std::uint32_t& size);
  // An empty text in the arena: its offset.
  std::uint32_t EmptyText();
  // Hands the plain row read to the sink.
  void HandRow();
  // A start tag; nameSize is 0 when the element is empty ("<c/>").
  Step StartTag(const char*& p, const char* end, const char*& name, std::size_t& nameSize);
  Step Name(const char*& p, const char* end);
  Step Content(const char*& p, const char* end, char stop, bool attribute);
  Step AttributeValue(const char*& p, const char* end);
  Step Reference(const char*& p, const char* end);
  void Replay();

  XmlHandler& handler_;
  const XmlStream* stream_;
  RowSink* sink_;
  std::string arena_;  // names, attribute values and texts of the row, each ended by a NUL
  std::vector<Event> events_;
  std::vector<std::uint32_t> attributes_;  // arena offsets: name, value, name, value, …
  std::vector<const char*> pointers_;
  // A plain row as read: its attributes' arena offsets (r, s, ht, customHeight, customFormat,
  // hidden, outlineLevel, collapsed) and its cells; the cells as the sink gets them.
  std::uint32_t rowAt_[8];
  std::vector<CellAt> cellsAt_;
  std::vector<ScannedCell> cells_;
  std::size_t rows_ = 0;
};

// A worksheet part fed as it is inflated: the general parser up to <sheetData>, the scanner for
// its rows, the general parser again from </sheetData> (or from what the scanner does not expect).
class SheetPartStream {
 public:
  // rows (when given) takes the plain rows straight (RowSink).
  explicit SheetPartStream(XmlHandler& handler, RowSink* rows = nullptr);
  SheetPartStream(const SheetPartStream&) = delete;
  SheetPartStream& operator=(const SheetPartStream&) = delete;

  // As XmlStream's.
  bool Feed(const char* data, std::size_t size);
  bool Finish();
  void Stop(const std::string& reason) { xml_.Stop(reason); }
  std::string Error() const { return xml_.Error(); }
  // The rows the scanner read (the rest went to the parser).
  std::size_t RowsScanned() const { return scanner_.Rows(); }

 private:
  enum class Mode { kHead, kRows, kGeneral };
  // Hands the events of the parser on, noting where the rows begin.
  class Watch : public XmlHandler {
   public:
    explicit Watch(SheetPartStream& owner) : owner_(owner) {}
    void Start(const char* name, const char** attributes) override;
    void End(const char* name) override;
    void Text(const char* text, std::size_t size) override { owner_.handler_.Text(text, size); }

   private:
    SheetPartStream& owner_;
    int depth_ = 0;
  };
  bool ToParser(const char* data, std::size_t size);
  bool Head(const char* data, std::size_t size);
  bool Rows(const char* data, std::size_t size);
  // From here on the parser reads everything: rest first, then data.
  bool General(std::string_view rest, const char* data, std::size_t size);
  void Hold(std::string_view bytes);
  static bool CheckProlog(std::string_view head, bool& readable);

  XmlHandler& handler_;
  Watch watch_;
  XmlStream xml_;
  SheetDataScanner scanner_;
  Mode mode_ = Mode::kHead;
  std::string pending_;           // bytes held back: the end of the head, or a row not yet whole
  long long fed_ = 0;             // bytes handed to the parser so far
  long long sheetDataAt_ = -1;    // where the parser found the <sheetData> start tag
  bool prologChecked_ = false;
};

}  // namespace xl::xlsx
