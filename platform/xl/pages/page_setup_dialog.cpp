/*
 * Builds a form over a worksheet's page setup, fills its boxes from it and writes them back once
 * they pass the checks. ShowPageSetupDialog creates the form and shows it modally; Form_Load
 * copies the settings in, and OK_Click or Cancel_Click ends the dialog. The margins are stored in
 * points but typed in centimetres, so they are converted in both directions. The accepted_ flag
 * carries the outcome to the caller after the form has unloaded.
 */
#include "platform/xl/pages/page_setup_dialog.h"

#include <cmath>
#include <optional>
#include <string>

#include "platform/forms/layout.h"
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
// 72 points to the inch over 2.54 cm to the inch, about 28.35 points per centimetre.
constexpr double kPointsPerCentimetre = 72 / 2.54;

struct PaperName {
  int size;
  const char* name;
};
// A paper's position here is also its index in the PaperSize list: the constructor adds the names
// in this order, and Form_Load and OK_Click turn an index back into a size through it. Sorting the
// list alone would select the wrong paper.
constexpr PaperName kPaperNames[] = {{9, "A4"},      {8, "A3"},     {11, "A5"},      {70, "A6"},
                                     {12, "B4"},     {13, "B5"},    {1, "Letter"},   {5, "Legal"},
                                     {3, "Tabloid"}, {4, "Ledger"}, {7, "Executive"}};

