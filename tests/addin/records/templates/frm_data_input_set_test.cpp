// The input rule dialog: a key's template opened beside its rule sheet, title items, record items
// and the multi-row block mapped to cells through the host's input box and written as rule rows,
// the continuous walk, the refusals, and the window place kept between openings.
#include "addin/records/templates/frm_data_input_set.h"

#include <cmath>

#include "platform/system/screen.h"
#include "tests/addin/records/templates/rule_dialog_fixture.h"

namespace {

constexpr const char* kForm = "Frm_data_input_set";

class InputRuleDialogTest : public qortest::RuleDialogTest {
 protected:
  void SetUp() override {
    RuleDialogTest::SetUp();
    Sql("INSERT INTO 录入模板清单 VALUES (1, 'K.xltx', '质检', 'K', 0, '');"
        "INSERT INTO 录入模板清单 VALUES (2, 'G.xltx', '车间', 'G1', -1, '');"
        "INSERT INTO 录入模板清单 VALUES (3, 'M.xltx', '其他', 'M', 0, '');");
    TemplateFile("录入模板", "K.xltx");
    TemplateFile("录入模板", "G.xltx");
  }
  void TearDown() override {
    if (Dialog().Loaded()) Dialog().Unload();
    RuleDialogTest::TearDown();
  }
  qor::Frm_data_input_set& Dialog() { return forms::DefaultInstance<qor::Frm_data_input_set>(); }
  void Act(const std::vector<std::string>& actions) { RuleDialogTest::Act(kForm, actions); }
  std::vector<std::string> Rules() { return RuleRows("录入规则设置"); }
};

TEST_F(InputRuleDialogTest, MapsTitleRecordAndBlockOfAKeyToCellsOfItsTemplate) {
  qor::OpenInputRuleSetup();
  ASSERT_TRUE(Dialog().Visible());
  EXPECT_TRUE(Dialog().Topmost());
  // 16 columns without custom ones: 13 titles, the third showing the key caption.
  ASSERT_EQ(Dialog().Combo1.ListCount(), 13);
  EXPECT_EQ(Dialog().Combo1.List(2), "主键");
  EXPECT_EQ(Dialog().Combo1.List(12), "图片");

  Act({"choose Combo4 K"});
  EXPECT_EQ(Dialog().Text1[0].Text(), "K.xltx");
  EXPECT_EQ(Dialog().Combo3.Text(), "质检");
  EXPECT_EQ(Dialog().Combo2.Items(), (std::vector<std::string>{"A", "B", "C", "记录更多"}));
  EXPECT_EQ(qor::State().CurrentKey, "K");
  // The template opened as a new workbook, which holds the rule sheet now.
  EXPECT_EQ(app.Workbooks().Count(), 2);
  EXPECT_NE(app.ActiveWorkbook()->FindSheet("录入规则设置"), nullptr);

  driver.QueueInput("$C$2");
  driver.QueueInput("$B$4:$H$4");
  driver.QueueInput("$B$8:$F$20");
  driver.QueuePick({"/data/pictures"});
  Act({"choose Combo1 主键", "click Text1(1)", "click Command5",
       "choose Combo2 C", "click Text1(1)", "click Text1(2)", "click Command5",
       "choose Combo2 记录更多", "click Text1(1)", "click Command5"});
  EXPECT_EQ(Rules(), (std::vector<std::string>{"1|K.xltx|K|主键|$C$2||标题3",
                                               "2|K.xltx|K|C|$B$4:$H$4|/data/pictures|记录3",
                                               "3|K.xltx|K|记录更多|$B$8:$F$20||记录更多"}));
  EXPECT_EQ(Dialog().Text1[1].Text(), "");
  EXPECT_EQ(Dialog().Text1[2].Text(), "");
  EXPECT_TRUE(Dialog().Visible());
  // The input box asked for a cell reference, naming the title.
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[0].type, 8);
  EXPECT_EQ(asked[0].title, "确定【主键】的位置");
  EXPECT_EQ(asked[0].prompt, "请选择标题【主键】录入单元格\r\r以便录入数据和进行核校");
  EXPECT_EQ(asked[1].prompt, "请选择记录【C】录入单元格\r\r以便录入数据和进行核校");
  EXPECT_TRUE(driver.Failures().empty());
}

