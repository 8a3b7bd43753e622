// Reading a worksheet part as it is inflated: cells with values, formulas and formats, rows and
// merged areas are made as their elements arrive; the sheet's settings (columns, protection, view,
// validation rules, conditional formats) are small and are collected into a document of their own
// and read from it.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <string_view>

#include "platform/vb/dates.h"
#include "platform/xl/model/constants.h"
#include "platform/xl/formula/formula.h"
#include "platform/xl/files/parts/xlsx_carry.h"
#include "platform/xl/files/parts/xlsx_format_conditions.h"
#include "platform/xl/files/parts/xlsx_page_setup.h"
#include "platform/xl/files/parts/xlsx_read.h"
#include "platform/xl/files/read/xlsx_sheet_scanner.h"
#include "platform/xl/files/parts/xlsx_validations.h"
#include "platform/xl/files/parts/xlsx_style_map.h"
#include "platform/xl/files/package/xlsx_xml_stream.h"
#include "platform/xl/files/package/xlsx_zip.h"

namespace xl::xlsx {
namespace {

// The master formulas of shared-formula groups, by group number.
struct SharedFormula {
  std::string text;
  long row, col;
};

// A time of day ("10:10:10", "10:10", "10:10:10.5") as the host keeps times: the fraction of a
// day; false when the text is none.
bool IsoTime(const char* text, double& day) {
  int h = 0, mi = 0, used = 0;
  double sec = 0;
  if (std::sscanf(text, "%2d:%2d%n", &h, &mi, &used) != 2 || h < 0 || h > 23 || mi < 0 || mi > 59) return false;
  if (text[used] == ':' && (std::sscanf(text + used + 1, "%lf", &sec) != 1 || sec < 0 || sec >= 60)) return false;
  day = (h * 3600 + mi * 60 + sec) / 86400.0;
  return true;
}

// A cell of type "d": an ISO 8601 date and time ("2024-03-01T12:30:00"), or a time alone
// ("10:10:10"); the text when it is none.
vb::Variant IsoDate(const char* text) {
  if (double day = 0; std::strchr(text, '-') == nullptr && IsoTime(text, day)) return vb::Variant::Date(day);
  int y = 0, mo = 0, d = 0, h = 0, mi = 0;
  double sec = 0;
  int n = std::sscanf(text, "%4d-%2d-%2dT%2d:%2d:%lf", &y, &mo, &d, &h, &mi, &sec);
  if ((n != 3 && n < 5) || y < 1900 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > 31)
    return vb::Variant(std::string(text));
  double serial = vb::DateSerial(y, mo, d).AsDateSerial() + (h * 3600 + mi * 60 + sec) / 86400.0;
  return vb::Variant::Date(serial);
}

void ReadColumns(const pugi::xml_node& cols, const ReadStyles& styles, Worksheet& sheet) {
  const double standard = StandardFileWidth(sheet);
  for (pugi::xml_node c : cols.children("col")) {
    long first = c.attribute("min").as_int(), last = c.attribute("max").as_int();
    if (first < 1 || last < first) continue;
    if (last > kMaxColumns) last = kMaxColumns;
    ColumnInfo info;
    info.hidden = c.attribute("hidden").as_bool();
    // Every width the file stores is the column's, whether or not it calls it its own; the sheet's
    // standard width given as no width of its own is the standard width.
    const bool custom = c.attribute("customWidth").as_bool();
    if (pugi::xml_attribute w = c.attribute("width");
        w && std::isfinite(w.as_double()) && w.as_double() >= 0 && (custom || w.as_double() != standard)) {
      info.fileWidth = w.as_double();
      info.fileCustomWidth = custom;
      info.width = ColumnWidthRead(info.fileWidth, info.hidden);
    }
    info.style = styles.Id(c.attribute("style").as_uint());
    info.outlineLevel = c.attribute("outlineLevel").as_int();
    info.collapsed = c.attribute("collapsed").as_bool();
    for (long col = first; col <= last; ++col) sheet.SetColumnInfo(col, info);
  }
}

void ReadProtection(const pugi::xml_node& p, Worksheet& sheet) {
  SheetProtection prot;
  prot.on = p.attribute("sheet").as_bool();
  if (!prot.on) return;
  prot.passwordHash = static_cast<std::uint16_t>(std::strtoul(p.attribute("password").value(), nullptr, 16));
  ProtectOptions& o = prot.options;
  o.drawingObjects = p.attribute("objects").as_bool();
  o.scenarios = p.attribute("scenarios").as_bool();
  // The allow-flags are stored as "protected" flags that default to on.
  auto allowed = [&](const char* name) { return !p.attribute(name).as_bool(true); };
  o.allowFormattingCells = allowed("formatCells");
  o.allowFormattingColumns = allowed("formatColumns");
  o.allowFormattingRows = allowed("formatRows");
  o.allowInsertingColumns = allowed("insertColumns");
  o.allowInsertingRows = allowed("insertRows");
  o.allowInsertingHyperlinks = allowed("insertHyperlinks");
  o.allowDeletingColumns = allowed("deleteColumns");
  o.allowDeletingRows = allowed("deleteRows");
  o.allowSorting = allowed("sort");
  o.allowFiltering = allowed("autoFilter");
  o.allowUsingPivotTables = allowed("pivotTables");
  sheet.SetProtection(prot);
}

// The attributes of the schema's own (a prefixed one would need a namespace the sheet written
// again may not declare).
SplitPanes::Attributes AttributesOf(const pugi::xml_node& element) {
  SplitPanes::Attributes out;
  for (pugi::xml_attribute a : element.attributes())
    if (!std::strchr(a.name(), ':')) out.emplace_back(a.name(), a.value());
  return out;
}

// Panes split but not frozen, as the view writes them.
SplitPanes KeptSplit(const pugi::xml_node& view, const pugi::xml_node& pane) {
  SplitPanes split;
  split.pane = AttributesOf(pane);
  for (pugi::xml_node s : view.children("selection")) split.selections.push_back(AttributesOf(s));
  return split;
}

void ReadView(const pugi::xml_node& root, Worksheet& sheet) {
  pugi::xml_node v = root.child("sheetViews").child("sheetView");
  if (!v) return;
  SheetView& view = sheet.View();
  view.displayGridlines = v.attribute("showGridLines").as_bool(true);
  view.displayHeadings = v.attribute("showRowColHeaders").as_bool(true);
  view.displayZeros = v.attribute("showZeros").as_bool(true);
  view.displayRightToLeft = v.attribute("rightToLeft").as_bool(false);
  view.zoom = v.attribute("zoomScale").as_double(100);
  const std::string shown = v.attribute("view").value();
  view.view = shown == "pageBreakPreview" ? xlPageBreakPreview : shown == "pageLayout" ? xlPageLayoutView : xlNormalView;
  pugi::xml_node pane = v.child("pane");
  view.freezePanes = pane && std::strncmp(pane.attribute("state").value(), "frozen", 6) == 0;
  if (view.freezePanes) {
    view.splitColumn = pane.attribute("xSplit").as_int();
    view.splitRow = pane.attribute("ySplit").as_int();
    if (long row = 0, col = 0; ParseCellRef(pane.attribute("topLeftCell").value(), row, col)) {
      view.paneTopRow = row;
      view.paneLeftColumn = col;
    }
  } else if (pane && (pane.attribute("xSplit").as_double() > 0 || pane.attribute("ySplit").as_double() > 0)) {
    // A split's places are in twentieths of a point, not cells: kept as written.
    view.splitPanes = KeptSplit(v, pane);
  }
  // The cell a sheet without frozen panes is scrolled to (frozen ones keep theirs on the pane).
  if (long row = 0, col = 0; !view.freezePanes && ParseCellRef(v.attribute("topLeftCell").value(), row, col)) {
    view.scrollRow = row;
    view.scrollColumn = col;
  }
  // The view's selection is the active pane's (the last one where no selection names that pane).
  const char* active = pane.attribute("activePane").as_string("topLeft");
  pugi::xml_node sel;
  for (pugi::xml_node s : v.children("selection"))
    if (!sel || std::strcmp(s.attribute("pane").as_string("topLeft"), active) == 0 ||
        std::strcmp(sel.attribute("pane").as_string("topLeft"), active) != 0)
      sel = s;
  if (!sel) return;
  long row = 1, col = 1;
  if (ParseCellRef(sel.attribute("activeCell").value(), row, col)) {
    view.activeRow = row;
    view.activeColumn = col;
  }
  Reference ref;
  std::string sqref = sel.attribute("sqref").value();
  for (char& ch : sqref)
    if (ch == ' ') ch = ',';
  if (!sqref.empty() && ParseReference(sqref, ref) && !ref.areas.empty()) view.selection = ref.areas;
  else view.selection = {CellArea(view.activeRow, view.activeColumn)};
  if (SplitPanes* split = view.splitPanes ? &*view.splitPanes : nullptr) {
    std::size_t index = 0;
    for (pugi::xml_node s = v.child("selection"); s != sel; s = s.next_sibling("selection")) ++index;
    split->active = index;
    split->readSelection = view.selection;
    split->readActiveRow = view.activeRow;
    split->readActiveColumn = view.activeColumn;
  }
}

// What a cell element held, collected as its events arrive.
struct CellParts {
  long row = 0, col = 0;
  bool wanted = false;
  unsigned xf = 0;
  std::string type;
  bool hasValue = false, hasFormula = false, hasInline = false;
  bool valueKeepsBlanks = false;  // the <v> is marked xml:space="preserve"
  bool inlineBlanksUnmarked = false;  // see RichTextEvents::Take
  std::string value, formula;
  bool sharedFormula = false;
  unsigned sharedIndex = 0;
  bool arrayFormula = false;
  std::string arrayRef, cellMetadata;  // the area of an array formula, and its cell's metadata
  bool dataTable = false;              // the formula is a data table's (its area in arrayRef)
  std::vector<std::pair<std::string, std::string>> dataTableAttributes;
  std::string valueMetadata;  // "vm"
  bool showPhonetic = false;  // "ph"
};

// An attribute's value into a string kept from cell to cell; empty when the attribute is missing.
void AssignOrClear(std::string& to, const char* value) {
  if (value) to = value;
  else to.clear();
}

// Whether a boolean attribute is set ("1", "true"), as the file writes it.
bool IsOn(const char* value) { return value && (*value == '1' || *value == 't' || *value == 'T'); }
unsigned UnsignedOf(const char* value) { return value ? static_cast<unsigned>(std::strtoul(value, nullptr, 10)) : 0; }

// A number as a cell's <v> holds it: the plain form goes the fast way; the rest (blanks around it,
// "+", hexadecimal) as the C library reads it. False for a value that is no finite number ("nan",
// "1e400", "12abc"), which no program writes on purpose.
bool CellNumber(const std::string& value, double& d) {
  const char* text = value.c_str();
  const char* end = text + value.size();
  if (auto [at, ec] = std::from_chars(text, end, d); ec == std::errc() && at == end) return std::isfinite(d);
  char* stop = nullptr;
  d = std::strtod(text, &stop);
  if (stop == text) return false;
  while (stop != end && IsBlank(*stop)) ++stop;
  return stop == end && std::isfinite(d);
}

// The index of a shared string as a cell gives it: any whole number, as other programs read it
// ("1", " 1 ", "1.0", "+1"); false when it is none.
bool SharedIndex(const std::string& value, std::size_t& index) {
  const char* at = value.data();
  const char* end = at + value.size();
  if (auto [stop, ec] = std::from_chars(at, end, index); ec == std::errc() && stop == end) return true;
  double d = 0;
  if (!CellNumber(value, d) || d < 0 || d != std::floor(d) || d >= 4294967296.0) return false;
  index = static_cast<std::size_t>(d);
  return true;
}

// The text of a cell of a text type: inline ("inlineStr", taken from inlineText), shared ("s", by
// its index) or a formula's text result ("str"); false for a cell of another type or without its
// text (no value, an index outside the table). An index that is no number is read as the text the
// file gives, as a number that is none is: the cell shows what the file holds.
bool CellText(const CellParts& c, std::string& inlineText, const SharedStrings& sharedStrings, std::string& text) {
  const std::string& type = c.type;
  // An inline string without its <is> holds no text: the cell is blank.
  if (type == std::string_view("inlineStr")) {
    if (!c.hasInline) return false;
    text = std::move(inlineText);
    return true;
  }
  if (!c.hasValue || type.empty() || type[0] != 's') return false;
  if (type.size() > 1) {
    // The blanks at the ends of a formula's text result count only where the file marks them to be
    // kept, as spreadsheet programs read it.
    text = DecodeCharacterEscapes(c.valueKeepsBlanks ? std::string_view(c.value) : WithoutEndBlanks(c.value));
    return true;
  }
  // An empty index names no string (the first one has index 0).
  if (c.value.empty()) return false;
  std::size_t i = 0;
  if (!SharedIndex(c.value, i)) {
    text = c.value;
    return true;
  }
  if (i >= sharedStrings.Size()) return false;
  text = std::string(sharedStrings.At(i));  // made to its size, as the store keeps it
  return true;
}

// The value of a cell from its type and texts; Empty when it has none.
vb::Variant CellValue(const CellParts& c, std::string& inlineText, const SharedStrings& sharedStrings,
                      bool dateStyle, bool dates1904) {
  if (std::string text; CellText(c, inlineText, sharedStrings, text)) return vb::Variant(std::move(text));
  if (!c.hasValue) return vb::Variant();
  const char* type = c.type.c_str();
  const char* text = c.value.c_str();
  switch (type[0]) {
    case 's': return vb::Variant();  // a shared string outside the table, or none
    case 'i': return vb::Variant();  // an inline string without its text
    case 'b': return vb::Variant(std::strcmp(text, "1") == 0 || std::strcmp(text, "true") == 0);
    case 'e': {
      int code = ErrorCodeOf(text);
      return code ? vb::Variant::Error(code) : vb::Variant(c.value);
    }
    case 'd': return StoredDate(IsoDate(text), dates1904);
    default: {
      double d = 0;
      if (!CellNumber(c.value, d)) {
        // Blanks alone are no value; anything else that is no finite number is the file's text.
        if (c.value.find_first_not_of(" \t\r\n") == std::string::npos) return vb::Variant();
        return vb::Variant(c.value);
      }
      // The number is kept as the file counts it; a format of a date marks it a date.
      return dateStyle ? vb::Variant::Date(d) : vb::Variant(d);
    }
  }
}

// The attributes of a <row> and a <c> the reader uses, from a start tag's list.
ScannedRow RowAttributes(const char** atts) {
  ScannedRow row;
  for (; *atts; atts += 2) {
    const std::string_view name = atts[0];
    const char* value = atts[1];
    if (name == "r") row.r = value;
    else if (name == "s") row.s = value;
    else if (name == "ht") row.ht = value;
    else if (name == "customHeight") row.customHeight = value;
    else if (name == "customFormat") row.customFormat = value;
    else if (name == "hidden") row.hidden = value;
    else if (name == "outlineLevel") row.outlineLevel = value;
    else if (name == "collapsed") row.collapsed = value;
  }
  return row;
}

ScannedCell CellAttributes(const char** atts) {
  ScannedCell cell;
  for (; *atts; atts += 2) {
    const std::string_view name = atts[0];
    const char* value = atts[1];
    if (name == "r") cell.r = value;
    else if (name == "s") cell.s = value;
    else if (name == "t") cell.t = value;
    else if (name == "cm") cell.cm = value;
    else if (name == "vm") cell.vm = value;
    else if (name == "ph") cell.ph = value;
  }
  return cell;
}

// The events of a worksheet part. Depths count from the <worksheet> element (0): <sheetData> 1,
// <row> 2, <c> 3, its <v>, <f> and <is> 4. The plain rows come whole (RowSink) and go the same way.
class SheetEvents : public XmlHandler, public RowSink {
 public:
  SheetEvents(const SharedStrings& sharedStrings, const ReadStyles& styles, Worksheet& sheet)
      : sharedStrings_(sharedStrings), styles_(styles), sheet_(sheet), settings_(settingsDoc_.append_child("worksheet")),
        carriedRoot_(carriedDoc_.append_child("worksheet")), inlineText_(&styles.colors) {}
  void SetStream(SheetPartStream* stream) { stream_ = stream; }
  // The size the part says it inflates to.
  void SetPartSize(std::uint64_t size) { partSize_ = size; }

