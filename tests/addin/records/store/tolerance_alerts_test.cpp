// Alert mails queued in 发件箱 for saved records with values out of tolerance.
#include "addin/records/store/tolerance_alerts.h"

#include "tests/addin/records/record_save_fixture.h"

namespace {

using qortest::RecordSaveTest;
using ToleranceAlertsTest = RecordSaveTest;

TEST_F(ToleranceAlertsTest, OneMailPerRecordOutOfToleranceOnlyWhenTheOptionIsOn) {
  vb::Variant values = Values({{"A-01", 10.8, ""}, {"A-02", 10.1, ""}, {"A-03", 9.6, ""}});
  qor::QueueToleranceAlerts(values, kKey, qor::KeyRecordSheet);
  EXPECT_TRUE(Outbox().empty());  // the default option text leaves the alerts off

  AlertMails(true);
  qor::QueueToleranceAlerts(values, kKey, qor::KeyRecordSheet);
  const std::string subject = std::string(kKey) + "超差数据(" + Today("mm-dd") + ")";
  const std::string tail = "|自动|" + Today("yyyy-mm-dd");
  EXPECT_EQ(Outbox(), (std::vector<std::string>{"||" + subject + "|编号：A-01，序号(2)要求：长度，实际：10.8|" + tail,
                                                "||" + subject + "|编号：A-03，序号(2)要求：长度，实际：9.6|" + tail}));
  EXPECT_TRUE(driver.TimedBoxes().empty());
  EXPECT_TRUE(driver.MessageBoxes().empty());
  // The outbox numbers the rows itself, so that a sent mail's row can be found again.
  EXPECT_EQ(Rows("SELECT 序号 FROM 发件箱 ORDER BY 序号"), (std::vector<std::string>{"1", "2"}));
}

TEST_F(ToleranceAlertsTest, TwoValuesOutOfToleranceShareOneBodyAndKeylessItemsStartWithTheComma) {
  Sql("DROP TABLE 项目明细规则;");
  ItemRows({"20001, '质检', 'B', '甲', '', '5', '1', '1', '-1', '-1', '', '甲', '', 0, 0, '数字'",
            "20002, '质检', 'B', '乙', '', '5', '1', '1', '-1', '-1', 'mm', '乙', '', 0, 0, '数字'",
            "20003, '质检', 'B', '丙', '', 'OK', '//', '/', '/', '/', '', '丙', '', 0, 0, '文本'"});
  AlertMails(true);
  vb::Variant values = Values({{"7", "3mm", "NG"}, {"5", "5.5mm", "OK"}, {"", "/", ""}});
  qor::QueueToleranceAlerts(values, "B", qor::KeyDirectRecordSheet);
  const std::vector<std::string> rows = Rows("SELECT 内容 FROM 发件箱");
  // Values are classed as the report formatter classes them: a value with a unit is a text that differs
  // from the reference value, and so is "/" where numbers are required.
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "，序号(1)要求：甲，实际：7；序号(2)要求：乙，实际：3mm；序号(3)要求：丙，实际：NG",
                      "，序号(2)要求：乙，实际：5.5mm", "，序号(2)要求：乙，实际：/"}));
}

TEST_F(ToleranceAlertsTest, GroupRowsFindTheirKeyThroughTheFirstInputRuleAndWithoutRulesQueueNothing) {
  AlertMails(true);
  vb::Variant values = Values({{"A-01", 10.8, ""}});
  qor::QueueToleranceAlerts(values, "质检", qor::GroupRecordSheet);
  EXPECT_TRUE(Outbox().empty());

  // The group's first input rule lies in column A: column A of each record names its key.
  vb::Variant grouped = Values({{kKey, 10.8, ""}});
  Sql("INSERT INTO 录入规则设置 VALUES (1, '质检.xltx', '质检', '编号', '$A$5', '', '记录1');");
  qor::QueueToleranceAlerts(grouped, "质检", qor::GroupInputSheet);
  EXPECT_EQ(Rows("SELECT 主题, 内容 FROM 发件箱"),
            (std::vector<std::string>{"质检超差数据(" + Today("mm-dd") + ")|编号：零件A，序号(2)要求：长度，实际：10.8"}));
}

TEST_F(ToleranceAlertsTest, WithoutTheOutboxNothingIsWrittenAndNothingShown) {
  AlertMails(true);
  Sql("DROP TABLE 发件箱;");
  vb::Variant values = Values({{"A-01", 10.8, ""}});
  qor::QueueToleranceAlerts(values, kKey, qor::KeyRecordSheet);
  EXPECT_TRUE(driver.TimedBoxes().empty());
  EXPECT_TRUE(driver.MessageBoxes().empty());
}

}  // namespace
