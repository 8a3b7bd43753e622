// The page list of the kanban settings dialog: choosing a workbook with its sheets, and loading a
// sheet's stored page row of table 看板 back into the dialog.
#include <filesystem>

#include "addin/frame/addin_state.h"
#include "addin/kanban/frm_workarea_set.h"
#include "addin/kanban/kanban_settings.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/file_helpers.h"
#include "common/resume_next.h"
#include "common/timed_msgbox.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/forms/msgbox.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/window.h"
#include "platform/xl/model/workbook.h"

namespace qor {
namespace {

constexpr const char* kTitle = "Morvel工具箱";

bool WorkbookIsOpen(xl::Application& app, const std::string& name) {
  for (long i = 1; i <= app.Workbooks().Count(); ++i)
    if (app.Workbooks().Item(i).Name() == name) return true;
  return false;
}

std::string FieldText(const db::Recordset& rows, int column) {
  // Callers count columns from 1 and the recordset from 0, so column 2 reads Value(1). Null is
  // caught here because CStr fails on it.
  const vb::Variant& v = rows.Value(column - 1);
  return v.IsNull() || v.IsEmpty() ? std::string() : vb::CStr(v);
}

std::string NumberOf(const db::Recordset& rows, int column) {
  // Val takes the leading number, so an empty field gives "0" and "12 px" gives "12".
  return vb::CStr(vb::Variant(vb::Val(FieldText(rows, column))));
}

}  // namespace

void Frm_workarea_set::Text3_Click() {
  // The dialog stays hidden while the file dialog and the messages are up. A cancelled choice or a
  // caught error also runs on to the Show at the end, which brings it back.
  Hide();
  xl::Application* app = State().HostApplication;
  xl::Workbook* remembered = app != nullptr ? app->ActiveWorkbook() : nullptr;
  const std::string answer = ShowFileDialog(false, "选择文件", "文件(*.xls*)|*.xls*", "", "", "");
  if (answer.empty()) {
    forms::MsgBox("请选择一个工作薄", forms::vbOKOnly, kTitle);
  } else if (answer.find('\0') != std::string::npos) {
    forms::MsgBox("请只选择一个工作薄", forms::vbOKOnly, kTitle);
  } else if (GetFileNameOfPath(answer) != "lnk" && app != nullptr) {
    const std::string name = GetFileNameOfPath(answer);
    try {
      // A workbook already open under this name is not opened again. Activation must come before
      // the sheets are listed, since the list is taken from the active workbook, and Text3 is
      // filled only after it, so a failed opening keeps the previous path.
      if (!WorkbookIsOpen(*app, name)) app->Workbooks().Open(answer);
      app->Windows(name).Activate();
      Text3.Text = answer;
      ListSheetsOfActiveWorkbook();
    } catch (const std::exception& e) {
      // The dialog comes back as it was, with the reason.
      forms::MsgBox(std::string("不能打开工作薄 ") + answer + "：" + e.what(), forms::vbOKOnly, kTitle);
    }
    // Puts the workbook that was active before the choice back in front; a failure here is
    // ignored.
    if (remembered != nullptr) ResumeNext([&] { app->Windows(remembered->Name()).Activate(); });
  }
  Show(forms::vbModal);
}

void Frm_workarea_set::List1_DblClick() {
  const std::string database = GetLocalSystemDatabasePath();
  const std::string path = Text3.Text();
  const std::string sheet = List1.Text();
  if (database.empty() || path.find(std::filesystem::path::preferred_separator) == std::string::npos ||
      sheet.empty())
    return;
  try {
    db::Connection cn(ConnectionString(database, GetDatabasePassword()));
    // The names are bound to the placeholders, so a quote in a sheet name cannot break the
    // statement. If several rows match, the one with the lowest 序号 is loaded.
    db::Recordset rows = cn.Open("select * from 看板 where 工作薄=? and 工作表=? order by 序号",
                                 {vb::Variant(GetFileNameOfPath(path)), vb::Variant(sheet)});
    if (rows.RecordCount() == 0) {
      cn.Close();
      TimedMsgBox("【" + sheet + "】工作表：还没有设置参数", kTitle, 0, 1500);
      return;
    }
    rows.MoveFirst();
    // These three fields are filled from the settings file, not from the page row.
    for (int i : {0, 1, 7})
      Text4(i).Text = vb::Trim(ReadKanbanKey(kKanbanSection, "Clo_display" + std::to_string(i), ""));
    struct Filled {
      int column;
      int field;
      bool number;
    };
    // An entry gives the row's column, the Text4 index and whether the text is reduced to a
    // number: {3, 11, true} puts column 3 into Text4(11) as a number.
    const Filled leading[] = {{2, 2, true}, {3, 11, true}, {4, 3, true}, {5, 13, false}, {6, 14, false}, {7, 8, false}};
    for (const Filled& f : leading)
      Text4(f.field).Text = f.number ? NumberOf(rows, f.column) : vb::Trim(FieldText(rows, f.column));
    for (int i = 0; i < 4; ++i) ApplyChoice(i, FieldText(rows, 8 + i));
    // Columns 8 to 11 above hold choice values, but column 13 holds a bare list index, so an empty
    // field selects entry 0.
    Combo1(4).ListIndex = static_cast<int>(vb::Val(FieldText(rows, 13)));
    const Filled trailing[] = {{14, 5, true}, {15, 6, true}, {16, 10, false}, {17, 4, true}, {18, 12, true}};
    for (const Filled& f : trailing)
      Text4(f.field).Text = f.number ? NumberOf(rows, f.column) : vb::Trim(FieldText(rows, f.column));
    LoadDisplayFlags();
    Check2.Value = FlagOn(BoardState().KanbanDisplayFlags, 4) ? forms::vbChecked : forms::vbUnchecked;
    // A text that is not eight characters long is replaced as a whole. The result goes into the
    // shared board state at once, without waiting for a save.
    std::string barFlags = FlagsOrDefault(vb::Trim(FieldText(rows, 12)), "11111000");
    BoardState().KanbanBarFlags = barFlags;
    ShowBarFlags(barFlags);
    std::string background = vb::Trim(FieldText(rows, 19));
    BoardState().BarBackground = background;
    ApplyBackground(background);
  } catch (...) {
    // A failing connection, query or field ends the load where it is.
  }
}

}  // namespace qor
