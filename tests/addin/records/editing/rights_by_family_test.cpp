// 删除 and 修改 in network mode: which sheet families check which right, and a rights text too short
// to hold a position grants it.
#include "addin/records/editing/record_deletion.h"
#include "addin/records/editing/record_modification.h"
#include "tests/addin/records/editing/record_edit_fixture.h"
#include "tests/addin/records/network_copy.h"

namespace {

using V = vb::Variant;

constexpr const char* kNoRight = "权限限制，联网电脑无操作权限";

enum class Operation { Delete, Modify };
enum class Right { None, Modify, Delete };

struct Family {
  const char* sheet;
  Operation operation;
  Right checked;          // the right the family checks first
  bool inProgramFolder;   // the personal tables stay in the program folder's database
};

class RightsByFamilyTest : public qortest::RecordEditTest {
 protected:
  void SetUp() override {
    RecordEditTest::SetUp();
    CreateItemDetailTable();
  }
  // One stored row of the family's table, in the program folder's database before the switch.
  void StoreRow(const std::string& sheet) {
    if (sheet == "通讯录") {
      Sql(SystemDb(), "INSERT INTO 通讯录 (分组, 收件人, 收件人邮箱) VALUES ('组', '旧', '')");
    } else if (sheet == "收藏夹") {
      Sql(SystemDb(), "INSERT INTO 收藏夹 VALUES ('组', '旧', '/p')");
    } else if (sheet == "动态下拉列表") {
      Sql(SystemDb(), "INSERT INTO 动态下拉列表 (要填写工作表, 要填写区域, 数据来源) VALUES ('旧', 'A1', 'x')");
    } else if (sheet == "单列录入规则设置") {
      Sql(SystemDb(), "INSERT INTO 单列录入规则设置 (要填写工作表, 要填写区域, 字段名) VALUES ('旧', 'A1', 'x')");
    } else if (sheet == "录入规则设置") {
      Sql(SystemDb(), "INSERT INTO 录入规则设置 (序号, 模板, 主键, 项目名称) VALUES (1, 'x.xltx', 'k', '旧')");
    } else if (sheet == "录入模板清单") {
      Sql(SystemDb(), "INSERT INTO 录入模板清单 (序号, 模板, 分组, 主键) VALUES (1, 'a.xltx', '组', '旧')");
    } else if (sheet == "垫片") {
      AddItem(40001, "检验", "垫片", "主键");
      AddItem(40002, "检验", "垫片", "文本");
      AddTemplateRow("垫片", V::Null());
      Sql(RecordDb(), "CREATE TABLE 垫片 (主键0 VARCHAR(100), 文本1 VARCHAR(100))");
      Sql(RecordDb(), "INSERT INTO 垫片 VALUES ('旧', 'x')");
    }
  }
  // The family's table on its sheet, row 2 selected, with a changed cell for 修改.
  void ShowRow(const Family& f, const std::string& database) {
    std::vector<std::vector<V>> rows(2);
    const std::string sheet = f.sheet;
    if (sheet == "垫片") {
      rows = {{"编号", "名称"}, {"旧", f.operation == Operation::Modify ? "新" : "x"}};
    } else {
      db::Connection cn(qor::ConnectionString(database));
      db::Recordset rs = cn.Open("SELECT * FROM \"" + sheet + "\"");
      for (int i = 0; i < rs.FieldCount(); ++i) {
        rows[0].push_back(rs.Fields(i).name);
        rows[1].push_back(rs.Value(i).IsNull() ? V() : rs.Value(i));
      }
      // For 修改 the field that holds the old value is edited: the second (the template lists write it
      // and match the next two), the recipient of the address book, the item of the rule tables.
      if (f.operation == Operation::Modify) rows[1][sheet == "通讯录" ? 2 : sheet == "录入规则设置" ? 3 : 1] = "新";
    }
    Select(Sheet(sheet, rows), "A2");
  }
  // The stored rows of the family's table that still hold the old value.
  long OldRows(const Family& f, const std::string& system) {
    const std::string sheet = f.sheet;
    if (sheet == "垫片") return Count(qor::GetRecordDatabasePath(), "SELECT COUNT(*) FROM 垫片 WHERE 主键0 = '旧' AND 文本1 = 'x'");
    if (sheet == "录入模板清单") return Count(system, "SELECT COUNT(*) FROM 录入模板清单 WHERE 模板 = 'a.xltx'");
    const std::string column = sheet == "通讯录" ? "收件人" : sheet == "收藏夹" ? "标题" : sheet == "录入规则设置" ? "项目名称" : "要填写工作表";
    return Count(system, "SELECT COUNT(*) FROM \"" + sheet + "\" WHERE " + column + " = '旧'");
  }
  void Run(Operation operation) {
    std::int16_t code = 4;
    std::string name = book->ActiveSheet()->Name();
    if (operation == Operation::Delete) {
      driver.QueueAnswer(forms::vbYes);
      qor::DeleteRecords(code, name);
    } else {
      qor::ModifyRecords(code, name);
    }
  }
  void BackToLocalMode() {
    qor::RuntimeFields& state = qor::RuntimeState();
    state.NetworkModeOn = false;
    state.NetworkRights.clear();
    state.ClearPathCaches();
  }
};

TEST_F(RightsByFamilyTest, EachFamilyChecksItsOwnRightAndAShortRightsTextGrantsNeither) {
  const Family families[] = {
      {"通讯录", Operation::Delete, Right::None, true},
      {"收藏夹", Operation::Delete, Right::None, true},
      {"动态下拉列表", Operation::Delete, Right::Delete, false},
      {"单列录入规则设置", Operation::Delete, Right::Delete, false},
      {"录入规则设置", Operation::Delete, Right::Delete, false},
      {"垫片", Operation::Delete, Right::Delete, false},
      {"通讯录", Operation::Modify, Right::None, true},
      {"单列录入规则设置", Operation::Modify, Right::Modify, false},
      {"录入规则设置", Operation::Modify, Right::Modify, false},
      {"录入模板清单", Operation::Modify, Right::Modify, false},
      {"垫片", Operation::Modify, Right::Modify, false},
  };
  struct Rights {
    const char* text;
    bool modify, remove;
  };
  // Positions 5 (修改) and 6 (删除); a text that is not six characters is the default, query only.
  const Rights rightsTexts[] = {{"1111", false, false}, {"11110", false, false}, {"11111", false, false},
                                {"111110", true, false}, {"111101", false, true}};
  for (const Family& f : families) {
    for (const Rights& r : rightsTexts) {
      const std::string what = std::string(f.sheet) + (f.operation == Operation::Delete ? " 删除 " : " 修改 ") + r.text;
      BackToLocalMode();
      CloseSheet(f.sheet);
      Sql(SystemDb(), "DELETE FROM 项目明细规则");
      Sql(SystemDb(), "DELETE FROM 录入模板清单");
      if (std::string(f.sheet) != "垫片") Sql(SystemDb(), std::string("DELETE FROM \"") + f.sheet + "\"");
      else Sql(RecordDb(), "DROP TABLE IF EXISTS 垫片");
      StoreRow(f.sheet);
      const std::string network = qortest::SwitchToNetworkCopy(machine, r.text);
      const std::string& database = f.inProgramFolder ? SystemDb() : network;
      ShowRow(f, database);
      const std::size_t notices = Notices().size();
      Run(f.operation);
      const bool granted = f.checked == Right::None || (f.checked == Right::Modify ? r.modify : r.remove);
      if (granted) {
        EXPECT_NE(LastNotice(), kNoRight) << what;
        EXPECT_EQ(LastNotice(), f.operation == Operation::Delete ? "数据已删除" : "数据修改完成") << what;
        EXPECT_EQ(OldRows(f, database), 0) << what << ": nothing changed";
      } else {
        ASSERT_GT(Notices().size(), notices) << what;
        EXPECT_EQ(LastNotice(), kNoRight) << what;
        EXPECT_EQ(driver.TimedBoxes().back().milliseconds, 2000) << what;
        EXPECT_EQ(driver.TimedBoxes().back().title, "提示") << what;
        EXPECT_EQ(OldRows(f, database), 1) << what << ": changed without the right";
      }
      EXPECT_FALSE(qor::State().EventsSuspended) << what;
    }
  }
}

}  // namespace
