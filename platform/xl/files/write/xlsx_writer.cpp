// Writing a workbook with the writer library: sheets, cells, formats, columns, rows, merged areas,
// comments, protection, view and names; then the corrections the library cannot make itself, made
// in memory, and the finished file written aside and renamed over the target.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

#include "platform/system/files.h"
#include "platform/system/temporary_file.h"
#include "platform/xl/files/parts/xlsx_io.h"
#include "platform/xl/files/parts/xlsx_library_limits.h"
#include "platform/xl/files/parts/xlsx_package.h"
#include "platform/xl/files/parts/xlsx_page_setup.h"
#include "platform/xl/files/parts/xlsx_style_map.h"
#include "platform/xl/files/parts/xlsx_write.h"
#include "platform/xl/files/package/xlsx_zip.h"
#include "platform/xl/formula/formula.h"
#include "platform/xl/model/picture.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"

namespace xl {
namespace xlsx {
namespace {

// Where the library keeps the parts it writes until it packs them: memory-backed storage when the
// machine has it (creating and removing a dozen small files on disk for every save costs more than
// writing them), else the system's temporary folder (nullptr).
char* TemporaryFolder() {
  static const bool inMemory = ::access("/dev/shm", W_OK | X_OK) == 0;
  static char folder[] = "/dev/shm";
  return inMemory ? folder : nullptr;
}

// A scratch file for the library's package in the temporary folder: one without a name where the
// system offers it (the library reaches it through /proc), so that nothing is left behind whatever
// happens to the process; else a named one in a folder of its own (no one else can leave a link at
// the name the library opens), which goes when done.
class ScratchFile {
 public:
  ScratchFile() {
    const char* folder = TemporaryFolder();
    const std::filesystem::path dir = folder ? std::filesystem::path(folder) : std::filesystem::temp_directory_path();
    static const bool viaProc = ::access("/proc/self/fd", X_OK) == 0;
    if (viaProc && (fd_ = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600)) >= 0) {
      path_ = "/proc/self/fd/" + std::to_string(fd_);
      return;
    }
    named_ = std::make_unique<sys::TemporaryFile>("book.xlsx", dir);
    if (!named_->Ok()) return;
    fd_ = named_->Fd();
    path_ = named_->Path().string();
  }
  ~ScratchFile() {
    if (!named_ && fd_ >= 0) ::close(fd_);
  }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  bool Ok() const { return fd_ >= 0; }
  const std::string& Path() const { return path_; }
  // What was written to it, whole.
  bool Read(std::string& out) const {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return false;
    out.resize(static_cast<std::size_t>(st.st_size));
    return sys::ReadFully(fd_, out.data(), out.size(), 0);
  }

 private:
  int fd_ = -1;
  std::string path_;
  std::unique_ptr<sys::TemporaryFile> named_;
};

// Points to the library's pixels (96 per inch).
uint16_t Pixels(double points) { return static_cast<uint16_t>(std::lround(points * 4.0 / 3.0)); }

}  // namespace

std::vector<std::pair<std::string, std::string>> SheetBuiltInNames(const Worksheet& sheet) {
  std::vector<std::pair<std::string, std::string>> names = PageSetupNames(sheet.Name(), sheet.PageSetup());
  // Other programs take an autofilter's range from this name.
  if (const auto& filter = sheet.AutoFilterState())
    names.emplace_back(LibrarySheetName(sheet.Name(), kFilterDatabase), "=" + SheetPrefix(sheet.Name()) + AreaAddress(filter->range));
  return names;
}

bool LibraryTakesSheetNames(const std::string& sheetName) { return sheetName.find('!') == std::string::npos; }

bool LibraryHoldsLengths(const std::string& name, const std::string& refersTo) {
  constexpr std::size_t kLibraryLength = LXW_DEFINED_NAME_LENGTH - 1;
  return name.size() <= kLibraryLength && refersTo.size() <= kLibraryLength;
}

bool LibraryHoldsBuiltInName(const Worksheet& sheet, const std::string& name, const std::string& refersTo) {
  return LibraryTakesSheetNames(sheet.Name()) && LibraryHoldsLengths(name, refersTo);
}

bool LibraryHoldsName(const Workbook& wb, const DefinedName& name) {
  // A sheet-local name goes to the library with its sheet's name before it.
  std::string full = name.name;
  if (name.localSheet > 0 && name.localSheet <= wb.SheetCount()) {
    if (!LibraryTakesSheetNames(wb.SheetAt(name.localSheet).Name())) return false;
    full = LibrarySheetName(wb.SheetAt(name.localSheet).Name(), name.name);
  }
  // The library writes a name's text, sheet and formula only: a name with any attribute besides is
  // written by the patch whole, so each name keeps its own.
  return name.visible && name.comment.empty() && name.otherAttributes.empty() &&
         LibraryHoldsLengths(full, FormulaForFile(name.refersTo));
}

namespace {

class SheetWriter {
 public:
  SheetWriter(lxw_worksheet* ws, const Worksheet& sheet, FormatCache& formats)
      : ws_(ws), sheet_(sheet), formats_(formats) {}

