// The record store's ribbon commands with the add-in loaded by qorhost on a fresh installation (the
// program folder as the build lays it): every button reaches its routine, and 保存 writes what the
// sheet holds into the databases, as a person sees it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/settings_file.h"
#include "platform/vb/variant.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/constants.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"
#include "tests/addin/frame/seen_in_host.h"
#include "tests/platform/hostapp/host_process.h"
#include "tests/support/addin_in_host.h"

namespace {

namespace fs = std::filesystem;
using Rows = std::vector<std::vector<vb::Variant>>;

class RecordStoreInHostTest : public qortest::AddinInHostFixture {
 protected:
  // What the person saw, less the hidden work-area window and the ribbon.
  std::string Run(const std::string& script) { return qortest::SeenInHost(m, script, "Button512"); }
  // A workbook file whose sheets hold the given rows from A1.
  fs::path Workbook(const std::string& file, const std::vector<std::pair<std::string, Rows>>& sheets) {
    xl::Application app;
    xl::Workbook& book = app.Workbooks().Add();
    for (std::size_t s = 0; s < sheets.size(); ++s) {
      xl::Worksheet& sheet = s == 0 ? book.WorksheetAt(1) : book.AddWorksheet();
      sheet.SetName(sheets[s].first);
      const Rows& rows = sheets[s].second;
      for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
          sheet.Cells(static_cast<long>(r) + 1, static_cast<long>(c) + 1).SetValue(rows[r][c]);
    }
    const fs::path path = m.Root() / file;
    book.SaveAs(path, xl::xlOpenXMLWorkbook);
    return path;
  }
};

TEST_F(RecordStoreInHostTest, EveryButtonReachesItsRoutineOnAFreshInstallation) {
  // On a blank workbook; the first row of the active sheet afterwards shows a list sheet opened.
  const std::string blank = "\t\t\t\n";
  struct Case {
    const char* button;
    std::string seen;
  } cases[] = {
      {"Button401", "timedbox [Morvel工具箱] 当前工作表或模板不支持设置字段宽度\n" + blank},
      {"Button521", "form Frm_Title_name_set shown\nform Frm_Title_name_set closed\n" + blank},
      // No item-detail table yet: its structure is asked for.
      {"Button522", "form Frm_Title_name_set shown\nform Frm_Title_name_set closed\n" + blank},
      {"Button531",
       "msgbox [提示] 确认将本工作表保存为录入模板吗? -> yes (default)\n"
       "timedbox [Morvel工具箱] Sheet1名称的当前工作表不能保存，请改名称\n" + blank},
      {"Button532", "序号\t模板\t分组\t主键\n"},
      {"Button533",
       "msgbox [Morvel工具箱] 请设置项目明细规则表字段 -> ok (default)\n"
       "form Frm_data_input_set shown\n序号\t模板\t主键\t项目名称\n"},
      {"Button553", "序号\t分组\t主键\t按分组\n"},
      {"Button555",
       "timedbox [提示] 请设置【项目明细规则】字段名称\n"
       "form Frm_Title_name_set shown\nform Frm_Title_name_set closed\n" + blank},
      {"Button5621",
       "msgbox [提示] 确认要将本工作表保存为输出模板吗? -> yes (default)\n"
       "timedbox [Morvel工具箱] Sheet1名称的当前工作表不能保存，请改名称\n" + blank},
      {"Button5622", "序号\t模板\t分组\t主键\n"},
      {"Button5623",
       "msgbox [Morvel工具箱] 请设置项目明细规则表字段 -> ok (default)\n"
       "form Frm_data_output_set shown\n序号\t模板\t主键\t项目名称\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Run(std::string("new\nclick ") + c.button + "\ndump A1:D1\n"), c.seen) << c.button;
}

TEST_F(RecordStoreInHostTest, SaveWritesTheRowsOfAKeySheetIntoTheRecordDatabase) {
  // Key K with two items and no template: its records are typed on a sheet of its own name.
  Ini("menuset", "optvalue", "111111111");
  Ini("dataallset", "checkvalue", "1000001");  // in regular use: choosing a key makes its table
  const fs::path book = Workbook("k.xlsx", {{"K", {{"长度", "宽度"}, {10.1, 5.0}, {9.9, 4.8}}}});
  EXPECT_EQ(Run("sql QORBase.db \"CREATE TABLE 项目明细规则 (序号 INTEGER, 分组 VARCHAR(100), 主键 VARCHAR(100), "
                "项目 VARCHAR(100), 前缀 VARCHAR(100), 基准值 VARCHAR(100), 上偏差 VARCHAR(100), "
                "上内控 VARCHAR(100), 下内控 VARCHAR(100), 下偏差 VARCHAR(100), 后缀 VARCHAR(100), "
                "别名 VARCHAR(100), 图片 VARCHAR(100), 多行 BIT, 按分组 BIT, 备注 VARCHAR(100))\"\n"
                "sql QORBase.db \"INSERT INTO 项目明细规则 VALUES "
                "(10001, '质检', 'K', '长度', '', '10', '', '', '', '', '', '长', '', 0, 0, '主键'), "
                "(10002, '质检', 'K', '宽度', '', '5', '', '', '', '', '', '宽', '', 0, 0, '数字')\"\n"
                "new\nchoose Combo511 K\n"
                "open \"" + book.string() + "\"\nclick Button512\n"
                "sql Data.db \"SELECT * FROM K\"\n"),
            "timedbox [提示] 没有查询录入模板中有【K】文件\n"
            "msgbox [提示] 将生成【K】记录表\\n\\n生成后将不能增删【项目明细规则】对应【K】数据\\n\\n"
            "重新生成需要删除【K】全部记录\\n\\n确定生成吗？ -> yes (default)\n"
            "timedbox [提示] 数据已保存\n"
            "10.1\t5.0\n9.9\t4.8\n");
}

TEST_F(RecordStoreInHostTest, AnOutboxSaveAddsItsRowsWithoutTheNoticeWindow) {
  Ini("menuset", "optvalue", "111111111");
  const fs::path book = Workbook(
      "mail.xlsx", {{"发件箱", {{"序号", "收件人", "抄送", "主题", "内容", "附件", "发送状态", "日期"},
                              {vb::Variant(), "李", "", "周报", "内容", "", "false", "2026-01-01"}}},
                    {"通讯录", {{"序号", "分组", "收件人", "收件人邮箱"}, {vb::Variant(), "组", "张", "z@b.com"}}}});
  const std::string open = "open \"" + book.string() + "\"\n";
  EXPECT_EQ(Run(open + "sheet 发件箱\nclick Button512\nsql QORBase.db \"SELECT 收件人, 主题 FROM 发件箱\"\n"),
            "李\t周报\n");
  // Every other system table shows the notice window while it saves.
  EXPECT_EQ(Run(open + "sheet 通讯录\nclick Button512\nsql QORBase.db \"SELECT 收件人 FROM 通讯录\"\n"),
            "form Frm_Number_check shown\nnotice " + std::string(7, ' ') + "数据录入中…\nnotice " + std::string(9, ' ') +
                "数据已保存\nform Frm_Number_check closed\n张\n");
}

}  // namespace