  void Start(const char* name, const char** atts) override {
    const int depth = depth_++;
    if (skipping_) return;
    switch (depth) {
      case 0:
        if (std::strcmp(name, "worksheet") != 0) Fail("no worksheet");
        // The namespaces the root declares, for the elements the sheet carries.
        for (; *atts; atts += 2)
          if (std::strncmp(atts[0], "xmlns:", 6) == 0) carriedRoot_.append_attribute(atts[0]) = atts[1];
        return;
      case 1: return StartSection(name, atts);
      default: break;
    }
    if (capture_) return Capture(name, atts);
    if (section_ == kMerges) {
      Area a;
      if (depth == 2 && std::strcmp(name, "mergeCell") == 0 && ParseArea(Value(atts, "ref"), a)) sheet_.AddMergedArea(a);
    } else if (section_ == kCells) {
      if (depth == 2 && std::strcmp(name, "row") == 0) StartRow(RowAttributes(atts));
      else if (depth == 3 && std::strcmp(name, "c") == 0) StartCell(CellAttributes(atts));
      else if (depth >= 4 && cell_.wanted) StartCellPart(name, atts, depth);
    }
  }

  void End(const char*) override {
    const int depth = --depth_;
    if (skipping_) {
      skipping_ = depth > skipUntil_;
      return;
    }
    if (capture_) {
      EndCapture();
      if (depth == 1) capture_ = pugi::xml_node();
      return;
    }
    if (depth == 1) section_ = kOther;
    else if (section_ == kCells && depth == 3 && cell_.wanted) EndCell();
    else if (section_ == kCells && depth >= 4 && cell_.wanted) EndCellPart(depth);
  }

