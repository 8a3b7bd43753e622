#include "platform/xl/files/package/xlsx_deflate.h"

#include <libdeflate.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

#include "platform/system/processors.h"
#include "platform/xl/files/package/xlsx_deflate_join.h"

namespace xl::xlsx {
namespace {

// The fastest level: sheets are most of a package and it costs them little in size.
constexpr int kLevel = 1;

[[noreturn]] void CouldNotCompress() { throw std::runtime_error("a part could not be compressed"); }

}  // namespace

std::uint64_t DeflatedPart::CompressedSize() const {
  std::uint64_t total = 0;
  for (const std::string& p : pieces) total += p.size();
  return total;
}

struct PartDeflater::Piece {
  std::string text, out;
  // The room the piece is deflated into, taken by the thread making the text (see Cut); only the
  // part of it written to is ever touched.
  std::unique_ptr<char[]> room;
  std::size_t roomSize = 0, packed = 0;
  bool last = false;
  bool done = false;  // deflated (under the deflater's lock when there are workers)
  std::uint32_t crc = 0;
  std::uint64_t size = 0;
};

unsigned PartDeflater::DefaultWorkers() {
  const unsigned processors = sys::UsableProcessors();
  return processors > 1 ? processors : 0;
}

PartDeflater::PartDeflater(unsigned workers) : workers_(workers) {
  text_.reserve(kPieceSize);
  AddCompressor();
}

void PartDeflater::AddCompressor() {
  // The compressors' tables are taken on this thread, from the heap the rest of the save reuses.
  compressors_.emplace_back(libdeflate_alloc_compressor(kLevel), libdeflate_free_compressor);
  if (!compressors_.back()) throw std::bad_alloc();
}

void PartDeflater::StartWorkers() {
  try {
    for (unsigned i = 0; i < workers_; ++i) {
      AddCompressor();
      threads_.emplace_back([this, c = compressors_.back().get()] { Work(c); });
    }
  } catch (...) {
    Stop();
    throw;
  }
}

PartDeflater::~PartDeflater() { Stop(); }

void PartDeflater::Stop() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : threads_)
    if (t.joinable()) t.join();
}

void PartDeflater::Add(std::string_view text) {
  if (!open_) {
    pieces_.emplace_back();
    open_ = true;
  }
  // The pieces are cut at fixed places in the text, wherever the calls split it.
  while (!text.empty()) {
    const std::size_t n = std::min(text.size(), kPieceSize - text_.size());
    text_.append(text.data(), n);
    text.remove_prefix(n);
    if (text_.size() == kPieceSize) Cut(false);
  }
}

void PartDeflater::EndPart() {
  if (!open_) Add({});
  Cut(true);
  open_ = false;
}

void PartDeflater::Cut(bool last) {
  auto piece = std::make_shared<Piece>();
  piece->last = last;
  piece->text.swap(text_);
  text_.reserve(kPieceSize);
  // The room for the compressed piece is taken here, and the piece is copied out at its size and
  // its text let go here too (Fit): the workers take and give back no memory, so what stays comes
  // from this thread's heap, which the package written next reuses.
  piece->roomSize =
      libdeflate_deflate_compress_bound(compressors_.front().get(), piece->text.size()) + kOpenStreamGrowth;
  piece->room = std::make_unique_for_overwrite<char[]>(piece->roomSize);
  const bool alone = last && pieces_.back().empty();
  pieces_.back().push_back(piece);
  unfitted_.push_back(piece);
  if (alone || workers_ == 0) {
    // A part of one piece is small: deflated here, as is everything without workers.
    Deflate(*piece, compressors_.front().get());
    piece->done = true;
  } else {
    // The workers start with the first part of several pieces: a small workbook is saved without.
    if (threads_.empty()) StartWorkers();
    // Pieces waiting or being deflated are bounded, and with them the memory they take: one
    // waits for each worker, ready when it is done with its own.
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return queue_.size() + busy_ < 2 * workers_ || failure_; });
    Rethrow();
    queue_.push_back(std::move(piece));
    lock.unlock();
    wake_.notify_one();
  }
  Fit();
}

void PartDeflater::Fit() {
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      if (unfitted_.empty() || !unfitted_.front()->done) return;
    }
    Piece& piece = *unfitted_.front();
    piece.out.assign(piece.room.get(), piece.packed);
    piece.room.reset();
    std::string().swap(piece.text);
    unfitted_.pop_front();
  }
}

