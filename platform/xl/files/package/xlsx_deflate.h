// Compressing the parts of a package being written, off the thread that makes them: the text of
// each part is cut into pieces as it comes, and workers, one a processor, deflate the pieces while
// the next ones are being made. Each piece is deflated on its own with libdeflate and, but for the
// last of a part, left open to the next (xlsx_deflate_join.h), so the pieces of a part follow one
// another as one deflate stream; what comes out depends on the text alone, never on the number of
// workers or on which finished first, so the same workbook always gives the same bytes.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

struct libdeflate_compressor;
struct zip;
struct zip_source;

namespace xl::xlsx {

// One part deflated: its pieces of compressed bytes in order, the checksum and size of its text.
struct DeflatedPart {
  std::vector<std::string> pieces;
  std::uint32_t crc = 0;
  std::uint64_t size = 0;
  std::uint64_t CompressedSize() const;
};

class PartDeflater {
 public:
  // The text of a part is deflated in pieces of this size.
  static constexpr std::size_t kPieceSize = std::size_t{256} << 10;

  // workers: the threads that deflate; 0 deflates each piece on the calling thread as it is cut.
  explicit PartDeflater(unsigned workers = DefaultWorkers());
  // Waits for the workers (a failed write leaves them nothing more to do).
  ~PartDeflater();
  PartDeflater(const PartDeflater&) = delete;
  PartDeflater& operator=(const PartDeflater&) = delete;

  // The text of the current part, in any number of calls.
  void Add(std::string_view text);
  // Ends the current part; the next Add starts another.
  void EndPart();
  // Every part ended so far, in the order they were made; throws what a worker failed with.
  std::vector<DeflatedPart> Finish();

  // A worker for each processor the process may run on: the thread making the text sleeps while
  // it waits for them. None on one processor.
  static unsigned DefaultWorkers();

 private:
  struct Piece;

  void AddCompressor();
  void StartWorkers();
  void Stop();
  void Cut(bool last);
  void Fit();
  void Deflate(Piece& piece, libdeflate_compressor* compressor);
  static void Measure(Piece& piece);
  void Work(libdeflate_compressor* compressor);
  void Rethrow();

  std::vector<std::vector<std::shared_ptr<Piece>>> pieces_;  // by part, in order
  std::deque<std::shared_ptr<Piece>> unfitted_;              // deflated into more room than they need
  std::string text_;
  bool open_ = false;  // a part has begun and not ended
  // The calling thread's first, then one a worker.
  std::vector<std::unique_ptr<libdeflate_compressor, void (*)(libdeflate_compressor*)>> compressors_;

  std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::deque<std::shared_ptr<Piece>> queue_;
  std::size_t busy_ = 0;
  bool stop_ = false;
  std::exception_ptr failure_;
  const unsigned workers_;
  std::vector<std::thread> threads_;
};

// A source for libzip that hands it a part already deflated, which it copies as it is; the source
// owns the part and lets each piece go once it has been read.
zip_source* DeflatedSource(zip* archive, DeflatedPart part);

}  // namespace xl::xlsx
