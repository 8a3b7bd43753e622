// The host's side of an add-in ribbon: what it asks the add-in's callbacks, when it asks again after
// an invalidation, and how clicks and choices reach the actions.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "platform/hostapp/host_ribbon.h"
#include "platform/hostapp/ribbon_model.h"

namespace {

using hostapp::HostRibbon;
using hostapp::ParseRibbonXml;
using hostapp::RibbonDocument;

const char* kXml =
    "<customUI xmlns=\"http://schemas.microsoft.com/office/2006/01/customui\" onLoad=\"Loaded\">"
    "<ribbon><tabs><tab id=\"T\" label=\"工具\">"
    "<group id=\"G1\" label=\"系统\">"
    "<toggleButton id=\"Tog\" label=\"看板 \" getPressed=\"TogPressed\" onAction=\"TogAction\"/>"
    "<toggleButton id=\"Free\" label=\"录入 \" onAction=\"TogAction\"/>"
    "<button id=\"B1\" getLabel=\"B1Label\" onAction=\"B1Action\" tag=\"t1\"/>"
    "<button id=\"Off\" label=\"停用\" enabled=\"false\" onAction=\"B1Action\"/>"
    "<dropDown id=\"Dd\" getItemCount=\"DdCount\" getItemLabel=\"DdLabel\" "
    "getSelectedItemIndex=\"DdIndex\" onAction=\"DdAction\"/>"
    "</group>"
    "<group id=\"G2\" label=\"邮件\" getVisible=\"G2Visible\">"
    "<button id=\"B2\" getLabel=\"B2Label\" onAction=\"B1Action\"/>"
    "</group>"
    "</tab></tabs></ribbon></customUI>";

// An add-in whose callbacks count their calls and answer from a table.
class FakeAddin : public xl::IDispatchByName {
 public:
  std::map<std::string, int> calls;
  std::vector<std::string> actions;
  bool pressed = false;
  bool g2Visible = false;
  std::string b1Label = "初始设置";
  xl::IRibbonUI* ribbon = nullptr;
  bool invalidateFromAction = false;

  bool HasMember(const std::string& name) const override { return name != "Missing"; }
  bool Invoke(const std::string& name, xl::InvokeKind, xl::DispatchCall& call,
              vb::Variant& result) override {
    ++calls[name];
    std::string id = call.control ? call.control->Id() : "";
    if (name == "Loaded") ribbon = call.ribbon;
    else if (name == "TogPressed") result = pressed;
    else if (name == "B1Label") result = b1Label;
    else if (name == "B2Label") result = std::string("通讯录");
    else if (name == "G2Visible") result = g2Visible;
    else if (name == "DdCount") result = 2;
    else if (name == "DdLabel") result = call.args[0].AsLong() == 0 ? "保存" : "查询";
    else if (name == "DdIndex") result = 0;
    else if (name == "TogAction" || name == "B1Action" || name == "DdAction") {
      std::string entry = name + " " + id + " tag=" + (call.control ? call.control->Tag() : "");
      for (auto& a : call.args) entry += " " + hostapp::VariantText(a);
      actions.push_back(entry);
      if (invalidateFromAction && ribbon) ribbon->Invalidate();
    } else {
      return false;
    }
    return true;
  }
};

class HostRibbonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RibbonDocument doc;
    std::string error;
    ASSERT_TRUE(ParseRibbonXml(kXml, doc, error)) << error;
    ribbon = std::make_unique<HostRibbon>(std::move(doc), addin, warnings);
    ribbon->Load();
  }
  std::string Printed() {
    std::ostringstream out;
    ribbon->Print(out);
    return out.str();
  }
  FakeAddin addin;
  std::ostringstream warnings;
  std::unique_ptr<HostRibbon> ribbon;
};

TEST_F(HostRibbonTest, ShowsLabelsAndStatesAndSkipsTheControlsOfHiddenGroups) {
  EXPECT_EQ(addin.ribbon, ribbon.get());
  EXPECT_EQ(Printed(),
            "tab T \"工具\"\n"
            "  group G1 \"系统\"\n"
            "    toggleButton Tog \"看板 \"\n"
            "    toggleButton Free \"录入 \"\n"
            "    button B1 \"初始设置\"\n"
            "    button Off \"停用\" disabled\n"
            "    dropDown Dd \"\" selected \"保存\" items \"保存\" \"查询\"\n"
            "  group G2 \"邮件\" hidden\n");
  EXPECT_EQ(addin.calls["B2Label"], 0);
}

TEST_F(HostRibbonTest, AsksAgainOnlyWhatWasInvalidatedAndOnlyWhenShownNext) {
  Printed();
  addin.b1Label = "新标签";
  addin.g2Visible = true;
  EXPECT_EQ(Printed().find("新标签"), std::string::npos);  // not invalidated: the old state stays
  ribbon->InvalidateControl("B1");
  EXPECT_EQ(addin.calls["B1Label"], 1);  // marking asks nothing yet
  std::string shown = Printed();
  EXPECT_NE(shown.find("button B1 \"新标签\""), std::string::npos);
  EXPECT_NE(shown.find("group G2 \"邮件\" hidden"), std::string::npos);  // G2 was not invalidated
  EXPECT_EQ(addin.calls["TogPressed"], 1);
  ribbon->Invalidate();
  shown = Printed();
  EXPECT_NE(shown.find("button B2 \"通讯录\""), std::string::npos);
  EXPECT_EQ(addin.calls["TogPressed"], 2);
}

