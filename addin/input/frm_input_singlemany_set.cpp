#include "addin/input/frm_input_singlemany_set.h"

#include <vector>

#include "addin/frame/addin_state.h"
#include "addin/input/dialog_place.h"
#include "addin/input/pinyin_initials.h"
#include "addin/tools/dialog_idioms.h"
#include "addin/tools/write_refusals.h"
#include "common/resume_next.h"
#include "common/timed_msgbox.h"
#include "common/window_helpers.h"
#include "platform/forms/constants.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/address.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/paste_values.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/worksheet.h"

namespace qor {
namespace {

xl::Application* Host() { return State().HostApplication; }

// The fill's hold on the host: screen updating off and the add-in's events suspended while it
// writes, both given back at every end.
class FillScope {
 public:
  explicit FillScope(xl::Application& host) : host_(host) {
    host_.SetScreenUpdating(false);
    State().EventsSuspended = true;
  }
  ~FillScope() {
    State().EventsSuspended = false;
    host_.SetScreenUpdating(true);
  }
  FillScope(const FillScope&) = delete;
  FillScope& operator=(const FillScope&) = delete;

 private:
  xl::Application& host_;
};

// The text of a cell's value; an error value gives nothing to convert.
std::string CellText(const xl::Range& cell) {
  const vb::Variant v = cell.Value();
  return v.IsError() || v.IsEmpty() || v.IsNull() ? std::string() : vb::CStr(v);
}

}  // namespace

frm_input_singlemany_set::frm_input_singlemany_set() : Form("frm_input_singlemany_set") {
  LayFixedDialog(*this, "录入辅助", 4125, 2280);
  StartUpPosition = forms::vbStartUpOwner;
  Label1[0].Caption = "数据区域";
  Label1[0].Move(240, 360);
  Label1[1].Caption = "填充区域";
  Label1[1].Move(240, 1065);
  for (int i = 0; i <= 1; ++i) Label1[i].AutoSize = true;
  Text1[0].Move(1080, 250, 2895, 400);
  Text1[1].Move(1080, 960, 2895, 400);
  for (int i = 0; i <= 1; ++i) {
    Text1[i].Locked = true;
    Text1[i].BorderStyle = 0;  // Shape1(i) draws its border
    StyleBoxFrame(Shape1[i]);
  }
  Command1.Caption = "填充";
  Command1.Move(1290, 1680, 1055, 455);
  Command2.Caption = "关闭";
  Command2.Move(2820, 1680, 1055, 455);
  forms::On(Text1, &forms::Control::Click, this, &frm_input_singlemany_set::Text1_Click);
  forms::On(Command1, &forms::Control::Click, this, &frm_input_singlemany_set::Command1_Click);
  forms::On(Command2, &forms::Control::Click, this, &frm_input_singlemany_set::Command2_Click);
}

std::string frm_input_singlemany_set::PY(const std::string& text) const { return PinyinInitials(text); }

void frm_input_singlemany_set::Form_Load() {
  PlaceFocusFrame(Shape1[0], Text1[0]);
  PlaceFocusFrame(Shape1[1], Text1[1]);
}

void frm_input_singlemany_set::Text1_Click(int index) {
  forms::TextBox& box = Text1[index];
  ResumeNext([&] {
    box.Text = "";
    box.BackColor = forms::vbWindowBackground;
  });
  Hide();
  const xl::Range range = PickRangeInSheet(index == 0 ? "选择单元格" : "选择对应单元格");
  if (!range.IsNothing()) {
    box.Text = xl::SheetReference(range.Parent().Name(), range.Address());
    if (range.AreasCount() > 1) {
      TimedMsgBox(index == 0 ? "该功能不支持对多区域进行操作" : "选择第一区域数据对应单元格即可", "Morvel工具箱",
                  forms::vbCritical, 2000);
      box.Text = "";
    }
  }
  Show(forms::vbModal);
}

void frm_input_singlemany_set::Command1_Click() {
  if (Text1[0].Text().empty()) {
    Text1[0].BackColor = 0x0000FF;
  } else if (Text1[1].Text().empty()) {
    Text1[1].BackColor = 0x0000FF;
  } else {
    Fill();
  }
}

void frm_input_singlemany_set::Fill() {
  xl::Application* host = Host();
  if (host == nullptr) return;
  // A write the host refuses (a locked cell of a protected sheet) is skipped and told once, after
  // the fill has given the host back.
  tools::WriteRefusals refusals;
  {
    const FillScope scope(*host);
    // A reference the host cannot resolve ends the fill. Each box's range is read on the sheet it
    // names: the initials of the data sheet's cells go to the fill sheet's cells.
    try {
      const xl::Range data = tools::FieldRange(Text1[0].Text());
      const xl::Range fill = tools::FieldRange(Text1[1].Text());
      xl::Worksheet& source = data.Parent();
      xl::Worksheet& target = fill.Parent();
      const long fr = fill.Row(), fc = fill.Column();
      long empty = 0;
      for (const xl::Area& area : data.AreaList()) {
        for (long j = area.row1; j <= area.row2; ++j) {
          for (long k = area.col1; k <= area.col2; ++k) {
            const std::string initials = PY(CellText(source.Cells(j, k)));
            if (initials.empty()) {
              ++empty;
              continue;
            }
            refusals.Run([&] { xl::PutEntered(target.Cells(fr + j - area.row1, fc + k - area.col1), vb::Variant(initials)); });
            empty = 0;
          }
          if (empty > 5) break;  // more than five empty results in a row: the rest of the area is empty
        }
      }
    } catch (...) {
    }
  }
  refusals.Tell();
}

void frm_input_singlemany_set::Command2_Click() { Unload(); }

void ShowInputAssist() { forms::DefaultInstance<frm_input_singlemany_set>().Show(forms::vbModal); }

}  // namespace qor
