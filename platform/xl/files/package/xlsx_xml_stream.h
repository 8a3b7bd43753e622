// An event parser (expat) for parts that are read as they are inflated: elements are handed to a
// handler as they open and close, their text in pieces, so a part of any size costs only what the
// handler keeps of it.
//
// The parser itself takes at most a fixed amount of memory: a single tag or name larger than that
// (what only a damaged or hostile part holds) fails the part. A part that declares entities fails
// too, so that no text can grow by expansion. Elements reach the handler by their bare names where
// the part writes them under a prefix of a namespace of bare names (xlsx_namespaces.h).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/xl/files/package/xlsx_namespaces.h"

struct XML_ParserStruct;

namespace xl::xlsx {

class XmlHandler {
 public:
  virtual ~XmlHandler() = default;
  // attributes: name, value, name, value, …, nullptr.
  virtual void Start(const char* name, const char** attributes) = 0;
  virtual void End(const char* name) = 0;
  virtual void Text(const char* text, std::size_t size) = 0;
};

// The value of an attribute of a start tag; nullptr when the tag has none of that name.
const char* Attribute(const char** attributes, const char* name);

class XmlStream {
 public:
  explicit XmlStream(XmlHandler& handler);
  ~XmlStream();
  XmlStream(const XmlStream&) = delete;
  XmlStream& operator=(const XmlStream&) = delete;

  // Parses the next piece of the part; false once the part is found bad or the handler stopped.
  bool Feed(const char* data, std::size_t size);
  // Ends the part; false when it is incomplete or bad.
  bool Finish();
  // Stops the parsing from inside a handler, with a reason.
  void Stop(const std::string& reason);
  // Why the part failed.
  std::string Error() const;
  // Whether a handler stopped the parsing.
  bool Stopped() const { return !stopped_.empty(); }
  // Whether a prefix of bare names is declared where the parser stands (xlsx_namespaces.h).
  bool BarePrefixesInScope() const { return !prefixes_.Empty(); }
  // Where in the part the event being handled begins (bytes from the start).
  long long ByteIndex() const;

 private:
  void Start(const char* name, const char** attributes);
  void End(const char* name);

  XmlHandler& handler_;
  XML_ParserStruct* parser_;
  std::string stopped_;
  BarePrefixes prefixes_;
  int depth_ = 0;
};

// Whether a part is well-formed XML to this parser, as strict as any reader of the package: what
// the workbook carries is checked so before it is kept, so that it is never written back broken.
bool WellFormedXml(std::string_view xml);

}  // namespace xl::xlsx
