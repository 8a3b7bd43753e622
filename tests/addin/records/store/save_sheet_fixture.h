// The record operation "保存" in tests: sheets made active with their rows, the red fill of a cell,
// the row count of a system table, rows of 项目明细规则 as a sheet holds them, and the texts the
// notice window showed while time passed in it.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "common/notice.h"
#include "platform/system/clock.h"
#include "platform/xl/model/range_format.h"
#include "tests/addin/records/record_save_fixture.h"

namespace forms {
// A timed box in a test's failure message: [title] text (style, milliseconds).
inline void PrintTo(const TimedBoxRequest& box, std::ostream* os) {
  *os << "[" << box.title << "] " << box.text << " (" << box.style << ", " << box.milliseconds << ")";
}
}  // namespace forms

namespace qortest {

class SaveSheetTest : public RecordSaveTest {
 protected:
  void SetUp() override {
    RecordSaveTest::SetUp();
    qor::State().RecordOperation = "保存";
    timer = sys::Clock::Instance().AddTimer(100, [this] {
      if (qor::NoticeWindow().Loaded()) {
        const std::string text = qor::NoticeWindow().Label1.Caption();
        if (captions.empty() || captions.back() != text) captions.push_back(text);
      }
    });
  }
  void TearDown() override {
    sys::Clock::Instance().RemoveTimer(timer);
    RecordSaveTest::TearDown();
  }

  xl::Worksheet& Sheet(const std::string& name, const std::vector<std::vector<vb::Variant>>& rows) {
    xl::Worksheet& s = AddSheet(name);
    Fill(s, 1, rows);
    s.Activate();
    return s;
  }
  long Red(xl::Worksheet& s, const std::string& address) { return s.Range(address).Interior().Color(); }
  long Count(const std::string& table) { return static_cast<long>(Rows("SELECT * FROM " + table).size()); }

  // A row of 项目明细规则 as the sheet holds it: 序号, 分组, 主键, 项目, 前缀, 基准值, 上偏差, 上内控,
  // 下内控, 下偏差, 后缀, 别名 (the item's name), 图片, 多行, 按分组, 备注.
  static std::vector<vb::Variant> ItemRow(const vb::Variant& number, const std::string& group, const std::string& key,
                                          const std::string& item, const vb::Variant& upper = "/",
                                          const std::string& byGroup = "false") {
    return {number, group, key, item, "", "", upper, "/", "/", "/", "", item, "", "FALSE", byGroup, "文本"};
  }
  static inline const std::vector<vb::Variant> kItemHeader = {"序号", "分组", "主键", "项目", "前缀", "基准值",
                                                              "上偏差", "上内控", "下内控", "下偏差", "后缀", "别名",
                                                              "图片", "多行", "按分组", "备注"};

  int timer = 0;
  std::vector<std::string> captions;
};

}  // namespace qortest
