// The record operation "查询": which sheets open the query dialog, which are refused with a notice,
// and which end it silently.
#include <filesystem>

#include "tests/addin/records/query/query_fixture.h"

namespace {

class RecordQueryEntryTest : public qortest::QueryTest {
 protected:
  void SetUp() override {
    QueryTest::SetUp();
    // Key K with a template and rules (its input and record sheets), key D without template (its own
    // sheet), group G with rules (its sheet), key N whose sheets are not open, a base-data table.
    DefineKey(1, "检验", "K", {{"主键", "编号"}});
    BaseSql("INSERT INTO 录入模板清单 (序号, 模板, 主键) VALUES (1, 'K.xltx', 'K')");
    BaseSql("INSERT INTO 录入规则设置 (序号, 模板, 主键, 项目名称, 单元格地址, 备注) VALUES (1, 'K.xltx', 'K', '编号', '$B$2', '记录1')");
    DefineKey(2, "检验", "D", {{"主键", "编号"}});
    DefineKey(3, "G", "G1", {{"主键", "编号"}}, true);
    BaseSql("INSERT INTO 录入规则设置 (序号, 模板, 主键, 项目名称, 单元格地址, 备注) VALUES (2, 'G.xltx', 'G', '编号', '$B$2', '记录1')");
    DefineKey(4, "检验", "N", {{"主键", "编号"}});
    DefineKey(5, "多列基础数据", "物料", {{"主键", "编号"}, {"文本", "名称"}});
    BaseSql("CREATE TABLE 物料 (序号 INTEGER, 名称 VARCHAR(50))");
  }
  // Runs "查询" with only the named sheets open, the last one active; what the user saw: the timed
  // notice ("text ms"), "dialog", or "" for nothing.
  std::string QueryOn(const std::vector<std::string>& sheets) {
    xl::Workbook& book = Book();
    while (book.SheetCount() > 1) book.RemoveSheet(*book.Sheets().back());
    for (const std::string& s : sheets) ShowSheet(s);
    qor::ClassifiedSheetCache() = qor::ClassifiedSheet{};
    const std::size_t boxes = driver.TimedBoxes().size(), lines = driver.Lines().size();
    Query("click Command2");
    if (driver.TimedBoxes().size() > boxes) {
      const auto& box = driver.TimedBoxes().back();
      return box.text + " " + std::to_string(box.milliseconds) + " " + box.title;
    }
    for (std::size_t i = lines; i < driver.Lines().size(); ++i)
      if (driver.Lines()[i] == "form Frm_Query shown") return "dialog";
    return "";
  }
};

TEST_F(RecordQueryEntryTest, TheSheetDecisionInItsOrder) {
  struct Case {
    std::vector<std::string> open;
    std::string seen;
  };
  const std::vector<Case> cases = {
      {{"批量打印"}, "批量打印表不查询数据 2000 提示"},
      {{"启动打开文件"}, "本工作表不支持查询 2500 提示"},
      {{"月报"}, "本工作表不支持查询 2500 提示"},
      {{"K记录", "K"}, "请在【K记录】表中查询 2500 提示"},
      {{"G记录", "G"}, "请在【G记录】表中查询 2500 提示"},
      {{"G1"}, ""},  // a key whose records belong to its group
      {{"通讯录"}, "dialog"},
      {{"看板"}, "dialog"},
      {{"发件箱"}, "dialog"},
      {{"项目明细规则"}, "dialog"},
      {{"收藏夹"}, "dialog"},
      {{"物料"}, "dialog"},
      {{"K", "K记录"}, "dialog"},
      {{"D"}, "dialog"},
      {{"G", "G记录"}, "dialog"},
      {{"G"}, "dialog"},
  };
  for (const Case& c : cases) EXPECT_EQ(QueryOn(c.open), c.seen) << c.open.back();
  // A key without item rows on its own sheet is no record sheet.
  EXPECT_EQ(QueryOn({"无键"}), "本工作表不支持查询 2500 提示");
}

TEST_F(RecordQueryEntryTest, NothingWithoutSheetNameSystemDatabaseOrWorksheet) {
  ShowSheet("通讯录");
  std::int16_t operation = 4;
  std::string empty;
  qor::StartRecordQuery(operation, empty);
  EXPECT_FALSE(DialogShown());

  // A chart sheet cannot be queried: nothing is shown.
  Book().AddChartSheet(nullptr, Book().Sheets().back().get()).Activate();
  std::string chart = app.ActiveSheet()->Name();
  qor::StartRecordQuery(operation, chart);
  EXPECT_FALSE(DialogShown());
  EXPECT_TRUE(driver.TimedBoxes().empty());

  // Without the system database the operation ends silently, also on a sheet it would refuse.
  ShowSheet("批量打印");
  std::filesystem::remove(Base());
  qor::RuntimeState() = qor::RuntimeFields{};
  std::string name = "批量打印";
  qor::StartRecordQuery(operation, name);
  EXPECT_FALSE(DialogShown());
  EXPECT_TRUE(driver.TimedBoxes().empty());
}

}  // namespace
