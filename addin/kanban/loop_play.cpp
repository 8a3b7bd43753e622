// Loop play: a listed sheet shown with its page row (getfiletime), the position played
// (openbookfile), and the chain of skips run as a loop that ends once every item of the shown
// groups was tried without a page that can be shown.
#include "addin/kanban/loop_play.h"

#include <set>
#include <stdexcept>
#include <utility>

#include "addin/frame/addin_state.h"
#include "addin/frame/pending_calls.h"
#include "addin/kanban/frm_workarea.h"
#include "addin/kanban/sheet_display_settings.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/file_helpers.h"
#include "common/resume_next.h"
#include "platform/db/connection.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/xl/files/workbook_open.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/constants.h"
#include "platform/xl/model/sheet.h"
#include "platform/xl/model/window.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/workbooks.h"

namespace qor {
namespace {

constexpr int kPageColumns = 22;
// Columns of table 看板, counted from 1.
enum Column {
  kScrollRows = 2, kTitleRows, kPageSeconds, kTitle1, kTitle2, kTitle3, kDateTime1, kDateTime2,
  kWeekday, kPageNumber, kBarFlags, kMarqueeMode, kMarqueeWidth, kMarqueeSpeed, kMarqueeText,
  kBottomHeight, kTopHeight, kBackground, kBook, kSheet, kPath
};

// A column's text; Null raises, which ends the page's load.
std::string Text(const std::vector<vb::Variant>& row, int column) {
  const vb::Variant& v = row.at(column - 1);
  if (v.IsNull()) throw std::invalid_argument("the page row has no value in a column");
  return vb::CStr(v);
}

// A number column: the number its text begins with, rounded; one past 16 bits raises.
std::int16_t Number(const std::vector<vb::Variant>& row, int column) {
  if (auto n = Whole16(vb::Val(Text(row, column)))) return *n;
  throw std::out_of_range("the page row holds a number past 16 bits");
}

bool PlayOn(const std::string& displayFlags) {
  return displayFlags.size() >= 4 && displayFlags[2] != '0' && displayFlags[3] != '0';
}

void Raise(forms::Label& label) { label.Caption = std::to_string(PositionNumber(label.Caption()) + 1); }

bool SheetFound(const std::string& name) {
  auto lookup = pending::RecordStore().sheetExists;
  return lookup != nullptr && lookup(name);
}

bool BookOpen(const std::string& name) {
  auto lookup = pending::RecordStore().workbookIsOpen;
  return lookup != nullptr && lookup(name);
}

xl::Application& Host() {
  xl::Application* app = State().HostApplication;
  if (app == nullptr) throw std::runtime_error("no host");
  return *app;
}

// The file name of a path written with either separator.
std::string FileNameOf(const std::string& path) {
  const std::size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// The workbook of a page: the one open under the file's name, or the file opened now. The board runs
// unattended, so nothing is asked: a workbook that needs a password (unless the person has it open
// already), a damaged file or one that is no workbook gives nullptr and its page is passed over as
// a missing file is.
xl::Workbook* PageBook(const std::string& path, const std::string& name) {
  try {
    xl::Application& app = Host();
    if (BookOpen(name)) return app.Workbooks().Find(name);
    return &xl::OpenWorkbook(app.Workbooks(), path, 0, "");
  } catch (...) {
    return nullptr;
  }
}

// The workbook and sheet the host shows, to come back to when no page could be shown.
struct ShownSheet {
  std::string book, sheet;
};

ShownSheet ActiveSheetNow() {
  try {
    xl::Application& app = Host();
    xl::Workbook* book = app.ActiveWorkbook();
    xl::Sheet* sheet = app.ActiveSheet();
    if (book != nullptr && sheet != nullptr) return {book->Name(), sheet->Name()};
  } catch (...) {
  }
  return {};
}

void ReturnTo(const ShownSheet& shown) {
  if (shown.book.empty()) return;
  ResumeNext([&] {
    Host().Windows(shown.book).Activate();
    Host().Workbooks().Item(shown.book).SheetNamed(shown.sheet).Select();
  });
}

}  // namespace

long PositionNumber(const std::string& text) {
  if (auto n = Whole16(vb::Val(text))) return *n;
  return 0;
}

std::optional<std::vector<vb::Variant>> ReadPageRow(const std::string& databasePath, const std::string& bookname,
                                                    const std::string& sheetname) {
  db::Connection cn(ConnectionString(databasePath, GetDatabasePassword()));
  db::Recordset rs = cn.Open("SELECT * FROM 看板 WHERE 工作薄 = ? AND 工作表 = ? ORDER BY 序号 LIMIT 1",
                             {vb::Variant(bookname), vb::Variant(sheetname)});
  if (rs.Eof()) return std::nullopt;
  if (rs.FieldCount() < kPageColumns) throw std::runtime_error("table 看板 has too few columns");
  std::vector<vb::Variant> row;
  for (int i = 0; i < kPageColumns; ++i) row.push_back(rs.Value(i));
  return row;
}

std::optional<KanbanState> PageState(const KanbanState& current, const std::vector<vb::Variant>& row,
                                     const std::string& displayFlags) {
  KanbanState s = current;
  try {
    s.ScrollRows = Number(row, kScrollRows);
    s.PageSeconds = Number(row, kPageSeconds);
    s.BottomBarHeight = Number(row, kBottomHeight);
    s.MarqueeWidth = Number(row, kMarqueeWidth);
    s.MarqueeSpeed = Number(row, kMarqueeSpeed);
    s.TitleText3 = vb::Trim(Text(row, kTitle3));
    s.MarqueeText = vb::Trim(Text(row, kMarqueeText));
    s.TitleRows = Number(row, kTitleRows);
    s.TopBarHeight = Number(row, kTopHeight);
    s.TitleText1 = vb::Trim(Text(row, kTitle1));
    s.TitleText2 = vb::Trim(Text(row, kTitle2));
    s.BarBackground = vb::Trim(Text(row, kBackground));
    s.KanbanDisplayFlags = FlagsOrDefault(vb::Trim(displayFlags), kDefaultDisplayFlags);
    s.DateTimeFormat1 = vb::Trim(Text(row, kDateTime1));
    s.DateTimeFormat2 = vb::Trim(Text(row, kDateTime2));
    s.WeekdayFormat = vb::Trim(Text(row, kWeekday));
    s.PageNumberFormat = vb::Trim(Text(row, kPageNumber));
    s.KanbanBarFlags = Text(row, kBarFlags);
    s.MarqueeMode = Number(row, kMarqueeMode);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  return s;
}

bool Frm_workarea::ShowListedPage(const std::string& bookname, const std::string& sheetname) {
  KanbanState& state = BoardState();
  std::vector<vb::Variant> row;
  try {
    if (!PlayOn(state.KanbanDisplayFlags)) return false;
    const std::string database = GetLocalSystemDatabasePath();
    if (database.empty() || !FileExists(database)) return false;
    auto found = ReadPageRow(database, bookname, sheetname);
    if (!found) {
      Raise(Label5(1));
      return true;
    }
    row = std::move(*found);
    auto page = PageState(state, row, ReadKanbanKey(kKanbanSection, "checkvalue_dowm", kDefaultDisplayFlags));
    // A Null column or a number past 16 bits: the board stays as it was, the sheet untouched.
    if (!page) return false;
    state = std::move(*page);
  } catch (...) {
    return false;
  }
  const std::string path = vb::Trim(vb::CStr(row.at(kPath - 1)));
  if (!FileExists(path)) {
    Raise(Label5(0));
    Label5(1).Caption = "0";
    return true;
  }
  const std::string name = FileNameOf(path);
  xl::Workbook* book = PageBook(path, name);
  if (book == nullptr) {
    Raise(Label5(0));
    Label5(1).Caption = "0";
    return true;
  }
  ResumeNext([&] { Host().Windows(name).Activate(); });
  for (int i = 0; i < 4; ++i)
    if (menu_screen(i).Checked()) ResumeNext([&] { menu_screen_Click(i); });
  Timer3.Enabled = false;
  bool shown = false;
  ResumeNext([&] {
    // The sheet is the page's workbook's own, shown only once that workbook is the active one.
    if (Host().ActiveWorkbook() != book || !SheetFound(sheetname)) return;
    xl::Sheet& sheet = book->SheetNamed(sheetname);
    if (sheet.Type() == xl::xlChart) return;
    sheet.Select();
    shown = true;
  });
  if (!shown) {
    Raise(Label5(1));
    return true;
  }
  PrepareActiveSheet(state);
  return false;
}

bool Frm_workarea::OpenStep(bool& throughShownGroup) {
  long group = PositionNumber(Label5(0).Caption());
  if (group == 0) group = 1;
  int index = static_cast<int>(PositionNumber(Label5(1).Caption()));
  if (group >= 1 && group <= 20 && menu_set1(static_cast<int>(group)).Visible()) {
    throughShownGroup = true;
    return PlayStep(static_cast<int>(group), index);
  }
  Label5(0).Caption = "0";
  Label5(1).Caption = "0";
  return menu_set1(1).Visible() && PlayStep(1, index);
}

void Frm_workarea::RunPlayChain(const std::function<bool()>& firstStep) {
  // Each item tried once: an item met again means a whole pass showed nothing, and the board goes
  // back to the sheet it showed, with that sheet's values. A position met again without a new item
  // tried since ends the chain as well.
  PlayChain chain;
  PlayChain* const outer = std::exchange(playChain_, &chain);
  const KanbanState before = BoardState();
  const ShownSheet shown = ActiveSheetNow();
  std::set<std::pair<std::string, std::string>> positions;
  std::size_t triedBefore = 0;
  bool throughShownGroup = false;
  try {
    bool moveOn = firstStep();
    while (moveOn) {
      if (chain.tried.size() != triedBefore) {
        triedBefore = chain.tried.size();
        positions.clear();
      }
      if (!positions.insert({Label5(0).Caption(), Label5(1).Caption()}).second) break;
      moveOn = OpenStep(throughShownGroup);
    }
  } catch (...) {
  }
  playChain_ = outer;
  if (chain.passed) {
    BoardState() = before;
    ReturnTo(shown);
  }
  if (throughShownGroup) ApplyPageToHost();
}

void Frm_workarea::ApplyPageToHost() {
  if (vb::Val(ReadKanbanKey("sheetset", "allsheetset", "0")) == 1) {
    try {
      xl::Application& app = Host();
      if (xl::Sheet* active = app.ActiveSheet(); active == nullptr || active->Type() == xl::xlChart) return;
      app.SetScreenUpdating(false);
      ApplySheetDisplaySettings();
      for (int i = 0; i < 4; ++i) {
        if (!menu_screen(i).Checked()) continue;
        app.SetDisplayFormulaBar(i == 3);
        app.SetDisplayStatusBar(i == 3);
      }
      app.SetScreenUpdating(true);
    } catch (...) {
      return;
    }
  }
  ShowBars();
}

void Frm_workarea::openbookfile() { RunPlayChain([] { return true; }); }

void Frm_workarea::getfiletime(const std::string& bookname, const std::string& sheetname) {
  RunPlayChain([&] { return ShowListedPage(bookname, sheetname); });
}

void Frm_workarea::PlayGroupItem(int group, int& index) {
  RunPlayChain([&] { return PlayStep(group, index); });
}

}  // namespace qor
