/*
 * Keeps the one set of viewer callbacks in a function-local static, so that it exists before its
 * first use.
 */
#include "addin/records/templates/record_file_viewers.h"

namespace qor {
namespace {

RecordFileViewers& Viewers() {
  static RecordFileViewers viewers;
  return viewers;
}

}  // namespace

void SetRecordFileViewers(const RecordFileViewers& viewers) { Viewers() = viewers; }

const RecordFileViewers& HandedRecordFileViewers() { return Viewers(); }

}  // namespace qor
