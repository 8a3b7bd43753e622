#include "addin/records/store/save_failure.h"

#include <exception>

#include "platform/db/catalog.h"
#include "platform/db/error.h"
#include "platform/db/values.h"
#include "platform/forms/msgbox.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"

namespace qor {

void RefuseValue(long row, const vb::Variant& value, const std::string& column) {
  throw SaveFailure{"第" + std::to_string(row) + "条记录的值【" + vb::CStr(value) + "】不能存入【" + column +
                    "】列，没有保存任何数据"};
}

void CheckTextFits(const std::string& text, const db::Column& column, long row) {
  if (column.type.type != db::DataType::VarWChar) return;
  const auto size = static_cast<std::size_t>(column.type.definedSize);
  // A character takes at least one byte: a text of no more bytes than the size always fits.
  if (text.size() > size && vb::Len(text) > column.type.definedSize) RefuseValue(row, vb::Variant(text), column.name);
}

vb::Variant ValueTheColumnTakes(const vb::Variant& value, const db::Column& column, long row) {
  try {
    vb::Variant kept = db::CoerceForColumn(value, column.type);
    if (kept.IsString()) CheckTextFits(kept.AsString(), column, row);
    return kept;
  } catch (const db::Error&) {
    RefuseValue(row, value, column.name);
  }
}

void TellSaveFailure(const SaveFailure& failure) {
  forms::MsgBox(failure.text, forms::vbOKOnly + forms::vbExclamation, "出错提示");
}

bool RunSave(const std::function<void()>& save) {
  try {
    save();
    return true;
  } catch (const SaveFailure& failure) {
    TellSaveFailure(failure);
  } catch (const std::exception&) {
    // The engine's own words mean nothing to the user; the data is as it was before the save.
    forms::MsgBox("数据保存失败，没有保存任何数据", forms::vbOKOnly + forms::vbExclamation, "出错提示");
  }
  return false;
}

}  // namespace qor
