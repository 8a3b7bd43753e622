// The loop-play menu of the work-area window: twenty submenus menu_set1(1…20), one per workbook of
// table 看板, with an item per listed sheet (menu_often1 … menu_often20), rebuilt at every board
// start; the step behind its items; the check marks of the groups.
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "addin/kanban/frm_workarea.h"
#include "addin/kanban/kanban_settings.h"
#include "addin/kanban/loop_play.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "platform/db/connection.h"
#include "common/file_helpers.h"
#include "common/resume_next.h"
#include "platform/forms/msgbox.h"
#include "platform/vb/convert.h"

namespace qor {
namespace {

constexpr int kGroups = 20;
constexpr int kPageColumns = 22;

// 工作薄, 工作表 and 路径 of every row of table 看板, in 序号 order; none when the table has fewer
// than its 22 columns. A failing read raises.
struct ListedRow {
  vb::Variant book, sheet, path;
};
std::vector<ListedRow> ListedRows(const std::string& database) {
  db::Connection cn(ConnectionString(database, GetDatabasePassword()));
  if (cn.Open("SELECT * FROM 看板 LIMIT 0").FieldCount() < kPageColumns) return {};
  db::Recordset rs = cn.Open("SELECT 工作薄, 工作表, 路径 FROM 看板 ORDER BY 序号");
  std::vector<ListedRow> rows;
  rows.reserve(static_cast<std::size_t>(rs.RecordCount()));
  for (; !rs.Eof(); rs.MoveNext()) rows.push_back({rs.Value(0), rs.Value(1), rs.Value(2)});
  return rows;
}

// A field's text; Null raises, which ends the rebuild.
std::string Text(const vb::Variant& v) {
  if (v.IsNull()) throw std::invalid_argument("a listed row has no value");
  return vb::CStr(v);
}

}  // namespace

void Frm_workarea::BindLoopPlayItems() {
  for (int group = 1; group <= kGroups; ++group) {
    menu_often(group).Bind([this, group](forms::MenuItem& item) {
      const int index = item.Index();
      item.Click = [this, group, index] { menu_often_Click(group, index); };
    });
  }
}

void Frm_workarea::menu_often_Click(int group, int index) { PlayGroupItem(group, index); }

void Frm_workarea::change_clock_menu() {
  ResumeNext([&] { ClearLoopPlayMenu(); });
  ResumeNext([&] { FillLoopPlayMenu(); });
}

void Frm_workarea::ClearLoopPlayMenu() {
  // The last group first: the items made last go first, which keeps the form's list short to search.
  for (int group = kGroups; group >= 1; --group) {
    forms::ControlArray<forms::MenuItem>& items = menu_often(group);
    const std::vector<int> indexes = items.Indexes();
    for (auto i = indexes.rbegin(); i != indexes.rend(); ++i)
      if (*i >= 1) ResumeNext([&] { items.Unload(*i); });
    menu_set1(group).Visible = false;
  }
}

void Frm_workarea::FillLoopPlayMenu() {
  const std::string& flags = BoardState().KanbanDisplayFlags;
  if (flags.size() < 4 || flags[2] == '0' || flags[3] == '0') return;
  const std::string database = GetLocalSystemDatabasePath();
  if (database.empty() || !FileExists(database)) return;
  const std::vector<ListedRow> rows = ListedRows(database);
  // The workbooks in 序号 order that have a row naming an existing file, with their rows.
  struct BookRows {
    std::vector<std::size_t> rows;
    bool listed = false;
  };
  std::vector<std::string> books;
  std::unordered_map<std::string, BookRows> rowsOfBook;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    std::string book = Text(rows[r].book);
    BookRows& of = rowsOfBook[book];
    of.rows.push_back(r);
    if (!of.listed && FileExists(Text(rows[r].path))) {
      of.listed = true;
      books.push_back(std::move(book));
    }
  }
  for (std::size_t n = 1; n <= books.size(); ++n) {
    if (n > kGroups) {
      forms::MsgBox("需支持更多文件，请和作者联系", forms::vbOKOnly, "Morvel工具箱");
      continue;
    }
    const int group = static_cast<int>(n);
    const std::string& book = books[n - 1];
    menu_set1(group).Caption = book;
    menu_set1(group).Visible = true;
    const std::vector<std::size_t>& rowsOfThisBook = rowsOfBook[book].rows;
    std::vector<std::string> sheets;
    std::unordered_set<std::string> seen;
    seen.reserve(rowsOfThisBook.size());
    for (std::size_t r : rowsOfThisBook) {
      std::string sheet = Text(rows[r].sheet);
      if (seen.insert(sheet).second) sheets.push_back(std::move(sheet));
    }
    forms::ControlArray<forms::MenuItem>& items = menu_often(group);
    for (std::size_t i = 0; i < sheets.size(); ++i) {
      forms::MenuItem& item = i == 0 ? items(0) : items.Load(static_cast<int>(i));
      item.Caption = sheets[i];
      item.Visible = true;
      item.Checked = false;
    }
  }
}

void Frm_workarea::closebookindex(int bookindex) {
  for (int group = 1; group <= kGroups; ++group) {
    if (menu_set1(group).Visible()) menu_often(group).ForEach([](forms::MenuItem& item) { item.Checked = false; });
    if (bookindex == group) return;
  }
}

bool Frm_workarea::PlayStep(int group, int& index) {
  const long played = PositionNumber(Label5(0).Caption());
  if (played != group) closebookindex(static_cast<int>(played));
  Label5(0).Caption = std::to_string(group);
  forms::ControlArray<forms::MenuItem>& items = menu_often(group);
  const int last = items.UBound();
  auto handOver = [&] {
    Label5(0).Caption = std::to_string(group + 1);
    Label5(1).Caption = "0";
  };
  if (index > last) {
    closebookindex(group);
    handOver();
    return true;
  }
  if (items(index).Checked()) {
    items(index).Checked = false;
    ++index;
  } else {
    closebookindex(group);
    items(index).Checked = true;
  }
  if (!menu_set1(group).Visible()) {
    Label5(0).Caption = "0";
    Label5(1).Caption = "0";
    return true;
  }
  if (index <= last) {
    Label5(1).Caption = std::to_string(index);
    items(index).Checked = true;
    // Back at an item this chain tried already: a whole pass showed nothing, the chain ends.
    if (playChain_ != nullptr && !playChain_->tried.insert({group, index}).second) {
      playChain_->passed = true;
      return false;
    }
    return ShowListedPage(menu_set1(group).Caption(), items(index).Caption());
  }
  handOver();
  closebookindex(group);
  return true;
}

}  // namespace qor
