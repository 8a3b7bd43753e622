#include "platform/xl/model/addins.h"

#include "platform/vb/compare.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/workbooks.h"

namespace xl {

namespace {
bool Same(const std::string& a, const std::string& b) { return vb::StrComp(a, b, vb::CompareMethod::Text) == 0; }
}  // namespace

AddIn AddIns::Describe(const std::filesystem::path& file) {
  AddIn a;
  a.name = file.filename().string();
  a.title = file.stem().string();
  a.fullName = file.string();
  a.owner_ = this;
  return a;
}

void AddIn::SetInstalled(bool installed) {
  if (installed == installed_ || owner_ == nullptr || owner_->app_ == nullptr) {
    installed_ = installed;
    return;
  }
  Workbooks& books = owner_->app_->Workbooks();
  if (installed) books.OpenAddIn(fullName);
  else books.CloseAddIn(name);
  installed_ = installed;
}

std::filesystem::path AddIns::LibraryFolder() const { return std::filesystem::path(app_->Path()) / "library"; }

const std::vector<AddIn>& AddIns::All() {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(LibraryFolder(), ec)) {
    std::string ext = entry.path().extension().string();
    if (!Same(ext, ".xlam") && !Same(ext, ".xla")) continue;
    bool known = false;
    for (const AddIn& a : items_) known = known || Same(a.name, entry.path().filename().string());
    if (!known) items_.push_back(Describe(entry.path()));
  }
  return items_;
}

AddIn& AddIns::Item(const std::string& name) {
  All();
  for (AddIn& a : items_)
    if (Same(a.name, name) || Same(a.title, name)) return a;
  throw HostError(kSubscriptOutOfRange, kSubscriptText);
}

AddIn& AddIns::Add(const std::filesystem::path& file, bool copyFile) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) throw HostError("AddIns 类的 Add 方法无效");
  std::filesystem::path listed = file;
  if (copyFile) {
    std::filesystem::create_directories(LibraryFolder(), ec);
    listed = LibraryFolder() / file.filename();
    std::filesystem::copy_file(file, listed, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) throw HostError("AddIns 类的 Add 方法无效");
  }
  All();
  for (AddIn& a : items_)
    if (Same(a.name, listed.filename().string())) return a;
  items_.push_back(Describe(listed));
  return items_.back();
}

}  // namespace xl
