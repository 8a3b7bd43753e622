// Sheet kinds over a fixture of keys, groups, templates, rules and open sheets, and the one-entry
// cache that serves kinds 1 to 7 only.
#include "addin/records/store/sheet_kind.h"
#include "tests/addin/records/definitions_fixture.h"

namespace {

using qor::SheetKind;

class SheetKindTest : public qortest::DefinitionsTest {
 protected:
  void SetUp() override {
    DefinitionsTest::SetUp();
    CreateItemDetailTable();
    // A base-data table; a system table in another group; a system table without items.
    AddItem(10001, "多列基础数据", "物料", "主键");
    AddItem(10002, "多列基础数据", "物料", "文本");
    Sql(SystemDb(), "CREATE TABLE 物料 (序号 INTEGER, 名称 VARCHAR(50))");
    AddItem(20001, "多列基础数据", "法兰", "主键");
    AddItem(20002, "组B", "法兰", "文本");
    Sql(SystemDb(), "CREATE TABLE 法兰 (序号 INTEGER, 名称 VARCHAR(50))");
    // A key with template and rules, and a key without template.
    AddItem(30001, "检验", "螺栓", "主键");
    AddTemplateRow("螺栓", "螺栓.xltx");
    AddInputRule("螺栓");
    AddItem(40001, "检验", "垫片", "主键");
    AddTemplateRow("垫片", vb::Variant::Null());
    // A key with template but no rules.
    AddItem(50001, "检验", "螺母", "主键");
    AddTemplateRow("螺母", "螺母.xltx");
    // Group 组A with rules, its first grouped key 轴 without template.
    AddItem(60001, "组A", "轴", "主键", true);
    AddTemplateRow("轴", "");
    AddInputRule("组A");
    // Group 组C with rules, its grouped key 套 with a template; group 组D without grouped key.
    AddItem(70001, "组C", "套", "主键", true);
    AddTemplateRow("套", "套.xltx");
    AddInputRule("组C");
    AddItem(80001, "组D", "环", "主键");
    AddTemplateRow("环", "");
    AddInputRule("组D");
  }
  SheetKind Kind(const std::string& name) { return qor::GetSheetKind(SystemDb(), name); }
  // Only the named sheets (and the workbook's first) are open, the last one active.
  void OpenOnly(std::initializer_list<std::string> names) {
    while (book->SheetCount() > 1) book->RemoveSheet(*book->Sheets().back());
    for (const std::string& n : names) OpenSheet(n).Activate();
    if (names.size() == 0) book->Sheets().front()->Activate();
  }
  // Classifies with the cache forgotten.
  SheetKind Fresh(const std::string& name) {
    qor::ClassifiedSheetCache() = qor::ClassifiedSheet{};
    return Kind(name);
  }
  const qor::ClassifiedSheet& Cache() { return qor::ClassifiedSheetCache(); }
};

TEST_F(SheetKindTest, EveryKindOfTheMatrix) {
  struct Case {
    std::vector<std::string> open;  // the last one active
    std::string name;
    SheetKind kind;
  };
  const std::vector<Case> cases = {
      {{}, "物料", qor::BaseDataSheet},
      {{}, "法兰", qor::NotRecordSheet},
      {{}, "发件箱", qor::NotRecordSheet},
      {{"组A", "组A记录"}, "组A", qor::GroupInputSheet},
      {{"组A"}, "组A记录", qor::GroupRecordSheet},
      {{"组A", "组A记录"}, "组A记录", qor::GroupRecordSheet},
      {{}, "组A记录", qor::NotRecordSheet},
      {{"组A"}, "组A", qor::GroupDirectRecordSheet},
      {{"组C"}, "组C", qor::NotRecordSheet},
      {{"组A记录"}, "组A", qor::NotRecordSheet},
      {{}, "组A", qor::GroupNotShown},
      {{"轴"}, "轴", qor::GroupNotShown},
      {{"螺栓记录", "螺栓"}, "螺栓", qor::KeyInputSheet},
      {{"螺栓", "螺栓记录"}, "螺栓", qor::KeyNotShown},
      {{"螺栓", "螺栓记录"}, "螺栓记录", qor::KeyRecordSheet},
      {{}, "螺栓", qor::KeyNotShown},
      {{"螺栓"}, "螺栓", qor::NotRecordSheet},
      {{"螺栓记录"}, "螺栓记录", qor::NotRecordSheet},
      {{"垫片"}, "垫片", qor::KeyDirectRecordSheet},
      {{}, "垫片", qor::KeyNotShown},
      {{"垫片", "垫片记录"}, "垫片", qor::NotRecordSheet},
      {{"螺母"}, "螺母", qor::NotRecordSheet},
      {{}, "螺母", qor::KeyNotShown},
      {{"记录"}, "记录", qor::NotRecordSheet},
      {{"无名记录"}, "无名记录", qor::NotRecordSheet},
      {{}, "Sheet1", qor::NotRecordSheet},
  };
  for (const Case& c : cases) {
    while (book->SheetCount() > 1) book->RemoveSheet(*book->Sheets().back());
    book->Sheets().front()->Activate();
    for (const std::string& n : c.open) OpenSheet(n).Activate();
    EXPECT_EQ(Fresh(c.name), c.kind) << c.name << " with " << c.open.size() << " sheets open";
  }
}

TEST_F(SheetKindTest, WhatIsRecordedAndWhatIsNot) {
  EXPECT_EQ(Fresh("发件箱"), qor::NotRecordSheet);
  EXPECT_EQ(Cache().ClassifiedSheetName, "发件箱");
  EXPECT_EQ(Kind("法兰"), qor::NotRecordSheet);  // a table of another group: not recorded
  EXPECT_EQ(Cache().ClassifiedSheetName, "发件箱");
  OpenOnly({"组D"});
  EXPECT_EQ(Kind("组D"), qor::NotRecordSheet);  // a group without grouped key: not recorded
  EXPECT_EQ(Cache().ClassifiedSheetName, "发件箱");
  EXPECT_EQ(Kind("环"), qor::KeyNotShown);
  EXPECT_EQ(Cache().ClassifiedSheetName, "环");
  EXPECT_EQ(Cache().ClassifiedSheetKind, qor::KeyNotShown);
}

TEST_F(SheetKindTest, TheCacheServesKindsOneToSevenButNeverZeroEightOrNine) {
  OpenOnly({"螺栓记录", "螺栓"});
  EXPECT_EQ(Fresh("螺栓"), qor::KeyInputSheet);
  CloseSheet("螺栓记录");
  EXPECT_EQ(Kind("螺栓"), qor::KeyInputSheet);  // served from the cache
  EXPECT_EQ(Kind("垫片"), qor::KeyNotShown);   // another name is recorded
  EXPECT_EQ(Kind("螺栓"), qor::NotRecordSheet);  // the fresh result

  // 9 and 0 are computed afresh each time.
  OpenOnly({});
  EXPECT_EQ(Kind("螺栓"), qor::KeyNotShown);
  OpenOnly({"螺栓记录", "螺栓"});
  EXPECT_EQ(Kind("螺栓"), qor::KeyInputSheet);
  EXPECT_EQ(Kind("Sheet1"), qor::NotRecordSheet);
  EXPECT_EQ(Kind("Sheet1"), qor::NotRecordSheet);
  // 8 too.
  OpenOnly({});
  EXPECT_EQ(Kind("组A"), qor::GroupNotShown);
  OpenOnly({"组A", "组A记录"});
  EXPECT_EQ(Kind("组A"), qor::GroupInputSheet);
  // A cached 1 stays even after its table went.
  EXPECT_EQ(Kind("物料"), qor::BaseDataSheet);
  Sql(SystemDb(), "DROP TABLE 物料");
  EXPECT_EQ(Kind("物料"), qor::BaseDataSheet);
}

TEST_F(SheetKindTest, AGroupNamedLikeAnotherGroupsRecordSheetGoesByTheFirstGroup) {
  // 组A记录 is a group of its own as well as the record sheet name of 组A.
  AddItem(90001, "组A记录", "杆", "主键", true);
  AddTemplateRow("杆", "");
  OpenOnly({"组A"});
  const vb::Variant groups = qor::QueryDistinctGroupsOrKeys(SystemDb(), "分组");
  bool groupAFirst = false;
  for (long g = 0; g < qor::RowCount(groups); ++g) {
    const std::string group = qor::FieldText(qor::FieldAt(groups, 0, g));
    if (group == "组A" || group == "组A记录") {
      groupAFirst = group == "组A";
      break;
    }
  }
  // As the record sheet of 组A it is 3; as a group without rules, both its sheets closed, 8.
  EXPECT_EQ(Fresh("组A记录"), groupAFirst ? qor::GroupRecordSheet : qor::GroupNotShown);
}

}  // namespace
