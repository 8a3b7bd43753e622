// The pieces of the .xlsx reader: styles, sheets and comments, each read from its part into the
// workbook model.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "platform/xl/files/parts/xlsx_style_map.h"
#include "platform/xl/model/carried_parts.h"
#include "platform/xl/model/character_runs.h"
#include "platform/xl/model/date_system.h"
#include "platform/xl/model/linked_books.h"
#include "platform/xl/model/picture.h"
#include "platform/xl/model/style.h"
#include "platform/xl/model/worksheet.h"

namespace xl::xlsx {

class ZipPackage;

// The cell formats of styles.xml (cellXfs), interned into the workbook's table.
struct ReadStyles {
  std::vector<StyleId> ids;    // by xf index
  std::vector<bool> dateXf;    // the xf shows dates
  std::vector<std::optional<long>> dxfFills;  // by dxf index: the fill colour of a conditional format
  std::vector<std::string> dxfXml;             // by dxf index: the format as stored
  std::vector<ConditionFormat> dxfFormats;     // by dxf index: what else it shows (font, borders, …)
  FileColors colors;                           // the theme's and the palette's, for the texts' runs
  std::string paletteXml;                      // the workbook's own palette as written, "" when none
  CarriedNamedStyles namedStyles;
  bool dates1904 = false;                      // the workbook counts dates from 1904

  StyleId Id(std::size_t xf) const { return xf < ids.size() ? ids[xf] : kDefaultStyle; }
  bool IsDate(std::size_t xf) const { return xf < dateXf.size() && dateXf[xf]; }
};

// The twelve colours of the workbook's theme (dk1, lt1, dk2, lt2, accent1…6, hyperlink, followed
// hyperlink), as theme indexes count them (0 = lt1, 1 = dk1, 2 = lt2, 3 = dk2, 4… accents, 10 and 11
// the hyperlinks).
std::vector<long> ReadThemeColors(const std::string& themeXml);

// False when the part is given but is no well-formed XML.
bool ReadStyleSheet(const std::string& stylesXml, const std::vector<long>& theme, StyleTable& table,
                    ReadStyles& out);

// The shared strings of a workbook: their texts side by side in blocks, so that a large table
// costs little more than its texts.
class SharedStrings {
 public:
  std::size_t Size() const { return size_; }
  std::string_view At(std::size_t i) const {
    const Slot& s = slots_[i >> kPieceShift][i & (kPieceSlots - 1)];
    return {blocks_[s.block].data() + s.offset, s.size};
  }
  // blanksUnmarked: the string's blanks at its ends stand in the file without xml:space="preserve"
  // (RichTextEvents::Take).
  // phonetic: the string's phonetic readings as XML (RichTextEvents::Take), "" for none.
  void Add(std::string_view text, CharacterRuns runs = {}, bool blanksUnmarked = false, std::string phonetic = {});
  // The memory the table holds: its slots, its blocks of texts and the runs.
  std::uint64_t Memory() const { return memory_; }
  // The character runs of string i; nullptr when it has none.
  const CharacterRuns* RunsAt(std::size_t i) const {
    auto it = runs_.find(static_cast<std::uint32_t>(i));
    return it == runs_.end() ? nullptr : &it->second;
  }
  // The phonetic readings of string i as XML; nullptr when it has none.
  const std::string* PhoneticAt(std::size_t i) const {
    auto it = phonetic_.find(static_cast<std::uint32_t>(i));
    return it == phonetic_.end() ? nullptr : &it->second;
  }
  // Whether string i came with blanks at its ends the file did not mark to be kept.
  bool BlanksUnmarked(std::size_t i) const {
    return !blanksUnmarked_.empty() &&
           std::binary_search(blanksUnmarked_.begin(), blanksUnmarked_.end(), static_cast<std::uint32_t>(i));
  }