  // Writes everything around the cells; false with the library's reason for the first call it
  // refused. The rows themselves are written from the model when the package is finished.
  bool Write(SheetCells& cells, std::string& error) {
    Columns();
    Rows();
    // A single cell is no merge in the file. The library writes the top-left cell of a merged area
    // among its rows, which the rows from the model replace.
    for (const Area& a : sheet_.MergedAreas())
      if (!a.IsSingleCell())
        Check(worksheet_merge_range(ws_, Row(a.row1), Col(a.col1), Row(a.row2), Col(a.col2), "", nullptr));
    cells.RegisterFormats(formats_);
    AskForMetadata();
    Comments();
    Pictures();
    Protection();
    View();
    WritePageSetup(ws_, sheet_.PageSetup());
    if (failed_ != LXW_NO_ERROR) error = lxw_strerror(failed_);
    return failed_ == LXW_NO_ERROR;
  }

 private:
  static lxw_row_t Row(long row) { return static_cast<lxw_row_t>(row - 1); }
  static lxw_col_t Col(long col) { return static_cast<lxw_col_t>(col - 1); }
  void Check(lxw_error e) {
    if (e != LXW_NO_ERROR && failed_ == LXW_NO_ERROR) failed_ = e;
  }

  // A dynamic array typed here needs the workbook's metadata part: the library writes one for a
  // dynamic array it is given (the cell itself comes from the model's rows).
  void AskForMetadata() {
    if (!sheet_.Parent() || !LibraryWritesMetadata(*sheet_.Parent())) return;
    for (const ArrayFormulaData& a : sheet_.ArrayFormulas())
      if (a.cellMetadata == kEnteredDynamicArray) {
        const lxw_row_t row = Row(a.area.row1);
        const lxw_col_t col = Col(a.area.col1);
        Check(worksheet_write_dynamic_array_formula(ws_, row, col, row, col, "0", nullptr));
        return;
      }
  }

  void Columns() {
    ForEachColumnRange(sheet_.ColumnInfos(), [&](long first, long last, const ColumnInfo& info) {
      lxw_row_col_options opt{};
      opt.hidden = info.hidden;
      opt.level = static_cast<uint8_t>(std::clamp(info.outlineLevel, 0, 7));
      Check(worksheet_set_column_opt(ws_, Col(first), Col(last), info.width < 0 ? LXW_DEF_COL_WIDTH : info.width,
                                     formats_.Get(info.style), &opt));
    });
  }

  // The rows' heights go to the library too: it places comment boxes and pictures by them.
  void Rows() {
    double standard = sheet_.StandardHeight();
    if (standard != LXW_DEF_ROW_HEIGHT) worksheet_set_default_row(ws_, standard, 0);
    for (const auto& [row, info] : sheet_.RowInfos()) {
      lxw_row_col_options opt{};
      opt.hidden = info.hidden;
      opt.level = static_cast<uint8_t>(std::clamp(info.outlineLevel, 0, 7));
      Check(worksheet_set_row_opt(ws_, Row(row), info.height < 0 ? standard : info.height,
                                  formats_.Get(info.style), &opt));
    }
  }

  void Comments() {
    for (const auto& [cell, data] : sheet_.CommentMap()) {
      lxw_comment_options opt{};
      opt.visible = data.visible ? LXW_COMMENT_DISPLAY_VISIBLE : LXW_COMMENT_DISPLAY_HIDDEN;
      // The library escapes markup only: what a part cannot hold at all goes as escapes. A text
      // longer than the library takes goes cut short and is made whole as the package is finished.
      const std::string author = CharacterEscaped(data.author), text = WithinLibraryLimit(CommentFileText(data.text));
      opt.author = author.empty() ? nullptr : const_cast<char*>(author.c_str());
      opt.width = Pixels(data.width);
      opt.height = Pixels(data.height);
      Check(worksheet_write_comment_opt(ws_, Row(cell.first), Col(cell.second), text.c_str(), &opt));
    }
  }

