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

// Whether a part that declares these sizes may be inflated into memory.
bool InflatesWithinLimits(zip_uint64_t size, zip_uint64_t compressedSize) {
  if (size > kMaxPartSize) return false;
  return size <= kRatioFreePartSize || size / kMaxCompressionRatio <= compressedSize;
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
  out.clear();
  if (!archive_) return false;
  zip_stat_t st;
  zip_stat_init(&st);
  constexpr zip_uint64_t kSizes = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE;
  if (zip_stat(archive_, part.c_str(), 0, &st) != 0 || (st.valid & kSizes) != kSizes) return false;
  if (!InflatesWithinLimits(st.size, st.comp_size)) return false;
  zip_file_t* f = zip_fopen(archive_, part.c_str(), 0);
  if (!f) return false;
  // Inflated in chunks against the declared size: a part that inflates to more stops here.
  out.reserve(st.size);
  std::string chunk(std::size_t{1} << 16, '\0');
  bool ok = true;
  for (zip_int64_t got; ok && (got = zip_fread(f, chunk.data(), chunk.size())) != 0;) {
    ok = got > 0 && out.size() + static_cast<zip_uint64_t>(got) <= st.size;
    if (ok) out.append(chunk.data(), static_cast<std::size_t>(got));
  }
  // A damaged part shows as a short read or a checksum failure at close.
  if (out.size() != st.size) ok = false;
  if (zip_fclose(f) != 0) ok = false;
  if (!ok) std::string().swap(out);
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
