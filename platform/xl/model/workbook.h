// A workbook: its sheets in tab order (worksheets and chart sheets), the shared style table,
// defined names, window settings and file identity (name, folder, format, saved state).
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/system/core_dumps.h"
#include "platform/xl/model/calculation.h"
#include "platform/xl/model/carried_parts.h"
#include "platform/xl/model/linked_books.h"
#include "platform/xl/model/sheet.h"
#include "platform/xl/model/style.h"
#include "platform/xl/model/window.h"
#include "platform/xl/model/worksheet.h"

namespace xl {

class Application;

struct DefinedName {
  std::string name;
  std::string refersTo;  // "=Sheet1!$A$1:$B$5"
  long localSheet = 0;   // 0: the whole workbook; else the sheet's position from 1 (kept on the sheet
                         // when sheets are inserted, removed or moved)
  bool visible = true;
  std::string comment;   // what the name is for, as the person described it
  // The file's other attributes of this name (function and macro flags, its function group, shortcut
  // key, descriptions), in the order read: nothing of the host's, written back as they came.
  std::vector<std::pair<std::string, std::string>> otherAttributes;
  bool operator==(const DefinedName&) const = default;
};

class Workbook {
 public:
  // A blank workbook, not yet part of an application.
  Workbook();
  ~Workbook();
  Workbook(const Workbook&) = delete;
  Workbook& operator=(const Workbook&) = delete;

  Application* App() const { return app_; }

  // ---------- identity ----------
  const std::string& Name() const { return name_; }
  // The folder of the file, "" until the workbook has been saved.
  std::string Path() const;
  // The path of the file, or the name while it has none.
  std::string FullName() const;
  const std::filesystem::path& File() const { return file_; }
  // Sets the file (and the name from it) without writing, for readers and Open.
  void SetFile(const std::filesystem::path& file);
  void SetName(const std::string& name) { name_ = name; }
  int FileFormat() const { return fileFormat_; }
  void SetFileFormat(int format) { fileFormat_ = format; }
  bool Saved() const { return saved_; }
  void SetSaved(bool saved) { saved_ = saved; }
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool r) { readOnly_ = r; }

  // ---------- sheets ----------
  const std::vector<std::shared_ptr<Sheet>>& Sheets() const { return sheets_; }
  long SheetCount() const { return static_cast<long>(sheets_.size()); }
  // Sheets(i) from 1 and Sheets("name") (ignoring case); raise "下标越界" (9) when missing.
  Sheet& SheetAt(long index) const;
  Sheet& SheetNamed(const std::string& name) const;
  // nullptr when missing.
  Sheet* FindSheet(const std::string& name) const;
  std::vector<std::shared_ptr<Worksheet>> Worksheets() const;
  Worksheet& WorksheetAt(long index) const;  // among the worksheets only
  Worksheet& WorksheetNamed(const std::string& name) const;

  // Sheets.Add / Worksheets.Add: count new worksheets named "SheetN", placed before `before`, after
  // `after`, or (neither given) before the active sheet; the last one added becomes active.
  Worksheet& AddWorksheet(Sheet* before = nullptr, Sheet* after = nullptr, long count = 1);
  ChartSheet& AddChartSheet(Sheet* before = nullptr, Sheet* after = nullptr);
  // Sheets.Add with a template file as the type: the file's sheets are inserted (before `before`,
  // after `after`, or before the active sheet), renamed with the " (2)" rule where their names are
  // taken; the first of them becomes active. Raises HostError when the file cannot be read.
  Sheet& AddSheetsFromFile(const std::filesystem::path& file, Sheet* before = nullptr, Sheet* after = nullptr);
  // For file readers: appends a sheet as it stands (name already set), no event, no activation.
  void AppendSheet(std::shared_ptr<Sheet> sheet);
  // Places an existing sheet (already detached) at a position, 0-based; renames it with the
  // host's " (2)" rule when its name is taken.
  void InsertSheet(std::shared_ptr<Sheet> sheet, std::size_t position);
  // Removes a sheet without asking (the last visible sheet cannot go). References to it become
  // #REF!, and the names local to it go with it.
  void RemoveSheet(Sheet& sheet);
  // Moves a sheet of this workbook to a position, 0-based, counted without it.
  void MoveSheet(Sheet& sheet, std::size_t position);
  // The name the next added sheet gets ("Sheet4").
  std::string NextSheetName();
  // A free name for a copy of a sheet named `name`: "Sheet1 (2)", "Sheet1 (3)", …
  std::string CopyName(const std::string& name) const;
  // Position from 0 of a sheet; -1 when it is not in this workbook.
  long PositionOf(const Sheet& sheet) const;

  Sheet* ActiveSheet() const;
  // Activates a sheet of this workbook (raises SheetActivate when it changes and the workbook is
  // the active one).
  void SetActiveSheet(Sheet& sheet);
  // For readers: the active sheet without events.
  void SetActiveSheetIndex(long index);

