// The host's side of one add-in's ribbon: it shows the add-in's tab from the parsed customUI
// document, asks the callbacks the document names for labels, visibility, enabled and pressed
// states, routes clicks and choices to the action callbacks, and keeps invalidation lazy: an
// invalidated control is only marked, and its callbacks are asked again the next time the host shows
// it (never from inside the callback that invalidated it).
#pragma once

#include <map>
#include <ostream>
#include <set>
#include <string>

#include "platform/hostapp/ribbon_model.h"
#include "platform/vb/variant.h"
#include "platform/xl/model/addin_host.h"

namespace hostapp {

class HostRibbon final : public xl::IRibbonUI {
 public:
  // warnings receives the host's complaints about callbacks the add-in does not answer.
  HostRibbon(RibbonDocument document, xl::IDispatchByName& addin, std::ostream& warnings);

  // Calls the onLoad callback with this ribbon.
  void Load();

  // Prints the tabs: one line per tab, group and control, indented by level.
  void Print(std::ostream& out);
  // Shows the tab as the host draws it: the pending invalidation is applied and the state
  // callbacks of every shown control are asked, as Print does, without printing. Nothing is asked
  // when nothing was invalidated since the last drawing.
  void Draw();

  // A person's click on a button, toggle button or check box. False with a reason when the control
  // is unknown, not shown, disabled or not clickable, or its action is not answered.
  bool Click(const std::string& id, std::string& error);
  // A person's choice of an entry of a combo box or a drop-down (by its label).
  bool Choose(const std::string& id, const std::string& text, std::string& error);

  bool HasControl(const std::string& id) const { return document_.Find(id) != nullptr; }

  // IRibbonUI
  void Invalidate() override;
  void InvalidateControl(const std::string& controlId) override;

 private:
  using Values = std::map<std::string, vb::Variant>;

  void ApplyPendingInvalidation();
  // The control a person acts on, after the pending invalidation is applied; null with a reason
  // when the ribbon has no such control.
  RibbonNode* ControlFor(const std::string& id, std::string& error);
  // Asks a callback of the add-in; Empty when the add-in does not answer it.
  vb::Variant Call(const std::string& callback, const RibbonNode& node,
                   std::vector<vb::Variant> args = {}, bool* answered = nullptr);
  // A cached state of a control: from the static attribute, else from the get-callback, else the
  // default.
  vb::Variant State(const RibbonNode& node, const std::string& property, const vb::Variant& fallback);
  std::string Label(const RibbonNode& node);
  bool Visible(const RibbonNode& node);
  bool Enabled(const RibbonNode& node);
  bool Pressed(const RibbonNode& node);
  std::vector<std::string> ItemLabels(const RibbonNode& node);
  std::vector<std::string> ItemIds(const RibbonNode& node);
  // Shown and enabled, with every container above it.
  bool Reachable(const RibbonNode& node, std::string& error);

  // One control's line (and its shown children's) as Print writes them; out null: asked only.
  void PrintNode(std::ostream* out, const RibbonNode& node, int level);

  RibbonDocument document_;
  xl::IDispatchByName& addin_;
  std::ostream& warnings_;
  std::map<const RibbonNode*, Values> cache_;
  // What a toggle without getPressed shows: each click flips it, and an invalidation keeps it, as
  // the spreadsheet program keeps it (no callback could tell it again).
  std::map<const RibbonNode*, bool> clickedPressed_;
  bool invalidateAll_ = false;
  bool drawn_ = false;  // Draw asked every shown control since the last invalidation
  std::set<std::string> invalidated_;
  std::set<std::string> warned_;
};

// The text and Boolean readings the host gives a callback's answer.
std::string VariantText(const vb::Variant& v);
bool VariantTrue(const vb::Variant& v);

}  // namespace hostapp
