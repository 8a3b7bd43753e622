// A mail message made from arbitrary sender name and address, recipients, subject, body and
// attachment file names, as the senders hand it to the server. The text must keep to the mail
// format: CRLF line ends only, lines of at most 998 bytes, a header of ASCII with each field once,
// and the encoded subject, sender name and file names must decode to what was given.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/mail_address.h"
#include "fuzz/fuzz_input.h"
#include "platform/net/mail_message.h"
#include "platform/vb/strings.h"

namespace {

namespace fs = std::filesystem;
// Bounds the files written for one input; further names are ignored.
constexpr std::size_t kMaxAttachments = 4;

// The addresses of a ";" list as the senders take them; one the server would refuse is left out.
std::vector<std::string> Addresses(std::string_view list) {
  std::vector<std::string> addresses;
  // Split twice, because one entry may come back from the normaliser as several addresses parted
  // by commas.
  for (const std::string& entry : vb::Split(list, ";"))
    for (const std::string& piece : vb::Split(qor::NormaliseMailAddress(entry), ",")) {
      const std::string address = vb::Trim(piece);
      if (net::IsPlainMailAddress(address)) addresses.push_back(address);
    }
  return addresses;
}

// Attachments named by the lines of a field, made in a folder of their own.
std::vector<fs::path> Attachments(std::string_view names) {
  const fs::path folder = qorfuzz::ScratchFolder() / "attachments";
  std::error_code ec;
  // Files of the previous input go first, so each run starts from an empty folder.
  fs::remove_all(folder, ec);
  fs::create_directories(folder);
  std::vector<fs::path> files;
  for (const std::string& line : vb::Split(names, "\n")) {
    std::string name;
    for (char c : line)
      if (c != '/' && c != '\0') name += c;
    // "." and ".." would name folders, and 200 bytes stays below the usual 255-byte limit of a
    // file name. "/" and NUL were dropped above because no file name can hold them.
    if (name.empty() || name == "." || name == ".." || name.size() > 200 || files.size() == kMaxAttachments) continue;
    const fs::path file = folder / name;
    std::ofstream(file, std::ios::binary) << name;
    files.push_back(file);
  }
  return files;
}

// The form in which a header is expected to carry a text: each control byte becomes one space, so
// "a\r\nb" turns into "a", two spaces and "b". The checks compare decoded fields with this, not
// with the raw input.
std::string OneLine(std::string_view text) {
  std::string line(text);
  for (char& c : line)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  return line;
}

std::string Base64Decode(std::string_view text) {
  static const std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::uint32_t bits = 0;
  int count = 0;
  for (char c : text) {
    const std::size_t v = alphabet.find(c);
    // Skips padding and line ends.
    if (v == std::string_view::npos) continue;
    bits = (bits << 6) | static_cast<std::uint32_t>(v);
    // A byte is given out as soon as 8 bits are waiting. "TWE=" brings 18 bits, giving "Ma" and
    // leaving 2 that are dropped. Older bits shift out of the top of the unsigned value
    // harmlessly.
    if ((count += 6) >= 8) {
      count -= 8;
      out += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  return out;
}

// A header text as a reader sees it: folds undone, encoded words decoded (the space between two
// of them dropped), a quoted string unquoted.
std::string Decoded(std::string value, bool quotedString = true) {
  // Only the line end is removed here; HeaderFields has already taken the blank that followed it.
  for (std::size_t fold; (fold = value.find("\r\n")) != std::string::npos;) value.erase(fold, 2);
  if (quotedString && value.size() >= 2 && value.front() == '"' && value.back() == '"') {
    const std::string inner = value.substr(1, value.size() - 2);
    // Encoded words inside quotes go on to the decoder below; any other quoted text only loses its
    // escaping backslashes.
    if (inner.rfind("=?UTF-8?B?", 0) != 0) {
      std::string text;
      for (std::size_t i = 0; i < inner.size(); ++i) text += inner[i] == '\\' && i + 1 < inner.size() ? inner[++i] : inner[i];
      return text;
    }
    value = inner;
  }
  if (value.rfind("=?UTF-8?B?", 0) != 0) return value;
  std::string text;
  std::size_t pos = 0;
  // Each word is decoded by itself, since each may end in its own padding, and the bytes are
  // joined, so a character split between two words comes out whole. The 10 is the length of the
  // opening "=?UTF-8?B?".
  while ((pos = value.find("=?UTF-8?B?", pos)) != std::string::npos) {
    const std::size_t end = value.find("?=", pos + 10);
    if (end == std::string::npos) qorfuzz::Broken("an encoded word does not end");
    text += Base64Decode(std::string_view(value).substr(pos + 10, end - pos - 10));
    pos = end + 2;
  }
  return text;
}

// The fields of the header, each with its (unfolded) lines.
std::multimap<std::string, std::string> HeaderFields(std::string_view header) {
  // A multimap keeps repeated fields, which the caller counts.
  std::multimap<std::string, std::string> fields;
  std::string name, value;
  auto flush = [&] {
    if (!name.empty()) fields.emplace(name, value);
  };
  for (std::size_t start = 0; start < header.size();) {
    const std::size_t end = header.find("\r\n", start);
    // The header must end with CRLF. Without it, end would be npos, npos + 2 would wrap round to
    // 1, and the scan would start over.
    const std::string_view line = header.substr(start, end - start);
    start = end + 2;
    for (unsigned char c : line)
      if (c < 0x20 || c > 0x7E) qorfuzz::Broken("a header line holds a byte that is no printable ASCII");
    // An empty line can only be the very first, as the header is cut at the first blank line; name
    // is then still empty and the target stops.
    if (line.empty() || line[0] == ' ' || line[0] == '\t') {
      if (name.empty()) qorfuzz::Broken("the header starts with a continuation line");
      value += "\r\n" + std::string(line.substr(1));
      continue;
    }
    flush();
    const std::size_t colon = line.find(": ");
    if (colon == std::string_view::npos || line.substr(0, colon).find_first_of(" \t") != std::string_view::npos)
      qorfuzz::Broken("a header line is no field: " + std::string(line));
    name = line.substr(0, colon);
    value = line.substr(colon + 2);
  }
  // A field is stored when the next one begins, so the last needs its own flush.
  flush();
  return fields;
}

void CheckLines(std::string_view text) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) qorfuzz::Broken("a bare CR");
    if (text[i] == '\n') {
      if (i == 0 || text[i - 1] != '\r') qorfuzz::Broken("a bare LF");
      // The length leaves out CR and LF: in "ab\r\n" the LF is at 3, and 3 - 1 - 0 = 2. The CR
      // test before it keeps the subtraction from going below zero.
      if (i - 1 - start > 998) qorfuzz::Broken("a line longer than 998 bytes");
      start = i + 1;
    }
  }
  // Text after the last line end counts as a line too.
  if (text.size() - start > 998) qorfuzz::Broken("a line longer than 998 bytes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The body is the seventh field because the last one takes the rest of the input, separators
  // included.
  const auto f = qorfuzz::Fields(data, size, 7);
  net::MailMessage message;
  message.fromName = f[0];
  message.fromAddress = qor::NormaliseMailAddress(f[1]);
  // An unusable sender is replaced rather than dropped, so the other fields are still tried.
  if (!net::IsPlainMailAddress(message.fromAddress)) message.fromAddress = "sender@example.com";
  message.to = Addresses(f[2]);
  message.cc = Addresses(f[3]);
  message.subject = f[4];
  message.body = f[6];
  message.attachments = Attachments(f[5]);

  const net::ComposedMessage composed = net::ComposeMessage(message);
  // Addresses were filtered and the files exist, so a refusal here is a broken rule, even with no
  // recipients left.
  if (!composed.ok) qorfuzz::Broken("a message was not made: " + composed.error);
  const std::string& text = composed.text;
  CheckLines(text);
  const std::size_t headerEnd = text.find("\r\n\r\n");
  if (headerEnd == std::string::npos) qorfuzz::Broken("the message has no header end");
  // The 2 takes in the CRLF of the last field, which HeaderFields relies on.
  const auto fields = HeaderFields(std::string_view(text).substr(0, headerEnd + 2));
  for (const char* once : {"Date", "From", "Subject", "Message-ID", "MIME-Version", "Content-Type"})
    if (fields.count(once) != 1) qorfuzz::Broken(std::string("the header does not hold one ") + once);
  for (const auto& [name, value] : fields)
    if (fields.count(name) != 1) qorfuzz::Broken("the header holds " + name + " twice");

  // Quotes in a subject are ordinary characters, so they are not stripped.
  if (const std::string subject = Decoded(fields.find("Subject")->second, false); subject != OneLine(message.subject))
    qorfuzz::Broken("the subject does not decode to what was given: " + qorfuzz::Quoted(subject));
  const std::string from = fields.find("From")->second;
  const std::string sender = "<" + message.fromAddress + ">";
  // The size is tested first, as the subtraction would wrap on a shorter field.
  if (from.size() < sender.size() || from.compare(from.size() - sender.size(), sender.size(), sender) != 0)
    qorfuzz::Broken("the From field does not end with the sender's address");
  // The 1 more taken off is the space between name and address.
  if (!message.fromName.empty() &&
      Decoded(from.substr(0, from.size() - sender.size() - 1)) != OneLine(message.fromName))
    qorfuzz::Broken("the sender's name does not decode to what was given: " + qorfuzz::Quoted(from));

  // The search only moves forward, so attachments must appear in the order given, and two of the
  // same name need two parts.
  std::size_t pos = headerEnd;
  for (const fs::path& file : message.attachments) {
    const std::string key = "\r\nContent-Disposition: attachment; filename=";
    pos = text.find(key, pos);
    if (pos == std::string::npos) qorfuzz::Broken("an attachment is missing");
    pos += key.size();
    const std::string value = text.substr(pos, text.find("\r\n", pos) - pos);
    if (Decoded(value) != OneLine(file.filename().string()))
      qorfuzz::Broken("the file name " + qorfuzz::Quoted(file.filename().string()) + " is written as " +
                      qorfuzz::Quoted(value));
  }
  return 0;
}
