// Reading texts: the shared strings part as it is inflated, and the rich text of its strings and of
// inline strings as their events arrive.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/xl/files/parts/xlsx_read.h"
#include "platform/xl/files/parts/xlsx_style_map.h"
#include "platform/xl/files/parts/xlsx_write.h"
#include "platform/xl/files/package/xlsx_xml_stream.h"
#include "platform/xl/files/package/xlsx_zip.h"

namespace xl::xlsx {
namespace {

// What the table may cost for each compressed byte of its part, measured by what it really costs: a
// string takes its 12-byte slot beside its text, and a column of one short text repeated (the
// 17 bytes of "<si><t>a</t></si>", which deflate packs some 260 to 1) costs some 200 bytes of table
// for each byte of the part. Millions of empty strings packed a thousand to one would cost over
// 2,000: they are refused.
constexpr std::uint64_t kMaxStringsMemoryPerCompressedByte = 400;

// Texts are kept in blocks of this size (a longer text takes a block of its own), so that the
// table grows without copying what it holds.
constexpr std::size_t kBlockSize = std::size_t{1} << 20;

// The <si> elements of <sst>, each made into a string as it ends.
class SharedStringsEvents : public XmlHandler {
 public:
  SharedStringsEvents(SharedStrings& out, const FileColors* colors) : out_(out), text_(colors) {}

  void Start(const char* name, const char** atts) override {
    const int depth = depth_++;
    if (depth == 1) inString_ = std::strcmp(name, "si") == 0;
    else if (depth > 1 && inString_) text_.Start(name, depth - 1, atts);
  }
  void End(const char*) override {
    const int depth = --depth_;
    if (!inString_) return;
    if (depth > 1) {
      text_.End(depth - 1);
    } else if (depth == 1) {
      CharacterRuns runs;
      bool blanksUnmarked = false;
      std::string phonetic;
      std::string text = text_.Take(&runs, &blanksUnmarked, &phonetic);
      out_.Add(text, std::move(runs), blanksUnmarked, std::move(phonetic));
      inString_ = false;
    }
  }
  void Text(const char* text, std::size_t size) override {
    if (inString_) text_.Text(text, size);
  }
  // The memory the strings read so far take: what the table holds, charged as it grows.
  std::uint64_t Taken() const { return out_.Memory(); }

