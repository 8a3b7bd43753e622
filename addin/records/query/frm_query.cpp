/*
 * Builds the query dialog, fills its lists with the fields of the table behind the active sheet
 * and passes queries on. The sheet's kind is determined once at load; it decides where the field
 * names come from and later which executor runs. Choosing a field empties that row's condition
 * text, stores the row's number in the hidden Label2 and opens the value list, whose clicks write
 * into the stored row. The load must therefore have succeeded before the condition rows or a query
 * have anything to work with.
 */
#include "addin/records/query/frm_query.h"

#include <array>
#include <string_view>

#include "addin/frame/addin_state.h"
#include "addin/records/query/record_items.h"
#include "addin/records/query/result_sheet.h"
#include "addin/records/store/item_detail_table.h"
#include "common/data_paths.h"
#include "common/data_files_reach.h"
#include "common/db_access.h"
#include "common/resume_next.h"
#include "common/window_helpers.h"
#include "platform/forms/msgbox.h"
#include "platform/vb/convert.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/worksheet.h"

namespace qor {
namespace {

constexpr const char* kAppTitle = "Morvel工具箱";
constexpr long kGreyBorder = 0x00808080;

// Places of the condition rows on their picture box.
constexpr std::array<long, 4> kComboTops = {105, 570, 1035, 1500};
constexpr std::array<long, 4> kTextTops = {75, 541, 1007, 1475};

// A system table queried on its own sheet: where it lives, which of its columns the field lists
// offer, and which executor rewrites it.
enum class Executor { None, Mail, Base, Rules };
enum class Database { Current, Local };
struct SystemTable {
  std::string_view name;
  Database database;
  long firstField;
  Executor executor;
};
// The third value is the index, from 0, of the first column offered as a field. With 2, a table of
// five columns offers columns 2, 3 and 4; with 0 nothing is held back.
constexpr std::array<SystemTable, 14> kSystemTables = {{
    {"看板", Database::Local, 1, Executor::Mail},
    {"通讯录", Database::Local, 1, Executor::Mail},
    {"发件箱", Database::Local, 1, Executor::Mail},
    {"收藏夹", Database::Local, 0, Executor::Mail},
    {"动态下拉列表", Database::Current, 2, Executor::Mail},
    {"录入模板清单", Database::Current, 2, Executor::Base},
    {"输出模板清单", Database::Current, 2, Executor::Base},
    {"目录清单", Database::Current, 1, Executor::Base},
    {"项目明细规则", Database::Current, 1, Executor::Base},
    {"单列录入基础数据", Database::Current, 1, Executor::Base},
    {"单列录入规则设置", Database::Current, 1, Executor::Base},
    {"多列录入规则设置", Database::Current, 1, Executor::Base},
    {"录入规则设置", Database::Current, 1, Executor::Rules},
    {"输出规则设置", Database::Current, 1, Executor::Rules},
}};
// The outbox's date column, the only date of the system tables.
constexpr const char* kOutbox = "发件箱";
// Counted from 0 like firstField, so this is the eighth column. LoadFieldLists checks that the
// table reaches this far before using it.
constexpr long kOutboxDateColumn = 7;

// Null means that the sheet is no system table. The load then goes on with empty lists, and a
// query returns without doing anything.
const SystemTable* SystemTableNamed(const std::string& name) {
  for (const SystemTable& t : kSystemTables)
    if (name == t.name) return &t;
  return nullptr;
}

std::string DatabaseOf(const SystemTable& table, const std::string& current) {
  return table.database == Database::Local ? GetLocalSystemDatabasePath() : current;
}

// Without a host or an active sheet the name is empty, so callers need no null check of their own.
std::string ActiveSheetName() {
  xl::Application* host = State().HostApplication;
  xl::Sheet* sheet = host != nullptr ? host->ActiveSheet() : nullptr;
  return sheet != nullptr ? sheet->Name() : std::string();
}

void SetListFont(forms::Control& c, double size) {
  c.Font.Name = "宋体";
  c.Font.Size = size;
  c.Font.Charset = 134;
}

void FillBlock(forms::Shape& shape) {
  shape.FillStyle = 0;
  shape.FillColor = forms::vbButtonFace;
  shape.BackStyle = 1;
  shape.BorderColor = kGreyBorder;
}

}  // namespace

// The handlers are connected only after LayOut has set the starting values, so none of them runs
// on a half-built form.
Frm_Query::Frm_Query() : Form("Frm_Query") {
  LayOut();
  On(Combo1, &forms::Control::Click, this, &Frm_Query::Combo1_Click);
  On(List1, &forms::Control::Click, this, &Frm_Query::List1_Click);
  On(Check2, &forms::Control::Click, this, &Frm_Query::Check2_Click);
  On(Command1, &forms::Control::Click, this, &Frm_Query::Command1_Click);
  On(Command2, &forms::Control::Click, this, &Frm_Query::Command2_Click);
  On(Check1, &forms::Control::Click, this, &Frm_Query::Check1_Click);
  On(VScrol1, &forms::Control::Change, this, &Frm_Query::VScrol1_Change);
  On(Text2, &forms::Control::Change, this, &Frm_Query::Text2_Change);
}

void Frm_Query::LayOut() {
  Caption = "查询";
  BorderStyle = 3;
  MinButton = false;
  MaxButton = false;
  ShowInTaskbar = false;
  StartUpPosition = forms::vbStartUpScreen;
  SetClientSize(8745, 4440);

  Label25.Move(360, 90);
  Label25.Caption = "字段名称";
  Label25.AutoSize = true;
  Label25.ForeColor = forms::vbHighlight;
  Shape1.Move(150, 160, 5800, 2130);
  FillBlock(Shape1);

  // The condition block: four rows of a field list and a condition text, on a picture box in a
  // frame (places relative to the picture box).
  Frame1.Move(230, 280, 5500, 1900);
  Frame1.BorderStyle = 0;
  Picture1.Move(0, 0, 5500, 1900);
  Picture1.BorderStyle = 0;
  Picture1.Container = "Frame1";
  for (int i = 0; i <= 3; ++i) {
    Combo1[i].Move(240, kComboTops[i], 2175, 330);
    Combo1[i].Style = forms::vbComboDropdownList;
    SetListFont(Combo1[i], 10.5);
    Combo1[i].Container = "Picture1";
    Text1[i].Move(2710, kTextTops[i], 2700, 350);
    Text1[i].BorderStyle = 0;
    SetListFont(Text1[i], 10.5);
    Text1[i].Container = "Picture1";
    FillBlock(Shape2[i]);
    Shape2[i].Container = "Picture1";
  }

  // The date block (its controls below lie on Picture2 in Frame2).
  Shape3[0].Move(150, 2530, 5800, 1250);
  FillBlock(Shape3[0]);
  Frame2.Move(160, 2550, 5600, 1100);
  Frame2.BorderStyle = 0;
  Check1.Move(200, 480, 1200, 255);
  Check1.Caption = "日期查询";
  Check1.Container = "Frame2";
  Combo2.Move(400, 2400, 1295, 330);
  Combo2.Style = forms::vbComboDropdownList;
  Combo2.Visible = false;
  Picture2.BorderStyle = 0;
  Picture2.Container = "Frame2";
  struct DateField {
    long left, top, width;
    const char* text;
  };
  // Entry 0 is a filler that keeps the indexes equal to those of the controls, which run from 1 to
  // 6. The same holds for spinnerLefts.
  constexpr std::array<DateField, 7> fields = {{{0, 0, 0, ""},
                                                {1760, 35, 1000, "2000"},
                                                {3360, 35, 380, "1"},
                                                {4320, 35, 365, "1"},
                                                {1760, 515, 1000, "2000"},
                                                {3360, 515, 380, "1"},
                                                {4320, 515, 365, "1"}}};
  constexpr std::array<long, 7> spinnerLefts = {0, 2780, 3760, 4700, 2780, 3760, 4700};
  for (int i = 1; i <= 6; ++i) {
    Text2[i].Move(fields[i].left, fields[i].top, fields[i].width, 350);
    Text2[i].BorderStyle = 0;
    SetListFont(Text2[i], 10.5);
    Text2[i].Text.SetQuietly(fields[i].text);
    Text2[i].Container = "Picture2";
    forms::ScrollBar& spin = VScrol1[i];
    spin.Move(spinnerLefts[i], i <= 3 ? 23 : 503, 255, 375);
    spin.Enabled = false;
    spin.Container = "Picture2";
    // Spinners 1 and 4 run to 1000, 2 and 5 to 12, and 3 and 6 to 31. Each starts at its maximum,
    // set quietly, and stays disabled here.
    const long max = (i == 1 || i == 4) ? 1000 : (i == 2 || i == 5) ? 12 : 31;
    spin.Min = 1;
    spin.Max = max;
    spin.Value.SetQuietly(max);
    FillBlock(Shape3[i]);
    Shape3[i].Container = "Picture2";
  }
  struct DateLabel {
    long left, top;
    const char* caption;
  };
  constexpr std::array<DateLabel, 8> labels = {{{1380, 120, "从"},
                                                {3120, 120, "年"},
                                                {4080, 120, "月"},
                                                {5040, 120, "日"},
                                                {3120, 600, "年"},
                                                {4080, 563, "月"},
                                                {5040, 600, "日"},
                                                {1380, 600, "至"}}};
  for (int i = 0; i <= 7; ++i) {
    Label1[i].Move(labels[i].left, labels[i].top);
    Label1[i].Caption = labels[i].caption;
    Label1[i].Container = "Picture2";
    Label1[i].AutoSize = true;
  }
  // The picture box of the date fields starts where 日期查询 ends and fits its frame: as designed it
  // lay under the check box and reached below the frame. Its fields keep their places in the frame.
  constexpr long kDateShift = 1240;
  // The check box ends at 200 + 1200 = 1400, which is also 160 + 1240, the new left edge. The
  // width shrinks by the same 1240, so the right edge stays at 5575 inside the frame's 5600, and
  // 200 + 900 just fills its height of 1100.
  Picture2.Move(160 + kDateShift, 200, 5415 - kDateShift, 900);
  // Must run after all controls on Picture2 have been placed. The first year box goes from 1760 to
  // 520, and 1400 + 520 equals the former 160 + 1760 within the frame. Shapes are passed over
  // because Form_Load hands each of them, with its text box, to PlaceFocusFrame.
  for (forms::Control* c : Controls())
    if (c->Container() == "Picture2" && dynamic_cast<forms::Shape*>(c) == nullptr) c->Left = c->Left() - kDateShift;

  Check2.Move(240, 3960, 1095, 260);
  Check2.Caption = "展开>";
  Command1.Move(3600, 3840, 975, 495);
  Command1.Caption = "查询";
  Command2.Move(4920, 3840, 975, 495);
  Command2.Caption = "关闭";
  List1.Move(6120, 120, 2535, 3660);
  SetListFont(List1, 12);
  List1.Visible = false;
  Label2.Move(6840, 3960);
  Label2.Caption = "0";
  Label2.Visible = false;
}

// ---------- load ----------

void Frm_Query::Form_Load() {
  const std::string database = GetSystemDatabasePath();
  if (database.empty()) return;
  bool loaded = false;
  // If reading raises an error, loaded keeps its false and the rest of the load is skipped, just
  // as when LoadFieldLists itself returns false.
  ResumeNext([&] { loaded = LoadFieldLists(database); });
  if (!loaded) return;

  // Starts folded: 150 + 5800 + 300 = 6250, which cuts off nearly all of the area of the hidden
  // value list at 6120.
  Width = Shape1.Left + Shape1.Width + 300;
  // A list without entries takes its condition text out of use as well. This happens to the fourth
  // row when AddFields fills only three lists, and to all four on a sheet without a known table.
  for (int i = 0; i <= 3; ++i)
    if (Combo1[i].ListCount() == 0) {
      Combo1[i].Enabled = false;
      Text1[i].Enabled = false;
    }
  SetDateDefaults();
  for (int i = 0; i <= 3; ++i) PlaceFocusFrame(Shape2[i], Text1[i]);
  for (int i = 1; i <= 6; ++i) PlaceFocusFrame(Shape3[i], Text2[i]);
  // With two or more date fields the user has to pick one, so the list is shown with nothing
  // chosen. A single one is selected while the list stays hidden, and with none the date switch is
  // disabled.
  if (Combo2.ListCount() >= 2) {
    Combo2.Visible = true;
  } else if (Combo2.ListCount() == 1) {
    Combo2.ListIndex = 0;
  }
  if (Combo2.ListCount() == 0) Check1.Enabled = false;
  Check1_Click();
}

// Fills the field lists for the kind of the active sheet; false when the load is to end (the
// table cannot be read, or the key has no items).
bool Frm_Query::LoadFieldLists(const std::string& database) {
  QuerySheetName = ActiveSheetName();
  // RunQuery relies on this stored kind and does not classify again, although it does read the
  // sheet's name again.
  QuerySheetKind = GetSheetKind(database, QuerySheetName);
  auto refuse = [] {
    forms::MsgBox("请不要更改系统设置", forms::vbOKOnly, kAppTitle);
    return false;
  };

  switch (QuerySheetKind) {
    case NotRecordSheet: {
      const SystemTable* table = SystemTableNamed(QuerySheetName);
      if (table == nullptr) return true;
      const std::vector<std::string> names =
          ColumnNames(GetQueryColumns(DatabaseOf(*table, database), "", QuerySheetName));
      if (names.empty()) return refuse();
      const long last = static_cast<long>(names.size()) - 1;
      const bool outbox = QuerySheetName == kOutbox;
      // The outbox leaves out its last column. With eight columns, last is 7 and columns 1 to 6
      // are listed; column 7 is then offered as the date field instead.
      const long lastListed = outbox ? last - 1 : last;
      std::vector<std::string> fields;
      for (long p = table->firstField; p <= lastListed; ++p) fields.push_back(names[p]);
      // The bound passed is that of the whole table, not of the offered fields. A table of four
      // columns has bound 3 and fills three lists, even if only two of its columns are offered.
      AddFields(fields, last);
      if (outbox && last >= kOutboxDateColumn) Combo2.AddItem(names[kOutboxDateColumn]);
      return true;
    }
    case BaseDataSheet: {
      const std::vector<std::string> names = ColumnNames(GetQueryColumns(database, "", QuerySheetName));
      if (names.empty()) return refuse();
      AddFields(names, static_cast<long>(names.size()) - 1);
      return true;
    }
    case GroupRecordSheet:
    case GroupDirectRecordSheet:
    case KeyRecordSheet:
    case KeyDirectRecordSheet: {
      const RecordSource source = RecordSourceOf(database, QuerySheetName, QuerySheetKind);
      if (source.ruleKey.empty()) return false;
      // From here until the next query the member holds the rule key and not the sheet's name;
      // RunQuery sets it back to the active sheet's name.
      QuerySheetName = source.ruleKey;
      const vb::Variant items = QueryTableRows(database, "", kItemDetailTable, source.ruleKey);
      if (RowCount(items) == 0) return false;
      std::vector<std::string> fields;
      for (long p = 0; p < RowCount(items); ++p) {
        const std::string alias = ItemAlias(items, p);
        // Date items go only to the date list, once per alias, and so cannot be chosen in a
        // condition row.
        if (IsDateItem(items, p)) {
          if (Combo2.FindItem(alias) < 0) Combo2.AddItem(alias);
        } else {
          fields.push_back(alias);
        }
      }
      // Date items count towards the bound: three ordinary items and one date give 3, and so three
      // lists.
      AddFields(fields, RowCount(items) - 1);
      return true;
    }
    default:
      return true;
  }
}

// Every field goes to all the lists that are filled: four, or three when the source's upper bound
// is exactly 3.
void Frm_Query::AddFields(const std::vector<std::string>& fields, long upperBound) {
  const int k = upperBound == 3 ? 2 : 3;
  for (const std::string& field : fields)
    for (int i = 0; i <= k; ++i) Combo1[i].AddItem(field);
}

// ---------- condition rows ----------

void Frm_Query::Combo1_Click(int index) {
  // A field the handler moves or clears itself is no new choice.
  if (choosingField_) return;
  // Stays set through all three steps below, because they change selections of the same lists; it
  // is released only on the last line.
  choosingField_ = true;
  const int r = index;
  ResumeNext([&] {
    // Conditions are to be filled from the top. A field chosen in row 2 while row 1 is empty moves
    // up to row 1 and row 2 is emptied. Only the row directly above is looked at.
    if (r > 0 && Combo1[r - 1].ListIndex == -1) {
      Combo1[r - 1].ListIndex = Combo1[r].ListIndex();
      Combo1[r].ListIndex = -1;
      forms::MsgBox("前一选项不能为空", forms::vbOKOnly, kAppTitle);
    }
  });
  ResumeNext([&] {
    // The number of filled rows serves as the upper limit of the comparison, which presumes that
    // they lie without gaps from row 0.
    int n = 0;
    for (int i = 0; i <= 3; ++i)
      if (!Combo1[i].Text().empty()) ++n;
    for (int i = 0; i < n; ++i)
      for (int j = i + 1; j < n; ++j) {
        // Of two equal fields the lower row gives way, whichever of them was clicked. If rows 0
        // and 2 match, the message names items 3 and 1, and row 2 is reset.
        if (Combo1[j].Text() != Combo1[i].Text()) continue;
        forms::MsgBox("第" + std::to_string(j + 1) + "项" + Combo1[j].Text() + "不能与第" + std::to_string(i + 1) + "项" +
                          Combo1[i].Text() + "相同，需更改",
                      forms::vbOKOnly, kAppTitle);
        Combo1[j].Clear();
        // Clear removed the entries along with the choice, so they are copied back from list 0.
        // That list is never the one cleared, since j is at least 1, and AddFields gives the
        // filled lists the same entries.
        for (const std::string& entry : Combo1[0].Items()) Combo1[j].AddItem(entry);
        Combo1[j].Text.SetQuietly("");
        Combo1[j].SetFocus();
      }
  });
  ResumeNext([&] {
    // The old text belonged to the field chosen before. The row number must be stored before the
    // value list can be used, because List1_Click reads it from Label2.
    Text1[r].Text = "";
    Label2.Caption = std::to_string(r);
    Check2.Value = forms::vbChecked;
    Frm_value_list(r);
  });
  choosingField_ = false;
}

void Frm_Query::List1_Click() {
  ResumeNext([&] {
    if (List1.ListIndex < 0) return;
    // Label2 starts as "0", so a click before any field was chosen would write to the first row.
    Text1[vb::CInt(vb::Variant(Label2.Caption()))].Text = List1.Text();
  });
}

void Frm_Query::Check2_Click() {
  if (Check2.Value == forms::vbChecked) {
    List1.Visible = true;
    // Unfolded the form is 6120 + 2535 + 250 = 8905 wide, folded 150 + 5800 + 250 = 6200.
    Width = List1.Left + List1.Width + 250;
  } else {
    List1.Visible = false;
    Width = Shape1.Left + Shape1.Width + 250;
  }
}

void Frm_Query::Command2_Click() { Unload(); }

std::vector<ConditionRow> Frm_Query::FilledConditionRows(int lastRow) const {
  std::vector<ConditionRow> rows;
  // Incomplete rows are passed over without ending the loop, and each result keeps its own row
  // number: with rows 0 and 2 filled, the entries carry 0 and 2. A lastRow above 3 is cut to the
  // four rows there are.
  for (int i = 0; i <= lastRow && i <= 3; ++i) {
    const forms::ComboBox& field = Combo1[i];
    if (field.ListIndex < 0 || Text1[i].Text().empty()) continue;
    rows.push_back({i, field.Text(), field.ListIndex(), Text1[i].Text()});
  }
  return rows;
}

// ---------- query ----------

void Frm_Query::Command1_Click() {
  // Remains set while the executor rewrites the active sheet and is cleared after both steps
  // below.
  State().EventsSuspended = true;
  ResumeNext([&] { RunQuery(); });
  // A step of its own, so that screen updating is switched on again even when the query ended in
  // an error.
  ResumeNext([] {
    if (xl::Application* host = State().HostApplication) host->SetScreenUpdating(true);
  });
  State().EventsSuspended = false;
}

void Frm_Query::RunQuery() {
  std::string database = GetSystemDatabasePath();
  if (database.empty()) return;
  // Replaces the rule key that the load may have left here, and follows the sheet that is active
  // now, while the kind is still the one from the load.
  QuerySheetName = ActiveSheetName();
  if (!DataFilesReachableFor(QuerySheetName)) return;
  switch (QuerySheetKind) {
    case NotRecordSheet: {
      const SystemTable* table = SystemTableNamed(QuerySheetName);
      if (table == nullptr) return;
      std::string path = DatabaseOf(*table, database);
      switch (table->executor) {
        case Executor::Mail: return Frm_mail_query(path);
        case Executor::Base: return Frm_base_query(path);
        case Executor::Rules: return Frm_rules_query(path);
        case Executor::None: return;
      }
      return;
    }
    case BaseDataSheet: {
      // The sheet's kind comes from its key's items and the load read its table: not finding them
      // now is a query that failed.
      const vb::Variant columns = GetQueryColumns(database, "", QuerySheetName);
      if (RowCount(QueryTableRows(database, "", kItemDetailTable, QuerySheetName)) == 0 || QueryColumnCount(columns) == 0)
        return ShowQueryFailed();
      return Frm_manydata_query(database, columns);
    }
    case GroupRecordSheet:
    case GroupDirectRecordSheet:
    case KeyRecordSheet:
    case KeyDirectRecordSheet:
      // Passes the member itself by non-const reference, so a change the executor makes to its
      // argument also changes the dialog's stored name.
      return Frm_size_name_query(QuerySheetName);
    default:
      return;
  }
}

}  // namespace qor
