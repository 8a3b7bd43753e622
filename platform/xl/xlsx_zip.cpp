#include "platform/xl/xlsx_zip.h"

#include <malloc.h>
#include <zip.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace xl::xlsx {
namespace {

std::string ZipErrorText(int code) {
  zip_error_t err;
  zip_error_init_with_code(&err, code);
  std::string text = zip_error_strerror(&err);
  zip_error_fini(&err);
  return text;
}

// Whether a part that declares these sizes may be inflated up to limit bytes.
bool InflatesWithinLimits(zip_uint64_t size, zip_uint64_t compressedSize, std::uint64_t limit) {
  if (size > limit) return false;
  return size <= kRatioFreePartSize || size / kMaxCompressionRatio <= compressedSize;
}

// Inflates a part in chunks against the sizes it declares; a part that inflates to more stops at
// once, a damaged one shows as a short read or a checksum failure at close.
bool Inflate(zip* archive, const std::string& part, std::uint64_t limit, const ChunkSink& sink,
             zip_uint64_t* declared = nullptr) {
  if (!archive) return false;
  zip_stat_t st;
  zip_stat_init(&st);
  constexpr zip_uint64_t kSizes = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE;
  if (zip_stat(archive, part.c_str(), 0, &st) != 0 || (st.valid & kSizes) != kSizes) return false;
  if (!InflatesWithinLimits(st.size, st.comp_size, limit)) return false;
  if (declared) *declared = st.size;
  zip_file_t* f = zip_fopen(archive, part.c_str(), 0);
  if (!f) return false;
  std::string chunk(std::size_t{1} << 18, '\0');
  zip_uint64_t total = 0;
  bool ok = true;
  for (zip_int64_t got; ok && (got = zip_fread(f, chunk.data(), chunk.size())) != 0;) {
    ok = got > 0 && total + static_cast<zip_uint64_t>(got) <= st.size;
    if (ok) {
      total += static_cast<zip_uint64_t>(got);
      ok = sink(chunk.data(), static_cast<std::size_t>(got));
    }
  }
  if (total != st.size) ok = false;
  if (zip_fclose(f) != 0) ok = false;
  return ok;
}

}  // namespace

void KeepLargeBuffers() {
  static std::once_flag keep;
  std::call_once(keep, [] {
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
  });
}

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
  zip_uint64_t declared = 0;
  bool ok = Inflate(archive_, part, kMaxWholePartSize, [&](const char* data, std::size_t size) {
    if (out.empty()) out.reserve(declared);
    out.append(data, size);
    return true;
  }, &declared);
  if (!ok) std::string().swap(out);
  return ok;
}

bool ZipPackage::Stream(const std::string& part, const ChunkSink& sink) const {
  return Inflate(archive_, part, kMaxPartSize, sink);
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
