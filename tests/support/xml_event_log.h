// Reading a worksheet part through the general parser alone and through the sheet-data scanner,
// each into a log of the events the handler got, for tests and fuzz targets that compare them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/xl/files/read/xlsx_sheet_scanner.h"
#include "platform/xl/files/package/xlsx_xml_stream.h"

namespace qortest {

// The events as lines: "<name a=v …", ">name", and the texts between tags joined ("'text").
class XmlEventLog : public xl::xlsx::XmlHandler {
 public:
  void Start(const char* name, const char** attributes) override {
    Flush();
    log += "<" + std::string(name);
    for (; *attributes; attributes += 2) log += " " + std::string(attributes[0]) + "=" + attributes[1];
    log += "\n";
  }
  void End(const char* name) override {
    Flush();
    log += ">" + std::string(name) + "\n";
  }
  void Text(const char* text, std::size_t size) override { text_.append(text, size); }
  void Flush() {
    if (!text_.empty()) log += "'" + text_ + "\n";
    text_.clear();
  }
  std::string log;

 private:
  std::string text_;
};

// Feeds part in pieces of piece bytes to Stream (xl::xlsx::XmlStream or SheetPartStream) with a
// log; whether it read the part whole.
template <class Stream>
bool ReadPartIntoLog(std::string_view part, std::size_t piece, XmlEventLog& log, std::size_t* rowsScanned = nullptr) {
  Stream stream(log);
  bool read = true;
  for (std::size_t at = 0; read && at < part.size(); at += piece)
    read = stream.Feed(part.data() + at, std::min(piece, part.size() - at));
  read = read && stream.Finish();
  log.Flush();
  if constexpr (requires { stream.RowsScanned(); })
    if (rowsScanned) *rowsScanned = stream.RowsScanned();
  return read;
}

}  // namespace qortest
