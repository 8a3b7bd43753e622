/*
 * Runs expat over a part in pieces and passes its elements and text to an XmlHandler, with the
 * parser's own memory counted against a per-thread limit. Expat's callbacks land in the private
 * Start and End, which keep the depth and the prefixes in scope and hand on bare element names.
 * Feed is called for each piece in order, then Finish once; a non-empty stopped_ makes both fail
 * from then on.
 */
#include "platform/xl/files/package/xlsx_xml_stream.h"

#include <expat.h>

#include <cstdlib>
#include <cstring>

namespace xl::xlsx {
namespace {

// The memory all parsers of a thread may hold at once. Real parts need a few kilobytes: the parser
// buffers no more than the tag it is in and the chunk it was handed.
constexpr std::size_t kParserMemory = std::size_t{64} << 20;
// Counted per thread, so a parser has to be created, fed and freed on the same thread for the
// count to hold.
thread_local std::size_t parserMemoryInUse = 0;

// Each block carries its size ahead of it, so that reallocations and frees keep the count.
constexpr std::size_t kHeader = alignof(std::max_align_t);

void* Allocate(std::size_t size) {
  // The limit check comes first, so size + kHeader below cannot overflow. The header itself is not
  // counted.
  if (size > kParserMemory - parserMemoryInUse) return nullptr;
  auto* block = static_cast<char*>(std::malloc(size + kHeader));
  if (!block) return nullptr;
  std::memcpy(block, &size, sizeof size);
  parserMemoryInUse += size;
  return block + kHeader;
}

void Release(void* p) {
  if (!p) return;
  char* block = static_cast<char*>(p) - kHeader;
  std::size_t size = 0;
  std::memcpy(&size, block, sizeof size);
  parserMemoryInUse -= size;
  std::free(block);
}

void* Reallocate(void* p, std::size_t size) {
  if (!p) return Allocate(size);
  char* block = static_cast<char*>(p) - kHeader;
  std::size_t old = 0;
  std::memcpy(&old, block, sizeof old);
  // Only the growth needs room: from 1000 to 3000 bytes takes 2000 more. On failure the old block
  // and the count stay as they were.
  if (size > old && size - old > kParserMemory - parserMemoryInUse) return nullptr;
  auto* grown = static_cast<char*>(std::realloc(block, size + kHeader));
  if (!grown) return nullptr;
  std::memcpy(grown, &size, sizeof size);
  parserMemoryInUse = parserMemoryInUse - old + size;
  return grown + kHeader;
}

const XML_Memory_Handling_Suite kBoundedMemory = {Allocate, Reallocate, Release};

}  // namespace

const char* Attribute(const char** attributes, const char* name) {
  // Steps over pairs, so a value that equals name is never taken for a name.
  for (; *attributes; attributes += 2)
    if (std::strcmp(*attributes, name) == 0) return attributes[1];
  return nullptr;
}

XmlStream::XmlStream(XmlHandler& handler)
    : handler_(handler), parser_(XML_ParserCreate_MM(nullptr, &kBoundedMemory, nullptr)) {
  if (!parser_) return;
  XML_SetUserData(parser_, this);
  XML_SetElementHandler(
      parser_, [](void* self, const XML_Char* name, const XML_Char** atts) { static_cast<XmlStream*>(self)->Start(name, atts); },
      [](void* self, const XML_Char* name) { static_cast<XmlStream*>(self)->End(name); });
  XML_SetCharacterDataHandler(parser_, [](void* self, const XML_Char* text, int size) {
    static_cast<XmlStream*>(self)->handler_.Text(text, static_cast<std::size_t>(size));
  });
  // Entity declarations are what lets a small part expand into a large text; no workbook has any.
  XML_SetEntityDeclHandler(parser_, [](void* self, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                       const XML_Char*, const XML_Char*, const XML_Char*) {
    static_cast<XmlStream*>(self)->Stop("the part declares entities");
  });
}

void XmlStream::Start(const char* name, const char** attributes) {
  // Scopes left by an earlier sibling go first, then this element's declarations come in, since
  // they already apply to its own name.
  prefixes_.Open(depth_);
  prefixes_.DeclareAll(depth_, attributes);
  ++depth_;
  handler_.Start(prefixes_.Bare(name), attributes);
}

void XmlStream::End(const char* name) {
  // Back to the depth Start used for this element; its own declarations survive Close, so its name
  // is stripped as it was there.
  prefixes_.Close(--depth_);
  handler_.End(prefixes_.Bare(name));
}

XmlStream::~XmlStream() {
  if (parser_) XML_ParserFree(parser_);
}

bool XmlStream::Feed(const char* data, std::size_t size) {
  if (!parser_ || !stopped_.empty()) return false;
  // Expat takes an int length: larger pieces go in parts.
  constexpr std::size_t kPiece = std::size_t{1} << 30;
  for (std::size_t at = 0; at < size; at += kPiece) {
    const std::size_t n = size - at < kPiece ? size - at : kPiece;
    if (XML_Parse(parser_, data + at, static_cast<int>(n), XML_FALSE) != XML_STATUS_OK) return false;
  }
  return stopped_.empty();
}

bool XmlStream::Finish() {
  if (!parser_ || !stopped_.empty()) return false;
  // The empty final piece tells expat the input is over, which turns an element still open into an
  // error.
  return XML_Parse(parser_, "", 0, XML_TRUE) == XML_STATUS_OK && stopped_.empty();
}

void XmlStream::Stop(const std::string& reason) {
  // The first reason wins, and an empty one is replaced because stopped_ doubles as the flag.
  if (stopped_.empty()) stopped_ = reason.empty() ? "stopped" : reason;
  XML_StopParser(parser_, XML_FALSE);
}

long long XmlStream::ByteIndex() const { return parser_ ? XML_GetCurrentByteIndex(parser_) : -1; }

std::string XmlStream::Error() const {
  if (!stopped_.empty()) return stopped_;
  if (!parser_) return "out of memory";
  return std::string(XML_ErrorString(XML_GetErrorCode(parser_))) + " at line " +
         std::to_string(XML_GetCurrentLineNumber(parser_));
}

// Also false for a part that declares entities or exceeds the parser's memory; empty input fails
// in Finish.
bool WellFormedXml(std::string_view xml) {
  struct Nothing : XmlHandler {
    void Start(const char*, const char**) override {}
    void End(const char*) override {}
    void Text(const char*, std::size_t) override {}
  } nothing;
  XmlStream stream(nothing);
  return stream.Feed(xml.data(), xml.size()) && stream.Finish();
}

}  // namespace xl::xlsx
