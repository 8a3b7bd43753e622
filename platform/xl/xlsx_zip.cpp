#include "platform/xl/xlsx_zip.h"

#include <zip.h>

#include <cstdlib>
#include <cstring>

namespace xl::xlsx {
namespace {

std::string ZipErrorText(int code) {
  zip_error_t err;
  zip_error_init_with_code(&err, code);
  std::string text = zip_error_strerror(&err);
  zip_error_fini(&err);
  return text;
}

}  // namespace

ZipPackage::~ZipPackage() {
  if (archive_) zip_discard(archive_);
}

bool ZipPackage::Open(const std::filesystem::path& file, std::string& error) {
  int code = 0;
  archive_ = zip_open(file.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
  if (!archive_) {
    error = ZipErrorText(code);
    return false;
  }
  return true;
}

bool ZipPackage::Has(const std::string& part) const {
  return archive_ && zip_name_locate(archive_, part.c_str(), 0) >= 0;
}

bool ZipPackage::Read(const std::string& part, std::string& out) const {
  if (!archive_) return false;
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat(archive_, part.c_str(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) return false;
  zip_file_t* f = zip_fopen(archive_, part.c_str(), 0);
  if (!f) return false;
  out.resize(st.size);
  zip_int64_t got = st.size ? zip_fread(f, out.data(), st.size) : 0;
  // A damaged part shows as a short read or a checksum failure at close.
  bool ok = got == static_cast<zip_int64_t>(st.size);
  if (zip_fclose(f) != 0) ok = false;
  if (!ok) out.clear();
  return ok;
}

bool ReplacePart(const std::filesystem::path& file, const std::string& part, const std::string& content,
                 std::string& error) {
  int code = 0;
  zip_t* archive = zip_open(file.c_str(), 0, &code);
  if (!archive) {
    error = ZipErrorText(code);
    return false;
  }
  // libzip frees the buffer it is handed once the archive is written; an empty part needs none
  // (libzip would not free one handed for no bytes).
  void* copy = nullptr;
  if (!content.empty()) {
    copy = std::malloc(content.size());
    if (!copy) {
      zip_discard(archive);
      error = "out of memory";
      return false;
    }
    std::memcpy(copy, content.data(), content.size());
  }
  zip_source_t* src = zip_source_buffer(archive, copy, content.size(), copy != nullptr);
  if (!src) {
    std::free(copy);
    zip_discard(archive);
    error = "out of memory";
    return false;
  }
  if (zip_file_add(archive, part.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
    error = zip_strerror(archive);
    zip_source_free(src);
    zip_discard(archive);
    return false;
  }
  if (zip_close(archive) != 0) {
    error = zip_strerror(archive);
    zip_discard(archive);
    return false;
  }
  return true;
}

}  // namespace xl::xlsx