 private:
  struct Slot {
    std::uint32_t block, offset, size;
  };
  // The slots lie in pieces of a fixed size, so that the table takes what its strings need as it
  // grows, never twice that while it is moved.
  static constexpr std::size_t kPieceShift = 16, kPieceSlots = std::size_t{1} << kPieceShift;
  std::vector<std::string> blocks_;
  std::vector<std::unique_ptr<Slot[]>> slots_;
  std::size_t size_ = 0;
  std::map<std::uint32_t, CharacterRuns> runs_;
  std::map<std::uint32_t, std::string> phonetic_;
  std::vector<std::uint32_t> blanksUnmarked_;  // the indices of such strings, in order
  std::uint64_t memory_ = 0;
};

// Reads the shared strings part as it is inflated; false (and no strings) when the part is missing
// or cannot be read whole. colors: the workbook's colours for the runs (nullptr: the host's default
// theme and palette).
bool ReadSharedStrings(const ZipPackage& zip, const std::string& part, SharedStrings& out,
                       const FileColors* colors = nullptr);

// What a workbook holds as it is, never parsed (the images of its pictures and comment boxes, the
// parts it carries that are not XML): each part read once, its bytes shared by every picture and
// sheet that shows or carries it, and the sum of what the workbook holds so bound: at least
// kRatioFreeHeldBytes, beyond that kHeldBytesPerPackageByte for each byte of the package. Pictures
// inflate little (their formats are compressed already; a screenshot kept as a bitmap some tens of
// times); a few kilobytes of package that would hold gigabytes are refused as damaged.
inline constexpr std::uint64_t kRatioFreeHeldBytes = std::uint64_t{256} << 20;
inline constexpr std::uint64_t kHeldBytesPerPackageByte = 100;

//
// It also keeps what reading the package found: the parts that could not be read and were left
// out of the workbook, which the open names to the person.
class HeldParts {
 public:
  explicit HeldParts(const ZipPackage& zip);
  // The bytes of a part, read the first time it is asked for; nullptr (and true) when the package
  // lacks it. False when the package holds it but it cannot be read, or would take the workbook
  // beyond its bound (Beyond then names it).
  bool Read(const std::string& part, std::shared_ptr<const std::string>& bytes);
  // The parts carried so far (by their name in the package), with what they reach: a part two
  // sheets carry is read once.
  CarriedParts& Carried() { return carried_; }
  // Notes a part the package holds that could not be read (damaged, cut short, no well-formed XML)
  // and is left out of the workbook with what depends on it alone; each part once, in the order met.
  void LeaveOut(const std::string& part);
  const std::vector<std::string>& LeftOut() const { return leftOut_; }
  // The first part that would have taken the workbook beyond its bound, "" while none has: such a
  // package is made to exhaust its reader, and is refused whole.
  const std::string& Beyond() const { return beyond_; }

 private:
  const ZipPackage& zip_;
  std::map<std::string, std::shared_ptr<const std::string>> parts_;
  CarriedParts carried_;
  std::uint64_t held_ = 0, bound_ = 0;
  std::vector<std::string> leftOut_;
  std::string beyond_;
};

// The bytes of the parts that relationships name, by relationship id.
using ImageBytes = std::map<std::string, SharedBytes>;

// How the rows of a sheet reach the reader: plain rows straight from the scanner, or every row as
// events (the slower way, which must come to the same).
enum class RowReading { kDirect, kEvents };

// Fills a worksheet from its part as the part is inflated, making cells as they arrive; false with
// a reason when the part is missing, damaged, too large or no worksheet. carried (when given) takes
// the elements of the part the model does not hold.
bool ReadSheetPart(const ZipPackage& zip, const std::string& part, const SharedStrings& sharedStrings,
                   const ReadStyles& styles, Worksheet& sheet, std::string& error, CarriedSheet* carried = nullptr,
                   RowReading rows = RowReading::kDirect);

// The comments of a sheet (text and author) with the visibility, box size, auto-size and picture
// fill of their legacy drawing when there is one; vmlImages holds the bytes of the drawing's image
// parts by relationship id. False when the comments part is given but is no well-formed XML.
bool ReadComments(const std::string& commentsXml, const std::string& vmlXml, const ImageBytes& vmlImages,
                  Worksheet& sheet);
// A length of a legacy drawing's style ("width:108pt;height:59.25pt;…") in points; fallback when
// the style gives none.
double VmlStyleLength(const std::string& style, const std::string& key, double fallback);

// The pictures of a sheet's drawing part; images holds the bytes of the drawing's image parts by
// relationship id, targets the addresses of its relationships outside the package (linked files,
// hyperlinks). A picture the host cannot decode is left out. The embedded charts and groups are
// linked to the anchors carried keeps of them (when given), so that saving writes them back as they
// stand then. False when the drawing part is given but is no well-formed XML.
bool ReadPictures(const std::string& drawingXml, const ImageBytes& images, Worksheet& sheet,
                  const std::shared_ptr<const CarriedSheet>& carried = nullptr,
                  const std::map<std::string, std::string>& targets = {});

// The name of an element without its namespace prefix, and the first child of that local name.
const char* LocalName(const pugi::xml_node& n);
pugi::xml_node LocalChild(const pugi::xml_node& parent, const char* name);
// The value of an attribute whatever prefix the file gives its namespace ("r:id", "o:relid"); ""
// when it has none.
std::string PrefixedAttribute(const pugi::xml_node& node, const char* localName);

// The plain text of a shared string or comment: its plain text and its runs joined in the order
// they stand, phonetic runs left out.
std::string RichText(const pugi::xml_node& node);
// A text as the file stores it with its "_xHHHH_" escapes decoded.
std::string DecodeCharacterEscapes(std::string_view raw);

// Collects the plain text of a rich text element (<si>, <is>) as its events arrive: the first <t>
// of the element and the first <t> of each run, joined in the order they stand; phonetic runs are
// left out of the text and kept as they came. The runs with font properties (<rPr>) become character runs of the text. depth counts
// from the element itself (0). The blanks at the ends of a <t> are kept, marked with
// xml:space="preserve" or not, as LibreOffice and openpyxl keep them; whether the file marked them
// is noted, so that they are written back as they came (other programs drop unmarked ones).
class RichTextEvents {
 public:
  // colors: the workbook's colours for the runs (nullptr: the host's default theme and palette).
  explicit RichTextEvents(const FileColors* colors = nullptr) : colors_(colors) {}
  void Start(const char* name, int depth, const char** atts = nullptr);
  void End(int depth);
  void Text(const char* text, std::size_t size);
  // The text, once the element has ended; runs (when given) takes its character runs,
  // blanksUnmarked (when given) whether a <t> of it has blanks at its ends and none is marked
  // xml:space="preserve", phonetic (when given) its phonetic readings (<rPh> and <phoneticPr>) as
  // XML in the spreadsheet namespace, "" when it has none.
  std::string Take(CharacterRuns* runs = nullptr, bool* blanksUnmarked = nullptr, std::string* phonetic = nullptr);
  // The text of an element that holds one plain <t> alone (text: the <t>'s).
  static std::string PlainText(std::string text);

