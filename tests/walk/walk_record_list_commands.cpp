#include "tests/walk/walk_commands.h"

#include "tests/walk/walk_record_sheets.h"
#include "tests/walk/workbook_cells.h"

namespace qortest {
namespace {

std::string Operation(const std::string& operation) {
  return "choose rxddSelectSheet " + operation + "\nclick Button512\n";
}

// A command that opens one of the system's tables on a sheet of the person's workbook (asks: the
// question it asks when that sheet is open already).
WalkCommand OpensList(const std::string& name, SheetKind sheet, const std::string& lines, const std::string& list,
                      const std::string& asks = "") {
  WalkCommand row{name, sheet, "A2", lines, "", 0, false, false, false};
  row.newSheet = list;
  row.asks = asks;
  return row;
}

}  // namespace

std::vector<WalkCommand> RecordListCommands() {
  std::vector<WalkCommand> rows = {
      // The set-up of keys, templates and rules, from the key's record sheet 零件.
      {"记录列宽", SheetKind::Record, "A2:C3", "click Button401\n", "", 0, false, false, false, {}, false, {}, true},
      {"记录列宽", SheetKind::Ordinary, "B2:B3", "click Button401\n", "", 0, false, false, false},
      {"第1步:表结构设置", SheetKind::Record, "A2", "click Button521\n", "", 0, false, false, false},
      OpensList("第2步:项目明细规则", SheetKind::Record, "click Button522\n", "项目明细规则"),
      {.name = "第1步:录入模板设置", .sheet = SheetKind::Record, .select = "A2", .lines = "click Button531\n",
       .asks = "保存为录入模板吗"},
      OpensList("第2步:录入模板清单", SheetKind::Record, "click Button532\n", "录入模板清单"),
      OpensList("第3步:录入规则设置", SheetKind::Record, "click Button533\n", "录入规则设置"),
      {.name = "第1步:输出模板设置", .sheet = SheetKind::Record, .select = "A2", .lines = "click Button5621\n",
       .asks = "保存为输出模板吗"},
      OpensList("第2步:输出模板清单", SheetKind::Record, "click Button5622\n", "输出模板清单"),
      OpensList("第3步:输出规则设置", SheetKind::Record, "click Button5623\n", "输出规则设置"),
      {"超差提示设置", SheetKind::Record, "A2", "click Button551\n", "", 0, false, false, false},
      {"数据设置", SheetKind::Record, "A2", "click Button552\n", "", 0, false, false, false},
      {"数据设置(对话框启动器)", SheetKind::Record, "A2", "click Button58\n", "", 0, false, false, false},
      OpensList("目录清单", SheetKind::Record, "click Button553\n", "目录清单", "重新加载数据吗"),
      {"文件浏览", SheetKind::Record, "A2", "click Button555\n", "", 0, false, true, false},
      // Live input's settings and lists, from the person's own sheet.
      {"实时录入设置", SheetKind::Ordinary, "B2", "click Button461\n", "", 0, false, false, false},
      {"录入辅助选项…", SheetKind::Ordinary, "B2", "click Button462\n", "", 0, false, false, false},
      OpensList("动态下拉列表", SheetKind::Ordinary, "click Button464\n", "动态下拉列表"),
      OpensList("单列录入规则设置", SheetKind::Ordinary, "click Button465\n", "单列录入规则设置"),
      OpensList("单列录入基础数据", SheetKind::Ordinary, "click Button466\n", "单列录入基础数据"),
      OpensList("多列录入规则设置", SheetKind::Ordinary, "click Button467\n", "多列录入规则设置"),
  };
  // The record commands on the other sheets they serve: an input sheet made from a template and its
  // record sheet, the record sheet of a key whose template row names no file, a key named with odd
  // characters, a list and a system table on sheets.
  for (SheetKind kind : {SheetKind::Input, SheetKind::InputRecord, SheetKind::NoTemplateRecord, SheetKind::OddKeyRecord,
                         SheetKind::List, SheetKind::System}) {
    const bool record = kind == SheetKind::InputRecord || kind == SheetKind::NoTemplateRecord ||
                        kind == SheetKind::OddKeyRecord;
    const std::string data = kind == SheetKind::Input ? "B1:B2" : "A2:B3";
    const std::size_t first = rows.size();
    WalkCommand save{"保存", kind, data, Operation("保存"), "", 0, false, true, true};
    save.says = {"数据已保存"};
    // A list the system makes from its rules is never saved.
    if (kind == SheetKind::List) save.writesData = false;
    if (kind == SheetKind::Input) save.writesAlso = WalkSheetName(SheetKind::InputRecord);
    if (kind == SheetKind::System) save = {"保存", kind, data, Operation("保存"), "A1:E50", kAllAspects, true, false, false,
                                           {}, false, {}, true};
    rows.push_back(save);
    // The system's own tables are read from the system database alone.
    const bool readsData = kind != SheetKind::List && kind != SheetKind::System;
    rows.push_back({"查询", kind, data, "form Frm_Query click Command1\n" + Operation("查询"), "A1:E50", kAllAspects,
                    true, readsData, false});
    WalkCommand clear{"清除数据", kind, data, "click Button510\n", "A1:E50", kAllAspects, true, true, false};
    clear.tellsWhenUnchanged = true;
    if (kind == SheetKind::InputRecord) clear.writesAlso = WalkSheetName(SheetKind::Input);
    rows.push_back(clear);
    WalkCommand check{"数据校验", kind, data, "click Button554\n", "A1:E50", kFill | kFont, false, true, false};
    check.tellsWhenUnchanged = true;
    rows.push_back(check);
    rows.push_back({"全部行输出", kind, data, "click Button561\n", "", 0, false, true, false});
    if (record) rows.push_back({"当前行输出", kind, "A3", "click Button563\n", "", 0, false, true, false});
    if (record) {
      WalkCommand modify{"修改", kind, "A2:B2", Operation("修改"), "", 0, false, true, true};
      modify.says = {"数据修改完成"};
      rows.push_back(modify);
      WalkCommand remove{"删除", kind, "A3:B3", Operation("删除"), "A2:E50", kAllAspects, true, true, true};
      remove.says = {"数据已删除"};
      remove.asks = "确定删除吗";
      rows.push_back(remove);
      rows.push_back({"选择行输出", kind, "A2:B3", "click Button562\n", "", 0, false, true, false});
    }
    rows.push_back({"记录列宽", kind, data, "click Button401\n", "", 0, false, false, false, {}, false, {},
                    kind != SheetKind::Input});
    for (std::size_t i = first; i < rows.size(); ++i) rows[i].name += " (" + WalkSheetName(kind) + ")";
  }
  return rows;
}

}  // namespace qortest