TEST_F(InputRuleDialogTest, PickedShapesAreAcceptedOrRefusedByTheItemTheyServe) {
  struct Case {
    std::string item;  // "T" a title, else a record item
    std::string answer;
    std::string cellBox;  // what the cell box holds afterwards
    std::string notice;   // the timed notice shown, if any
  };
  const Case cases[] = {
      {"T", "$B$2:$B$9", "$B$2:$B$9", ""},
      {"A", "$B$4:$H$4", "$B$4:$H$4", ""},
      {"T", "$B$2:$D$9", "", "请选择单个单元格/一行/一列"},
      {"A", "$B$2:$D$9", "", "请选择单个单元格/一行/一列"},
      {"记录更多", "$B$2:$D$9", "$B$2:$D$9", ""},
      {"记录更多", "$B$4:$H$4", "", "请选择多行多列区域录入数据"},
      {"A", "$B$2,$D$4", "", "该功能不支持对多区域进行操作"},
      {"A", "cancel", "", ""},
  };
  qor::OpenInputRuleSetup();
  Act({"choose Combo4 K"});
  for (const Case& c : cases) {
    const std::size_t noticesBefore = driver.TimedBoxes().size();
    Act({c.item == "T" ? "choose Combo1 项目" : "choose Combo2 " + c.item});
    driver.QueueInput(c.answer);
    Act({"click Text1(1)"});
    EXPECT_EQ(Dialog().Text1[1].Text(), c.cellBox) << c.item << " " << c.answer;
    EXPECT_TRUE(Dialog().Visible());
    if (c.notice.empty()) {
      EXPECT_EQ(driver.TimedBoxes().size(), noticesBefore) << c.answer;
    } else {
      ASSERT_EQ(driver.TimedBoxes().size(), noticesBefore + 1) << c.answer;
      EXPECT_EQ(driver.TimedBoxes().back().text, c.notice);
    }
  }
  EXPECT_TRUE(Rules().empty());
}

TEST_F(InputRuleDialogTest, ContinuousWalkAsksEveryItemAndWritesEachAnswerAtOnce) {
  qor::OpenInputRuleSetup();
  Act({"choose Combo4 K"});
  driver.QueuePick({"/data/pictures"});
  Act({"click Text1(2)", "tick Check1"});
  // Titles 序号 and 主键 answered, the other eleven cancelled; then A (any single area), B
  // cancelled, C and the block.
  const std::vector<std::string> titles = {"$A$1", "cancel", "$C$2"};
  for (int i = 0; i < 13; ++i) driver.QueueInput(i < 3 ? titles[i] : "cancel");
  for (const char* answer : {"$B$2:$D$9", "cancel", "$E$2", "$B$8:$F$20"}) driver.QueueInput(answer);
  Act({"click Text1(1)"});
  EXPECT_EQ(Rules(), (std::vector<std::string>{"1|K.xltx|K|序号|$A$1|/data/pictures|标题1",
                                               "2|K.xltx|K|主键|$C$2||标题3",
                                               "3|K.xltx|K|A|$B$2:$D$9||记录1",
                                               "4|K.xltx|K|C|$E$2||记录3",
                                               "5|K.xltx|K|记录更多|$B$8:$F$20||记录更多"}));
  EXPECT_TRUE(Dialog().Visible());
  EXPECT_FALSE(driver.HasQueued());
  EXPECT_EQ(asked.front().prompt, "请选择标题【序号】对应单元格\r\r以便录入数据和进行核校");
  EXPECT_EQ(asked.back().prompt, "请选择记录【记录更多】对应单元格\r\r以便录入数据和进行核校");
}