 private:
  void RunProperty(const char* name, const char** atts);
  const FileColors* colors_;
  // Adds a piece to the text of the runs; its length in UTF-16 units.
  std::uint32_t AppendRunText(const std::string& text);
  std::string plain_, runs_, piece_;
  bool hasRuns_ = false, plainSeen_ = false, runTextSeen_ = false, inRun_ = false;
  int collecting_ = 0;  // 1: the plain <t>, 2: a run's <t>
  bool runHasFont_ = false, inRunProperties_ = false;
  bool blanksMarked_ = false, endBlanks_ = false;  // a <t> with xml:space="preserve", one with end blanks
  RunFont runFont_;
  std::string phonetic_;                   // the phonetic readings as XML
  std::vector<std::string> phoneticOpen_;  // the elements of a reading open now, outermost first
  std::uint32_t units_ = 0;  // UTF-16 units of the runs' text so far
  CharacterRuns characterRuns_;
};

// Column widths in the file carry the cell padding and are rounded to whole pixels of the default
// font's digit (7 pixels, 5 pixels of padding); the host's ColumnWidth counts characters.
double WidthInCharacters(double fileWidth);
// The other way round, as other programs write a width: whole pixels, in 256ths of a digit.
double FileWidth(double chars);
// A sheet's standard width in the file's units: as its file gave it while the model's is still the
// one read from there.
double StandardFileWidth(const Worksheet& sheet);
// The width the model gives a column the file gives a width (-1: the standard width).
double ColumnWidthRead(double fileWidth, bool hidden);
// The standard row height of a sheet whose file gives none: the one the usual font takes.
inline constexpr double kFontRowHeight = 15;

// The values the file kept of the workbooks it links to, read from the link parts that carried holds
// (those its workbook part lists under <externalReferences>, in their order).
void ReadLinkedBooks(const pugi::xml_node& workbook, const CarriedBook& carried, LinkedBooks& books);
// A blank that a text element keeps at its ends only with xml:space="preserve": space, tab, line end.
bool IsBlank(char c);
// Whether a text begins or ends with such a blank.
bool HasEndBlanks(std::string_view text);
// The text without the blanks at its ends.
std::string_view WithoutEndBlanks(std::string_view text);
// Whether an xml:space value (nullptr: none) marks the blanks of its element to be kept.
bool KeepsBlanks(const char* space);

// Reads "B12" into row and column from 1; false when it is no cell reference.
bool ParseCellRef(const char* ref, long& row, long& col);

}  // namespace xl::xlsx