// Centimetres with at most two decimals, as the dialog shows a margin.
std::string Centimetres(double points) {
  // std::to_string writes six decimals, so there is a point at which the stripping of zeros stops:
  // 72 points give "2.540000" and then "2.54", while 0 gives "0." and then "0".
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

// Keeps only a reference to setup, which must outlive the dialog; its values are read later, in
// Form_Load.
PageSetupDialog::PageSetupDialog(PageSetup& setup) : Form("PageSetup"), setup_(setup) {
  Caption = kTitle;
  BorderStyle = 3;
  MinButton = false;
  MaxButton = false;
  ShowInTaskbar = false;
  StartUpPosition = forms::vbStartUpScreen;
  Portrait.Caption = "纵向";
  Landscape.Caption = "横向";
  PaperSizeLabel.Caption = "纸张大小";
  PaperSize.Style = forms::vbComboDropdownList;
  for (const PaperName& paper : kPaperNames) PaperSize.AddItem(paper.name);
  ZoomLabel.Caption = "缩放比例(%)";
  Margins.Caption = "页边距(厘米)";
  const char* marginCaptions[] = {"上", "下", "左", "右", "页眉", "页脚"};
  for (int i = 0; i < 6; ++i) MarginLabel[i].Caption = marginCaptions[i];
  Header.Caption = "页眉";
  Footer.Caption = "页脚";
  const char* partCaptions[] = {"左", "中", "右"};
  for (int i = 0; i < 3; ++i) {
    HeaderLabel[i].Caption = partCaptions[i];
    FooterLabel[i].Caption = partCaptions[i];
  }
  OK.Caption = "确定";
  Cancel.Caption = "取消";
  // The margins two to a row, each label as wide as the widest, so that the boxes line up.
  const long labelWidth = forms::CaptionWidthTwips(MarginLabel[4].Font, "页眉");
  // The returned function runs after this one has returned; its captures refer to the form's own
  // controls, not to locals, so they are still valid then.
  auto parts = [](forms::ControlArray<forms::Label>& labels, forms::TextBox& left, forms::TextBox& centre,
                  forms::TextBox& right) {
    return [&labels, &left, &centre, &right](forms::Layout& frame) {
      frame.Field(labels[0], forms::Cell(left).Width(1500))
          .Field(labels[1], forms::Cell(centre).Width(1500))
          .Field(labels[2], forms::Cell(right).Width(1500));
    };
  };
  forms::Layout(*this)
      .Row({Portrait, Landscape})
      .Field(PaperSizeLabel, forms::Cell(PaperSize).Width(1500))
      .Field(ZoomLabel, forms::Cell(Zoom).Width(900))
      .Group(Margins,
             [&](forms::Layout& frame) {
               // Same order as the captions in MarginLabel, since box i is placed beside label i.
               forms::TextBox* boxes[] = {&TopMargin, &BottomMargin, &LeftMargin, &RightMargin, &HeaderMargin,
                                          &FooterMargin};
               for (int i = 0; i < 6; i += 2)
                 frame.Row({forms::Cell(MarginLabel[i]).Width(labelWidth), forms::Cell(*boxes[i]).Width(1200),
                            forms::Cell(MarginLabel[i + 1]).Width(labelWidth), forms::Cell(*boxes[i + 1]).Width(1200)});
             })
      .Row({forms::Group(Header, parts(HeaderLabel, LeftHeader, CenterHeader, RightHeader)),
            forms::Group(Footer, parts(FooterLabel, LeftFooter, CenterFooter, RightFooter))})
      .Buttons({OK, Cancel})
      .Apply();
  forms::On(OK, &forms::Control::Click, this, &PageSetupDialog::OK_Click);
  forms::On(Cancel, &forms::Control::Click, this, &PageSetupDialog::Cancel_Click);
}

void PageSetupDialog::Form_Load() {
  // Cleared on each load, so an earlier OK does not count for this showing.
  accepted_ = false;
  (setup_.Orientation() == xlLandscape ? Landscape : Portrait).Value = true;
  // A paper size missing from the table selects nothing here; OK_Click then leaves the stored size
  // alone unless the user picks one.
  for (int i = 0; i < PaperSize.ListCount(); ++i)
    if (kPaperNames[i].size == setup_.PaperSize()) PaperSize.ListIndex = i;
  // A zoom of 0 means fit to pages in Paginate, and it is shown as an empty box.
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
  // An empty box leaves zoom unset, so the stored value is not touched below.
  if (!vb::Trim(Zoom.Text()).empty()) {
    zoom = Number(Zoom.Text());
    // The test for no number comes first because the others read the value. 10 and 400 pass; 12.5
    // differs from its floor of 12 and is refused.
    if (!zoom || *zoom < 10 || *zoom > 400 || *zoom != std::floor(*zoom)) {
      forms::MsgBox("缩放比例须为 10 到 400 之间的整数", forms::vbExclamation, kTitle);
      return;
    }
  }
  const forms::TextBox* boxes[] = {&TopMargin, &BottomMargin, &LeftMargin, &RightMargin, &HeaderMargin, &FooterMargin};
  double margins[6];
  for (int i = 0; i < 6; ++i) {
    const std::optional<double> cm = Number(boxes[i]->Text());
    // Unlike the zoom, an empty margin is refused, as Number gives nullopt for it.
    if (!cm || *cm < 0 || *cm > 50) {
      forms::MsgBox("页边距须为 0 到 50 之间的厘米数", forms::vbExclamation, kTitle);
      return;
    }
    // Kept in the order of boxes, which the margin setters below rely on: 2.54 cm typed in the
    // first box becomes a top margin of 72 points.
    margins[i] = *cm * kPointsPerCentimetre;
  }
  setup_.SetOrientation(Landscape.Value() ? xlLandscape : xlPortrait);
  // The index is negative when no paper is selected, and must not reach the table.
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
  // Set only after every setter has run, as ShowPageSetupDialog returns it once Show is over.
  accepted_ = true;
  Unload();
}

// Writes nothing and leaves accepted_ false, so the caller sees the dialog as declined.
void PageSetupDialog::Cancel_Click() { Unload(); }

bool ShowPageSetupDialog(Application& app) {
  Worksheet* sheet = app.ActiveWorksheet();
  // Without an active worksheet there is nothing to edit; the answer is the same as for a
  // cancelled dialog.
  if (sheet == nullptr) return false;
  ActivePageSetup(app);  // raises when the printer cannot serve a page setup
  PageSetupDialog dialog(sheet->PageSetup());
  // Modal, so that the user's choice is made before Accepted is read and before the local dialog
  // is destroyed.
  dialog.Show(forms::vbModal);
  return dialog.Accepted();
}

}  // namespace xl
