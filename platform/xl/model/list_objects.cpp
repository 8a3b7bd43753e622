// The tables of a sheet as the host's ListObjects over the sheet's list of tables.
#include "platform/xl/model/list_objects.h"

#include "platform/vb/compare.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/list_item.h"
#include "platform/xl/model/structure_change.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"

namespace xl {
namespace {

constexpr const char* kObjectError = "应用程序定义或对象定义错误";

ListObjectData& TableOf(Worksheet& sheet, std::size_t index) { return ListItem(sheet.ListObjectList(), index); }

// Whether a table of the sheet's workbook other than `self` has the name (ignoring case).
bool NameTaken(const Worksheet& sheet, const ListObjectData* self, const std::string& name) {
  std::vector<std::shared_ptr<Worksheet>> sheets;
  if (sheet.Parent()) sheets = sheet.Parent()->Worksheets();
  auto check = [&](const Worksheet& ws) {
    for (const ListObjectData& t : ws.ListObjectList())
      if (&t != self && vb::StrComp(t.name, name, vb::CompareMethod::Text) == 0) return true;
    return false;
  };
  if (sheets.empty()) return check(sheet);
  for (const auto& ws : sheets)
    if (check(*ws)) return true;
  return false;
}

}  // namespace

std::string ListObject::Name() const { return TableOf(sheet_, index_).name; }

void ListObject::SetName(const std::string& name) const {
  ListObjectData& table = TableOf(sheet_, index_);
  if (name.empty() || NameTaken(sheet_, &table, name)) throw HostError(kObjectError);
  if (name == table.name) return;
  // Every structured reference that names the table names it anew.
  StructureChange renamed;
  renamed.kind = StructureChange::Kind::RenameTable;
  renamed.sheet = table.name;
  renamed.newName = name;
  RefuseUnmovableReferences(sheet_, renamed);
  table.name = name;
  MoveWorkbookReferences(sheet_, renamed);
}

std::string ListObject::RangeAddress() const { return AreaAddress(TableOf(sheet_, index_).range, true, true); }
bool ListObject::ShowHeaders() const { return TableOf(sheet_, index_).headerRow; }
bool ListObject::ShowTotals() const { return TableOf(sheet_, index_).totalsRow; }

void ListObject::SetShowTotals(bool show) const {
  ListObjectData& table = TableOf(sheet_, index_);
  if (table.totalsRow == show) return;
  sheet_.CheckWritable({table.range});
  if (show && table.range.row2 >= kMaxRows) throw HostError(kObjectError);
  table.totalsRow = show;
  table.range.row2 += show ? 1 : -1;
}

std::string ListObject::TableStyle() const { return TableOf(sheet_, index_).style; }
void ListObject::SetTableStyle(const std::string& style) const { TableOf(sheet_, index_).style = style; }

void ListObject::Unlist() const {
  TableOf(sheet_, index_);
  sheet_.ListObjectList().erase(sheet_.ListObjectList().begin() + static_cast<std::ptrdiff_t>(index_));
}

long ListObjects::Count() const { return static_cast<long>(sheet_.ListObjectList().size()); }

ListObject ListObjects::Item(long index) const {
  if (index < 1 || index > Count()) throw HostError(kSubscriptOutOfRange, kSubscriptText);
  return ListObject(sheet_, static_cast<std::size_t>(index - 1));
}

ListObject ListObjects::Item(const std::string& name) const {
  const auto& tables = sheet_.ListObjectList();
  for (std::size_t i = 0; i < tables.size(); ++i)
    if (vb::StrComp(tables[i].name, name, vb::CompareMethod::Text) == 0) return ListObject(sheet_, i);
  throw HostError(kSubscriptOutOfRange, kSubscriptText);
}

xl::ListObjects Worksheet::ListObjects() { return xl::ListObjects(*this); }

}  // namespace xl
