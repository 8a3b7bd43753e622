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
#include <string>
#include <string_view>

namespace {

bool IsSheet(std::string_view name) {
  return name.starts_with("xl/worksheets/") && name.ends_with(".xml") &&
         name.find('/', sizeof "xl/worksheets/" - 1) == std::string_view::npos;
}

bool ReadPart(zip_t* archive, zip_uint64_t index, const zip_stat_t& st, libdeflate_decompressor* inflater,
              std::string& text) {
  const bool deflated = st.comp_method == ZIP_CM_DEFLATE;
  std::string packed(deflated ? st.comp_size : st.size, '\0');
  zip_file_t* file = zip_fopen_index(archive, index, deflated ? ZIP_FL_COMPRESSED : 0);
  if (!file) return false;
  const bool read = zip_fread(file, packed.data(), packed.size()) == static_cast<zip_int64_t>(packed.size());
  zip_fclose(file);
  if (!read) return false;
  if (!deflated) {
    text.swap(packed);
    return true;
  }
  text.resize(st.size);
  return libdeflate_deflate_decompress(inflater, packed.data(), packed.size(), text.data(), text.size(), nullptr) ==
         LIBDEFLATE_SUCCESS;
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
  std::string text, packed;
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
    zip_stat_t st;
    if (zip_stat_index(archive, i, 0, &st) != 0 || !ReadPart(archive, i, st, inflater.get(), text)) {
      std::fprintf(stderr, "%s: part %llu unreadable\n", argv[1], static_cast<unsigned long long>(i));
      zip_discard(archive);
      return 1;
    }
    inflated += text.size();
    if (!IsSheet(st.name)) continue;
    packed.resize(libdeflate_deflate_compress_bound(deflater.get(), text.size()));
    deflated += libdeflate_deflate_compress(deflater.get(), text.data(), text.size(), packed.data(), packed.size());
  }
  zip_discard(archive);
  std::printf("inflated %llu bytes, deflated %llu bytes\n", inflated, deflated);
  return 0;
}
