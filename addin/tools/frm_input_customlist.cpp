#include "addin/tools/frm_input_customlist.h"

#include "addin/tools/dialog_idioms.h"
#include "addin/tools/table_headers.h"
#include "addin/tools/write_refusals.h"
#include "common/resume_next.h"
#include "common/timed_msgbox.h"
#include "platform/forms/constants.h"
#include "platform/forms/layout.h"
#include "platform/vb/convert.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/paste_values.h"
#include "platform/xl/model/worksheet.h"

namespace qor {

using tools::Host;
using tools::kAppTitle;

namespace {

constexpr const char* kColumnFirst = "先列后行";
constexpr const char* kRowFirst = "先行后列";

// The items of host list k (from 1), in the list's own order.
std::vector<std::string> ListItems(long k) {
  const vb::Array items = Host().GetCustomListContents(k).AsArray();
  std::vector<std::string> texts;
  for (long i = 1; i <= items.UBound(); ++i) texts.push_back(vb::CStr(items(i)));
  return texts;
}

// Writes one item as the text it is (a number's own text as that number: xl::PutEntered); a cell
// the host refuses (a protected one, one beyond the sheet's edge) is skipped and the fill goes on,
// and so is a table's header cell, which keeps its column's name.
void WriteItem(tools::WriteRefusals& refusals, xl::Worksheet& sheet, long row, long column, const std::string& item) {
  if (tools::IsTableHeaderCell(sheet, row, column)) return;
  refusals.Run([&] { xl::PutEntered(sheet.Cells(row, column), vb::Variant(item)); });
}

}  // namespace

Frm_input_CustomList::Frm_input_CustomList() : Form("Frm_input_CustomList") {
  tools::SetUpToolWindow(*this, "填充自定义列表");
  Label1[0].Caption = "填充顺序";
  Combo1.Style = forms::vbComboDropdownList;
  List2.Font.Name = "宋体";
  List2.Font.Size = 10.5;
  Command1.Caption = "编辑列表";
  Command2.Caption = "填充区域";
  Command3.Caption = "关闭";
  // The order at the top, the custom lists filling the middle, the three buttons at the bottom.
  forms::Layout(*this)
      .Field(Label1[0], forms::Cell(Combo1).Width(1500))
      .Row({forms::Cell(List2).Width(4800).Height(3000)})
      .Buttons({Command1, Command2, Command3})
      .Apply();
  On(Command1, &forms::Control::Click, this, &Frm_input_CustomList::Command1_Click);
  On(Command2, &forms::Control::Click, this, &Frm_input_CustomList::Command2_Click);
  On(Command3, &forms::Control::Click, this, &Frm_input_CustomList::Command3_Click);
}

void Frm_input_CustomList::Form_Load() {
  ResumeNext([&] {
    for (long k = 1; k <= Host().CustomListCount(); ++k) {
      std::string line;
      for (const std::string& item : ListItems(k)) line += (line.empty() ? "" : ",") + item;
      List2.AddItem(line);
    }
  });
  Combo1.AddItem(kColumnFirst);
  Combo1.AddItem(kRowFirst);
  Combo1.ListIndex = 0;
  // A host without custom lists leaves the list empty and nothing chosen.
  if (List2.ListCount() > 0) List2.ListIndex = 0;
}

void Frm_input_CustomList::Command1_Click() {
  Unload();
  ResumeNext([] { Host().Dialogs(xl::xlDialogCustomLists).Show(); });
}

void Frm_input_CustomList::Command2_Click() {
  if (List2.ListIndex() < 0) {
    TimedMsgBox("请选中待添加行再填充", kAppTitle, forms::vbExclamation, 2000);
    return;
  }
  try {
    // With a drawing object selected there is no address to offer; the prompt opens empty.
    const xl::Range selection = Host().Selection();
    const std::string current = selection.IsNothing() ? "" : selection.Address();
    const xl::Range picked = tools::AskRange(*this, "选择单元格", "在Excel中选取", current);
    if (picked.IsNothing()) {
      tools::ShowAgain(*this);
      return;
    }
    if (picked.AreasCount() > 1) {
      TimedMsgBox("该功能不支持对多区域进行操作", kAppTitle, forms::vbCritical, 2000);
    } else if (tools::WholeRowsOrColumns(picked)) {
      TimedMsgBox(tools::kWholeRowsOrColumnsText, kAppTitle, forms::vbExclamation, 2000);
    } else {
      const std::vector<std::string> items = ListItems(List2.ListIndex() + 1);
      Fill(picked, items, Combo1.Text() == kColumnFirst);
    }
  } catch (...) {
  }
  tools::ShowAgain(*this);
}

void Frm_input_CustomList::Fill(const xl::Range& picked, const std::vector<std::string>& items, bool columnFirst) {
  // The picked range's own sheet takes the list, whichever sheet is active.
  xl::Worksheet* sheet = &picked.Parent();
  if (items.empty()) return;
  const xl::Area& area = picked.FirstArea();
  const long n = static_cast<long>(items.size());
  // When the host refused every write (a protected sheet), the person is told why nothing changed.
  tools::WriteRefusals refusals;
  if (area.row1 == area.row2 && area.col1 == area.col2) {
    // One cell takes the whole list once, downwards or to the right.
    for (long k = 0; k < n; ++k) {
      if (columnFirst) WriteItem(refusals, *sheet, area.row1 + k, area.col1, items[k]);
      else WriteItem(refusals, *sheet, area.row1, area.col1 + k, items[k]);
    }
    refusals.TellWhenNothingWritten();
    return;
  }
  // Every cell of the range, the list starting again whenever it is used up.
  long p = 0;
  const long outerFirst = columnFirst ? area.col1 : area.row1, outerLast = columnFirst ? area.col2 : area.row2;
  const long innerFirst = columnFirst ? area.row1 : area.col1, innerLast = columnFirst ? area.row2 : area.col2;
  for (long outer = outerFirst; outer <= outerLast; ++outer)
    for (long inner = innerFirst; inner <= innerLast; ++inner) {
      if (columnFirst) WriteItem(refusals, *sheet, inner, outer, items[p]);
      else WriteItem(refusals, *sheet, outer, inner, items[p]);
      p = (p + 1) % n;
    }
  refusals.TellWhenNothingWritten();
}

void Frm_input_CustomList::Command3_Click() { Unload(); }

}  // namespace qor
