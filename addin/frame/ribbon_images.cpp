/*
 * Turns a control's id, tag and switch states into a bitmap number, and that number into the path
 * of a checked file. RibbonImageNumber decides first; for favourite entries it hands the tag to
 * GetFavoriteImageNumber, which cuts out the name with GetLastPathPart and judges its extension.
 * LoadRibbonPicture takes the resulting number, where 0 means no picture.
 */
#include "addin/frame/ribbon_images.h"

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>

#include "common/data_paths.h"
#include "platform/vb/strings.h"

namespace qor {
namespace {

// Controls whose picture has a fixed number, in the order the ids are compared.
const std::map<std::string, int>& FixedPictures() {
  // The number is not always the one in the id: custMenu51 has 513.
  static const std::map<std::string, int> table = {
      {"Button10", 10},     {"custMenu11", 11},   {"custMenu12", 12},   {"Button15", 15},
      {"Button161", 161},   {"Button211", 211},   {"Button212", 212},   {"Button213", 213},
      {"Button221", 221},   {"Button222", 222},   {"Button231", 231},   {"Button333", 333},
      {"custMenu41", 41},   {"Button4108", 4108}, {"custMenu42", 42},   {"custMenu43", 43},
      {"custMenu45", 45},   {"Button510", 510},   {"Button511", 511},   {"Button512", 512},
      {"custMenu51", 513},  {"Button553", 553},   {"Button554", 554},   {"Button555", 555},
      {"custMenu560", 560}, {"Button573", 573},   {"Button6101", 6101}, {"Button6102", 6102},
      {"Button6103", 6103}, {"custMenu710", 710}, {"Button71", 71},     {"Button72", 72},
      {"Button75", 75},     {"Button91", 91},
  };
  return table;
}

bool OneOf(const std::string& ext, std::initializer_list<const char*> list) {
  for (const char* e : list)
    if (ext == e) return true;
  return false;
}

}  // namespace

int RibbonImageNumber(const std::string& id, const std::string& tag, bool networkModeOn, bool liveInputOn) {
  if (id == "Button09") return networkModeOn ? 93 : 92;
  if (id == "Button460") return liveInputOn ? 461 : 460;
  // Exact ids must be looked up before the prefix tests below: Button6101 also begins with
  // Button61 and would otherwise be taken for a favourite entry.
  if (auto it = FixedPictures().find(id); it != FixedPictures().end()) return it->second;
  if (id.compare(0, 10, "custMenu61") == 0 && id.size() >= 10) return 6104;
  if (id.compare(0, 8, "Button61") == 0 && id.size() >= 8) return GetFavoriteImageNumber(tag);
  return 0;
}

int GetFavoriteImageNumber(const std::string& path) {
  std::string name = GetLastPathPart(path, true, "/");
  std::size_t dot = name.rfind('.');
  std::string ext = dot == std::string::npos ? std::string() : vb::UCase(name.substr(dot + 1));
  bool web = path.find("http") != std::string::npos;
  // A web target is not judged by its ending: a path holding "http" and ending in .pdf gives 6113,
  // not 6109.
  if (web) ext.clear();
  if (OneOf(ext, {"DOC", "DOCX", "DOCM"})) return 6105;
  if (OneOf(ext, {"XLS", "XLSX", "XLSM"})) return 6106;
  if (OneOf(ext, {"PPT", "PPTX", "PPTM"})) return 6107;
  if (OneOf(ext, {"MDB", "ACCDB"})) return 6108;
  if (ext == "PDF") return 6109;
  if (OneOf(ext, {"BMP", "JPG"})) return 6110;
  if (OneOf(ext, {"MP4", "AVI", "WMV", "ASF", "RM", "MPG"})) return 6111;
  if (OneOf(ext, {"MP3", "M4A"})) return 6112;
  if (ext == "EXE") return 6115;
  // Only unlisted extensions get here, so notes.txt gives 6114; a name without a dot goes on to
  // 6104.
  if (!ext.empty()) return 6114;
  return web ? 6113 : 6104;
}

vb::Variant LoadRibbonPicture(int number) {
  if (number <= 0) return {};
  std::filesystem::path file =
      std::filesystem::path(ProgramFolder()) / "ribbon" / (std::to_string(number) + ".bmp");
  std::ifstream in(file, std::ios::binary);
  char magic[2] = {};
  // A missing file or one shorter than two bytes fails the read; "BM" is the signature that opens
  // a BMP file.
  if (!in.read(magic, 2) || magic[0] != 'B' || magic[1] != 'M') return {};
  return vb::Variant(file.string());
}

std::string GetLastPathPart(const std::string& text, bool keepExtension, const std::string& separator) {
  if (text.empty()) return {};
  // rfind of an empty separator would match at the end of the text and leave an empty part, so
  // that case counts as not found.
  std::size_t at = separator.empty() ? std::string::npos : text.rfind(separator);
  std::string part = at == std::string::npos ? text : text.substr(at + separator.size());
  if (keepExtension) return part;
  std::size_t dot = part.rfind('.');
  // A last part without "." stays whole.
  return dot == std::string::npos ? part : part.substr(0, dot);
}

}  // namespace qor
