#include "platform/xl/pages/page_setup_dialog.h"

#include <cmath>
#include <optional>
#include <string>

#include "platform/forms/msgbox.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/page_setup.h"
#include "platform/xl/model/worksheet.h"
#include "platform/xl/pages/fixed_format.h"

namespace xl {
namespace {

constexpr const char* kTitle = "页面设置";
constexpr double kPointsPerCentimetre = 72 / 2.54;

struct PaperName {
  int size;
  const char* name;
};
constexpr PaperName kPaperNames[] = {{9, "A4"},      {8, "A3"},     {11, "A5"},      {70, "A6"},
                                     {12, "B4"},     {13, "B5"},    {1, "Letter"},   {5, "Legal"},
                                     {3, "Tabloid"}, {4, "Ledger"}, {7, "Executive"}};

// Centimetres with at most two decimals, as the dialog shows a margin.
std::string Centimetres(double points) {
  std::string text = std::to_string(std::round(points / kPointsPerCentimetre * 100) / 100);
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text;
}

// A number typed into a box; nullopt when the text is no number.
std::optional<double> Number(const std::string& text) {
  const std::string trimmed = vb::Trim(text);
  if (trimmed.empty() || !vb::IsNumeric(vb::Variant(trimmed))) return std::nullopt;
  return vb::CDbl(vb::Variant(trimmed));
}

}  // namespace

PageSetupDialog::PageSetupDialog(PageSetup& setup) : Form("PageSetup"), setup_(setup) {
  Caption = kTitle;
  BorderStyle = 3;
  MinButton = false;
  MaxButton = false;
  ShowInTaskbar = false;
  StartUpPosition = forms::vbStartUpScreen;
  Width = 6000;
  Height = 5400;
  Portrait.Caption = "纵向";
  Portrait.Move(240, 240, 1000, 300);
  Landscape.Caption = "横向";
  Landscape.Move(1440, 240, 1000, 300);
  PaperSize.Style = forms::vbComboDropdownList;
  for (const PaperName& paper : kPaperNames) PaperSize.AddItem(paper.name);
  PaperSize.Move(3000, 240, 1500, 300);
  Zoom.Move(4680, 240, 900, 300);
  forms::TextBox* margins[] = {&TopMargin, &BottomMargin, &LeftMargin, &RightMargin, &HeaderMargin, &FooterMargin};
  for (int i = 0; i < 6; ++i) margins[i]->Move(240 + (i % 3) * 1900, 900 + (i / 3) * 420, 1700, 300);
  forms::TextBox* texts[] = {&LeftHeader, &CenterHeader, &RightHeader, &LeftFooter, &CenterFooter, &RightFooter};
  for (int i = 0; i < 6; ++i) texts[i]->Move(240 + (i % 3) * 1900, 2100 + (i / 3) * 420, 1700, 300);
  OK.Caption = "确定";
  OK.Move(3000, 4200, 1215, 375);
  Cancel.Caption = "取消";
  Cancel.Move(4400, 4200, 1215, 375);
  forms::On(OK, &forms::Control::Click, this, &PageSetupDialog::OK_Click);
  forms::On(Cancel, &forms::Control::Click, this, &PageSetupDialog::Cancel_Click);
}

void PageSetupDialog::Form_Load() {
  accepted_ = false;
  (setup_.Orientation() == xlLandscape ? Landscape : Portrait).Value = true;
  for (int i = 0; i < PaperSize.ListCount(); ++i)
    if (kPaperNames[i].size == setup_.PaperSize()) PaperSize.ListIndex = i;
  Zoom.Text = setup_.Zoom() > 0 ? std::to_string(setup_.Zoom()) : "";
  TopMargin.Text = Centimetres(setup_.TopMargin());
  BottomMargin.Text = Centimetres(setup_.BottomMargin());
  LeftMargin.Text = Centimetres(setup_.LeftMargin());
  RightMargin.Text = Centimetres(setup_.RightMargin());
  HeaderMargin.Text = Centimetres(setup_.HeaderMargin());
  FooterMargin.Text = Centimetres(setup_.FooterMargin());
  LeftHeader.Text = setup_.LeftHeader();
  CenterHeader.Text = setup_.CenterHeader();
  RightHeader.Text = setup_.RightHeader();
  LeftFooter.Text = setup_.LeftFooter();
  CenterFooter.Text = setup_.CenterFooter();
  RightFooter.Text = setup_.RightFooter();
}

void PageSetupDialog::OK_Click() {
  // Everything is checked before anything is written: a refused value leaves the dialog open and
  // the page setup as it was.
  std::optional<double> zoom;
  if (!vb::Trim(Zoom.Text()).empty()) {
    zoom = Number(Zoom.Text());
    if (!zoom || *zoom < 10 || *zoom > 400 || *zoom != std::floor(*zoom)) {
      forms::MsgBox("缩放比例须为 10 到 400 之间的整数", forms::vbExclamation, kTitle);
      return;
    }
  }
  const forms::TextBox* boxes[] = {&TopMargin, &BottomMargin, &LeftMargin, &RightMargin, &HeaderMargin, &FooterMargin};
  double margins[6];
  for (int i = 0; i < 6; ++i) {
    const std::optional<double> cm = Number(boxes[i]->Text());
    if (!cm || *cm < 0 || *cm > 50) {
      forms::MsgBox("页边距须为 0 到 50 之间的厘米数", forms::vbExclamation, kTitle);
      return;
    }
    margins[i] = *cm * kPointsPerCentimetre;
  }
  setup_.SetOrientation(Landscape.Value() ? xlLandscape : xlPortrait);
  if (PaperSize.ListIndex() >= 0) setup_.SetPaperSize(kPaperNames[PaperSize.ListIndex()].size);
  if (zoom) setup_.SetZoom(static_cast<long>(*zoom));
  setup_.SetTopMargin(margins[0]);
  setup_.SetBottomMargin(margins[1]);
  setup_.SetLeftMargin(margins[2]);
  setup_.SetRightMargin(margins[3]);
  setup_.SetHeaderMargin(margins[4]);
  setup_.SetFooterMargin(margins[5]);
  setup_.SetLeftHeader(LeftHeader.Text());
  setup_.SetCenterHeader(CenterHeader.Text());
  setup_.SetRightHeader(RightHeader.Text());
  setup_.SetLeftFooter(LeftFooter.Text());
  setup_.SetCenterFooter(CenterFooter.Text());
  setup_.SetRightFooter(RightFooter.Text());
  accepted_ = true;
  Unload();
}

void PageSetupDialog::Cancel_Click() { Unload(); }

bool ShowPageSetupDialog(Application& app) {
  Worksheet* sheet = app.ActiveWorksheet();
  if (sheet == nullptr) return false;
  ActivePageSetup(app);  // raises when the printer cannot serve a page setup
  PageSetupDialog dialog(sheet->PageSetup());
  dialog.Show(forms::vbModal);
  return dialog.Accepted();
}

}  // namespace xl