TEST_F(InputRuleDialogTest, WalkEndsAtARefusedShapeKeepingTheRowsWrittenBefore) {
  qor::OpenInputRuleSetup();
  Act({"choose Combo4 K", "tick Check1"});
  driver.QueueInput("$A$1");
  driver.QueueInput("$B$2:$D$9");  // a block for the title 分组
  driver.QueueInput("$Z$9");       // never asked
  Act({"click Text1(1)"});
  EXPECT_EQ(Rules(), (std::vector<std::string>{"1|K.xltx|K|序号|$A$1||标题1"}));
  EXPECT_EQ(TimedTexts().back(), "请选择单个单元格/一行/一列");
  EXPECT_TRUE(driver.HasQueued());
  EXPECT_TRUE(Dialog().Visible());
}

TEST_F(InputRuleDialogTest, KeyEnteredByGroupWritesItsGroupByAddAndByWalk) {
  qor::OpenInputRuleSetup();
  Act({"choose Combo4 G1"});
  EXPECT_EQ(Dialog().Combo3.Text(), "车间");
  // The group's keys only, the chosen key kept.
  EXPECT_EQ(Dialog().Combo4.Items(), (std::vector<std::string>{"G1", "G2"}));
  EXPECT_EQ(Dialog().Combo4.Text(), "G1");
  driver.QueueInput("$B$3");
  Act({"choose Combo2 X", "click Text1(1)", "click Command5", "tick Check1"});
  for (int i = 0; i < 13; ++i) driver.QueueInput("cancel");
  driver.QueueInput("$B$5");
  Act({"click Text1(1)"});
  EXPECT_EQ(Rules(), (std::vector<std::string>{"1|G.xltx|车间|X|$B$3||记录1", "2|G.xltx|车间|X|$B$5||记录1"}));
}

TEST_F(InputRuleDialogTest, RefusalsWithoutKeyTemplateOrItem) {
  qor::OpenInputRuleSetup();
  // Nothing chosen yet.
  Act({"click Text1(1)", "click Command5"});
  EXPECT_EQ(TimedTexts(), (std::vector<std::string>{"请选择【主键】项后再进行设置", "请先选择【主键】"}));
  // A key, but neither title nor item chosen; then an item but no cell.
  Act({"choose Combo4 K", "click Text1(1)"});
  EXPECT_EQ(TimedTexts().back(), "请选择【标题】或【记录】项后再进行设置");
  Act({"choose Combo2 A", "click Command5"});
  EXPECT_EQ(TimedTexts().back(), "请设置录入对应单元格");
  const std::size_t books = app.Workbooks().Count();
  // A key without a template row; a key whose template file is missing: nothing opens.
  Act({"choose Combo3 其他", "choose Combo4 N"});
  EXPECT_EQ(TimedTexts().back(), "请在【录入模板清单】先添加模板");
  EXPECT_EQ(Dialog().Text1[0].Text(), "");
  Act({"choose Combo1 分组"});
  EXPECT_EQ(MessageTexts().back(), "请先设置【主键】对应模板");
  Act({"click Command5"});
  EXPECT_EQ(TimedTexts().back(), "请先选择【主键】");
  Act({"choose Combo4 M"});
  EXPECT_EQ(MessageTexts().back(), "请通过程序设置【主键】对应模板");
  EXPECT_EQ(app.Workbooks().Count(), books);
  EXPECT_EQ(qor::State().CurrentKey, "K");
  // An item clicked while no key is chosen.
  Act({"choose Combo3 车间", "choose Combo1 序号"});
  EXPECT_EQ(MessageTexts().back(), "请先选择【主键】");
  // Letters typed into the record list are discarded, digits pass.
  int letter = 'x', digit = '7';
  Dialog().Combo2.KeyPress.Raise(letter);
  Dialog().Combo2.KeyPress.Raise(digit);
  EXPECT_EQ(letter, 0);
  EXPECT_EQ(digit, '7');
  EXPECT_TRUE(Rules().empty());
}

