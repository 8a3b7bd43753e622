#include "platform/xl/files/package/xlsx_zip.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>
#include <libdeflate.h>
#include <zip.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

#include "platform/system/files.h"
#include "platform/system/processors.h"

namespace xl::xlsx {
namespace {

std::string ZipErrorText(int code) {
  zip_error_t err;
  zip_error_init_with_code(&err, code);
  std::string text = zip_error_strerror(&err);
  zip_error_fini(&err);
  return text;
}

// A package file as libzip reads it: through pread and a window of the file's bytes. libzip's own
// file reader seeks its stream before every look at a part, a system call each, which costs more
// than the reading when a small workbook is opened.
class FileSource {
 public:
  static zip_source_t* Create(const std::filesystem::path& file, zip_error_t* error) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      zip_error_set(error, ZIP_ER_OPEN, errno);
      if (fd >= 0) ::close(fd);
      return nullptr;
    }
    auto* self = new FileSource(fd, static_cast<zip_uint64_t>(st.st_size), st.st_mtime);
    zip_source_t* source = zip_source_function_create(&Callback, self, error);
    if (!source) delete self;
    return source;
  }

 private:
  static constexpr zip_uint64_t kWindow = zip_uint64_t{1} << 18;

  FileSource(int fd, zip_uint64_t size, time_t mtime) : fd_(fd), size_(size), mtime_(mtime) {
    zip_error_init(&error_);
  }
  ~FileSource() {
    ::close(fd_);
    zip_error_fini(&error_);
  }

  static zip_int64_t Callback(void* self, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
    auto* source = static_cast<FileSource*>(self);
    if (cmd != ZIP_SOURCE_FREE) return source->Handle(data, len, cmd);
    delete source;
    return 0;
  }

  zip_int64_t Handle(void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
    switch (cmd) {
      case ZIP_SOURCE_OPEN: pos_ = 0; return 0;
      case ZIP_SOURCE_READ: return Read(static_cast<char*>(data), len);
      case ZIP_SOURCE_CLOSE: return 0;
      case ZIP_SOURCE_SEEK: {
        const zip_int64_t to = zip_source_seek_compute_offset(pos_, size_, data, len, &error_);
        if (to < 0) return -1;
        pos_ = static_cast<zip_uint64_t>(to);
        return 0;
      }
      case ZIP_SOURCE_TELL: return static_cast<zip_int64_t>(pos_);
      case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        st->size = size_;
        st->mtime = mtime_;
        st->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
        return sizeof(zip_stat_t);
      }
      case ZIP_SOURCE_ERROR: return zip_error_to_data(&error_, data, len);
      case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_SEEK,
                                              ZIP_SOURCE_TELL, ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                              ZIP_SOURCE_SUPPORTS, -1);
      default: zip_error_set(&error_, ZIP_ER_OPNOTSUPP, 0); return -1;
    }
  }

  zip_int64_t Read(char* data, zip_uint64_t len) {
    len = std::min(len, pos_ < size_ ? size_ - pos_ : 0);
    zip_uint64_t given = 0;
    while (given < len) {
      if (pos_ >= windowAt_ && pos_ < windowAt_ + window_.size()) {
        const zip_uint64_t n = std::min<zip_uint64_t>(len - given, windowAt_ + window_.size() - pos_);
        std::memcpy(data + given, window_.data() + (pos_ - windowAt_), n);
        given += n;
        pos_ += n;
      } else if (len - given >= kWindow) {
        const zip_int64_t n = ReadAt(data + given, len - given);
        if (n < 0) return -1;
        given += static_cast<zip_uint64_t>(n);
        pos_ += static_cast<zip_uint64_t>(n);
      } else {
        window_.resize(std::min(kWindow, size_ - pos_));
        const zip_int64_t n = ReadAt(window_.data(), window_.size());
        if (n < 0) return -1;
        window_.resize(static_cast<std::size_t>(n));
        windowAt_ = pos_;
      }
    }
    return static_cast<zip_int64_t>(given);
  }

  // Reads size bytes at the current position; a file that ends before them is damaged.
  zip_int64_t ReadAt(char* data, zip_uint64_t size) {
    if (sys::ReadFully(fd_, data, size, pos_)) return static_cast<zip_int64_t>(size);
    zip_error_set(&error_, ZIP_ER_READ, errno);
    return -1;
  }

  int fd_;
  zip_uint64_t size_, pos_ = 0;
  time_t mtime_;
  std::string window_;
  zip_uint64_t windowAt_ = 0;
  zip_error_t error_;
};

