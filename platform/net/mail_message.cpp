/*
 * Builds the MIME text of a mail in memory. ComposeMessage writes the header lines, cleaning and
 * encoding names and subject on the way, then adds the body as base64 with uniform line breaks.
 * Without attachments the body follows the headers directly; with them, body and files become
 * parts between boundary lines. Addresses are written as they come, so a caller checks them with
 * IsPlainMailAddress first, as they could otherwise alter the headers.
 */
#include "platform/net/mail_message.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

namespace net {

namespace {

constexpr std::string_view kCrLf = "\r\n";

bool IsPrintableAscii(std::string_view text) {
  for (unsigned char c : text) {
    if (c < 0x20 || c > 0x7E) return false;
  }
  return true;
}

// Line breaks and other control characters cannot stand in a header; they become blanks.
std::string OneLine(std::string_view text) {
  std::string line(text);
  for (char& c : line) {
    // Where char is signed, UTF-8 bytes from 0x80 up are negative; without the cast they would be
    // blanked as control characters.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  }
  return line;
}

// Length of the UTF-8 sequence that starts with this byte (1 for a stray byte).
std::size_t Utf8SequenceLength(unsigned char lead) {
  // Bytes from 0xF8 up fail this test and get 1 from the next; continuation bytes (0x80 to 0xBF)
  // reach the last return.
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}

// Encoded words of at most 42 bytes of text each, never splitting a character.
std::vector<std::string> EncodedWords(std::string_view text) {
  constexpr std::size_t kChunk = 42;
  std::vector<std::string> words;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = start;
    while (end < text.size()) {
      std::size_t next = end + Utf8SequenceLength(static_cast<unsigned char>(text[end]));
      if (next > text.size()) next = text.size();
      // 42 bytes make 56 base64 characters without padding, 68 with the word's frame, below the 75
      // that RFC 2047 allows. Fourteen three-byte characters fill a word exactly; of four-byte
      // ones ten fit (40 bytes), as an eleventh would make 44. The test end > start gives each
      // word at least one character, so the outer loop advances.
      if (next - start > kChunk && end > start) break;
      end = next;
    }
    words.push_back("=?UTF-8?B?" + Base64Encode(text.substr(start, end - start), 0) + "?=");
    start = end;
  }
  return words;
}

std::string QuotedString(std::string_view text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

// Plain ASCII holding "=?" is encoded as well, since a mail program could take it for an encoded
// word.
bool NeedsEncoding(std::string_view line) {
  return !IsPrintableAscii(line) || line.find("=?") != std::string_view::npos;
}

std::string JoinedWords(std::string_view line, std::string_view separator) {
  std::string joined;
  for (const std::string& word : EncodedWords(line)) {
    if (!joined.empty()) joined += separator;
    joined += word;
  }
  return joined;
}

// A display name: a quoted string, or encoded words standing on their own (never inside quotes).
std::string DisplayName(std::string_view text) {
  const std::string line = OneLine(text);
  return NeedsEncoding(line) ? JoinedWords(line, "\r\n ") : QuotedString(line);
}

// A file name parameter: a quoted string, holding encoded words when the name is not plain ASCII,
// the form mail programs read.
std::string FileNameParameter(std::string_view text) {
  const std::string line = OneLine(text);
  // The words are joined by a blank, not folded as in DisplayName, so the quoted value stays on
  // one line. They hold no quote or backslash and need no escaping.
  return NeedsEncoding(line) ? "\"" + JoinedWords(line, " ") + "\"" : QuotedString(line);
}

// Each further address goes on a continuation line, whose leading blank marks it as part of the
// same header.
std::string AddressList(const std::vector<std::string>& addresses) {
  std::string list;
  for (const std::string& address : addresses) {
    if (!list.empty()) list += ",\r\n ";
    list += address;
  }
  return list;
}

std::string RandomHex(std::size_t bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::random_device source;
  std::string hex;
  for (std::size_t i = 0; i < bytes; ++i) {
    const unsigned value = source() & 0xFF;
    // Each byte gives two digits, so RandomHex(16) returns 32 characters.
    hex += kDigits[value >> 4];
    hex += kDigits[value & 0xF];
  }
  return hex;
}

std::string MessageId(std::string_view fromAddress) {
  std::string domain = "localhost";
  // The domain is what follows the last '@'; with no '@', or nothing after it, "localhost" stays.
  if (const std::size_t at = fromAddress.rfind('@'); at != std::string_view::npos && at + 1 < fromAddress.size()) {
    domain = std::string(fromAddress.substr(at + 1));
  }
  return "<" + RandomHex(16) + "." + std::to_string(std::time(nullptr)) + "@" + domain + ">";
}

// Text with every line break (CRLF, CR or LF) as CRLF, as a text part is sent.
std::string CanonicalLineBreaks(std::string_view text) {
  std::string canonical;
  canonical.reserve(text.size() + text.size() / 32);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      canonical += kCrLf;
      // The LF of a CRLF pair is skipped, or one break would become two.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (text[i] == '\n') {
      canonical += kCrLf;
    } else {
      canonical += text[i];
    }
  }
  return canonical;
}

bool ReadWholeFile(const std::filesystem::path& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

std::string TextPart() {
  return "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n";
}

}  // namespace

std::string Base64Encode(std::string_view bytes, std::size_t lineLength) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string encoded;
  encoded.reserve((bytes.size() + 2) / 3 * 4 + (lineLength ? bytes.size() / lineLength * 2 + 2 : 0));
  std::size_t lineUsed = 0;
  auto put = [&](char c) {
    encoded += c;
    // At the default 76, 57 input bytes fill a line. 58 bytes give a full line and a second one of
    // four characters.
    if (lineLength && ++lineUsed == lineLength) {
      encoded += kCrLf;
      lineUsed = 0;
    }
  };
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    // The bytes pass through unsigned char so that values from 0x80 up do not spread sign bits
    // over the group.
    std::uint32_t group = static_cast<unsigned char>(bytes[i]) << 16;
    if (n > 1) group |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (n > 2) group |= static_cast<unsigned char>(bytes[i + 2]);
    put(kAlphabet[(group >> 18) & 0x3F]);
    put(kAlphabet[(group >> 12) & 0x3F]);
    // Padding keeps the last group at four characters: "M" gives "TQ==", "Ma" gives "TWE=" and
    // "Man" gives "TWFu".
    put(n > 1 ? kAlphabet[(group >> 6) & 0x3F] : '=');
    put(n > 2 ? kAlphabet[group & 0x3F] : '=');
  }
  // A line that is exactly full already has its CRLF, so only a partly filled one is closed here;
  // empty input stays empty.
  if (lineLength && lineUsed) encoded += kCrLf;
  return encoded;
}