TEST_F(InputRuleDialogTest, AddFollowsTheRecordOperation) {
  qor::OpenInputRuleSetup();
  Act({"choose Combo4 K"});
  auto pickAndAdd = [&](const std::string& item, const std::string& answer) {
    driver.QueueInput(answer);
    Act({"choose Combo2 " + item, "click Text1(1)", "click Command5"});
  };
  pickAndAdd("A", "$B$2");
  pickAndAdd("B", "$B$3");
  // 查询 writes nothing but empties the boxes.
  qor::State().RecordOperation = "查询";
  driver.QueueInput("$B$9");
  Act({"choose Combo2 C", "click Text1(1)"});
  ASSERT_EQ(Dialog().Text1[1].Text(), "$B$9");
  Act({"click Command5"});
  EXPECT_EQ(Dialog().Text1[1].Text(), "");
  // 修改 with the selection elsewhere changes nothing, not even the boxes.
  qor::State().RecordOperation = "修改";
  xl::Worksheet& other = AddSheet("其他");
  other.Range("B3").Select();
  driver.QueueInput("$C$3");
  Act({"choose Combo2 C", "click Text1(1)", "click Command5"});
  EXPECT_EQ(Dialog().Text1[1].Text(), "$C$3");
  // 修改 on the second rule row rewrites it, keeping its number.
  auto& rules = dynamic_cast<xl::Worksheet&>(*app.ActiveWorkbook()->FindSheet("录入规则设置"));
  rules.Activate();
  // Not the header row, though.
  rules.Range("D1").Select();
  Act({"click Command5"});
  EXPECT_EQ(Cell(rules, "B1"), "模板");
  rules.Range("D3").Select();
  Act({"click Command5"});
  EXPECT_EQ(Rules(), (std::vector<std::string>{"1|K.xltx|K|A|$B$2||记录1", "2|K.xltx|K|C|$C$3||记录3"}));
}

TEST_F(InputRuleDialogTest, WindowPlaceIsKeptByCloseAndCheckedAgainstTheScreen) {
  const long w = 1920 * 15, h = 1017 * 15;
  // The dialog's whole window: its client area of 4635 × 4665 twips with the frame and caption.
  const long dw = Dialog().Width(), dh = Dialog().Height();
  // Halves round to the even twip.
  const long centredLeft = std::lround(std::nearbyint((w - dw) / 2.0)),
             centredTop = std::lround(std::nearbyint((h - dh) / 2.0));
  struct Case {
    std::string left, top;
    long expectedLeft, expectedTop;
  };
  const Case cases[] = {
      {"-100", "500", centredLeft, centredTop},
      {"0", "500", centredLeft, 500},
      {"1000", "0", 1000, centredTop},
      {std::to_string(w - dw - 100), "500", centredLeft, 500},
      {std::to_string(w - dw - 101), std::to_string(h - dh - 1), w - dw - 101, h - dh - 1},
      {"1000", std::to_string(h - dh), 1000, centredTop},
  };
  const auto file = machine.Program() / "TimeData.db";
  for (const Case& c : cases) {
    qor::AccessIniFile("write", file, "DataInputSet", "inputleft", c.left);
    qor::AccessIniFile("write", file, "DataInputSet", "inputtop", c.top);
    qor::OpenInputRuleSetup();
    EXPECT_EQ(Dialog().Left(), c.expectedLeft) << c.left << "," << c.top;
    EXPECT_EQ(Dialog().Top(), c.expectedTop) << c.left << "," << c.top;
    Dialog().Unload();
  }
  // "关闭" stores the place; the close box does not.
  qor::OpenInputRuleSetup();
  Dialog().Move(2000, 3000);
  Act({"click Command1"});
  EXPECT_FALSE(Dialog().Loaded());
  EXPECT_EQ(vb::CStr(qor::AccessIniFile("readpart", file, "DataInputSet", "inputleft", "")), "2000");
  EXPECT_EQ(vb::CStr(qor::AccessIniFile("readpart", file, "DataInputSet", "inputtop", "")), "3000");
  qor::OpenInputRuleSetup();
  EXPECT_EQ(Dialog().Left(), 2000);
  Dialog().Move(4000, 3000);
  Dialog().Unload(forms::vbFormControlMenu);
  EXPECT_EQ(vb::CStr(qor::AccessIniFile("readpart", file, "DataInputSet", "inputleft", "")), "2000");
}

}  // namespace
