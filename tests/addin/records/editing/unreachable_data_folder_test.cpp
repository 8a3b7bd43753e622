// Network mode whose shared data folder is gone (the share moved away after the connection): the
// record operations and the list and template commands each name the folder in one message box and
// end there, with the sheet as it was, nothing written and EventsSuspended clear. The personal
// tables of the program folder are not the share's and go on as before.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "addin/records/editing/record_deletion.h"
#include "addin/records/editing/record_modification.h"
#include "addin/records/editing/record_query_entry.h"
#include "addin/records/editing/sheet_data_clear.h"
#include "addin/records/editing/sheet_validation.h"
#include "addin/records/output/output_commands.h"
#include "addin/records/record_store_calls.h"
#include "addin/records/store/save_dispatcher.h"
#include "addin/records/store/table_on_sheet.h"
#include "addin/records/templates/frm_data_input_set.h"
#include "addin/records/templates/frm_data_output_set.h"
#include "addin/records/templates/frm_title_name_set.h"
#include "addin/records/templates/record_files.h"
#include "addin/records/templates/template_commands.h"
#include "common/data_files_reach.h"
#include "tests/addin/records/editing/record_edit_fixture.h"
#include "tests/addin/records/network_copy.h"
#include "tests/support/file_bytes.h"

namespace {

namespace fs = std::filesystem;
using V = vb::Variant;

class UnreachableDataFolderTest : public qortest::RecordEditTest {
 protected:
  void SetUp() override {
    RecordEditTest::SetUp();
    qor::InstallRecordStoreCalls();
    CreateItemDetailTable();
    AddItem(40001, "检验", "甲", "主键");
    AddItem(40002, "检验", "甲", "文本");
    qortest::SwitchToNetworkCopy(machine, "011111");
    // The connection found the shared files, as the switch looks them up at once.
    shared_ = qor::GetSystemDatabasePath();
    ASSERT_FALSE(shared_.empty());
  }

  // The boxes a command showed, each "[title] text".
  std::vector<std::string> BoxesOf(const std::function<void()>& command) {
    const std::size_t messages = driver.MessageBoxes().size(), timed = driver.TimedBoxes().size();
    command();
    std::vector<std::string> boxes;
    for (std::size_t i = messages; i < driver.MessageBoxes().size(); ++i)
      boxes.push_back("[" + driver.MessageBoxes()[i].request.title + "] " + driver.MessageBoxes()[i].request.prompt);
    for (std::size_t i = timed; i < driver.TimedBoxes().size(); ++i)
      boxes.push_back("[" + driver.TimedBoxes()[i].title + "] " + driver.TimedBoxes()[i].text);
    return boxes;
  }

