// The dual-list chooser of the split and merge dialogs: the source list List1, the chosen list List2,
// the condition box Text2 and the four transfer buttons Command2(0) to Command2(3).
#pragma once

#include "platform/forms/controls.h"
#include "platform/forms/layout.h"

namespace qor::tools {

struct DualListChooser {
  forms::ListBox& List1;
  forms::ListBox& List2;
  forms::TextBox& Text2;
  // The owner's main button when it runs the after-action step (enabled exactly while List2 holds
  // an item after every click); nullptr when the owner's button stays as it is.
  forms::CommandButton* mainButton = nullptr;

  // The click of Command2(index): 0 add the selected items, 1 remove the selected chosen items,
  // 2 conditional add, 3 remove all.
  void Click(int index) const;

  void AddSelected() const;
  void RemoveSelected() const;
  void AddByCondition() const;
  void RemoveAll() const;
};

// Lays out a dialog's copy of the chooser: both lists with extended selection, and the captions of
// the four buttons ("逐个添加>" and "<逐个删除" for the workbook merge's one-by-one wording).
void LayOutChooser(forms::ListBox& list1, forms::ListBox& list2,
                   forms::ControlArray<forms::CommandButton>& buttons, bool oneByOne = false);

// The chooser's rows in its dialog's layout: the two lists side by side, each under its label;
// then the transfer buttons in a row and the condition box before "条件添加>>".
void ChooserListRows(forms::Layout& layout, forms::Label& label1, forms::ListBox& list1, forms::Label& label2,
                     forms::ListBox& list2);
void ChooserButtonRows(forms::Layout& layout, forms::TextBox& condition,
                       forms::ControlArray<forms::CommandButton>& buttons);

// item Like "*" + condition + "*", letter case significant; a condition that is no valid pattern
// (an unclosed "[") is looked for as literal text.
bool MatchesCondition(const std::string& item, const std::string& condition);

}  // namespace qor::tools