void PartDeflater::Deflate(Piece& piece, libdeflate_compressor* compressor) {
  auto* room = reinterpret_cast<unsigned char*>(piece.room.get());
  const std::size_t packed = libdeflate_deflate_compress(compressor, piece.text.data(), piece.text.size(), room,
                                                         piece.roomSize - kOpenStreamGrowth);
  if (packed == 0) CouldNotCompress();
  // A piece before the last of its part leads on to the next.
  piece.packed = piece.last ? packed : LeaveDeflateStreamOpen(room, packed, piece.roomSize);
  if (piece.packed == 0) CouldNotCompress();
  Measure(piece);
}

void PartDeflater::Measure(Piece& piece) {
  piece.crc = libdeflate_crc32(0, piece.text.data(), piece.text.size());
  piece.size = piece.text.size();
}

void PartDeflater::Work(libdeflate_compressor* compressor) {
  for (;;) {
    std::shared_ptr<Piece> piece;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
      if (queue_.empty()) return;
      piece = std::move(queue_.front());
      queue_.pop_front();
      ++busy_;
    }
    std::exception_ptr failed;
    try {
      Deflate(*piece, compressor);
    } catch (...) {
      failed = std::current_exception();
    }
    {
      std::lock_guard lock(mutex_);
      --busy_;
      piece->done = true;
      if (failed && !failure_) failure_ = failed;
    }
    done_.notify_all();
  }
}

void PartDeflater::Rethrow() {
  if (failure_) std::rethrow_exception(failure_);
}

std::vector<DeflatedPart> PartDeflater::Finish() {
  if (open_) EndPart();
  {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return (queue_.empty() && busy_ == 0) || failure_; });
    Rethrow();
  }
  Fit();
  std::vector<DeflatedPart> parts;
  parts.reserve(pieces_.size());
  for (auto& pieces : pieces_) {
    DeflatedPart& part = parts.emplace_back();
    for (const auto& piece : pieces) {
      part.crc = static_cast<std::uint32_t>(crc32_combine64(part.crc, piece->crc, static_cast<z_off64_t>(piece->size)));
      part.size += piece->size;
      part.pieces.push_back(std::move(piece->out));
    }
  }
  pieces_.clear();
  return parts;
}

}  // namespace xl::xlsx

namespace xl::xlsx {
namespace {

class DeflatedPartSource {
 public:
  explicit DeflatedPartSource(DeflatedPart part) : part_(std::move(part)) { zip_error_init(&error_); }
  ~DeflatedPartSource() { zip_error_fini(&error_); }

  static zip_int64_t Callback(void* self, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
    auto* source = static_cast<DeflatedPartSource*>(self);
    if (cmd != ZIP_SOURCE_FREE) return source->Handle(data, len, cmd);
    delete source;
    return 0;
  }

 private:
  zip_int64_t Handle(void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
    switch (cmd) {
      case ZIP_SOURCE_OPEN:
        // The pieces read are let go: the part is handed over once.
        if (piece_ != 0 || at_ != 0) {
          zip_error_set(&error_, ZIP_ER_OPNOTSUPP, 0);
          return -1;
        }
        return 0;
      case ZIP_SOURCE_READ: return Read(static_cast<char*>(data), len);
      case ZIP_SOURCE_CLOSE: return 0;
      case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        st->size = part_.size;
        st->comp_size = compressedSize_;
        st->crc = part_.crc;
        st->comp_method = ZIP_CM_DEFLATE;
        st->encryption_method = ZIP_EM_NONE;
        st->valid |= ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC | ZIP_STAT_COMP_METHOD |
                     ZIP_STAT_ENCRYPTION_METHOD;
        return sizeof(zip_stat_t);
      }
      case ZIP_SOURCE_ERROR: return zip_error_to_data(&error_, data, len);
      case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
      default: zip_error_set(&error_, ZIP_ER_OPNOTSUPP, 0); return -1;
    }
  }

  zip_int64_t Read(char* data, zip_uint64_t len) {
    zip_uint64_t given = 0;
    while (given < len && piece_ < part_.pieces.size()) {
      std::string& piece = part_.pieces[piece_];
      const std::size_t n = std::min<std::size_t>(piece.size() - at_, static_cast<std::size_t>(len - given));
      std::memcpy(data + given, piece.data() + at_, n);
      at_ += n;
      given += n;
      if (at_ == piece.size()) {
        std::string().swap(piece);
        ++piece_;
        at_ = 0;
      }
    }
    return static_cast<zip_int64_t>(given);
  }

  DeflatedPart part_;
  const std::uint64_t compressedSize_ = part_.CompressedSize();
  std::size_t piece_ = 0, at_ = 0;
  zip_error_t error_;
};

}  // namespace

zip_source_t* DeflatedSource(zip_t* archive, DeflatedPart part) {
  auto* self = new DeflatedPartSource(std::move(part));
  zip_source_t* source = zip_source_function(archive, &DeflatedPartSource::Callback, self);
  if (!source) delete self;
  return source;
}

}  // namespace xl::xlsx
