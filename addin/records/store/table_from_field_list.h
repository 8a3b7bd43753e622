// The shared table builder: a table made from a list of field names and sizes, typed by position.
#pragma once

#include <string>
#include <vector>

namespace qor {

// One field of a field list: its name and its defined size as decimal text.
struct FieldListEntry {
  std::string name;
  std::string size;
};
using FieldList = std::vector<FieldListEntry>;

// Creates the table from the field list, replacing a table of that name (its rows are lost). Field 0
// is an integer 序号; for 启动打开文件 the third- and second-last fields are text and the others
// Yes/No, for 看板 all others are text, for any other table the third- and second-last are Yes/No and
// the others text of their size. When the table cannot be made the old one stays, the user is told
// "主键名称不符合程序要求，请修改后再次设置" and the result is false.
bool CreateTableFromFieldList(const std::string& databasePath, const FieldList& fields,
                              const std::string& tableName);

}  // namespace qor
