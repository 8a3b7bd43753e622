// A sheet of a workbook: a worksheet or a chart sheet. Sheets are shared objects (made with
// std::make_shared) so that a Range can keep its sheet alive.
#pragma once

#include <memory>
#include <string>

#include "platform/xl/model/carried_parts.h"
#include "platform/xl/model/constants.h"
#include "platform/xl/model/page_setup.h"

namespace xl {

class Workbook;
class Application;

class Sheet : public std::enable_shared_from_this<Sheet> {
 public:
  enum class Kind { Worksheet, Chart };
  virtual ~Sheet() = default;
  Sheet(const Sheet&) = delete;
  Sheet& operator=(const Sheet&) = delete;

  Kind SheetKind() const { return kind_; }
  bool IsWorksheet() const { return kind_ == Kind::Worksheet; }
  // The VB type name: "Worksheet" or "Chart".
  std::string TypeName() const { return IsWorksheet() ? "Worksheet" : "Chart"; }
  // xlWorksheet or xlChart.
  int Type() const { return IsWorksheet() ? xlWorksheet : xlChart; }

  const std::string& Name() const { return name_; }
  // Renames the sheet under the host's rules (at most 31 characters, none of []:*?/\, not empty,
  // not starting or ending with an apostrophe, unique in the workbook ignoring case); raises
  // HostError otherwise.
  void SetName(const std::string& name);
  // The name without checks (file readers, which trust the file).
  void SetNameUnchecked(const std::string& name) { name_ = name; }

  // xlSheetVisible, xlSheetHidden or xlSheetVeryHidden. Hiding the last visible sheet raises.
  int Visible() const { return visible_; }
  void SetVisible(int visible);
  void SetVisibleUnchecked(int visible) { visible_ = visible; }

  // The position in the workbook's Sheets, from 1 (0 when detached).
  long Index() const;
  Workbook* Parent() const { return parent_; }
  Application* App() const;

  // Makes this the active sheet of its workbook (raises SheetActivate when it changes).
  void Activate();
  void Select() { Activate(); }
  // Deletes the sheet from its workbook; with DisplayAlerts on the host asks first (through the
  // question hook). Deleting the last visible sheet raises.
  bool Delete();

  long TabColor() const { return tabColor_; }
  void SetTabColor(long color) { tabColor_ = color; }

  // What the file held of the sheet that the model does not (platform/xl/model/carried_parts.h); nullptr
  // when nothing. Copies of the sheet share it.
  const std::shared_ptr<const CarriedSheet>& Carried() const { return carried_; }
  void SetCarried(std::shared_ptr<const CarriedSheet> carried) { carried_ = std::move(carried); }

 protected:
  explicit Sheet(Kind kind) : kind_(kind) {}

 private:
  friend class Workbook;
  Kind kind_;
  std::string name_;
  int visible_ = xlSheetVisible;
  long tabColor_ = xlNone;
  Workbook* parent_ = nullptr;
  std::shared_ptr<const CarriedSheet> carried_;
};

// A chart sheet. Its chart content comes with the chart support of the host layer. Its page setup
// is the host's default for a chart, landscape; it is not written to the file (the chart sheet's
// part is carried as it was read).
class ChartSheet : public Sheet {
 public:
  ChartSheet() : Sheet(Kind::Chart) { pageSetup_.SetOrientation(xlLandscape); }
  xl::PageSetup& PageSetup() { return pageSetup_; }
  const xl::PageSetup& PageSetup() const { return pageSetup_; }

 private:
  xl::PageSetup pageSetup_;
};

// The longest sheet name the host takes, in UTF-16 units (a character beyond the basic plane counts two).
inline constexpr std::size_t kMaxSheetNameUnits = 31;

// The host's rules for a sheet name apart from uniqueness: 1 to 31 UTF-16 units, none of []:*?/\,
// not starting or ending with an apostrophe.
bool IsValidSheetName(const std::string& name);

}  // namespace xl
