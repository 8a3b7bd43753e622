// The dual-list chooser and the column letters the tool dialogs share.
#include <gtest/gtest.h>

#include <cstdint>

#include "addin/frame/column_letters.h"
#include "addin/tools/dual_list_chooser.h"
#include "platform/forms/form.h"

namespace {

// The smallest form a chooser needs: two lists, a condition box and a button for the after-action
// step.
class ChooserForm : public forms::Form {
 public:
  ChooserForm() : Form("ChooserForm") {
    List1.MultiSelect = forms::vbMultiSelectExtended;
    List2.MultiSelect = forms::vbMultiSelectExtended;
    // Three items differ only in case and two share "x1", which gives the conditions below
    // something to tell apart.
    for (const char* item : {"Abc", "abc", "x1y", "x1a", "ABC"}) List1.AddItem(item);
  }
  forms::ListBox List1{this, "List1"};
  forms::ListBox List2{this, "List2"};
  forms::TextBox Text2{this, "Text2"};
  forms::CommandButton Command1{this, "Command1"};
  std::vector<std::string> Chosen() const { return List2.Items(); }
};

using Items = std::vector<std::string>;

TEST(DualListChooser, AddsOnceAndAddsByConditionAsAPattern) {
  ChooserForm form;
  form.Load();
  // Click takes the button index: 0 adds the selected items, 1 removes the selected ones, 2 adds
  // by condition and 3 removes all.
  qor::tools::DualListChooser chooser{form.List1, form.List2, form.Text2};
  form.List1.SetSelected(0, true);
  chooser.Click(0);
  chooser.Click(0);
  EXPECT_EQ(form.Chosen(), Items{"Abc"});
  form.List1.SetSelected(1, true);
  chooser.Click(0);  // a case-only variant is another item
  EXPECT_EQ(form.Chosen(), (Items{"Abc", "abc"}));

  // The pattern may match anywhere in an item, and # stands for a digit. An empty condition takes
  // everything, less the case variants of an earlier item.
  const struct {
    const char* condition;
    Items chosen;
  } cases[] = {
      {"", {"Abc", "x1y", "x1a"}},
      {"1#", {}},
      {"bc", {"Abc"}},
      {"BC", {}},  // "ABC" is a case variant of "Abc", which came first and did not match
      {"1[a-b]", {"x1a"}},
      {"[", {}},  // no valid pattern: looked for as text
  };
  for (const auto& c : cases) {
    form.Text2.Text = c.condition;
    // Adding by condition replaces the chosen list, so no case sees the items of the one before.
    chooser.Click(2);
    EXPECT_EQ(form.Chosen(), c.chosen) << c.condition;
  }
  form.List1.AddItem("a[b");
  form.Text2.Text = "[";
  chooser.Click(2);
  EXPECT_EQ(form.Chosen(), Items{"a[b"});
}

TEST(DualListChooser, RemovesSelectedAndAllAndRunsTheAfterActionStep) {
  ChooserForm form;
  form.Load();
  qor::tools::DualListChooser chooser{form.List1, form.List2, form.Text2, &form.Command1};
  // The step enables the button exactly when something is chosen.
  form.Command1.Enabled = false;
  chooser.Click(1);  // removing from an empty list still runs the step
  EXPECT_FALSE(form.Command1.Enabled());
  chooser.Click(2);
  EXPECT_TRUE(form.Command1.Enabled());
  // Positions 0 and 2 are "Abc" and "x1a", which leaves "x1y".
  form.List2.SetSelected(0, true);
  form.List2.SetSelected(2, true);
  chooser.Click(1);
  EXPECT_EQ(form.Chosen(), Items{"x1y"});
  chooser.Click(1);  // nothing selected any more
  EXPECT_EQ(form.Chosen(), Items{"x1y"});
  chooser.Click(3);
  EXPECT_TRUE(form.Chosen().empty());
  EXPECT_FALSE(form.Command1.Enabled());
}

TEST(ColumnLetters, HostSchemeAndTheNumberEndsAtZero) {
  const struct {
    std::int32_t column;
    const char* letters;
  } cases[] = {{1, "A"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {53, "BA"}, {16384, "XFD"}, {0, ""}, {-3, ""}};
  for (const auto& c : cases) {
    // The function uses up its argument, so it gets a copy. 53 is 2 * 26 + 1, hence "BA".
    std::int32_t n = c.column;
    EXPECT_EQ(qor::GetColumnLetters(n), c.letters) << c.column;
    if (c.column > 0) {
      EXPECT_EQ(n, 0);
    }
  }
}

}  // namespace
