#include "platform/xl/model/workbooks.h"

#include <algorithm>

#include "platform/vb/compare.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/workbook_files.h"

namespace xl {

Workbook& Workbooks::Item(long index) const {
  if (index < 1 || index > Count()) throw HostError(kSubscriptOutOfRange, kSubscriptText);
  return *items_[static_cast<std::size_t>(index - 1)];
}

Workbook* Workbooks::Find(const std::string& name) const {
  for (const auto* list : {&items_, &addIns_})
    for (const auto& wb : *list)
      if (vb::StrComp(wb->Name(), name, vb::CompareMethod::Text) == 0) return wb.get();
  return nullptr;
}

Workbook& Workbooks::OpenAddIn(const std::filesystem::path& file) {
  std::error_code ec;
  const auto full = std::filesystem::absolute(file, ec);
  for (const auto& wb : addIns_)
    if (wb->File() == full) return *wb;
  auto wb = ReadWorkbookFile(full);
  wb->app_ = app_;
  wb->SetSaved(true);
  addIns_.push_back(std::move(wb));
  return *addIns_.back();
}

void Workbooks::CloseAddIn(const std::string& name) {
  for (const auto& wb : addIns_)
    if (vb::StrComp(wb->Name(), name, vb::CompareMethod::Text) == 0) return Remove(*wb);
}

Workbook& Workbooks::Item(const std::string& name) const {
  Workbook* wb = Find(name);
  if (!wb) throw HostError(kSubscriptOutOfRange, kSubscriptText);
  return *wb;
}

Workbook& Workbooks::Adopt(std::shared_ptr<Workbook> workbook) {
  workbook->app_ = app_;
  items_.push_back(std::move(workbook));
  Workbook& wb = *items_.back();
  if (app_) app_->SetActiveWorkbook(&wb);
  return wb;
}

Workbook& Workbooks::Add(const std::filesystem::path& templateFile) {
  std::shared_ptr<Workbook> wb;
  if (templateFile.empty()) {
    wb = std::make_shared<Workbook>();
    auto ws = std::make_shared<Worksheet>(wb->StyleTablePtr());
    ws->SetNameUnchecked(wb->NextSheetName());
    wb->AppendSheet(ws);
    wb->SetName("工作簿" + std::to_string(++newCounters_["工作簿"]));
  } else {
    wb = ReadWorkbookFile(templateFile);
    ReportPartsLeftOut(app_, *wb);
    // A workbook made from a template is new: it has no file yet and is named after the template.
    wb->file_.clear();
    wb->SetName(templateFile.stem().string() + std::to_string(++newCounters_[templateFile.stem().string()]));
    wb->SetFileFormat(xlOpenXMLWorkbook);
  }
  wb->SetSaved(true);
  return Adopt(wb);
}

Workbook& Workbooks::Open(const std::filesystem::path& file) { return OpenWorkbookFile(*this, file, std::nullopt); }

Workbook& Workbooks::Open(const std::filesystem::path& file, bool editable) {
  if (!editable && vb::LCase(file.extension().string()) == ".xltx") return Add(file);
  return Open(file);
}

void Workbooks::Remove(Workbook& wb) {
  auto same = [&](const auto& p) { return p.get() == &wb; };
  if (auto addIn = std::find_if(addIns_.begin(), addIns_.end(), same); addIn != addIns_.end()) {
    auto keep = *addIn;
    addIns_.erase(addIn);
    keep->app_ = nullptr;
    return;
  }
  auto it = std::find_if(items_.begin(), items_.end(), same);
  if (it == items_.end()) return;
  auto keep = *it;
  items_.erase(it);
  if (app_ && app_->ActiveWorkbook() == &wb)
    app_->SetActiveWorkbook(items_.empty() ? nullptr : items_.back().get());
  keep->app_ = nullptr;
}

}  // namespace xl