  std::string shared_;
};

TEST_F(UnreachableDataFolderTest, EachCommandNamesTheFolderAndEndsWithTheSheetAsItWas) {
  const fs::path network = machine.Root() / "network", away = machine.Root() / "network-away";
  const std::vector<std::string> told = {"[Morvel工具箱] 数据文件夹无法访问：" + network.string() +
                                         "/\r\r请检查网络连接和共享文件夹，本次未读写任何数据，工作表保持原样"};
  std::int16_t code = 4;
  const struct {
    std::string name;
    std::function<void(std::string&)> run;
  } commands[] = {
      {"保存", [](std::string& sheet) { qor::SaveSheetToDatabase(4, sheet); }},
      {"查询", [&](std::string& sheet) { qor::StartRecordQuery(code, sheet); }},
      {"修改", [&](std::string& sheet) { qor::ModifyRecords(code, sheet); }},
      {"删除", [&](std::string& sheet) { qor::DeleteRecords(code, sheet); }},
  };
  for (const auto& c : commands)
    for (const std::string name : {"甲记录", "单列录入规则设置"}) {
      SCOPED_TRACE(c.name + " " + name);
      for (const std::string open : {std::string("甲"), name}) CloseSheet(open);
      OpenSheet("甲");
      xl::Worksheet& sheet = Sheet(name, {{"编号", "名称"}, {V("A-1"), V("甲板")}, {V("A-2"), V("乙板")}});
      sheet.Range("A2:B3").Select();
      fs::rename(network, away);
      std::string sheetName = name;
      EXPECT_EQ(BoxesOf([&] { c.run(sheetName); }), told);
      EXPECT_FALSE(qor::State().EventsSuspended);
      EXPECT_EQ(sheet.Range("A1").Text() + sheet.Range("A2").Text() + sheet.Range("B3").Text(), "编号A-1乙板");
      EXPECT_FALSE(fs::exists(network));
      fs::rename(away, network);
    }
  // The list and template commands, the table opened on its sheet among them.
  const struct {
    std::string name;
    std::function<void()> run;
  } lists[] = {
      {"录入模板清单", qor::OpenInputTemplateList},
      {"目录清单", qor::OpenDirectoryList},
      {"单列录入规则设置", [] { qor::OpenTableOnSheet("单列录入规则设置"); }},
      {"保存为录入模板", [this] {
         driver.QueueAnswer(forms::vbYes);
         qor::SaveSheetAsInputTemplate();
       }},
  };
  for (const auto& c : lists) {
    SCOPED_TRACE(c.name);
    const std::size_t sheets = book->Sheets().size();
    fs::rename(network, away);
    EXPECT_EQ(BoxesOf(c.run), told);
    EXPECT_FALSE(qor::State().EventsSuspended);
    EXPECT_EQ(book->Sheets().size(), sheets);
    EXPECT_EQ(app.Workbooks().Count(), 1);
    EXPECT_FALSE(fs::exists(network));
    fs::rename(away, network);
  }
}

// The commands beside the record operations that read the data folder: each names the folder once,
// before any dialog is shown, and the workbook stays as it was.
TEST_F(UnreachableDataFolderTest, TheOutputRunClearingAndTheSetUpsNameTheFolderBeforeAnyDialog) {
  const fs::path network = machine.Root() / "network", away = machine.Root() / "network-away";
  const std::vector<std::string> told = {"[Morvel工具箱] " + qor::UnreachableDataText(network.string() + "/", true)};
  OpenSheet("甲");
  xl::Worksheet& record = Sheet("甲记录", {{"编号", "名称"}, {V("A-1"), V("甲板")}});
  record.Range("A2:B2").Select();
  const struct {
    std::string name;
    std::function<void()> run;
  } commands[] = {
      {"全部行输出", qor::OutputAllRows},          {"选择行输出", qor::OutputSelectedRows},
      {"当前行输出", qor::OutputCurrentRow},       {"清除数据", qor::ClearSheetData},
      {"校验数据", qor::ValidateSheetData},        {"浏览文件", qor::BrowseRecordFiles},
      {"表结构设置", qor::ShowTableStructureSetup}, {"录入规则设置", qor::OpenInputRuleSetup},
      {"输出规则设置", qor::OpenOutputRuleSetup},
  };
  for (const auto& c : commands) {
    SCOPED_TRACE(c.name);
    const std::size_t sheets = book->Sheets().size(), lines = driver.Lines().size();
    fs::rename(network, away);
    EXPECT_EQ(BoxesOf(c.run), told);
    for (std::size_t i = lines; i < driver.Lines().size(); ++i)
      EXPECT_EQ(driver.Lines()[i].find(" shown"), std::string::npos) << driver.Lines()[i];
    EXPECT_FALSE(qor::State().EventsSuspended);
    EXPECT_EQ(book->Sheets().size(), sheets);
    EXPECT_EQ(record.Range("A2").Text(), "A-1");
    EXPECT_FALSE(fs::exists(network));
    fs::rename(away, network);
  }
}

// A shared system database marked read-only: 保存, 修改 and 删除 on the sheets whose tables it holds
// (the item-detail table, a rule table) each name it as read-only before they ask or write.
TEST_F(UnreachableDataFolderTest, AReadOnlySharedSystemDatabaseIsNamedByEachWritingCommand) {
  const std::vector<std::string> told = {"[Morvel工具箱] " + qor::ReadOnlyDataText(shared_)};
  std::int16_t code = 4;
  const struct {
    std::string name;
    std::function<void(std::string&)> run;
  } commands[] = {
      {"保存", [](std::string& sheet) { qor::SaveSheetToDatabase(4, sheet); }},
      {"修改", [&](std::string& sheet) { qor::ModifyRecords(code, sheet); }},
      {"删除", [&](std::string& sheet) { qor::DeleteRecords(code, sheet); }},
  };
  fs::permissions(shared_, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  const std::string before = qortest::FileBytes(shared_);
  for (const auto& c : commands)
    for (const std::string name : {"项目明细规则", "单列录入规则设置"}) {
      SCOPED_TRACE(c.name + " " + name);
      CloseSheet(name);
      xl::Worksheet& sheet = Sheet(name, {{"序号", "分组"}, {V("40003"), V("检验")}});
      sheet.Range("A2:B2").Select();
      std::string sheetName = name;
      EXPECT_EQ(BoxesOf([&] { c.run(sheetName); }), told);
      EXPECT_FALSE(qor::State().EventsSuspended);
    }
  EXPECT_TRUE(qortest::FileBytes(shared_) == before);
  fs::permissions(shared_, fs::perms::owner_write, fs::perm_options::add);
}

// A damaged shared system database is named as the file that cannot be opened; the personal tables
// of the program folder need nothing of the share.
TEST_F(UnreachableDataFolderTest, ADamagedSharedSystemDatabaseIsNamedAndPersonalTablesGoOn) {
  {
    std::fstream file(shared_, std::ios::in | std::ios::out | std::ios::binary);
    file << std::string(100, 'x');
  }
  OpenSheet("甲");
  Sheet("甲记录", {{"编号", "名称"}, {V("A-1"), V("甲板")}});
  EXPECT_EQ(BoxesOf([] { qor::SaveSheetToDatabase(4, "甲记录"); }),
            std::vector<std::string>{"[Morvel工具箱] " + qor::UnreachableDataText(shared_, false)});
  EXPECT_TRUE(qor::DataFilesReachableFor("通讯录"));
  EXPECT_FALSE(qor::DataFilesReachableFor("单列录入基础数据"));
  EXPECT_FALSE(qor::State().EventsSuspended);
  EXPECT_EQ(qor::UnreachableDataText(shared_, false),
            "数据文件无法打开：" + shared_ + "\r\r文件可能被占用或已损坏，本次未读写任何数据，工作表保持原样");
  // A shared folder that lost its system database (an empty mount point) names the file too.
  fs::remove(shared_);
  EXPECT_EQ(BoxesOf([] { qor::SaveSheetToDatabase(4, "甲记录"); }),
            std::vector<std::string>{"[Morvel工具箱] " + qor::UnreachableDataText(shared_, false)});
}

// The rights come first where the command checks them first: without the right to enter data no
// template is saved, reachable folder or not.
TEST_F(UnreachableDataFolderTest, SavingATemplateWithoutTheRightIsRefusedByTheRight) {
  qor::RuntimeState().NetworkRights = "010100";
  OpenSheet("模板");
  const std::vector<std::string> boxes = BoxesOf(qor::SaveSheetAsInputTemplate);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].find("数据文件"), std::string::npos) << boxes[0];
  EXPECT_EQ(boxes[0].find("确认将本工作表保存为录入模板吗"), std::string::npos) << boxes[0];
  EXPECT_EQ(app.Workbooks().Count(), 1);
}

// In local mode a program folder without its system database is the command gate's to tell: 保存
// ends without a word, as before.
TEST_F(UnreachableDataFolderTest, LocallyAMissingSystemDatabaseEndsTheSaveSilently) {
  qor::RuntimeState() = qor::RuntimeFields{};
  fs::remove(machine.Program() / "QORBase.db");
  OpenSheet("甲");
  Sheet("甲记录", {{"编号", "名称"}, {V("A-1"), V("甲板")}});
  EXPECT_TRUE(BoxesOf([] { qor::SaveSheetToDatabase(4, "甲记录"); }).empty());
  EXPECT_FALSE(qor::State().EventsSuspended);
}

}  // namespace