  // Embedded pictures at their cell and offset, scaled from their natural size to their own.
  // Each image once: the drawing shows it again where the sheet repeats it (CarryWriter).
  void Pictures() {
    const std::vector<const Picture*> pictures = WrittenPictures(sheet_);
    const std::vector<const Picture*> first = FirstShowings(pictures);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
      if (first[i] != pictures[i]) continue;
      const Picture* picture = pictures[i];
      const CellPoint at = CellAtPoint(sheet_, picture->left, picture->top);
      lxw_image_options opt{};
      opt.x_offset = static_cast<int32_t>(std::lround(at.colOffset * 4.0 / 3.0));
      opt.y_offset = static_cast<int32_t>(std::lround(at.rowOffset * 4.0 / 3.0));
      opt.x_scale = picture->width / picture->originalWidth;
      opt.y_scale = picture->height / picture->originalHeight;
      opt.description = const_cast<char*>(picture->alternativeText.c_str());
      // How it follows its cells, as it was read or set.
      opt.object_position = picture->placement == xlMoveAndSize ? LXW_OBJECT_MOVE_AND_SIZE
                            : picture->placement == xlMove      ? LXW_OBJECT_MOVE_DONT_SIZE
                                                                : LXW_OBJECT_DONT_MOVE_DONT_SIZE;
      // Bytes kept on disk go into the package from their file when it is packed, one at a time;
      // the library would hold a copy of every buffer until then.
      const std::filesystem::path kept = picture->bytes.KeptFile();
      if (!kept.empty()) {
        Check(worksheet_insert_image_opt(ws_, Row(at.row), Col(at.col), kept.c_str(), &opt));
        continue;
      }
      Check(worksheet_insert_image_buffer_opt(ws_, Row(at.row), Col(at.col),
                                              reinterpret_cast<const unsigned char*>(picture->bytes.data()),
                                              picture->bytes.size(), &opt));
    }
  }

  void Protection() {
    const SheetProtection& p = sheet_.Protection();
    if (!p.on) return;
    const ProtectOptions& o = p.options;
    lxw_protection opt{};
    opt.objects = !o.drawingObjects;
    opt.scenarios = !o.scenarios;
    opt.format_cells = o.allowFormattingCells;
    opt.format_columns = o.allowFormattingColumns;
    opt.format_rows = o.allowFormattingRows;
    opt.insert_columns = o.allowInsertingColumns;
    opt.insert_rows = o.allowInsertingRows;
    opt.insert_hyperlinks = o.allowInsertingHyperlinks;
    opt.delete_columns = o.allowDeletingColumns;
    opt.delete_rows = o.allowDeletingRows;
    opt.sort = o.allowSorting;
    opt.autofilter = o.allowFiltering;
    opt.pivot_tables = o.allowUsingPivotTables;
    worksheet_protect(ws_, nullptr, &opt);
    // The model keeps only the password's hash, which the file stores as it is.
    if (p.passwordHash) std::snprintf(ws_->protection.hash, sizeof ws_->protection.hash, "%X", p.passwordHash);
  }

  void View() {
    const SheetView& v = sheet_.View();
    if (!v.displayGridlines) worksheet_gridlines(ws_, LXW_HIDE_ALL_GRIDLINES);
    if (!v.displayZeros) worksheet_hide_zero(ws_);
    if (v.displayRightToLeft) worksheet_right_to_left(ws_);
    if (v.zoom != 100 && v.zoom >= 10 && v.zoom <= 400) worksheet_set_zoom(ws_, static_cast<uint16_t>(v.zoom));
    if (v.freezePanes && (v.splitRow > 0 || v.splitColumn > 0)) {
      // The lower right pane keeps the cell it was scrolled to.
      const long top = v.paneTopRow > v.splitRow ? v.paneTopRow - 1 : v.splitRow;
      const long left = v.paneLeftColumn > v.splitColumn ? v.paneLeftColumn - 1 : v.splitColumn;
      worksheet_freeze_panes_opt(ws_, static_cast<lxw_row_t>(v.splitRow), static_cast<lxw_col_t>(v.splitColumn),
                                 static_cast<lxw_row_t>(top), static_cast<lxw_col_t>(left), 0);
    }
    // A split the file gave writes its panes' selections itself (PutSplitPanes).
    if (!v.selection.empty() && (v.freezePanes || !v.splitPanes)) {
      const Area& a = v.selection.front();
      worksheet_set_selection(ws_, Row(a.row1), Col(a.col1), Row(a.row2), Col(a.col2));
    }
    if (sheet_.TabColor() != xlNone) worksheet_set_tab_color(ws_, LxwColor(sheet_.TabColor()));
  }

