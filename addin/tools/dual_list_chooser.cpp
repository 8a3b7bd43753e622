/*
 * Moves items between a source list and a chosen list, and lays out the controls that do it. Every
 * button click goes through one dispatcher, which changes the chosen list and then brings the
 * owner's main button into line with it. The source list is only read, so an item stays there
 * after it has been chosen.
 */
#include "addin/tools/dual_list_chooser.h"

#include <set>
#include <string>

#include "platform/forms/constants.h"
#include "platform/vb/errors.h"
#include "platform/vb/like.h"
#include "platform/vb/strings.h"

namespace qor::tools {

bool MatchesCondition(const std::string& item, const std::string& condition) {
  try {
    // The added stars make this a "contains" test that still honours wildcards: condition "a?c"
    // finds "xabcx".
    return vb::Like(item, "*" + condition + "*");
  } catch (const vb::RuntimeError&) {
    return item.find(condition) != std::string::npos;
  }
}

void LayOutChooser(forms::ListBox& list1, forms::ListBox& list2,
                   forms::ControlArray<forms::CommandButton>& buttons, bool oneByOne) {
  list1.MultiSelect = forms::vbMultiSelectExtended;
  list2.MultiSelect = forms::vbMultiSelectExtended;
  buttons[0].Caption = oneByOne ? "逐个添加>" : "添加>";
  buttons[1].Caption = oneByOne ? "<逐个删除" : "<删除";
  buttons[2].Caption = "条件添加>>";
  buttons[3].Caption = "<<全部删除";
}

void ChooserListRows(forms::Layout& layout, forms::Label& label1, forms::ListBox& list1, forms::Label& label2,
                     forms::ListBox& list2) {
  constexpr long kListWidth = 2400, kListHeight = 2400;
  layout.Row({forms::Cell(label1).Width(kListWidth), forms::Cell(label2).Width(kListWidth)})
      .Row({forms::Cell(list1).Width(kListWidth).Height(kListHeight),
            forms::Cell(list2).Width(kListWidth).Height(kListHeight)});
}

void ChooserButtonRows(forms::Layout& layout, forms::TextBox& condition,
                       forms::ControlArray<forms::CommandButton>& buttons) {
  // Button 3 stands before button 2, because the conditional add belongs beside its text box.
  layout.Row({buttons[0], buttons[1], buttons[3]}).Row({forms::Cell(condition).Stretch(), buttons[2]});
}

void DualListChooser::Click(int index) const {
  switch (index) {
    case 0: AddSelected(); break;
    case 1: RemoveSelected(); break;
    case 2: AddByCondition(); break;
    case 3: RemoveAll(); break;
    default: break;
  }
  if (mainButton != nullptr) mainButton->Enabled = List2.ListCount() > 0;
}

void DualListChooser::AddSelected() const {
  const int count = List1.ListCount();
  for (int i = 0; i < count; ++i) {
    if (!List1.Selected(i)) continue;
    const std::string item = List1.List(i);
    // An item already chosen is skipped, so repeated clicks add nothing twice.
    if (List2.FindItem(item) < 0) List2.AddItem(item);
  }
}

void DualListChooser::RemoveSelected() const {
  // Runs from the end because a removal moves later items up; going forwards would skip the item
  // after each removed one.
  for (int i = List2.ListCount() - 1; i >= 0; --i)
    if (List2.Selected(i)) List2.RemoveItem(i);
}

void DualListChooser::AddByCondition() const {
  // The conditional add replaces the chosen list instead of extending it.
  List2.Clear();
  const std::string condition = Text2.Text();
  std::set<std::string> seen;
  for (int i = 0; i < List1.ListCount(); ++i) {
    const std::string item = List1.List(i);
    // Items differing only in letter case count as one: with an empty condition, "Data" followed
    // by "data" adds just "Data".
    const std::string key = vb::LCase(item);
    if (seen.insert(key).second && (condition.empty() || MatchesCondition(item, condition)))
      List2.AddItem(item);
  }
}

void DualListChooser::RemoveAll() const { List2.Clear(); }

}  // namespace qor::tools
