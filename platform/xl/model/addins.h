// The host's add-in list (workbook add-ins such as .xlam files): those in the host's library
// folder and those added by path, each installed or not. An installed add-in's workbook is open in
// the host: Workbooks("Zedud.xlam") reaches it, though it is not counted and has no window.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace xl {

class AddIns;
class Application;

class AddIn {
 public:
  std::string name;      // the file name, "Zedud.xlam"
  std::string title;     // the name without extension, "Zedud"
  std::string fullName;  // the path of the file
  bool Installed() const { return installed_; }
  // Installed = True opens the add-in's workbook (raises HostError, staying uninstalled, when the
  // file cannot be read); False closes it.
  void SetInstalled(bool installed);

 private:
  friend class AddIns;
  AddIns* owner_ = nullptr;
  bool installed_ = false;
};

class AddIns {
 public:
  explicit AddIns(Application* app) : app_(app) {}
  AddIns(const AddIns&) = delete;
  AddIns& operator=(const AddIns&) = delete;
  // The add-ins, with the files of the library folder (<host folder>/library) taken in.
  const std::vector<AddIn>& All();
  long Count() { return static_cast<long>(All().size()); }
  // AddIns("Zedud") or AddIns("Zedud.xlam"), ignoring case; raises "下标越界" when missing.
  AddIn& Item(const std::string& name);
  // AddIns.Add(file, copyFile): lists the file (copied into the library folder when copyFile);
  // raises HostError when the file does not exist.
  AddIn& Add(const std::filesystem::path& file, bool copyFile = false);
  std::filesystem::path LibraryFolder() const;

 private:
  friend class AddIn;
  AddIn Describe(const std::filesystem::path& file);
  Application* app_;
  std::vector<AddIn> items_;
};

}  // namespace xl