// Whether a part that declares these sizes may be inflated up to limit bytes.
bool InflatesWithinLimits(zip_uint64_t size, zip_uint64_t compressedSize, std::uint64_t limit) {
  if (size > limit) return false;
  return size <= kRatioFreePartSize || size / kMaxCompressionRatio <= compressedSize;
}

// The most memory reading a part of this compressed size may take.
std::uint64_t MemoryBoundOf(zip_uint64_t compressedSize,
                            std::uint64_t perCompressedByte = kMaxMemoryPerCompressedByte) {
  return std::max(kRatioFreePartMemory, compressedSize * perCompressedByte);
}

// Whether the sizes the directory gives a part can be true of the package: its compressed bytes lie
// within the file, a stored part is as large as they are, and a deflated one no larger than deflate
// makes of them at best (some 1,032 to 1). Nothing is allocated from sizes that fail this.
bool SizesFitFile(const zip_stat_t& st, std::uint64_t fileSize) {
  if (st.comp_size > fileSize) return false;
  if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) return true;
  if ((st.valid & ZIP_STAT_COMP_METHOD) == 0) return true;
  if (st.comp_method == ZIP_CM_STORE) return st.size == st.comp_size;
  if (st.comp_method == ZIP_CM_DEFLATE) return st.size / 1040 <= st.comp_size;
  return true;
}

// The index of a part in the package. A package compares part names without regard to letter case:
// a name it does not hold as written (a relationship's "xl/SharedStrings.xml" for the part
// "xl/sharedStrings.xml") is looked for that way; -1 when it is missing.
zip_int64_t Locate(zip* archive, const std::string& part) {
  if (!archive) return -1;
  const zip_int64_t index = zip_name_locate(archive, part.c_str(), 0);
  return index >= 0 ? index : zip_name_locate(archive, part.c_str(), ZIP_FL_NOCASE);
}

// The directory's entry of a part; false when it is missing.
bool Stat(zip* archive, zip_int64_t index, zip_stat_t& st) {
  zip_stat_init(&st);
  return index >= 0 && zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &st) == 0;
}

// The sizes of a part, when it has them all, they can be true of the package and they are within
// limit.
bool StatWithinLimits(zip* archive, zip_int64_t index, std::uint64_t fileSize, std::uint64_t limit, zip_stat_t& st) {
  constexpr zip_uint64_t kSizes = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE;
  return Stat(archive, index, st) && (st.valid & kSizes) == kSizes && SizesFitFile(st, fileSize) &&
         InflatesWithinLimits(st.size, st.comp_size, limit);
}

// A part opened for inflating through libzip, read against the size it declares: a part that
// inflates to more stops at once, a damaged one shows as a failed read or a checksum failure at
// its end.
class PartFile {
 public:
  PartFile(zip* archive, zip_int64_t index, zip_uint64_t declared)
      : file_(zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0)), declared_(declared) {}
  ~PartFile() {
    if (file_) zip_fclose(file_);
  }
  PartFile(const PartFile&) = delete;
  PartFile& operator=(const PartFile&) = delete;

  bool IsOpen() const { return file_ != nullptr; }
  // The room a chunk of the part is read into: up to most; one more byte than declared shows a
  // part that inflates to more.
  std::size_t ChunkSize(std::size_t most) const {
    return static_cast<std::size_t>(std::min<zip_uint64_t>(most, declared_ + 1));
  }
  // The next bytes of the part, at most room of them: their count, 0 at its end, -1 when it is
  // damaged or inflates beyond what it declares.
  zip_int64_t Next(char* out, std::size_t room) {
    const zip_int64_t got = zip_fread(file_, out, room);
    if (got < 0 || total_ + static_cast<zip_uint64_t>(got) > declared_) return -1;
    total_ += static_cast<zip_uint64_t>(got);
    return got;
  }
  // Whether the part ended at the size it declares, with its checksum.
  bool Close() {
    const bool closed = zip_fclose(std::exchange(file_, nullptr)) == 0;
    return closed && total_ == declared_;
  }

 private:
  zip_file_t* file_;
  const zip_uint64_t declared_;
  zip_uint64_t total_ = 0;
};

// Inflates a part chunk by chunk into sink, on the calling thread.
bool Inflate(zip* archive, zip_int64_t index, const zip_stat_t& st, const ChunkSink& sink) {
  PartFile part(archive, index, st.size);
  if (!part.IsOpen()) return false;
  std::string chunk(part.ChunkSize(std::size_t{256} << 10), '\0');
  for (zip_int64_t got; (got = part.Next(chunk.data(), chunk.size())) != 0;)
    if (got < 0 || !sink(chunk.data(), static_cast<std::size_t>(got))) return false;
  return part.Close();
}