  void Text(const char* text, std::size_t size) override {
    if (skipping_) return;
    if (capture_) return CaptureText(text, size);
    if (!inInline_ && !target_) return;
    cellTextSize_ += size;
    if (cellTextSize_ > kMaxCellText) return Fail("a cell holds more text than a cell can");
    if (inInline_) inlineText_.Text(text, size);
    else target_->append(text, size);
  }

  void Row(const ScannedRow& row, const ScannedCell* cells, std::size_t count) override {
    StartRow(row);
    CellStore& store = sheet_.Store();
    // Room for the cells that may be stored: a listed cell without value, text or style is none.
    std::size_t stored = 0;
    for (const ScannedCell* c = cells; c != cells + count; ++c)
      stored += c->value || c->text || (c->s && std::strcmp(c->s, "0") != 0);
    store.ExpectRowCells(stored);
    for (const ScannedCell* c = cells; c != cells + count; ++c) {
      StartCell(*c);
      if (!cell_.wanted) continue;
      if (c->value) {
        cell_.hasValue = true;
        cell_.value.assign(c->value, c->valueSize);
      }
      if (c->text) {
        cell_.hasInline = true;
        inlineRead_ = RichTextEvents::PlainText(std::string(c->text, c->textSize));
        inlineRuns_.clear();
        cell_.inlineBlanksUnmarked = !KeepsBlanks(c->textSpace) && HasEndBlanks({c->text, c->textSize});
      }
      EndCell();
    }
    store.EndRowCells(row_);
  }

