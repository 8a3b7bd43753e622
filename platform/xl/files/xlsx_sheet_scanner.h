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
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xl/files/xlsx_xml_stream.h"

namespace xl::xlsx {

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
  explicit SheetDataScanner(XmlHandler& handler, const XmlStream* stream = nullptr)
      : handler_(handler), stream_(stream) {}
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
  Step Row(const char*& p, const char* end);
  // A start tag; nameSize is 0 when the element is empty ("<c/>").
  Step StartTag(const char*& p, const char* end, const char*& name, std::size_t& nameSize);
  Step Name(const char*& p, const char* end);
  Step Content(const char*& p, const char* end, char stop, bool attribute);
  Step Reference(const char*& p, const char* end);
  void Replay();

  XmlHandler& handler_;
  const XmlStream* stream_;
  std::string arena_;  // names, attribute values and texts of the row, each ended by a NUL
  std::vector<Event> events_;
  std::vector<std::uint32_t> attributes_;  // arena offsets: name, value, name, value, …
  std::vector<const char*> pointers_;
  std::size_t rows_ = 0;
};

// A worksheet part fed as it is inflated: the general parser up to <sheetData>, the scanner for
// its rows, the general parser again from </sheetData> (or from what the scanner does not expect).
class SheetPartStream {
 public:
  explicit SheetPartStream(XmlHandler& handler);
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
