/*
 * Lets the user tick address book entries and puts them as one text into the selected outbox
 * cells. Form_Load fills the group list and selects its first item, which leads to Combo1_Click;
 * that reads the entries of the group into List2 and, line for line, into listed_. Command1_Click
 * builds the text from the ticked lines and tries to write it. If the selection does not fit, a
 * hint blinks under the control of Timer1 and hintCount_, and the ticks stay for another try.
 */
#include "addin/mail/frm_mail_man.h"

#include "addin/frame/addin_state.h"
#include "addin/mail/mail_sheets.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/resume_next.h"
#include "common/window_helpers.h"
#include "platform/forms/constants.h"
#include "platform/vb/color.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/paste_values.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/sheet.h"

namespace qor {
namespace {

constexpr const char* kAllGroups = "全部";
constexpr long kNameWidth = 24;
constexpr int kHintTicks = 10;
constexpr int kRecipientColumn = 2;
constexpr int kCopyColumn = 3;

// Null and empty fields become an empty text, since CStr raises an error on Null.
std::string FieldText(const vb::Array& rows, int field, long row) {
  const vb::Variant& value = rows(field, row);
  return value.IsNull() || value.IsEmpty() ? std::string() : vb::CStr(value);
}

struct BookRow {
  std::string group, name, address;
};

// The entries of table 通讯录, all of them or those of one group (bound as a value), in 序号 order;
// none when the table cannot be read.
std::vector<BookRow> ReadAddressBook(const std::string& group) {
  // Declared outside the guarded block, so that a failure there still returns a usable, possibly
  // empty, list.
  std::vector<BookRow> rows;
  ResumeNext([&] {
    const vb::Variant read = QueryTableRows(GetLocalSystemDatabasePath(), "", kAddressBookTable, group);
    if (!read.IsArray()) return;
    const vb::Array& table = read.AsArray();
    // The second dimension runs over the records and its upper bound is included; fields 1, 2 and
    // 3 are group, name and address.
    for (long r = table.LBound(2); r <= table.UBound(2); ++r)
      rows.push_back({FieldText(table, 1, r), FieldText(table, 2, r), FieldText(table, 3, r)});
  });
  return rows;
}

}  // namespace

std::string AddressListLine(const std::string& name, const std::string& address) {
  // A name of 8 characters gets 16 spaces, one of 30 gets none; the test keeps the count passed to
  // Space from going negative.
  const long length = vb::Len(name);
  return name + vb::Space(length < kNameWidth ? kNameWidth - length : 0) + "\t" + address;
}

Frm_mail_man::Frm_mail_man() : Form("Frm_mail_man") {
  Caption = "选择收件人";
  SetClientSize(5520, 6120);
  BorderStyle = 3;
  MinButton = false;
  MaxButton = false;
  ShowInTaskbar = false;
  StartUpPosition = forms::vbStartUpScreen;

  Label1.Caption = "分组";
  Label1.AutoSize = true;
  Label1.Move(240, 300);
  Combo1.Style = forms::vbComboDropdownList;
  Combo1.Move(840, 240, 4320);
  List2.Style = 1;
  List2.Move(240, 720, 4920, 3780);
  Label2.Caption = "请选中[发件箱]收件人或抄送列";
  Label2.Visible = false;
  Label2.ForeColor = vb::RGB(255, 0, 0);
  Label2.Font.Name = "宋体";
  Label2.Font.Size = 12;
  Label2.AutoSize = true;
  Label2.Move(240, 4620);
  Command1.Caption = "确定";
  Command1.Move(1560, 5100, 1095);
  Command2.Caption = "关闭";
  Command2.Move(3000, 5100, 1095);
  Timer1.Enabled = false;
  Timer1.Interval = 500;
  On(Combo1, &forms::Control::Click, this, &Frm_mail_man::Combo1_Click);
  On(Command1, &forms::Control::Click, this, &Frm_mail_man::Command1_Click);
  On(Command2, &forms::Control::Click, this, &Frm_mail_man::Command2_Click);
  Timer1.Tick = [this] { Timer1_Timer(); };
}

void Frm_mail_man::Form_Load() {
  SetWindowTopmost(*this);
  hintCount_ = 0;
  Combo1.Clear();
  Combo1.AddItem(kAllGroups);
  // Entries without a group are reached through 全部 only, and FindItem keeps a group that occurs in
  // several rows from being listed twice.
  for (const BookRow& row : ReadAddressBook(""))
    if (!row.group.empty() && Combo1.FindItem(row.group) < 0) Combo1.AddItem(row.group);
  Combo1.ListIndex = 0;
}

void Frm_mail_man::Combo1_Click() {
  const std::string group = Combo1.List(Combo1.ListIndex());
  List2.Clear();
  // List2 and listed_ are emptied and filled together, because RecipientText uses a line's index
  // to find its entry. Ticks do not survive a change of group.
  listed_.clear();
  for (const BookRow& row : ReadAddressBook(group == kAllGroups ? std::string() : group)) {
    List2.AddItem(AddressListLine(row.name, row.address));
    listed_.push_back({row.name, row.address});
  }
}

std::string Frm_mail_man::RecipientText() const {
  std::string text;
  for (int i = 0; i < List2.ListCount() && i < static_cast<int>(listed_.size()); ++i) {
    if (!List2.Selected(i)) continue;
    if (!text.empty()) text += ";";
    // Taken from listed_ and not from the line shown, which carries padding and a TAB. Two ticked
    // entries give name1<address1>;name2<address2>, without a closing semicolon.
    text += vb::Trim(listed_[i].name) + "<" + vb::Trim(listed_[i].address) + ">";
  }
  return text;
}

bool Frm_mail_man::WriteIntoOutboxSelection(const std::string& text) {
  xl::Application* host = State().HostApplication;
  if (host == nullptr) return false;
  bool written = false;
  ResumeNext([&] {
    xl::Sheet* sheet = host->ActiveSheet();
    if (sheet == nullptr || sheet->Name() != kOutboxTable) return;
    xl::Range selection = host->Selection();
    if (selection.IsNothing() || selection.Columns().Count() != 1) return;
    const long column = selection.Column();
    if (column != kRecipientColumn && column != kCopyColumn) return;
    // The address book's names as the texts they are: a name =1+1 is no formula.
    xl::PutEntered(selection, vb::Variant(text));
    // Set only after the write has gone through, so an error raised by the host also returns false
    // and brings up the hint.
    written = true;
  });
  return written;
}

void Frm_mail_man::Command1_Click() {
  if (WriteIntoOutboxSelection(RecipientText())) {
    // The ticks are cleared after a successful write, so the next text starts without these
    // entries.
    for (int i = 0; i < List2.ListCount(); ++i)
      if (List2.Selected(i)) List2.SetSelected(i, false);
    return;
  }
  // A further click while the hint blinks starts the count again at 10.
  hintCount_ = kHintTicks;
  Label2.Visible = true;
  Timer1.Enabled = true;
}

// Ten ticks flip the label, which started visible and so ends visible; the eleventh hides it and
// stops the timer. At 500 ms a tick the hint lasts about 5.5 seconds.
void Frm_mail_man::Timer1_Timer() {
  if (hintCount_ <= 0) {
    Timer1.Enabled = false;
    Label2.Visible = false;
    return;
  }
  --hintCount_;
  Label2.Visible = !Label2.Visible();
}

void Frm_mail_man::Command2_Click() { Unload(); }

void ShowRecipientPicker() {
  // Comes before the picker is shown, since Command1_Click writes only while the outbox is the
  // active sheet.
  ActiveOutboxSheet();
  forms::DefaultInstance<Frm_mail_man>().Show(forms::vbModeless);
}

}  // namespace qor
