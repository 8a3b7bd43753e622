// Reading texts: the shared strings part as it is inflated, and the rich text of its strings and of
// inline strings as their events arrive.
#include <algorithm>
#include <cstring>

#include "platform/xl/xlsx_read.h"
#include "platform/xl/xlsx_xml_stream.h"
#include "platform/xl/xlsx_zip.h"

namespace xl::xlsx {
namespace {

// Texts are kept in blocks of this size (a longer text takes a block of its own), so that the
// table grows without copying what it holds.
constexpr std::size_t kBlockSize = std::size_t{1} << 20;

// The <si> elements of <sst>, each made into a string as it ends.
class SharedStringsEvents : public XmlHandler {
 public:
  explicit SharedStringsEvents(SharedStrings& out) : out_(out) {}

  void Start(const char* name, const char**) override {
    const int depth = depth_++;
    if (depth == 1) inString_ = std::strcmp(name, "si") == 0;
    else if (depth > 1 && inString_) text_.Start(name, depth - 1);
  }
  void End(const char*) override {
    const int depth = --depth_;
    if (!inString_) return;
    if (depth > 1) {
      text_.End(depth - 1);
    } else if (depth == 1) {
      out_.Add(text_.Take());
      inString_ = false;
    }
  }
  void Text(const char* text, std::size_t size) override {
    if (inString_) text_.Text(text, size);
  }

 private:
  SharedStrings& out_;
  RichTextEvents text_;
  int depth_ = 0;
  bool inString_ = false;
};

}  // namespace

void SharedStrings::Add(std::string_view text) {
  if (blocks_.empty() || blocks_.back().capacity() - blocks_.back().size() < text.size()) {
    blocks_.emplace_back();
    blocks_.back().reserve(std::max(kBlockSize, text.size()));
  }
  std::string& block = blocks_.back();
  index_.push_back({static_cast<std::uint32_t>(blocks_.size() - 1), static_cast<std::uint32_t>(block.size()),
                    static_cast<std::uint32_t>(text.size())});
  block.append(text);
}

void RichTextEvents::Start(const char* name, int depth) {
  if (depth == 1 && std::strcmp(name, "r") == 0) {
    hasRuns_ = true;
    runTextSeen_ = false;
    inRun_ = true;
  } else if (depth == 1 && !plainSeen_ && std::strcmp(name, "t") == 0) {
    collecting_ = 1;
  } else if (depth == 2 && inRun_ && !runTextSeen_ && std::strcmp(name, "t") == 0) {
    collecting_ = 2;
  }
}

void RichTextEvents::End(int depth) {
  if (collecting_ != 0 && depth == collecting_) {
    if (collecting_ == 1) {
      plain_.swap(piece_);
      plainSeen_ = true;
    } else {
      runs_ += DecodeCharacterEscapes(piece_);
      runTextSeen_ = true;
    }
    piece_.clear();
    collecting_ = 0;
  } else if (depth == 1) {
    inRun_ = false;
  }
}

void RichTextEvents::Text(const char* text, std::size_t size) {
  if (collecting_ != 0) piece_.append(text, size);
}

std::string RichTextEvents::Take() {
  std::string text = hasRuns_                                   ? std::move(runs_)
                     : plain_.find("_x") == std::string::npos ? std::move(plain_)
                                                              : DecodeCharacterEscapes(plain_);
  plain_.clear(), runs_.clear(), piece_.clear();
  hasRuns_ = plainSeen_ = runTextSeen_ = inRun_ = false;
  collecting_ = 0;
  return text;
}

void ReadSharedStrings(const ZipPackage& zip, const std::string& part, SharedStrings& out) {
  SharedStringsEvents events(out);
  XmlStream xml(events);
  // A damaged table gives no strings at all rather than some.
  if (!zip.Stream(part, [&](const char* data, std::size_t size) { return xml.Feed(data, size); }) || !xml.Finish())
    out = SharedStrings();
}

}  // namespace xl::xlsx