// Drawing the tab asks what printing it would, without printing, and only again for what was
// invalidated since.
TEST_F(HostRibbonTest, DrawingAsksTheShownControlsOnceAndAgainAfterAnInvalidation) {
  ribbon->Draw();
  EXPECT_EQ(addin.calls["TogPressed"], 1);
  EXPECT_EQ(addin.calls["B1Label"], 1);
  EXPECT_EQ(addin.calls["DdIndex"], 1);  // the drop-down's selected entry, before any choice
  EXPECT_EQ(addin.calls["DdLabel"], 2);
  EXPECT_EQ(addin.calls["B2Label"], 0);  // inside a hidden group
  ribbon->Draw();
  EXPECT_EQ(addin.calls["B1Label"], 1);
  ribbon->InvalidateControl("B1");
  ribbon->Draw();
  EXPECT_EQ(addin.calls["B1Label"], 2);
  EXPECT_EQ(addin.calls["TogPressed"], 1);
  addin.g2Visible = true;
  ribbon->Invalidate();
  ribbon->Draw();
  EXPECT_EQ(addin.calls["B2Label"], 1);
  EXPECT_EQ(addin.calls["TogPressed"], 2);
}

TEST_F(HostRibbonTest, ClickPassesControlAndNewPressedStateAndKeepsItUntilInvalidated) {
  std::string error;
  ASSERT_TRUE(ribbon->Click("Tog", error)) << error;
  ASSERT_TRUE(ribbon->Click("B1", error)) << error;
  ASSERT_EQ(addin.actions.size(), 2u);
  EXPECT_EQ(addin.actions[0], "TogAction Tog tag= True");
  EXPECT_EQ(addin.actions[1], "B1Action B1 tag=t1");
  EXPECT_NE(Printed().find("toggleButton Tog \"看板 \" pressed"), std::string::npos);
  // The add-in invalidates from inside its action: the host asks afterwards, not meanwhile.
  addin.invalidateFromAction = true;
  int before = addin.calls["TogPressed"];
  ASSERT_TRUE(ribbon->Click("Tog", error)) << error;
  EXPECT_EQ(addin.calls["TogPressed"], before);
  EXPECT_EQ(addin.actions.back(), "TogAction Tog tag= False");
  Printed();
  EXPECT_EQ(addin.calls["TogPressed"], before + 1);
}

// A toggle without getPressed shows what the clicks left it at, whatever the add-in invalidates
// meanwhile: the second click releases it.
TEST_F(HostRibbonTest, AToggleWithoutGetPressedKeepsItsStateThroughInvalidations) {
  std::string error;
  addin.invalidateFromAction = true;
  ASSERT_TRUE(ribbon->Click("Free", error)) << error;
  EXPECT_EQ(addin.actions.back(), "TogAction Free tag= True");
  EXPECT_NE(Printed().find("toggleButton Free \"录入 \" pressed\n"), std::string::npos);
  ribbon->Invalidate();
  EXPECT_NE(Printed().find("toggleButton Free \"录入 \" pressed\n"), std::string::npos);
  ribbon->InvalidateControl("Free");
  ASSERT_TRUE(ribbon->Click("Free", error)) << error;
  EXPECT_EQ(addin.actions.back(), "TogAction Free tag= False");
  EXPECT_NE(Printed().find("toggleButton Free \"录入 \"\n"), std::string::npos);
  ASSERT_TRUE(ribbon->Click("Free", error)) << error;
  EXPECT_EQ(addin.actions.back(), "TogAction Free tag= True");
}

TEST_F(HostRibbonTest, ChooseFindsTheEntryByItsLabel) {
  std::string error;
  ASSERT_TRUE(ribbon->Choose("Dd", "查询", error)) << error;
  EXPECT_EQ(addin.actions.back(), "DdAction Dd tag=  1");
  EXPECT_FALSE(ribbon->Choose("Dd", "删除", error));
  EXPECT_NE(error.find("删除"), std::string::npos);
}

TEST_F(HostRibbonTest, RefusesWhatAPersonCouldNotClick) {
  struct Case {
    const char* id;
    const char* reason;
  } cases[] = {{"Nope", "no control"}, {"Off", "disabled"}, {"B2", "not shown"},
               {"G1", "cannot be clicked"}, {"Dd", "cannot be clicked"}};
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ribbon->Click(c.id, error)) << c.id;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.id << ": " << error;
  }
  EXPECT_TRUE(addin.actions.empty());
}

TEST(RibbonXmlTest, RefusesDocumentsThatAreNoRibbonCustomization) {
  const char* bad[] = {
      "<customUI xmlns=\"http://schemas.microsoft.com/office/2006/01/customui\"><ribbon>",
      "<customUI xmlns=\"urn:other\"><ribbon/></customUI>",
      "<other xmlns=\"http://schemas.microsoft.com/office/2006/01/customui\"/>",
  };
  for (const char* xml : bad) {
    RibbonDocument doc;
    std::string error;
    EXPECT_FALSE(ParseRibbonXml(xml, doc, error)) << xml;
    EXPECT_FALSE(error.empty());
  }
  RibbonDocument doc;
  std::string error;
  EXPECT_TRUE(ParseRibbonXml(
      "<mso:customUI xmlns:mso=\"http://schemas.microsoft.com/office/2009/07/customui\">"
      "<mso:ribbon><mso:tabs><mso:tab id=\"X\"><mso:group id=\"Y\"/></mso:tab></mso:tabs>"
      "</mso:ribbon></mso:customUI>",
      doc, error))
      << error;
  ASSERT_NE(doc.Find("Y"), nullptr);
  EXPECT_EQ(doc.Find("Y")->kind, "group");
}

}  // namespace
