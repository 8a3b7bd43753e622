// The address book and the outbox on their sheets, and the sender settings dialog, as the ribbon's
// mail group opens them.
#pragma once

#include <string>

namespace xl {
class Worksheet;
}

namespace qor {

inline constexpr const char* kAddressBookTable = "通讯录";
inline constexpr const char* kOutboxTable = "发件箱";
// The fields of table 发件箱 in order: also the titles of row 1, columns A to H, of its sheet.
inline constexpr const char* kOutboxTitles[] = {"序号", "收件人", "抄送", "主题", "内容", "附件", "发送状态", "日期"};

// The table on its sheet with every column editable but column A (序号), the sheet protected
// without password; nothing when the sheet was not (re)built.
void OpenAddressBook();
void OpenOutbox();
// Frm_mail_set, modal.
void ShowSenderSettings();

// True when row 1 of the sheet holds the first count outbox titles, exactly.
bool HasOutboxTitles(xl::Worksheet& sheet, int count);
// The active worksheet when it is named 发件箱; else OpenOutbox runs first. Null without a host or
// worksheet.
xl::Worksheet* ActiveOutboxSheet();

}  // namespace qor