  // Reads the settings once the part has ended; carried (when given) takes the elements the model
  // does not hold.
  void Finish(CarriedSheet* carried) {
    if (carried) TakeCarried(*carried);
    ApplyHead();
    ReadColumnsOnce();
    if (pugi::xml_node p = settings_.child("sheetProtection")) ReadProtection(p, sheet_);
    ReadValidations(settings_.child("dataValidations"), sheet_);
    ReadFormatConditions(settings_, styles_, sheet_);
    ReadView(settings_, sheet_);
    ReadPageSetup(settings_, sheet_.PageSetup());
  }

 private:
  enum Section { kOther, kCells, kMerges };
  // No cell of a workbook holds this much text (a cell holds 32,767 characters, a formula 8,192).
  static constexpr std::size_t kMaxCellText = std::size_t{1} << 24;
  // Nor do the settings of a sheet take this much.
  static constexpr std::size_t kMaxSettings = std::size_t{64} << 20;

  static const char* Value(const char** atts, const char* name) {
    const char* v = Attribute(atts, name);
    return v ? v : "";
  }
  void Fail(const std::string& reason) {
    if (stream_) stream_->Stop(reason);
  }

  void StartSection(const char* name, const char** atts) {
    if (std::strcmp(name, "sheetData") == 0) {
      // The settings that come before the cells decide how their rows read (the standard height).
      ApplyHead();
      ReadColumnsOnce();
      section_ = kCells;
    } else if (std::strcmp(name, "mergeCells") == 0) {
      section_ = kMerges;
    } else if (std::strcmp(name, "dimension") == 0) {
      // Written again from the cells; what it says of their rows makes room for them.
      ExpectRows(Value(atts, "ref"));
      skipping_ = true;
      skipUntil_ = 1;
    } else if (IsSetting(name)) {
      capture_ = settings_;
      Capture(name, atts);
    } else if (!IsRegenerated(name)) {
      capture_ = carriedRoot_;
      Capture(name, atts);
    } else {
      skipping_ = true;
      skipUntil_ = 1;
    }
  }