std::string EncodeHeaderText(std::string_view text) {
  const std::string line = OneLine(text);
  // Long plain text is encoded too, because only the encoded form is folded into short lines.
  return NeedsEncoding(line) || line.size() > 900 ? JoinedWords(line, "\r\n ") : line;
}

std::string FormatMailDate(std::time_t moment) {
  static constexpr std::array<const char*, 7> kDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::tm local{};
  localtime_r(&moment, &local);
  const long offsetMinutes = local.tm_gmtoff / 60;
  // The sign is written apart, so hours and minutes must both be positive: an offset of -210
  // minutes becomes "-0330".
  const long absolute = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
  char text[64];
  std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d %c%02ld%02ld", kDays[local.tm_wday],
                local.tm_mday, kMonths[local.tm_mon], local.tm_year + 1900, local.tm_hour, local.tm_min,
                local.tm_sec, offsetMinutes < 0 ? '-' : '+', absolute / 60, absolute % 60);
  return text;
}

bool IsPlainMailAddress(std::string_view address) {
  if (address.empty() || address.size() > 254) return false;
  for (unsigned char c : address) {
    if (c <= 0x20 || c >= 0x7F) return false;
    // ComposeMessage does not escape addresses: a bracket would end the "<...>" form early, and a
    // comma would split the list in To or Cc.
    if (std::string_view("<>(),;\"\\").find(static_cast<char>(c)) != std::string_view::npos) return false;
  }
  return true;
}

ComposedMessage ComposeMessage(const MailMessage& message) {
  ComposedMessage composed;
  std::ostringstream out;
  out << "Date: " << FormatMailDate(std::time(nullptr)) << kCrLf;
  out << "From: ";
  if (!OneLine(message.fromName).empty()) out << DisplayName(message.fromName) << ' ';
  out << '<' << message.fromAddress << '>' << kCrLf;
  if (!message.to.empty()) out << "To: " << AddressList(message.to) << kCrLf;
  if (!message.cc.empty()) out << "Cc: " << AddressList(message.cc) << kCrLf;
  out << "Subject: " << EncodeHeaderText(message.subject) << kCrLf;
  out << "Message-ID: " << MessageId(message.fromAddress) << kCrLf;
  out << "MIME-Version: 1.0" << kCrLf;

  const std::string body = Base64Encode(CanonicalLineBreaks(message.body));
  if (message.attachments.empty()) {
    // TextPart ends its last header line itself; the extra CRLF is the blank line that separates
    // headers from content.
    out << TextPart() << kCrLf << body;
    composed.ok = true;
    composed.text = out.str();
    return composed;
  }

  // The base64 alphabet has neither '-' nor '_', so no encoded line can be mistaken for a boundary
  // line.
  const std::string boundary = "=_qor_" + RandomHex(12);
  out << "Content-Type: multipart/mixed; boundary=\"" << boundary << '"' << kCrLf << kCrLf;
  out << "This is a multi-part message in MIME format." << kCrLf;
  out << kCrLf << "--" << boundary << kCrLf << TextPart() << kCrLf << body;
  for (const std::filesystem::path& path : message.attachments) {
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) {
      composed.error = "attachment cannot be read: " + path.string();
      // One unreadable file gives up the whole message: ok stays false and text empty, as the
      // lines gathered so far are dropped.
      return composed;
    }
    const std::string name = FileNameParameter(path.filename().string());
    out << kCrLf << "--" << boundary << kCrLf;
    out << "Content-Type: application/octet-stream; name=" << name << kCrLf;
    out << "Content-Transfer-Encoding: base64" << kCrLf;
    out << "Content-Disposition: attachment; filename=" << name << kCrLf << kCrLf;
    out << Base64Encode(bytes);
  }
  // The "--" after the boundary marks the end of the last part.
  out << kCrLf << "--" << boundary << "--" << kCrLf;
  composed.ok = true;
  composed.text = out.str();
  return composed;
}

}  // namespace net
