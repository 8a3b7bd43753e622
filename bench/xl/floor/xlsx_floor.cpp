// The floor of any round trip of a workbook: every part of the package inflated once and the XML
// of its sheets deflated once (level 1), with libdeflate on one thread, nothing parsed and nothing
// written. compare_peers.py runs it beside the programs that open and save the same file.
//
//     xlsx_floor BOOK.xlsx
//
// Prints the bytes inflated and deflated.
#include <libdeflate.h>
#include <zip.h>

#include <cstdio>
#include <memory>
#include <string_view>

namespace {

bool IsSheet(std::string_view name) {
  return name.starts_with("xl/worksheets/") && name.ends_with(".xml") &&
         name.find('/', sizeof "xl/worksheets/" - 1) == std::string_view::npos;
}

// Memory written before it is read: not cleared first.
struct Buffer {
  std::unique_ptr<char[]> bytes;
  std::size_t size = 0;
  char* Take(std::size_t n) {
    if (n > size) bytes = std::make_unique_for_overwrite<char[]>(size = n);
    return bytes.get();
  }
};

// The part's text into text (its size in st.size).
bool ReadPart(zip_t* archive, zip_uint64_t index, const zip_stat_t& st, libdeflate_decompressor* inflater,
              Buffer& packed, Buffer& text) {
  const bool deflated = st.comp_method == ZIP_CM_DEFLATE;
  const std::size_t size = deflated ? st.comp_size : st.size;
  char* into = (deflated ? packed : text).Take(size);
  zip_file_t* file = zip_fopen_index(archive, index, deflated ? ZIP_FL_COMPRESSED : 0);
  if (!file) return false;
  const bool read = zip_fread(file, into, size) == static_cast<zip_int64_t>(size);
  zip_fclose(file);
  return read && (!deflated || libdeflate_deflate_decompress(inflater, into, size, text.Take(st.size), st.size,
                                                             nullptr) == LIBDEFLATE_SUCCESS);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: xlsx_floor BOOK.xlsx\n");
    return 2;
  }
  int code = 0;
  zip_t* archive = zip_open(argv[1], ZIP_RDONLY, &code);
  if (!archive) {
    std::fprintf(stderr, "%s: no zip package\n", argv[1]);
    return 1;
  }
  const std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> inflater(
      libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
  const std::unique_ptr<libdeflate_compressor, void (*)(libdeflate_compressor*)> deflater(
      libdeflate_alloc_compressor(1), libdeflate_free_compressor);
  unsigned long long inflated = 0, deflated = 0;
  Buffer packed, text, out;
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
    zip_stat_t st;
    if (zip_stat_index(archive, i, 0, &st) != 0 || !ReadPart(archive, i, st, inflater.get(), packed, text)) {
      std::fprintf(stderr, "%s: part %llu unreadable\n", argv[1], static_cast<unsigned long long>(i));
      zip_discard(archive);
      return 1;
    }
    inflated += st.size;
    if (!IsSheet(st.name)) continue;
    const std::size_t bound = libdeflate_deflate_compress_bound(deflater.get(), st.size);
    deflated += libdeflate_deflate_compress(deflater.get(), text.bytes.get(), st.size, out.Take(bound), bound);
  }
  zip_discard(archive);
  std::printf("inflated %llu bytes, deflated %llu bytes\n", inflated, deflated);
  return 0;
}
