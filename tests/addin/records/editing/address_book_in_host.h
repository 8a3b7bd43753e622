// The address book of five people on a sheet named 通讯录, and the fixture that runs the record
// tools on it in qorhost with every menu switched on.
#pragma once

#include <functional>
#include <string>

#include "platform/xl/model/range.h"
#include "platform/xl/model/worksheet.h"
#include "tests/support/addin_in_host.h"

namespace qortest {

// Rows 2–6: 序号 1–5, group 组, the person's name (人1 … 人5 unless named otherwise), mail m.
inline void FillAddressBook(xl::Worksheet& sheet, const std::function<std::string(long)>& person =
                                                      [](long i) { return "人" + std::to_string(i); }) {
  sheet.SetName("通讯录");
  const char* caption[] = {"序号", "分组", "收件人", "收件人邮箱"};
  for (long c = 0; c < 4; ++c) sheet.Cells(1, c + 1).SetValue(caption[c]);
  for (long i = 1; i <= 5; ++i) {
    sheet.Cells(i + 1, 1).SetValue(i);
    sheet.Cells(i + 1, 2).SetValue("组");
    sheet.Cells(i + 1, 3).SetValue(person(i));
    sheet.Cells(i + 1, 4).SetValue("m");
  }
}

// The script line that stores the five people FillAddressBook writes in the system database's 通讯录.
inline const std::string kStoreAddressBook =
    "sql QORBase.db \"INSERT INTO 通讯录 (序号, 分组, 收件人, 收件人邮箱) VALUES (1, '组', '人1', 'm'), "
    "(2, '组', '人2', 'm'), (3, '组', '人3', 'm'), (4, '组', '人4', 'm'), (5, '组', '人5', 'm')\"\n";

class AddressBookInHostFixture : public AddinInHostFixture {
 protected:
  void SetUp() override {
    AddinInHostFixture::SetUp();
    Ini("menuset", "optvalue", "111111111");
  }
};

}  // namespace qortest