  static bool IsSetting(const char* name) {
    for (const char* s : {"sheetPr", "sheetViews", "sheetFormatPr", "cols", "sheetProtection", "dataValidations",
                          "printOptions", "pageMargins", "pageSetup", "headerFooter", "rowBreaks", "colBreaks",
                          "conditionalFormatting"})
      if (std::strcmp(name, s) == 0) return true;
    return false;
  }

  // Room for the rows of the area a sheet says its cells take ("A1:J100000"), as many as its part
  // can hold: a row of cells takes at least "<row><c/></row>".
  void ExpectRows(const char* ref) {
    constexpr std::uint64_t kSmallestRow = 15;
    Area a;
    if (ParseArea(ref, a))
      sheet_.Store().ExpectRows(static_cast<std::size_t>(std::min<std::uint64_t>(a.Rows(), partSize_ / kSmallestRow)));
  }

  // Elements the writer makes again from the model.
  static bool IsRegenerated(const char* name) {
    for (const char* s : {"drawing", "legacyDrawing"})
      if (std::strcmp(name, s) == 0) return true;
    return false;
  }

  void TakeCarried(CarriedSheet& carried) {
    for (pugi::xml_node e : carriedRoot_.children())
      if (e.type() == pugi::node_element) carried.elements.push_back({e.name(), ElementXml(e, carriedRoot_)});
    pugi::xml_node pr = settings_.child("sheetPr");
    for (pugi::xml_attribute a : pr.attributes()) carried.sheetPrAttributes.emplace_back(a.name(), a.value());
    if (pugi::xml_node outline = pr.child("outlinePr")) carried.outlinePr = ElementXml(outline, carriedRoot_);
  }

