#include "addin/records/store/stored_keys.h"

#include "platform/db/recordset.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"

namespace qor {

StoredKeys::StoredKeys(db::Connection& cn, const std::string& table, const std::string& column) {
  for (db::Recordset rs = cn.Open("SELECT " + column + " FROM " + table); !rs.Eof(); rs.MoveNext())
    if (!rs.Value(0).IsNull()) Add(vb::CStr(rs.Value(0)));
}

bool StoredKeys::Holds(std::string_view key) const { return folded_.contains(vb::LCase(key)); }

void StoredKeys::Add(std::string_view key) { folded_.insert(vb::LCase(key)); }

}  // namespace qor
