// The rows of the rule tables 录入规则设置 and 输出规则设置 as the rule dialogs write them onto the rule
// sheet of the active workbook (columns A to G: 序号, 模板, 主键, 项目名称, 单元格地址, 图片路径, 备注),
// and the role tag in 备注 that says what the mapped cell serves.
//
// It lives with the store, its first user: the input sheets read the rule tags when they are
// pre-filled; the rule dialogs of the templates write the rows.
#pragma once

#include <string>

namespace qor {

// The six values a rule row carries after its 序号.
struct RuleRowValues {
  std::string templateFile;  // 模板
  std::string key;           // 主键: the key, or its group when the key is entered by group
  std::string item;          // 项目名称
  std::string address;       // 单元格地址, absolute A1 without sheet
  std::string folder;        // 图片路径, empty when none
  std::string tag;           // 备注: the role tag
};

// Writes a new row under the last filled cell of column B of the rule sheet, numbered one more than
// the number that starts the 序号 above it (1 under the header or under a 序号 that is no number).
// A sheet whose contents are protected is opened for writing first (and stays so). False, with
// nothing written, when the active workbook has no worksheet of that name.
bool AppendRuleRow(const std::string& ruleSheet, const RuleRowValues& values);

// Rewrites columns B to G of the row of the current selection's first cell, keeping its 序号, when
// the selection lies on the rule sheet; nothing is written when it lies elsewhere. False when there
// is no selection of cells.
bool OverwriteRuleRow(const std::string& ruleSheet, const RuleRowValues& values);

// RuleCellRole: "标题<n>" a title item (n: its place among the columns of 项目明细规则), "记录<n>" a
// record item (n: its place among the key's item rows), "记录更多" the block of multi-row items.
enum class RuleCellRole { None, RuleTitleCell, RuleRecordCell, RuleRecordBlock };
struct RuleTag {
  RuleCellRole role = RuleCellRole::None;
  long n = 0;
};
// Reads a tag: its first two characters name the role, the number that starts the rest is n. Tags
// of two characters or fewer, other roles, a "记录" number that is not 0 or a whole number from 1,
// and a number of more than six digits give RuleCellRole::None.
RuleTag ReadRuleTag(const std::string& tag);
// The place of the item a record cell's tag names ("记录<n>", as ReadRuleTag reads it); 0 for any
// other tag, 记录更多 too.
long RecordItemPlace(const std::string& tag);

// The tag of a title item chosen at place (from 1) in the title list.
std::string TitleRuleTag(long place);
// The tag of a record item chosen at place (from 1) in the record list; "记录更多" for the block.
std::string RecordRuleTag(const std::string& item, long place);

}  // namespace qor