  void Capture(const char* name, const char** atts) {
    FlushCapturedText();
    capture_ = capture_.append_child(name);
    for (; *atts; atts += 2) {
      settingsSize_ += std::strlen(atts[0]) + std::strlen(atts[1]);
      capture_.append_attribute(atts[0]) = atts[1];
    }
    if (settingsSize_ > kMaxSettings) Fail("the sheet's settings are too large");
  }
  // Text comes in pieces (one for each entity, for one); it is joined before it goes in.
  void CaptureText(const char* text, std::size_t size) {
    settingsSize_ += size;
    if (settingsSize_ > kMaxSettings) return Fail("the sheet's settings are too large");
    capturedText_.append(text, size);
  }
  void FlushCapturedText() {
    if (capturedText_.empty()) return;
    capture_.append_child(pugi::node_pcdata).set_value(capturedText_.c_str());
    capturedText_.clear();
  }
  // Closes a collected element: blanks between its child elements are no text of it.
  void EndCapture() {
    FlushCapturedText();
    bool hasElements = false;
    for (pugi::xml_node n : capture_.children()) hasElements = hasElements || n.type() == pugi::node_element;
    if (hasElements) {
      for (pugi::xml_node n = capture_.first_child(); n;) {
        pugi::xml_node next = n.next_sibling();
        if (n.type() == pugi::node_pcdata &&
            std::string_view(n.value()).find_first_not_of(" \t\r\n") == std::string_view::npos)
          capture_.remove_child(n);
        n = next;
      }
    }
    capture_ = capture_.parent();
  }

  void ApplyHead() {
    if (headApplied_) return;
    headApplied_ = true;
    // A sheet that gives no standard height of its own has the one its font gives, as other
    // programs read it (15 points for the usual font); it is written back as no height of its own.
    SheetDefaults& defaults = sheet_.Defaults();
    pugi::xml_node fmt = settings_.child("sheetFormatPr");
    defaults.customHeight = fmt.attribute("customHeight").as_bool();
    // Sizes that are no finite numbers are not the sheet's.
    const double height = fmt.attribute("defaultRowHeight").as_double(kFontRowHeight);
    sheet_.SetStandardHeight(std::isfinite(height) ? height : kFontRowHeight);
    if (pugi::xml_attribute w = fmt.attribute("defaultColWidth"); w && std::isfinite(w.as_double())) {
      defaults.fileStandardWidth = w.as_double();
      sheet_.SetStandardWidth(WidthInCharacters(w.as_double()));
    }
    defaults.baseColumnWidth = fmt.attribute("baseColWidth").as_double(-1);
    if (!std::isfinite(defaults.baseColumnWidth)) defaults.baseColumnWidth = -1;
    defaults.rowsHidden = fmt.attribute("zeroHeight").as_bool();
    defaults.thickTop = fmt.attribute("thickTop").as_bool();
    defaults.thickBottom = fmt.attribute("thickBottom").as_bool();
    if (pugi::xml_node tab = settings_.child("sheetPr").child("tabColor")) {
      long color = 0;
      if (ParseArgb(tab.attribute("rgb").value(), color)) sheet_.SetTabColor(color);
    }
  }
  void ReadColumnsOnce() {
    if (columnsRead_) return;
    columnsRead_ = true;
    ReadColumns(settings_.child("cols"), styles_, sheet_);
  }

  void StartRow(const ScannedRow& atts) {
    row_ = atts.r ? std::strtol(atts.r, nullptr, 10) : row_ + 1;
    col_ = 0;
    rowWanted_ = row_ >= 1 && row_ <= kMaxRows;
    if (!rowWanted_) return;
    RowInfo info;
    // A height equal to the standard one is no height of its own; one the file gives without
    // calling it the row's own is the height the row's text took, kept as it is.
    if (atts.ht) {
      double height = std::strtod(atts.ht, nullptr);
      if (std::isfinite(height) && height >= 0 && height != sheet_.StandardHeight()) info.height = height;
      if (!IsOn(atts.customHeight)) info.fittedHeight = info.height;
    }
    info.hidden = IsOn(atts.hidden);
    if (atts.outlineLevel) info.outlineLevel = std::atoi(atts.outlineLevel);
    info.collapsed = IsOn(atts.collapsed);
    if (IsOn(atts.customFormat)) info.style = styles_.Id(UnsignedOf(atts.s));
    sheet_.SetRowInfo(row_, info);
  }

  void StartCell(const ScannedCell& atts) {
    cell_.wanted = false;
    if (!rowWanted_) return;
    long cellRow = row_;
    const char* ref = atts.r ? atts.r : "";
    if (!*ref || !ParseCellRef(ref, cellRow, col_)) ++col_;
    if (col_ < 1 || col_ > kMaxColumns || cellRow != row_) return;
    cell_.wanted = true;
    cell_.row = row_;
    cell_.col = col_;
    cell_.xf = UnsignedOf(atts.s);
    AssignOrClear(cell_.type, atts.t);
    AssignOrClear(cell_.cellMetadata, atts.cm);
    AssignOrClear(cell_.valueMetadata, atts.vm);
    cell_.showPhonetic = IsOn(atts.ph);
    cell_.hasValue = cell_.hasFormula = cell_.hasInline = cell_.sharedFormula = cell_.arrayFormula = false;
    cell_.dataTable = cell_.valueKeepsBlanks = cell_.inlineBlanksUnmarked = false;
    cell_.value.clear();
    cell_.formula.clear();
    cellTextSize_ = 0;
  }