  // ---------- workbook-wide data ----------
  StyleTable& Styles() { return *styles_; }
  const StyleTable& Styles() const { return *styles_; }
  const std::shared_ptr<StyleTable>& StyleTablePtr() const { return styles_; }
  std::vector<DefinedName>& Names() { return names_; }
  const std::vector<DefinedName>& Names() const { return names_; }
  WindowSettings& WindowData() { return window_; }
  const WindowSettings& WindowData() const { return window_; }
  xl::Window Window() { return xl::Window(this); }
  // Formulas are evaluated again lazily: a change marks the workbook, the next read of values
  // (or a save) evaluates the formulas the changes reach, once.
  void MarkCalculationDirty() { calcDirty_ = true; }
  bool CalculationDirty() const { return calcDirty_; }
  // Workbook.Calculate / Application.Calculate: evaluates now the formulas that read what changed
  // since the last calculation, and the volatile ones.
  void Calculate();
  // A full calculation (Ctrl+Alt+F9): evaluates every formula now.
  void CalculateFull();
  // What the formula engine keeps of the workbook between calculations (which formula reads
  // which cells); null until it first calculates.
  std::unique_ptr<CalculationState>& CalculationData() { return calcState_; }
  const std::unique_ptr<CalculationState>& CalculationData() const { return calcState_; }
  // Evaluates when a change is pending.
  void EnsureCalculated() {
    if (calcDirty_) Calculate();
  }

  // What the file held of the workbook that the model does not.
  CarriedBook& Carried() { return carried_; }
  const CarriedBook& Carried() const { return carried_; }
  // The values the file kept of the workbooks it links to, which formulas read.
  LinkedBooks& Links() { return links_; }
  const LinkedBooks& Links() const { return links_; }
  // The parts of the workbook's file that could not be read and were left out as it was opened, in
  // the order met (the open names them to the person); empty for a workbook read whole.
  const std::vector<std::string>& PartsLeftOut() const { return partsLeftOut_; }
  void SetPartsLeftOut(std::vector<std::string> parts) { partsLeftOut_ = std::move(parts); }
  // The open password the workbook's file was read with, "" for none: every save of the workbook is
  // encrypted with it. It is held in memory alone, wiped when it is replaced or the workbook goes.
  const std::string& OpenPassword() const { return openPassword_; }
  void SetOpenPassword(const std::string& password);
  // The sheets the file named in a way the host cannot keep, by the name read and the name given.
  const std::vector<std::pair<std::string, std::string>>& SheetsRenamedAtOpen() const { return sheetsRenamed_; }
  void SetSheetsRenamedAtOpen(std::vector<std::pair<std::string, std::string>> renamed) { sheetsRenamed_ = std::move(renamed); }

  bool ProtectStructure() const { return protectStructure_; }
  void SetProtectStructure(bool p) { protectStructure_ = p; }
  // How the workbook shows its shapes: xlDisplayShapes, xlPlaceholders or xlHide; any other
  // value raises HostError.
  int DisplayDrawingObjects() const { return displayDrawingObjects_; }
  void SetDisplayDrawingObjects(int how);

  // ---------- application-level calls ----------
  void Activate();
  // Save: to the workbook's file (a workbook without one is saved as its name in the current
  // folder). Raises HostError when writing fails.
  void Save();
  // SaveAs with file format 51 (.xlsx), 52 (.xlsm) or 54 (.xltx); the format follows the
  // extension when not given (0). When the file exists and DisplayAlerts is on, the host asks
  // whether to replace it; "no" leaves everything as it was and raises, as the host does.
  void SaveAs(const std::filesystem::path& file, int fileFormat = 0);
  // SaveCopyAs: writes the file without changing the workbook's name or saved state.
  void SaveCopyAs(const std::filesystem::path& file) const;
  // Close: raises WorkbookBeforeClose (which may cancel); saveChanges true saves first. Returns
  // false when a handler cancelled.
  bool Close(bool saveChanges = false);

 private:
  friend class Application;
  friend class Workbooks;
  friend class Sheet;
  friend class Worksheet;
  void Attach(Sheet& sheet);
  // After a sheet was hidden: the active sheet moves to a visible one.
  void EnsureActiveVisible();
  // Sheet-local names keep their sheet when sheets are inserted, removed or moved: before is the
  // order of the sheets before the change. The names of a sheet that is gone go with it.
  std::vector<const Sheet*> SheetOrder() const;
  void KeepNamesWithSheets(const std::vector<const Sheet*>& before);
  Application* app_ = nullptr;
  std::string name_;
  std::filesystem::path file_;
  int fileFormat_ = xlOpenXMLWorkbook;
  bool saved_ = true;
  bool readOnly_ = false;
  bool protectStructure_ = false;
  int displayDrawingObjects_ = xlDisplayShapes;
  long sheetCounter_ = 0;
  bool calcDirty_ = false;
  std::unique_ptr<CalculationState> calcState_;
  std::vector<std::shared_ptr<Sheet>> sheets_;
  std::weak_ptr<Sheet> active_;
  std::shared_ptr<StyleTable> styles_;
  std::vector<DefinedName> names_;
  WindowSettings window_;
  CarriedBook carried_;
  LinkedBooks links_;
  std::vector<std::string> partsLeftOut_;
  std::string openPassword_;
  // Held while the workbook carries an open password.
  std::unique_ptr<sys::NoCoreDumps> noCoreDumps_;
  std::vector<std::pair<std::string, std::string>> sheetsRenamed_;
};

}  // namespace xl
