// The collection of open workbooks: Add, Open, Item by position or name, Count. The workbooks of
// installed add-ins are open beside them: reached by name, but not counted, not among All, never
// active and in no window.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/xl/model/workbook.h"

namespace xl {

class Application;

class Workbooks {
 public:
  explicit Workbooks(Application* app) : app_(app) {}
  long Count() const { return static_cast<long>(items_.size()); }
  // Workbooks(i) from 1 or Workbooks("Book.xlsx") (ignoring case, an installed add-in's workbook
  // too); raise "下标越界" when missing.
  Workbook& Item(long index) const;
  Workbook& Item(const std::string& name) const;
  Workbook* Find(const std::string& name) const;
  const std::vector<std::shared_ptr<Workbook>>& All() const { return items_; }
  // The application the workbooks belong to (it shows the host's boxes an Open needs).
  Application* App() const { return app_; }

  // Add: a blank workbook "工作簿N" with one sheet, or, given a template file, a new unsaved
  // workbook made from it (named after the template with a number). It becomes active.
  Workbook& Add(const std::filesystem::path& templateFile = {});
  // Open: reads an .xlsx/.xlsm/.xltx file; an open workbook of that file is activated instead. A
  // workbook with an open password shows the host's password box (PasswordRefused when the
  // password typed is wrong or the box is cancelled). Raises HostError when the file is missing or
  // cannot be read. Raises WorkbookOpen.
  Workbook& Open(const std::filesystem::path& file);
  // Open with Editable:=False: a template (.xltx) gives a new unsaved workbook made from it, as
  // Add(template) does; any other file opens as above.
  Workbook& Open(const std::filesystem::path& file, bool editable);
  // The workbook of an add-in being installed, opened from its file (once); raises HostError when
  // the file cannot be read. CloseAddIn closes it unsaved.
  Workbook& OpenAddIn(const std::filesystem::path& file);
  void CloseAddIn(const std::string& name);
  // Takes a workbook made elsewhere (e.g. by a reader) into the collection; it becomes active.
  Workbook& Adopt(std::shared_ptr<Workbook> workbook);

 private:
  friend class Workbook;
  friend class Application;
  void Remove(Workbook& wb);
  Application* app_;
  std::vector<std::shared_ptr<Workbook>> items_;
  std::vector<std::shared_ptr<Workbook>> addIns_;
  // New workbooks are numbered per base name: 工作簿1, 工作簿2, form1 …
  std::map<std::string, long> newCounters_;
};

}  // namespace xl