// Inflates a part on a worker thread a few chunks ahead of the calling thread, which hands them to
// sink as they come: the reading of the part's text then costs the caller nothing of its own time,
// and the memory it takes stays at those few chunks, no more than one chunk read on the calling
// thread took. The chunks are taken on the calling thread.
class InflatedAhead {
 public:
  static constexpr std::size_t kChunks = 4, kChunkSize = std::size_t{64} << 10;

  InflatedAhead(zip* archive, zip_int64_t index, const zip_stat_t& st) : part_(archive, index, st.size) {
    for (std::string& chunk : chunks_) chunk.resize(part_.ChunkSize(kChunkSize));
  }
  ~InflatedAhead() { Stop(); }
  InflatedAhead(const InflatedAhead&) = delete;
  InflatedAhead& operator=(const InflatedAhead&) = delete;

  bool Run(const ChunkSink& sink) {
    if (!part_.IsOpen()) return false;
    worker_ = std::thread([this] { Work(); });
    bool ok = true;
    for (std::size_t taken = 0;; ++taken) {
      zip_int64_t got;
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return made_ > taken; });
        got = sizes_[taken % kChunks];
      }
      if (got <= 0) {
        ok = got == 0;
        break;
      }
      ok = sink(chunks_[taken % kChunks].data(), static_cast<std::size_t>(got));
      {
        std::lock_guard lock(mutex_);
        taken_ = taken + 1;
      }
      changed_.notify_all();
      if (!ok) break;
    }
    Stop();
    return part_.Close() && ok;
  }

 private:
  void Work() {
    for (std::size_t made = 0;; ++made) {
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return stop_ || made - taken_ < kChunks; });
        if (stop_) return;
      }
      std::string& chunk = chunks_[made % kChunks];
      const zip_int64_t got = part_.Next(chunk.data(), chunk.size());
      {
        std::lock_guard lock(mutex_);
        sizes_[made % kChunks] = got;
        made_ = made + 1;
      }
      changed_.notify_all();
      if (got <= 0) return;
    }
  }

  void Stop() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
    if (worker_.joinable()) worker_.join();
  }

  PartFile part_;
  std::array<std::string, kChunks> chunks_;
  std::array<zip_int64_t, kChunks> sizes_{};
  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t made_ = 0, taken_ = 0;  // chunks inflated and handed on so far
  bool stop_ = false;
  std::thread worker_;
};

// Whether a part is plainly deflated, so that its compressed bytes can be inflated whole, and
// declares no more of them than deflate makes of its size at worst (they are read whole first).
bool InflatesWhole(const zip_stat_t& st) {
  constexpr zip_uint64_t kKinds = ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD | ZIP_STAT_CRC;
  return (st.valid & kKinds) == kKinds && st.comp_method == ZIP_CM_DEFLATE && st.encryption_method == ZIP_EM_NONE &&
         st.comp_size <= st.size + st.size / 1024 + 1024;
}

// Inflates a deflated part whole into out, sized as the part declares: a part that inflates to
// more or less than that, or whose checksum differs, is damaged.
bool InflateWhole(zip* archive, zip_int64_t index, const zip_stat_t& st, std::string& out) {
  std::string packed(static_cast<std::size_t>(st.comp_size), '\0');
  zip_file_t* f = zip_fopen_index(archive, static_cast<zip_uint64_t>(index), ZIP_FL_COMPRESSED);
  if (!f) return false;
  const bool read = zip_fread(f, packed.data(), packed.size()) == static_cast<zip_int64_t>(packed.size());
  if (zip_fclose(f) != 0 || !read) return false;
  const std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> inflater(
      libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
  if (!inflater) return false;
  out.resize(static_cast<std::size_t>(st.size));
  std::size_t got = 0;
  return libdeflate_deflate_decompress(inflater.get(), packed.data(), packed.size(), out.data(), out.size(), &got) ==
             LIBDEFLATE_SUCCESS &&
         got == out.size() && libdeflate_crc32(0, out.data(), out.size()) == st.crc;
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
  zip_error_t err;
  zip_error_init(&err);
  zip_source_t* source = FileSource::Create(file, &err);
  if (!source) {
    error = zip_error_strerror(&err);
    zip_error_fini(&err);
    return false;
  }
  zip_error_fini(&err);
  std::error_code ec;
  fileSize_ = std::filesystem::file_size(file, ec);
  return OpenSource(source, ZIP_RDONLY, error);
}

bool ZipPackage::OpenBytes(std::string_view bytes, std::string& error) {
  zip_error_t err;
  zip_error_init(&err);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &err);
  if (!source) {
    error = zip_error_strerror(&err);
    zip_error_fini(&err);
    return false;
  }
  zip_error_fini(&err);
  fileSize_ = bytes.size();
  return OpenSource(source, ZIP_RDONLY, error);
}