  lxw_worksheet* ws_;
  const Worksheet& sheet_;
  FormatCache& formats_;
  lxw_error failed_ = LXW_NO_ERROR;
};

// Writes the workbook into file with the library, all but the cells; cells gets the rows of each
// worksheet in the order the library numbers them.
bool WriteBook(const Workbook& wb, const std::filesystem::path& file, std::vector<SheetCells>& cells,
               std::string& error) {
  lxw_workbook_options options{};
  options.tmpdir = TemporaryFolder();
  lxw_workbook* book = workbook_new_opt(file.c_str(), &options);
  if (!book) {
    error = "cannot create the file";
    return false;
  }
  FormatCache formats(book, wb.Styles(), wb.Carried().namedStyles.records.size());
  bool ok = true;
  cells.reserve(wb.Sheets().size());
  for (const auto& sheet : wb.Sheets()) {
    // Chart sheets hold no content of their own here; only worksheets are written.
    const auto* ws = dynamic_cast<const Worksheet*>(sheet.get());
    if (!ws) continue;
    lxw_worksheet* out = workbook_add_worksheet(book, ws->Name().c_str());
    if (!out) {
      error = "the sheet name \"" + ws->Name() + "\" is refused";
      ok = false;
      break;
    }
    cells.emplace_back(*ws);
    if (!SheetWriter(out, *ws, formats).Write(cells.back(), error)) {
      ok = false;
      break;
    }
    if (ws->Visible() != xlSheetVisible) worksheet_hide(out);
    else if (sheet.get() == wb.ActiveSheet()) worksheet_activate(out);
  }
  // A name the library refuses is a save that failed, never a name left out.
  auto define = [&](const std::string& name, const std::string& refersTo) {
    if (!ok || workbook_define_name(book, name.c_str(), refersTo.c_str()) == LXW_NO_ERROR) return;
    error = "the name \"" + name + "\" is refused";
    ok = false;
  };
  if (ok) {
    for (const DefinedName& n : wb.Names()) {
      if (!LibraryHoldsName(wb, n)) continue;
      std::string name = n.name;
      if (n.localSheet > 0 && n.localSheet <= wb.SheetCount()) name = LibrarySheetName(wb.SheetAt(n.localSheet).Name(), name);
      define(name, FormulaForFile(n.refersTo));
    }
    for (const auto& ws : wb.Worksheets()) {
      for (const auto& [name, refersTo] : SheetBuiltInNames(*ws))
        if (LibraryHoldsBuiltInName(*ws, name, refersTo)) define(name, refersTo);
    }
  }
  lxw_error closed = workbook_close(book);
  if (ok && closed != LXW_NO_ERROR) {
    error = lxw_strerror(closed);
    ok = false;
  }
  return ok;
}

// The library's package of the workbook, written to a scratch file and read back; cells gets the
// rows of each worksheet (see WriteBook).
bool WriteLibraryPackage(const Workbook& wb, std::vector<SheetCells>& cells, std::string& package,
                         std::string& error) {
  const ScratchFile scratch;
  if (!scratch.Ok()) {
    error = std::strerror(errno);
    return false;
  }
  if (!WriteBook(wb, scratch.Path(), cells, error)) return false;
  if (scratch.Read(package)) return true;
  error = "the written package could not be read back";
  return false;
}

}  // namespace
}  // namespace xlsx

bool WriteXlsxPackage(const Workbook& wb, int fileFormat, std::string& finished, std::string& error) {
  using namespace xlsx;
  KeepLargeBuffers();
  if (fileFormat != xlOpenXMLWorkbook && fileFormat != xlOpenXMLWorkbookMacroEnabled &&
      fileFormat != xlOpenXMLTemplate) {
    error = "file format " + std::to_string(fileFormat) + " cannot be written";
    return false;
  }
  // The library's package goes to a scratch file and is finished in memory.
  std::string package;
  std::vector<SheetCells> cells;
  try {
    return WriteLibraryPackage(wb, cells, package, error) && FinishPackage(package, wb, cells, fileFormat, finished, error);
  } catch (const std::exception& e) {
    error = e.what();
  }
  return false;
}

bool WriteXlsx(const Workbook& wb, const std::filesystem::path& file, int fileFormat, std::string& error) {
  std::string finished;
  bool ok = WriteXlsxPackage(wb, fileFormat, finished, error);
  // The finished file is written aside and renamed over the target, so that a failure never touches
  // the file being replaced. It reaches the disk before it takes the target's place: after a crash
  // the target is the old file or the new one, whole. The folder is not flushed after each save, as
  // the host does not: a run that saves a hundred report workbooks into one folder would spend most
  // of its time waiting for the disk, and a crash can at worst bring back the previous file (or
  // none), whole.
  std::error_code ec;
  if (ok && !sys::WriteFileAtomically(file, finished, ec, false)) {
    error = ec.message();
    ok = false;
  }
  return ok;
}

}  // namespace xl
