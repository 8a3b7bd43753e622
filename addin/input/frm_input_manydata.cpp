/*
 * Lists the records of one table under a header row, narrows them by a search in one column and
 * writes the chosen rows into the active worksheet. Form_Load settles listColumns_ (display name,
 * width, value kind) before FillList and PutListTexts read it by column position, and Text1_Change
 * queries again while those columns stay as loaded. closefrom and Image1_Click both go through
 * WriteRecords under a ClosingGuard, which unloads the pop-up and restores the host's states
 * before a refusal is told and the active cell moves on. Label3 carries the row that keywps last
 * reached; a mouse click in the list or a new search empties it.
 */
#include "addin/input/frm_input_manydata.h"

#include <algorithm>

#include "addin/frame/addin_state.h"
#include "addin/frame/pending_calls.h"
#include "addin/input/frm_input_set.h"
#include "addin/input/frm_input_single.h"
#include "addin/input/live_input_rules.h"
#include "addin/input/live_input_settings.h"
#include "addin/input/popup_hotkeys.h"
#include "addin/input/sql_like.h"
#include "addin/records/store/item_cell_values.h"
#include "addin/records/store/sheet_kind.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/resume_next.h"
#include "platform/db/catalog.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/forms/constants.h"
#include "platform/forms/desktop.h"
#include "platform/forms/msgbox.h"
#include "platform/vb/color.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/paste_values.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/worksheet.h"

namespace qor {
namespace {

constexpr int kPointTwips = 20;
// Cap on the records FillList puts in the list when asked to limit them. The header row is not
// counted, so a capped list has 51 rows.
constexpr std::size_t kLimitedRecords = 50;

// May be null: ClosingGuard and TellRefusal test it, while the writing paths use it directly and
// so need a host to be set.
xl::Application* Host() { return State().HostApplication; }

// Rounds halves away from zero, because the cast alone cuts off the fraction: 130.99 points are
// 2619.8 twips and give 2620, not 2619.
long Twips(double points) { return static_cast<long>(points * kPointTwips + (points < 0 ? -0.5 : 0.5)); }

std::string Text(const vb::Variant& v) { return v.IsNull() || v.IsEmpty() ? std::string() : vb::CStr(v); }

// The columns (name, type) of a GetQueryColumns array.
std::vector<Frm_input_manydata::ListColumn> ColumnsOf(const vb::Variant& columns) {
  // The width of 60 and the kind from the column's own SQL type are starting values; Form_Load
  // replaces them where saved widths or item rows exist.
  std::vector<Frm_input_manydata::ListColumn> out;
  for (long c = 0; c < QueryColumnCount(columns); ++c)
    out.push_back({Text(columns.AsArray()(0, c)), Text(columns.AsArray()(1, c)), 60,
                   ColumnValueKind(Text(columns.AsArray()(1, c)))});
  return out;
}

// The i-th column takes the kind of the i-th item row's type (its last field): a 数字 item's 2.5 is
// the number 2.5 whatever its column's SQL type (every base-data column is text).
void TakeItemKinds(std::vector<Frm_input_manydata::ListColumn>& columns, const vb::Variant& items) {
  // Columns and items are paired by position alone, so the items must come in column order. The
  // loop ends at the shorter of the two, and surplus columns keep the kind of their own type.
  if (!items.IsArray()) return;
  const long typeField = items.AsArray().UBound(1);
  for (std::size_t i = 0; i < columns.size() && static_cast<long>(i) < RuleCount(items); ++i)
    columns[i].kind = ItemValueKind(RuleText(items, typeField, static_cast<long>(i)));
}

// The i-th column takes the alias (position 11) of the i-th item row.
void TakeAliases(std::vector<Frm_input_manydata::ListColumn>& columns, const vb::Variant& items) {
  // Replaces the name in memory only. The database does not know the alias, which is why a search
  // in a record table goes back to OwnColumnName.
  for (std::size_t i = 0; i < columns.size() && static_cast<long>(i) < RuleCount(items); ++i)
    columns[i].name = RuleText(items, 11, static_cast<long>(i));
  TakeItemKinds(columns, items);
}

// The record table's own column name at a position of the list.
std::string OwnColumnName(const std::string& database, const std::string& table, int position) {
  // Reads the columns afresh because listColumns_ may hold aliases by now. A position outside
  // them, such as the -1 of a combo box with no choice, gives an empty name.
  vb::Variant columns = GetQueryColumns(database, "", table);
  if (position < 0 || position >= QueryColumnCount(columns)) return {};
  return Text(columns.AsArray()(0, position));
}

// Turns the host's screen switches on again and lets the host's events in, whatever happened in
// between; the pop-up is unloaded first.
class ClosingGuard {
 public:
  // Keeps a reference, so the form must outlive the guard. Both users declare it first in their
  // writing lambda, so it is destroyed after the other locals there, also when the writing throws.
  explicit ClosingGuard(forms::Form& form) : form_(form) {}
  // The unloading and the host switches are wrapped separately, so that a failure in the first
  // does not leave the screen and the alerts switched off.
  ~ClosingGuard() {
    ResumeNext([&] { form_.Unload(); });
    ResumeNext([] {
      if (xl::Application* host = Host()) {
        host->SetDisplayAlerts(true);
        host->SetScreenUpdating(true);
      }
    });
    // Cleared last and without regard to its earlier value, so the flag ends up false even where
    // the writing had not set it.
    State().EventsSuspended = false;
  }
  // A copy would unload the form and reset the switches a second time.
  ClosingGuard(const ClosingGuard&) = delete;
  ClosingGuard& operator=(const ClosingGuard&) = delete;