bool ZipPackage::OpenSource(zip_source_t* source, int flags, std::string& error) {
  zip_error_t err;
  zip_error_init(&err);
  archive_ = zip_open_from_source(source, flags, &err);
  if (!archive_) {
    error = zip_error_strerror(&err);
    zip_source_free(source);
  }
  zip_error_fini(&err);
  if (!archive_) return false;
  // Two entries of one name: this package would read the first, other programs the last.
  std::set<std::string> names;
  const zip_int64_t count = zip_get_num_entries(archive_, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(archive_, static_cast<zip_uint64_t>(i), 0);
    std::string folded = name ? name : "";
    for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!names.insert(std::move(folded)).second) {
      error = std::string("two parts are named ") + (name ? name : "");
      zip_discard(std::exchange(archive_, nullptr));
      return false;
    }
  }
  return true;
}

bool ZipPackage::Has(const std::string& part) const { return Locate(archive_, part) >= 0; }

std::uint64_t ZipPackage::Size(const std::string& part) const {
  zip_stat_t st;
  return Stat(archive_, Locate(archive_, part), st) && (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
}

std::uint64_t ZipPackage::MemoryBound(const std::string& part, std::uint64_t perCompressedByte) const {
  zip_stat_t st;
  return Stat(archive_, Locate(archive_, part), st) && (st.valid & ZIP_STAT_COMP_SIZE)
             ? MemoryBoundOf(st.comp_size, perCompressedByte)
             : 0;
}

std::vector<std::string> ZipPackage::Names() const {
  std::vector<std::string> names;
  const zip_int64_t count = archive_ ? zip_get_num_entries(archive_, 0) : 0;
  for (zip_int64_t i = 0; i < count; ++i)
    if (const char* name = zip_get_name(archive_, static_cast<zip_uint64_t>(i), 0)) names.emplace_back(name);
  return names;
}

bool ZipPackage::Read(const std::string& part, std::string& out) const { return ReadWhole(part, out, true); }

bool ZipPackage::ReadHeld(const std::string& part, std::string& out) const { return ReadWhole(part, out, false); }

bool ZipPackage::ReadWhole(const std::string& part, std::string& out, bool parsed) const {
  out.clear();
  const zip_int64_t index = Locate(archive_, part);
  zip_stat_t st;
  // A part read whole takes its inflated size in memory; one parsed takes more, in proportion.
  if (!StatWithinLimits(archive_, index, fileSize_, kMaxWholePartSize, st) ||
      (parsed && st.size > MemoryBoundOf(st.comp_size)))
    return false;
  if (InflatesWhole(st)) {
    const bool ok = InflateWhole(archive_, index, st, out);
    if (!ok) std::string().swap(out);
    return ok;
  }
  // Stored parts, and those compressed or encrypted some other way, go through libzip.
  const bool ok = Inflate(archive_, index, st, [&](const char* data, std::size_t size) {
    if (out.empty()) out.reserve(static_cast<std::size_t>(st.size));
    out.append(data, size);
    return true;
  });
  if (!ok) std::string().swap(out);
  return ok;
}

bool ZipPackage::Stream(const std::string& part, const ChunkSink& sink) const {
  const zip_int64_t index = Locate(archive_, part);
  zip_stat_t st;
  if (!StatWithinLimits(archive_, index, fileSize_, kMaxPartSize, st)) return false;
  if (st.size > kInflateAheadSize && sys::UsableProcessors() > 1) return InflatedAhead(archive_, index, st).Run(sink);
  if (st.size <= kInflateAheadSize && InflatesWhole(st)) {
    std::string whole;
    if (!InflateWhole(archive_, index, st, whole)) return false;
    // Handed on in the chunks a part read in chunks comes in.
    constexpr std::size_t kChunk = std::size_t{1} << 18;
    for (std::size_t at = 0; at < whole.size(); at += kChunk)
      if (!sink(whole.data() + at, std::min(kChunk, whole.size() - at))) return false;
    return true;
  }
  return Inflate(archive_, index, st, sink);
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