  void StartCellPart(const char* name, const char** atts, int depth) {
    if (depth == 4) {
      // The first <v>, <f> and <is> of a cell count.
      if (std::strcmp(name, "v") == 0 && !cell_.hasValue) {
        cell_.hasValue = true;
        cell_.valueKeepsBlanks = KeepsBlanks(Attribute(atts, "xml:space"));
        target_ = &cell_.value;
      } else if (std::strcmp(name, "f") == 0 && !cell_.hasFormula) {
        cell_.hasFormula = true;
        cell_.sharedFormula = std::strcmp(Value(atts, "t"), "shared") == 0;
        cell_.sharedIndex = UnsignedOf(Attribute(atts, "si"));
        cell_.arrayFormula = std::strcmp(Value(atts, "t"), "array") == 0;
        cell_.dataTable = std::strcmp(Value(atts, "t"), "dataTable") == 0;
        if (cell_.arrayFormula || cell_.dataTable) cell_.arrayRef = Value(atts, "ref");
        if (cell_.dataTable) {
          cell_.dataTableAttributes.clear();
          for (const char** a = atts; *a; a += 2)
            if (std::strcmp(a[0], "t") != 0 && std::strcmp(a[0], "ref") != 0)
              cell_.dataTableAttributes.emplace_back(a[0], a[1]);
        }
        target_ = &cell_.formula;
      } else if (std::strcmp(name, "is") == 0 && !cell_.hasInline) {
        cell_.hasInline = inInline_ = true;
        inlineText_.Take();
      }
    } else if (inInline_) {
      inlineText_.Start(name, depth - 4, atts);
      target_ = nullptr;
    }
  }

  void EndCellPart(int depth) {
    if (depth == 4) {
      target_ = nullptr;
      if (inInline_)
        inlineRead_ = inlineText_.Take(&inlineRuns_, &cell_.inlineBlanksUnmarked, &inlinePhonetic_), inInline_ = false;
    } else if (inInline_) {
      inlineText_.End(depth - 4);
    }
  }

  void EndCell() {
    CellParts& c = cell_;
    std::string inlineText = c.hasInline ? std::move(inlineRead_) : std::string();
    std::string& formula = c.formula;
    if (c.dataTable) formula.clear();  // the values are the host's to find, not a formula's
    // Some programs write a formula with its "=": one leading "=" is notation, not an operator.
    if (!formula.empty() && formula.front() == '=') formula.erase(0, 1);
    if (c.hasFormula && c.sharedFormula) {
      if (!formula.empty()) {
        shared_[c.sharedIndex] = {formula, c.row, c.col};
      } else if (auto it = shared_.find(c.sharedIndex); it != shared_.end()) {
        formula = ShiftFormula(it->second.text, c.row - it->second.row, c.col - it->second.col);
      }
    }
    CellStore& store = sheet_.Store();
    bool isText = false;
    // A text constant goes into the store as it is, without a copy on the way.
    if (std::string text; !(c.hasFormula && !formula.empty()) && CellText(c, inlineText, sharedStrings_, text)) {
      store.SetText(c.row, c.col, std::move(text));
      isText = true;
    } else {
      vb::Variant value = CellValue(c, inlineText, sharedStrings_, styles_.IsDate(c.xf), styles_.dates1904);
      if (c.hasFormula && !formula.empty()) store.SetFormula(c.row, c.col, "=" + formula, value);
      else if (!value.IsEmpty()) store.SetValue(c.row, c.col, value);
      isText = value.IsString();
      if (c.hasFormula && !formula.empty() && c.arrayFormula) AddArrayFormula(c);
    }
    // A data table's cells hold the values last found; the table itself stands in its first cell.
    if (c.hasFormula && c.dataTable) AddArrayFormula(c);
    std::string fileText, phonetic, phoneticText;
    if (c.type == std::string_view("str") && c.hasValue && !c.valueKeepsBlanks && HasEndBlanks(c.value))
      fileText = DecodeCharacterEscapes(c.value);
    // The phonetic readings of a text: inline ones come along, shared ones by their index.
    if (!c.hasFormula && isText) {
      const std::string* readings = nullptr;
      if (c.hasInline) readings = &inlinePhonetic_;
      else if (std::size_t i = 0; c.type == std::string_view("s") && SharedIndex(c.value, i))
        readings = sharedStrings_.PhoneticAt(i);
      if (readings && !readings->empty()) {
        phonetic = *readings;
        phoneticText = store.Value(c.row, c.col).AsString();
      }
    }
    inlinePhonetic_.clear();
    if (!c.valueMetadata.empty() || c.showPhonetic || !fileText.empty() || !phonetic.empty())
      sheet_.CellMarks().insert_or_assign(std::pair{c.row, c.col},
                                          CellFileMarks{CellArea(c.row, c.col), c.valueMetadata, c.showPhonetic,
                                                        std::move(fileText), std::move(phonetic), std::move(phoneticText)});
    if (!c.hasFormula && isText) {
      // Texts with character runs: inline ones bring them along, shared ones by their index; the
      // same way, whether the file left the blanks at a text's ends unmarked.
      const CharacterRuns* runs = nullptr;
      bool blanksUnmarked = false;
      if (c.hasInline) {
        runs = &inlineRuns_;
        blanksUnmarked = c.inlineBlanksUnmarked;
      } else if (std::size_t i = 0; c.type == std::string_view("s") && SharedIndex(c.value, i)) {
        runs = sharedStrings_.RunsAt(i);
        blanksUnmarked = sharedStrings_.BlanksUnmarked(i);
      }
      if (runs && !runs->empty()) store.SetRuns(c.row, c.col, *runs);
      if (blanksUnmarked) store.SetBlanksUnmarked(c.row, c.col);
    }
    inlineRuns_.clear();
    StyleId style = styles_.Id(c.xf);
    if (style != kDefaultStyle) store.SetStyle(c.row, c.col, style);
    c.wanted = false;
  }

