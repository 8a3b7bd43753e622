#include "platform/xl/model/sheet.h"

#include "platform/vb/strings.h"
#include "platform/vb/utf8.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/chart_object.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/structure_change.h"
#include "platform/xl/model/structure_protection.h"
#include "platform/xl/model/workbook.h"

namespace xl {

namespace {
// The host's refusal of a sheet name.
constexpr const char* kBadNameText =
    "工作表名称不能为空，不能超过31个字符，不能包含下列字符: \\ / ? * [ ] :，也不能以单引号开头或结尾。";
constexpr const char* kNameTakenText = "该名称已被使用。请尝试其他名称。";
constexpr const char* kLastVisibleText = "工作簿内至少含有一张可视工作表。";
}  // namespace

bool IsValidSheetName(const std::string& name) {
  // Measured as the host measures it, in UTF-16 units: 16 emoji are 32.
  const std::size_t len = vb::Utf16Length(name);
  if (len < 1 || len > kMaxSheetNameUnits) return false;
  if (name.find_first_of("[]:*?/\\") != std::string::npos) return false;
  if (name.front() == '\'' || name.back() == '\'') return false;
  return true;
}

void Sheet::SetName(const std::string& name) {
  if (name == name_) return;
  if (!IsValidSheetName(name)) throw HostError(kBadNameText);
  if (parent_) {
    Sheet* other = parent_->FindSheet(name);
    if (other && other != this) throw HostError(kNameTakenText);
  }
  StructureChange renamed;
  renamed.kind = StructureChange::Kind::RenameSheet;
  renamed.sheet = name_;
  renamed.newName = name;
  if (parent_) RefuseUnmovableReferences(*parent_, renamed);
  name_ = name;
  if (parent_) {
    // Every formula and name that names the sheet names it anew.
    MoveWorkbookReferences(*parent_, renamed);
    MoveChartSeries(*parent_, renamed);
    parent_->SetSaved(false);
  }
}

void Sheet::SetVisible(int visible) {
  if (visible == visible_) return;
  if (visible != xlSheetVisible && parent_) {
    long shown = 0;
    for (const auto& s : parent_->Sheets())
      if (s->Visible() == xlSheetVisible) ++shown;
    if (shown <= 1) throw HostError(kLastVisibleText);
  }
  visible_ = visible;
  if (parent_) {
    parent_->SetSaved(false);
    parent_->EnsureActiveVisible();
  }
}

long Sheet::Index() const { return parent_ ? parent_->PositionOf(*this) + 1 : 0; }

Application* Sheet::App() const { return parent_ ? parent_->App() : nullptr; }

void Sheet::Activate() {
  if (!parent_) return;
  parent_->Activate();
  parent_->SetActiveSheet(*this);
}

bool Sheet::Delete() {
  if (!parent_) return false;
  RequireStructureUnprotected(*parent_);
  long shown = 0;
  for (const auto& s : parent_->Sheets())
    if (s->Visible() == xlSheetVisible) ++shown;
  if (visible_ == xlSheetVisible && shown <= 1) throw HostError(kLastVisibleText);
  StructureChange gone;
  gone.kind = StructureChange::Kind::DeleteSheet;
  gone.sheet = name_;
  RefuseUnmovableReferences(*parent_, gone);
  Application* app = App();
  // The host asks only when the sheet holds something.
  bool holdsData = !IsWorksheet() || static_cast<const Worksheet&>(*this).Store().CellCount() > 0;
  if (app && app->DisplayAlerts() && holdsData &&
      !app->AskYesNo("要删除此工作表吗? 工作表中可能存在数据。若要永久删除数据，请单击\"删除\"。"))
    return false;
  parent_->RemoveSheet(*this);
  return true;
}

}  // namespace xl