 private:
  SharedStrings& out_;
  RichTextEvents text_;
  int depth_ = 0;
  bool inString_ = false;
};

}  // namespace

void SharedStrings::Add(std::string_view text, CharacterRuns runs, bool blanksUnmarked, std::string phonetic) {
  // A map entry of runs takes some 48 bytes beside them.
  if (!runs.empty()) memory_ += 48 + runs.size() * sizeof(CharacterRun);
  if (!runs.empty()) runs_[static_cast<std::uint32_t>(size_)] = std::move(runs);
  if (!phonetic.empty()) {
    memory_ += 48 + phonetic.capacity();
    phonetic_[static_cast<std::uint32_t>(size_)] = std::move(phonetic);
  }
  if (blanksUnmarked) {
    blanksUnmarked_.push_back(static_cast<std::uint32_t>(size_));
    memory_ += sizeof(std::uint32_t);
  }
  if (blocks_.empty() || blocks_.back().capacity() - blocks_.back().size() < text.size()) {
    blocks_.emplace_back();
    blocks_.back().reserve(std::max(kBlockSize, text.size()));
    memory_ += blocks_.back().capacity();
  }
  if ((size_ & (kPieceSlots - 1)) == 0) {
    slots_.push_back(std::make_unique_for_overwrite<Slot[]>(kPieceSlots));
    memory_ += kPieceSlots * sizeof(Slot);
  }
  std::string& block = blocks_.back();
  slots_.back()[size_ & (kPieceSlots - 1)] = {static_cast<std::uint32_t>(blocks_.size() - 1),
                                              static_cast<std::uint32_t>(block.size()),
                                              static_cast<std::uint32_t>(text.size())};
  ++size_;
  block.append(text);
}

void RichTextEvents::Start(const char* name, int depth, const char** atts) {
  // A phonetic reading and its properties are kept as XML, each element as it came; the font of the
  // properties becomes the workbook's first (the saved styles list fonts of their own).
  const bool properties = depth == 1 && std::strcmp(name, "phoneticPr") == 0;
  if (!phoneticOpen_.empty() || properties || (depth == 1 && std::strcmp(name, "rPh") == 0)) {
    phonetic_ += '<';
    phonetic_ += name;
    for (const char** a = atts; a && a[0]; a += 2) {
      phonetic_ += ' ';
      phonetic_ += a[0];
      phonetic_ += "=\"";
      AppendAttributeValue(phonetic_, properties && std::strcmp(a[0], "fontId") == 0 ? "0" : a[1]);
      phonetic_ += '"';
    }
    phonetic_ += '>';
    phoneticOpen_.emplace_back(name);
    return;
  }
  if (depth == 1 && std::strcmp(name, "r") == 0) {
    // A plain text ahead of the runs stands before their texts.
    if (!hasRuns_ && plainSeen_) AppendRunText(DecodeCharacterEscapes(plain_));
    hasRuns_ = true;
    runTextSeen_ = false;
    inRun_ = true;
    runHasFont_ = false;
    runFont_ = RunFont{};
  } else if (depth == 2 && inRun_ && std::strcmp(name, "rPr") == 0) {
    runHasFont_ = inRunProperties_ = true;
  } else if (depth == 3 && inRunProperties_ && atts) {
    RunProperty(name, atts);
  } else if (depth == 1 && !plainSeen_ && std::strcmp(name, "t") == 0) {
    collecting_ = 1;
  } else if (depth == 2 && inRun_ && !runTextSeen_ && std::strcmp(name, "t") == 0) {
    collecting_ = 2;
  }
  if (collecting_ != 0 && atts && KeepsBlanks(Attribute(atts, "xml:space"))) blanksMarked_ = true;
}

void RichTextEvents::End(int depth) {
  if (!phoneticOpen_.empty()) {
    phonetic_ += "</" + phoneticOpen_.back() + ">";
    phoneticOpen_.pop_back();
    return;
  }
  if (collecting_ != 0 && depth == collecting_) {
    endBlanks_ = endBlanks_ || HasEndBlanks(piece_);
    if (collecting_ == 1) {
      if (hasRuns_) AppendRunText(DecodeCharacterEscapes(piece_));
      else plain_.swap(piece_);
      plainSeen_ = true;
    } else {
      const std::string text = DecodeCharacterEscapes(piece_);
      const std::uint32_t units = AppendRunText(text);
      if (runHasFont_ && units > 0) characterRuns_.push_back({units_ - units, units, runFont_});
      runTextSeen_ = true;
    }
    piece_.clear();
    collecting_ = 0;
  } else if (depth == 2) {
    inRunProperties_ = false;
  } else if (depth == 1) {
    inRun_ = false;
  }
}

// One property of a run's font: <rFont>, <b>, <i>, <strike>, <sz>, <u>, <vertAlign>, <color> (by rgb,
// theme or palette index).
void RichTextEvents::RunProperty(const char* name, const char** atts) {
  const char* val = Attribute(atts, "val");
  const bool on = val == nullptr || (std::strcmp(val, "0") != 0 && std::strcmp(val, "false") != 0);
  if (std::strcmp(name, "rFont") == 0 && val) {
    runFont_.name = val;
  } else if (std::strcmp(name, "b") == 0) {
    runFont_.bold = on;
  } else if (std::strcmp(name, "i") == 0) {
    runFont_.italic = on;
  } else if (std::strcmp(name, "strike") == 0) {
    runFont_.strikethrough = on;
  } else if (std::strcmp(name, "sz") == 0 && val) {
    runFont_.size = std::strtod(val, nullptr);
  } else if (std::strcmp(name, "u") == 0) {
    if (const AlignEntry* e = UnderlineByName(val && *val ? val : "single")) runFont_.underline = e->value;
  } else if (std::strcmp(name, "vertAlign") == 0 && val) {
    runFont_.superscript = std::strcmp(val, "superscript") == 0;
    runFont_.subscript = std::strcmp(val, "subscript") == 0;
  } else if (std::strcmp(name, "color") == 0) {
    static const FileColors kDefaultColors{ReadThemeColors(""), {}};
    long color = 0;
    if (FileColor(Attribute(atts, "rgb"), Attribute(atts, "theme"), Attribute(atts, "indexed"), Attribute(atts, "tint"),
                  colors_ ? *colors_ : kDefaultColors, color))
      runFont_.color = color;
  }
}

std::uint32_t RichTextEvents::AppendRunText(const std::string& text) {
  const std::uint32_t units = Utf16Length(text);
  units_ += units;
  runs_ += text;
  return units;
}

void RichTextEvents::Text(const char* text, std::size_t size) {
  if (!phoneticOpen_.empty()) AppendEscaped(phonetic_, std::string_view(text, size));
  else if (collecting_ != 0) piece_.append(text, size);
}

std::string RichTextEvents::Take(CharacterRuns* runs, bool* blanksUnmarked, std::string* phonetic) {
  if (phonetic) phonetic->swap(phonetic_);
  phonetic_.clear();
  phoneticOpen_.clear();
  if (runs) runs->swap(characterRuns_);
  if (blanksUnmarked) *blanksUnmarked = endBlanks_ && !blanksMarked_;
  blanksMarked_ = endBlanks_ = false;
  characterRuns_.clear();
  units_ = 0;
  runHasFont_ = inRunProperties_ = false;
  std::string text = hasRuns_ ? std::move(runs_) : PlainText(std::move(plain_));
  plain_.clear(), runs_.clear(), piece_.clear();
  hasRuns_ = plainSeen_ = runTextSeen_ = inRun_ = false;
  collecting_ = 0;
  return text;
}

std::string RichTextEvents::PlainText(std::string text) {
  return text.find("_x") == std::string::npos ? std::move(text) : DecodeCharacterEscapes(text);
}

bool ReadSharedStrings(const ZipPackage& zip, const std::string& part, SharedStrings& out,
                       const FileColors* colors) {
  SharedStringsEvents events(out, colors);
  XmlStream xml(events);
  // Strings may take memory only in proportion to the part's compressed size: a few kilobytes of
  // empty strings, packed a thousand to one, would otherwise make millions of them.
  const std::uint64_t bound = zip.MemoryBound(part, kMaxStringsMemoryPerCompressedByte);
  if (zip.Stream(part, [&](const char* data, std::size_t size) { return xml.Feed(data, size) && events.Taken() <= bound; }) &&
      xml.Finish() && events.Taken() <= bound)
    return true;
  out = SharedStrings();
  return false;
}

}  // namespace xl::xlsx