  // An array formula fills its area from the cell that holds it, the area's top left; an area the
  // file gives otherwise is the cell alone.
  void AddArrayFormula(const CellParts& c) {
    ArrayFormulaData array;
    if (!ParseArea(c.arrayRef, array.area) || array.area.row1 != c.row || array.area.col1 != c.col)
      array.area = CellArea(c.row, c.col);
    array.cellMetadata = c.cellMetadata;
    array.dataTable = c.dataTable;
    array.dataTableAttributes = c.dataTableAttributes;
    sheet_.ArrayFormulas().push_back(std::move(array));
  }

  const SharedStrings& sharedStrings_;
  const ReadStyles& styles_;
  Worksheet& sheet_;
  SheetPartStream* stream_ = nullptr;
  pugi::xml_document settingsDoc_, carriedDoc_;
  pugi::xml_node settings_, carriedRoot_, capture_;
  std::string capturedText_;
  std::size_t settingsSize_ = 0;
  bool headApplied_ = false, columnsRead_ = false;
  int depth_ = 0;
  bool skipping_ = false;
  int skipUntil_ = 0;
  Section section_ = kOther;
  long row_ = 0, col_ = 0;
  bool rowWanted_ = false;
  CellParts cell_;
  std::string* target_ = nullptr;
  std::size_t cellTextSize_ = 0;
  std::uint64_t partSize_ = 0;  // see SetPartSize
  bool inInline_ = false;
  RichTextEvents inlineText_;
  std::string inlineRead_;
  CharacterRuns inlineRuns_;
  std::string inlinePhonetic_;  // the phonetic readings of the cell's inline string, as XML
  std::map<unsigned, SharedFormula> shared_;
};

}  // namespace

bool ParseCellRef(const char* ref, long& row, long& col) {
  long c = 0, r = 0;
  const char* p = ref;
  while ((*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z')) {
    c = c * 26 + ((*p & 0x1F));
    if (c > kMaxColumns) return false;
    ++p;
  }
  if (p == ref) return false;
  const char* digits = p;
  while (*p >= '0' && *p <= '9') {
    r = r * 10 + (*p - '0');
    if (r > kMaxRows) return false;
    ++p;
  }
  if (p == digits || *p != '\0' || r < 1) return false;
  row = r;
  col = c;
  return true;
}

bool ReadSheetPart(const ZipPackage& zip, const std::string& part, const SharedStrings& sharedStrings,
                   const ReadStyles& styles, Worksheet& sheet, std::string& error, CarriedSheet* carried,
                   RowReading rows) {
  SheetEvents events(sharedStrings, styles, sheet);
  SheetPartStream xml(events, rows == RowReading::kDirect ? &events : nullptr);
  events.SetStream(&xml);
  events.SetPartSize(zip.Size(part));
  bool parsing = true;
  if (!zip.Stream(part, [&](const char* data, std::size_t size) { return parsing = xml.Feed(data, size); })) {
    error = parsing ? "the part " + part + " is missing, damaged or too large" : xml.Error();
    return false;
  }
  if (!xml.Finish()) {
    error = xml.Error();
    return false;
  }
  events.Finish(carried);
  return true;
}

}  // namespace xl::xlsx