 private:
  forms::Form& form_;
};

// Runs the writing of a record: a write the host refuses (a locked cell of a protected sheet, part
// of an array, an area it cannot resolve) ends it there, the cells written before keep what they
// took, and the pop-up is closed and the host's states restored on the way out (the writing's
// closing guard). Gives the host's text for the refusal, empty when all went through.
template <class Write>
std::string RefusedWrite(Write&& write) {
  // Unwinding destroys the guard inside the lambda before the catch body runs, so the pop-up is
  // already unloaded when the text is returned. Exceptions not derived from std::exception pass
  // through to the caller.
  try {
    write();
  } catch (const std::exception& e) {
    return e.what();
  }
  return {};
}

// The host's own message for a write it refused, as a person typing there would see it.
void TellRefusal(const std::string& refusal) {
  if (refusal.empty()) return;
  ResumeNext([&] {
    if (xl::Application* host = Host()) host->ShowMessage(refusal);
  });
}

}  // namespace

// Lays out the controls and binds the handlers; no table or setting is read before Form_Load.
Frm_input_manydata::Frm_input_manydata() : Form("Frm_input_manydata") {
  Caption = "多列录入";
  BorderStyle = 0;
  ShowInTaskbar = false;
  ComboBox1.Style = forms::vbComboDropdownList;
  ComboBox1.Font.Name = "宋体";
  ComboBox1.Font.Size = 9;
  // The search row: the column list, the search box and the button side by side, each within the
  // window and above the list (as designed they reached 1.5 points over the window's top and a few
  // points into each other and the list).
  ComboBox1.Move(0, 0, Twips(130.99), Twips(18));
  Text1.Font.Name = "宋体";
  Text1.Font.Size = 12;
  // Colours are in blue-green-red order, so this is red 0xCC with full green and blue, a pale
  // cyan.
  Text1.BackColor = 0xFFFFCC;
  Text1.Move(Twips(130.99), 0, Twips(174.5), Twips(18));
  // The search row adds up to the list's width: 130.99 + 174.5 puts the button at 305.5, and its
  // 17 points end at 322.5. ww takes the window's width from List1, so a longer row would be cut
  // off.
  Image1.Move(Twips(305.5), 0, Twips(17), Twips(18));
  Image1.MousePointer = 99;  // the form's own hand cursor
  List1.Font.Name = "宋体";
  List1.Font.Size = 9;
  List1.Style = 1;
  List1.MultiSelect = forms::vbMultiSelectExtended;
  List1.Move(0, Twips(18), Twips(322.5), Twips(142.1));
  // Hidden but in use: for base data, Text1_Change searches in the column named here.
  Text2.Visible = false;
  Text2.Move(0, 0, Twips(132.01), Twips(18.99));
  // Label1 and Label2 stay hidden and serve as parameters: their captions have to be set before
  // the form is activated, since Form_Activate places the window by them.
  Label1.Visible = false;
  Label1.Move(Twips(229.49), Twips(182.24), Twips(39), Twips(21));
  Label2.Visible = false;
  Label2.Move(Twips(281.23), Twips(182.27), Twips(39), Twips(21));
  Label3.BackColor = 0x8080FF;
  Label3.Move(Twips(341.26), Twips(183.77), Twips(31.49), Twips(19.5));
  Label3.Visible = false;  // it keeps the remembered row outside the window, never seen

  ww();
  forms::On(ComboBox1, &forms::Control::Click, this, &Frm_input_manydata::ComboBox1_Click);
  forms::On(Text1, &forms::Control::Change, this, &Frm_input_manydata::Text1_Change);
  forms::On(Text1, &forms::Control::KeyDown, this, &Frm_input_manydata::Text1_KeyDown);
  forms::On(Text1, &forms::Control::KeyPress, this, &Frm_input_manydata::Text1_KeyPress);
  forms::On(Text1, &forms::Control::KeyUp, this, &Frm_input_manydata::Text1_KeyUp);
  forms::On(Text1, &forms::Control::MouseUp, this, &Frm_input_manydata::Text1_MouseUp);
  forms::On(List1, &forms::Control::MouseDown, this, &Frm_input_manydata::List1_MouseDown);
  // Press and release share a handler. It empties Label3, so that the next WPS key starts from the
  // list's own current row and not from an older one.
  forms::On(List1, &forms::Control::MouseUp, this, &Frm_input_manydata::List1_MouseDown);
  forms::On(List1, &forms::Control::KeyPress, this, &Frm_input_manydata::List1_KeyPress);
  forms::On(List1, &forms::Control::DblClick, this, &Frm_input_manydata::List1_DblClick);
  forms::On(Image1, &forms::Control::Click, this, &Frm_input_manydata::Image1_Click);
}

// The order matters: the kind of the table decides which database gives the columns and rows,
// listColumns_ is set before FillList reads it, and the search column is chosen last, when
// ComboBox1 has its entries.
void Frm_input_manydata::Form_Load() {
  AddinState& state = State();
  state.ManyDataFormLoaded = true;
  List1.MultiSelect = forms::vbMultiSelectExtended;
  Label3.Caption = "";
  // Emptied before the early returns below, so that a load that stops halfway keeps no columns of
  // a previous table.
  listColumns_.clear();
  const std::string system = GetSystemDatabasePath();
  if (system.empty()) return;
  const std::string records = GetRecordDatabasePath();
  const std::string table = state.ManyDataTableName;
  const std::string flags = ReadMainField("checkvalue", "00000000");
  const ListLook look = ReadListLook();
  ApplyListLook(look, List1, true);
  ApplyListLook(look, ComboBox1, true);
  for (forms::TextBox* box : {&Text1, &Text2}) {
    ApplyListLook(look, *box, false);
    // Set after ApplyListLook, so that 12 points hold whatever size the look carries.
    box->Font.Size = 12;
    // The look keeps its colours as texts; one that cannot be converted is skipped and the box
    // keeps the colour it has.
    ResumeNext([&] { box->ForeColor = vb::CLng(vb::Variant(look.foreColor)); });
  }
  ResumeNext([&] { Text2.BackColor = vb::CLng(vb::Variant(look.backColor)); });
  BackColor = vb::RGB(20, 96, 114);

  const SheetKind kind = GetSheetKind(system, table);
  vb::Variant columns, rows;
  std::vector<ListColumn> names;
  // Base data has its columns and rows in the system database. The items give only the value kinds
  // here; the columns keep their own names, so the name shown is also the one a search can use.
  if (kind == BaseDataSheet) {
    columns = GetQueryColumns(system, "", table);
    names = ColumnsOf(columns);
    TakeItemKinds(names, QueryTableRows(system, "", "项目明细规则", table));
    rows = QueryTableRows(system, "", table, "");
  } else {
    std::string key = table;
    // A group's table is described by the items stored under its key. Without a key the load ends
    // here with listColumns_ empty.
    if (kind == GroupInputSheet || kind == GroupNotShown) {
      key = FindGroupKey(system, table);
      if (key.empty()) return;
    }
    vb::Variant items = QueryTableRows(system, "", "项目明细规则", key);
    // For these four kinds the columns come from the record database. For the others the system
    // database is asked first and the record database second; the rows are read from the record
    // database either way.
    const bool recordKind = kind == GroupInputSheet || kind == GroupNotShown || kind == KeyDirectRecordSheet ||
                            kind == KeyNotShown;
    columns = recordKind ? GetQueryColumns(records, "", table) : GetQueryColumns(system, "", table);
    if (!recordKind && !columns.IsArray()) columns = GetQueryColumns(records, "", table);
    names = ColumnsOf(columns);
    if (items.IsArray()) TakeAliases(names, items);
    rows = QueryTableRows(records, "", table, "");
  }

  vb::Variant widths;
  // The callback may be unset or fail. In both cases widths stays Empty and the default width
  // holds.
  ResumeNext([&] {
    auto saved = pending::RecordStore().getSavedColumnWidths;
    if (saved != nullptr) widths = saved("", table);
  });
  // Saved widths are matched by position, so they count only when there is one for each column.
  // With 5 saved widths and 6 columns, all six columns fall back to 60 points.
  const bool savedWidths = widths.IsArray() && RuleCount(widths) == static_cast<long>(names.size());
  ComboBox1.Clear();
  for (std::size_t i = 0; i < names.size(); ++i) {
    names[i].width = 60;
    // The saved number times 6 gives points, so a saved 10 equals the default of 60. A value that
    // cannot be converted leaves this one column at 60.
    if (savedWidths) ResumeNext([&] { names[i].width = 6 * vb::CDbl(widths.AsArray()(4, static_cast<long>(i))); });
    ComboBox1.AddItem(names[i].name);
  }
  listColumns_ = names;
  // Flag 6 switches the cap of 50 records on. Without records FillList is not called here, and the
  // header row comes with the first search.
  if (RuleCount(rows) > 0) FillList(rows, FlagOn(flags, 6));

  // The stored position is shared by all tables and can lie past the columns of this one. A stored
  // 7 with four columns falls back to position 1, the second column; with fewer than two columns
  // the search name stays empty.
  long choice = 0;
  ResumeNext([&] { choice = static_cast<long>(vb::Val(ReadSetting("input_manydata", "inputlist", "0"))); });
  if (choice < ComboBox1.ListCount()) {
    Text2.Text = ComboBox1.List(static_cast<int>(choice));
    ResumeNext([&] { ComboBox1.ListIndex = static_cast<int>(choice); });
  } else if (ComboBox1.ListCount() >= 2) {
    Text2.Text = ComboBox1.List(1);
    ComboBox1.ListIndex = 1;
  } else {
    Text2.Text = "";
  }
  ww();
  // Form_QueryUnload removes the hot keys under the same test of the host's name, so the two
  // conditions must stay alike.
  if (state.HostName == "WPS") Hotkey_set();
}

// Rebuilds the whole list: the header row from listColumns_, then the records with their fields in
// query order. A value that is not an array, as after a search without a match, leaves the header
// alone.
void Frm_input_manydata::FillList(const vb::Variant& records, bool limit) {
  std::string widthText;
  for (const ListColumn& c : listColumns_) widthText += (widthText.empty() ? "" : ",") + vb::CStr(vb::Variant(c.width));
  List1.ColumnCount = static_cast<int>(listColumns_.size());
  List1.ColumnWidths = widthText;
  std::vector<std::vector<std::string>> grid;
  if (records.IsArray()) {
    // The rows are the caller's own copy of what the query gave: their texts move into the list.
    vb::Array& a = records.AsArray();
    std::size_t n = static_cast<std::size_t>(RuleCount(records));
    // The cap cuts 120 records to 50 and leaves 30 as they are; the extra place reserved below is
    // for the header.
    if (limit) n = std::min(n, kLimitedRecords);
    grid.reserve(n + 1);
    grid.emplace_back();
    for (const ListColumn& c : listColumns_) grid.back().push_back(c.name);
    for (std::size_t r = 0; r < n; ++r) {
      std::vector<std::string> row;
      row.reserve(static_cast<std::size_t>(a.Count(1)));
      for (long f = a.LBound(1); f <= a.UBound(1); ++f) {
        vb::Variant& v = a(f, static_cast<long>(r));
        // Strings are moved out of the array, so a caller must not read its records after this
        // call; neither of the two callers does. Other values, Null included, are turned into
        // text.
        if (v.IsString()) {
          row.push_back(std::move(const_cast<std::string&>(v.AsString())));
        } else {
          row.push_back(Text(v));
        }
      }
      grid.push_back(std::move(row));
    }
  } else {
    grid.emplace_back();
    for (const ListColumn& c : listColumns_) grid.back().push_back(c.name);
  }
  List1.SetListRows(std::move(grid));
  List1.TopIndex = 0;
}

void Frm_input_manydata::ww() {
  // The list starts below the search row, so its offset is added: 18 + 142.1 points make the
  // window's height. The window has no border to allow for.
  Width = List1.Left() + List1.Width();
  Height = List1.Top() + List1.Height();
}

void Frm_input_manydata::Form_Activate() {
  long x = 0, y = 0;
  ResumeNext([&] { x = static_cast<long>(vb::Val(Label1.Caption())); });
  ResumeNext([&] { y = static_cast<long>(vb::Val(Label2.Caption())); });
  // The size of 540 by 405 does not last, since ww sets it from List1 at the end; the position is
  // what remains.
  forms::MoveWindow(*this, x, y, 540, 405);
  Text1.SelStart = vb::Len(Text1.Text());
  ResumeNext([&] { Text1.SetFocus(); });
  ww();
}

// Takes back what Form_Load left outside the form: the loaded flag and, under WPS, the hot keys.
void Frm_input_manydata::Form_QueryUnload(int&, int) {
  State().ManyDataFormLoaded = false;
  if (State().HostName == "WPS") RemovePopupHotKeys(*this);
}

void Frm_input_manydata::Hotkey_set() { InstallPopupHotKeys(*this); }

// Keeps the choice for the next Form_Load. The list is not searched again here; the new column
// takes effect with the next change of the search text.
void Frm_input_manydata::ComboBox1_Click() {
  Text2.Text = ComboBox1.Text();
  WriteSetting("input_manydata", "inputlist", std::to_string(ComboBox1.ListIndex()));
}

vb::Variant Frm_input_manydata::tablelist(const std::string& database, const std::string& table,
                                          const std::string& column, const std::string& text) {
  try {
    db::Connection cn(ConnectionString(database));
    db::Catalog catalog(cn);
    // Names cannot be bound as parameters, so table and column pass the catalog's check before
    // they join the statement, while the search text is bound to the question mark.
    const std::string t = catalog.CheckedTable(table);
    // An empty text leaves out the WHERE clause, so rows with Null in the column are listed too;
    // LIKE would drop them. The ESCAPE clause lets a pattern carry % and _ as plain characters.
    db::Recordset rs = text.empty() ? cn.Open("SELECT * FROM " + t)
                                    : cn.Open("SELECT * FROM " + t + " WHERE " + catalog.CheckedColumn(table, column) +
                                                  " LIKE ? ESCAPE '\\'",
                                              {vb::Variant(ContainsPattern(text))});
    if (rs.Eof()) return {};
    return rs.GetRows();
  } catch (...) {
    return {};
  }
}

// Queries the database again instead of filtering the rows shown. A shortened text therefore
// brings rows back, and the cap of 50 counts matches, not the table's first 50 records.
void Frm_input_manydata::Text1_Change() {
  // The remembered row belongs to the list that is about to be replaced.
  Label3.Caption = "";
  const std::string system = GetSystemDatabasePath();
  if (system.empty()) return;
  const std::string records = GetRecordDatabasePath(), table = State().ManyDataTableName;
  const std::string flags = ReadMainField("checkvalue", "00000000");
  if (ComboBox1.Text().empty()) return;
  const SheetKind kind = GetSheetKind(system, table);
  vb::Variant found;
  if (kind == BaseDataSheet) {
    found = tablelist(system, table, Text2.Text(), Text1.Text());
  } else if (kind == GroupInputSheet || kind == GroupNotShown || kind == KeyDirectRecordSheet || kind == KeyNotShown) {
    if ((kind == GroupInputSheet || kind == GroupNotShown) && FindGroupKey(system, table).empty()) return;
    // The combo box shows aliases here, so the real column is found by position; ComboBox1 was
    // filled in column order.
    found = tablelist(records, table, OwnColumnName(records, table, ComboBox1.ListIndex()), Text1.Text());
  }
  // For a kind that neither branch names, found is still Empty and the list shrinks to its header.
  FillList(found, FlagOn(flags, 6));
  ww();
}

void Frm_input_manydata::JumpIntoList() {
  // Row 0 is the header, so a list of one row offers nothing to enter and the focus stays in the
  // search box.
  if (List1.ListCount() <= 1) return;
  // The list allows several selected rows. Without this loop row 1 would join the old selection,
  // and Image1_Click would write them all.
  for (int i = 0; i < List1.ListCount(); ++i)
    if (List1.Selected(i)) List1.SetSelected(i, false);
  List1.SetSelected(1, true);
  List1.SetFocus();
}

void Frm_input_manydata::Text1_KeyDown(int& keyCode, int) {
  if (keyCode == forms::vbKeyReturn) {
    keyCode = 0;
    JumpIntoList();
  } else if (keyCode == forms::vbKeyEscape) {
    keyCode = 0;
    Unload();
  } else if (keyCode >= forms::vbKeyLeft && keyCode <= forms::vbKeyDown) {
    // The key codes run left, up, right, down, so the side arrows leave the search box as well.
    JumpIntoList();
  }
}

void Frm_input_manydata::Text1_KeyPress(int& keyAscii) {
  if (keyAscii == forms::vbKeyReturn) {
    keyAscii = 0;
    JumpIntoList();
  } else if (keyAscii == forms::vbKeyEscape) {
    keyAscii = 0;
    Unload();
  }
}

void Frm_input_manydata::Text1_KeyUp(int& keyCode, int) {
  if (keyCode == forms::vbKeyUp || keyCode == forms::vbKeyDown) JumpIntoList();
}

void Frm_input_manydata::Text1_MouseUp(int button, int, float, float) {
  if (button == forms::vbRightButton) JumpIntoList();
}

void Frm_input_manydata::List1_MouseDown(int, int, float, float) { Label3.Caption = ""; }

void Frm_input_manydata::List1_KeyPress(int& keyAscii) {
  if (keyAscii == forms::vbKeyReturn) {
    keyAscii = 0;
    closefrom();
  } else if (keyAscii == forms::vbKeyEscape) {
    keyAscii = 0;
    Unload();
  }
}

void Frm_input_manydata::List1_DblClick() { closefrom(); }

// Finds where an area takes the value for a row. D5:D20 with row 8 gives row 8, column 4, usable;
// with row 21 it is not usable. The single cell B2 with row 8 is usable and sets the caller's row
// to 2.
Frm_input_manydata::Position Frm_input_manydata::Range_Position(const std::string& areaText, long& row) {
  Position p;
  const std::vector<std::string> parts = vb::Split(areaText, ",");
  if (parts.empty()) return p;
  xl::Range area = Host()->ActiveWorksheet()->Range(parts[0]);
  p.column = area.Column();
  const long rows = area.Rows().Count();
  if (rows == 1) {
    if (row == area.Row()) {
      p.usable = true;
    } else if (area.CountLarge() == 1) {
      row = area.Row();
      p.usable = true;
    }
  } else {
    // The last row is the first plus the count less one: for D5:D20 it is 5 + 16 - 1 = 20.
    p.usable = area.Row() <= row && row <= area.Row() + rows - 1;
  }
  // Overrides the tests above: one list column needs one sheet column in one piece, so neither
  // D5:E20 nor D5:D20,F5:F20 is usable.
  if (area.Columns().Count() > 1 || parts.size() > 1) p.usable = false;
  p.row = row;
  return p;
}

// texts is the method's own array, so converting it in place touches nothing of the caller's.
void Frm_input_manydata::PutListTexts(xl::Worksheet& sheet, long row, long column, vb::Array texts,
                                      int firstColumn) const {
  for (long c = texts.LBound(2); c <= texts.UBound(2); ++c) {
    // Gives the list column behind array column c: a block starts at 0, while a single cell of
    // list column 3 has firstColumn 3 and so takes the kind of column 3.
    const auto j = static_cast<std::size_t>(firstColumn + c - texts.LBound(2));
    const xl::ValueKind kind = j < listColumns_.size() ? listColumns_[j].kind : xl::ValueKind::None;
    for (long r = texts.LBound(1); r <= texts.UBound(1); ++r) texts(r, c) = xl::EnteredValue(texts(r, c), kind);
  }
  xl::PutValues(sheet.Cells(row, column).Resize(texts.Count(1), texts.Count(2)), vb::Variant(std::move(texts)));
}

// Writes n rows of the grid of the list rows chosen (taken in list order) for the mode.
void Frm_input_manydata::WriteRecords(int mode, long n, bool currentOnly) {
  // The chosen rows' values, read before anything is written.
  std::vector<int> chosen;
  // Starts at 1 to pass over the header and stops at n rows: with rows 2, 5 and 9 selected and n =
  // 2, rows 2 and 5 are taken.
  for (int i = 1; i < List1.ListCount() && static_cast<long>(chosen.size()) < n; ++i)
    if (List1.Selected(i)) chosen.push_back(i);
  const int columns = List1.ColumnCount();
  xl::Application* host = Host();
  xl::Range cell = host->ActiveCell();
  xl::Worksheet& sheet = *host->ActiveWorksheet();
  // Mode 2 asks no rules: three chosen rows of a four-column list fill a block of 3 by 4 cells,
  // down and right from the active cell.
  if (mode == 2) {
    vb::Array grid(1, static_cast<long>(chosen.size()), 1, columns);
    for (std::size_t j = 0; j < chosen.size(); ++j)
      for (int c = 0; c < columns; ++c) grid(static_cast<long>(j) + 1, c + 1) = vb::Variant(List1.List(chosen[j], c));
    PutListTexts(sheet, cell.Row(), cell.Column(), std::move(grid), 0);
    return;
  }
  // One cell of list column c.
  auto put = [&](long row, long column, int listRow, int c) {
    // A one-cell array lets a single value take the same conversion by kind as a block.
    vb::Array one(1, 1, 1, 1);
    one(1, 1) = vb::Variant(List1.List(listRow, c));
    PutListTexts(sheet, row, column, std::move(one), c);
  };
  if (chosen.empty()) return;
  vb::Variant rules = GetInputRulesForSheet(*host->ActiveWorksheet(), 5);
  // The active cell decides which rules take part: below, a rule counts only if its field 4 equals
  // this text.
  const std::string source = FindRuleFieldForCell(rules, cell, 5);
  if (source.empty()) return;
  const long firstRow = cell.Row();
  long sharedRow = firstRow;  // the current record: one row for all columns, moved by a one-cell area
  for (int c = 0; c < columns; ++c) {
    // A rule is matched to a list column by the header text, which has to equal the rule's field
    // 3. A column without such a rule is not written.
    const std::string header = List1.List(0, c);
    for (long r = 0; r < RuleCount(rules); ++r) {
      if (RuleText(rules, 4, r) != source || RuleText(rules, 3, r) != header) continue;
      // For the current record the first usable rule of a column is taken. sharedRow goes in by
      // reference, so a one-cell area also moves the row for the columns that follow.
      if (currentOnly) {
        const Position p = Range_Position(RuleText(rules, 2, r), sharedRow);
        if (!p.usable) continue;
        put(p.row, p.column, chosen.front(), c);
        break;
      }
      for (std::size_t j = 0; j < chosen.size(); ++j) {
        // From active row 5 the third record aims at row 7. This row is a fresh variable for each
        // record, so sharedRow is not touched.
        long row = firstRow + static_cast<long>(j);
        const Position p = Range_Position(RuleText(rules, 2, r), row);
        if (!p.usable) break;
        put(p.row, p.column, chosen[j], c);
      }
    }
  }
}

// Flags and direction are read before the guard unloads the form; the message and the move to the
// next cell follow once it is gone.
void Frm_input_manydata::closefrom() {
  if (List1.ListCount() == 0 || List1.ListIndex() <= 0) return;
  // The row noted by keywps takes precedence over the list's own index.
  if (!Label3.Caption().empty() && vb::IsNumeric(vb::Variant(Label3.Caption())))
    List1.ListIndex.SetQuietly(static_cast<int>(vb::Val(Label3.Caption())));
  // Tested again because the index may just have come from Label3: a noted 0 or a row past the end
  // stops here and leaves the pop-up open.
  if (List1.ListIndex() <= 0 || List1.ListIndex() >= List1.ListCount()) return;
  const std::string flags = ReadMainField("checkvalue", "00000000");
  const int direction = MoveDirection();
  xl::Application* host = Host();
  const std::string refusal = RefusedWrite([&] {
    ClosingGuard closing(*this);
    host->SetScreenUpdating(false);
    host->SetDisplayAlerts(false);
    const int mode = GetLiveInputMode();
    // Only the current row counts here.
    const int current = List1.ListIndex();
    // WriteRecords goes by the selection, so rows added with Ctrl or Shift are dropped and the
    // current one is made sure of.
    for (int i = 1; i < List1.ListCount(); ++i)
      if (List1.Selected(i) != (i == current)) List1.SetSelected(i, i == current);
    List1.ListIndex.SetQuietly(current);
    // Any other mode writes nothing, but the guard still closes the pop-up.
    if (mode == 2) {
      WriteRecords(2, 1, true);
    } else if (mode == 5 || mode == 6) {
      State().EventsSuspended = true;
      WriteRecords(5, 1, true);
    }
  });
  TellRefusal(refusal);
  MoveAfterInput(FlagNotZero(flags, 7), direction, 1);
}

void Frm_input_manydata::Image1_Click() {
  if (List1.ListCount() == 0 || List1.ListIndex() <= 0) return;
  // A Shift selection can include the header, which must not count as a record.
  List1.SetSelected(0, false);
  long n = List1.SelCount();
  // With no record selected the button shows the help and then the settings, after the pop-up has
  // been unloaded.
  if (n == 0) {
    Unload();
    forms::MsgBox("1.上下箭头：进行选择，能够自动从输入框到候选列表切换\r\r2.默认前50条，可加载全部记录\r\r"
                  "3.在输入框敲回车，能够自动从输入框到候选列表切换\r\r4.在列表框候选项目上敲回车或鼠标双击，即可完成录入\r\r"
                  "5.按Ctrl间隔多选，按Shift连续多选，点本按钮完成录入\r\r6.按ESC键，关闭录入窗口",
                  forms::vbOKOnly, "提示");
    ShowInputSettings();
    return;
  }
  const std::string flags = ReadMainField("checkvalue", "00000000");
  const int direction = MoveDirection();
  xl::Application* host = Host();
  const std::string refusal = RefusedWrite([&] {
    ClosingGuard closing(*this);
    State().EventsSuspended = true;
    host->SetScreenUpdating(false);
    host->SetDisplayAlerts(false);
    const int mode = GetLiveInputMode();
    const int ruleMode = mode == 2 ? 2 : 5;
    if (mode == 2 || mode == 5 || mode == 6) {
      vb::Variant rules = GetInputRulesForSheet(*host->ActiveWorksheet(), ruleMode);
      xl::Range cell = host->ActiveCell();
      const std::string area = FindRuleAreaForCell(rules, cell, ruleMode);
      if (!area.empty()) {
        xl::Range first = host->ActiveWorksheet()->Range(vb::Split(area, ",").front());
        const long last = first.Row() + first.Rows().Count() - 1;
        // Cuts the records to the rows left in the area's first part. For rows 5 to 20, an active
        // cell in row 18 and 5 records, 18 + 5 - 1 = 22 passes 20, so n becomes 3. The lambda
        // holds n by reference, so MoveAfterInput gets the shortened count.
        if (cell.Row() + n - 1 > last) n = last - cell.Row() + 1;
        WriteRecords(mode == 2 ? 2 : 5, n, false);
      }
    }
  });
  TellRefusal(refusal);
  MoveAfterInput(FlagNotZero(flags, 7), direction, n);
}

void Frm_input_manydata::keywps(int key) {
  std::string remembered = Label3.Caption();
  long r = -1;
  // The first key after a click or a new search starts from the list's own index and notes it;
  // later keys go on from the noted row.
  if (remembered.empty()) {
    r = List1.ListIndex();
    Label3.Caption = std::to_string(r);
  } else {
    r = static_cast<long>(vb::Val(remembered));
  }
  auto deselectAll = [&] {
    for (int i = 0; i < List1.ListCount(); ++i)
      if (List1.Selected(i)) List1.SetSelected(i, false);
  };
  if (key == 1 || key == 2) {
    if (List1.ListCount() == 0 || (key == 1 && List1.ListIndex() == 0)) return;
    if (List1.ListIndex() == -1) List1.ListIndex = 1 < List1.ListCount() ? 1 : 0;
    if (List1.ListCount() <= 1) return;
    if (key == 1) {
      deselectAll();
      // Up stops at row 1, so the header is not selected: from row 1, the larger of 0 and 1 is 1.
      r = std::max(r - 1, 1L);
    } else {
      // A noted row that is out of range or no longer selected is no starting point. Counting
      // restarts at 0, so the step below lands on row 1.
      if (r < 0 || r >= List1.ListCount() || !List1.Selected(static_cast<int>(r))) {
        r = 0;
        Label3.Caption = "0";
      }
      deselectAll();
      // On the last row, such as row 50 of a list of 51, down selects it again instead of stepping
      // past the end.
      if (r == List1.ListCount() - 1) {
        List1.SetSelected(static_cast<int>(r), true);
        return;
      }
      ++r;
    }
    List1.SetSelected(static_cast<int>(r), true);
    Label3.Caption = std::to_string(r);
    ResumeNext([&] { List1.SetFocus(); });
  } else if (key == 3) {
    Unload();
  } else if (key == 4) {
    // closefrom takes its row from Label3, which the up and down keys have kept current.
    closefrom();
  }
}

}  // namespace qor
