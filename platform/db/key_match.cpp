#include "platform/db/key_match.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "platform/db/identifier.h"
#include "platform/vb/convert.h"
#include "platform/vb/utf8.h"

namespace db {
namespace {

// Spellings of a key are named one by one up to this many; beyond, the spellings of its beginning.
constexpr std::size_t kMostSpellings = 32;

// Every code point beyond ASCII that LCASE changes, by what it becomes ("É" under "é", the Kelvin sign
// under "k"). Made once, from the same table LCASE reads.
const std::unordered_map<char32_t, std::vector<char32_t>>& LowerCasePreimages() {
  static const auto preimages = [] {
    std::unordered_map<char32_t, std::vector<char32_t>> map;
    for (char32_t cp = 0x80; cp <= 0x10FFFF; ++cp) {
      if (cp >= 0xD800 && cp <= 0xDFFF) continue;
      const char32_t lower = vb::LowerCase(cp);
      if (lower != cp) map[lower].push_back(cp);
    }
    return map;
  }();
  return preimages;
}

// The spellings NOCASE tells apart of the characters LCASE takes where it takes cp.
std::vector<std::string> SpellingsOf(char32_t cp) {
  const auto asNoCase = [](char32_t c) { return c >= U'A' && c <= U'Z' ? c + 32 : c; };
  const char32_t lower = vb::LowerCase(cp);
  std::vector<char32_t> found{asNoCase(cp)};
  if (vb::LowerCase(lower) == lower) found.push_back(asNoCase(lower));
  const auto& preimages = LowerCasePreimages();
  if (const auto it = preimages.find(lower); it != preimages.end())
    for (char32_t c : it->second) found.push_back(asNoCase(c));
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  std::vector<std::string> out;
  for (char32_t c : found) out.push_back(vb::Utf8Of(c));
  return out;
}

// The spellings of each character of key, in order; a malformed byte is its own one spelling, as
// LCASE keeps it.
std::vector<std::vector<std::string>> CharacterSpellings(std::string_view key) {
  std::vector<std::vector<std::string>> out;
  for (std::size_t pos = 0; pos < key.size();) {
    const std::size_t length = vb::WellFormedLength(key, pos);
    if (length == 0) {
      out.push_back({std::string(1, key[pos])});
      ++pos;
      continue;
    }
    const char32_t cp = vb::NextCodePoint(key, pos);
    out.push_back(SpellingsOf(cp));
  }
  return out;
}

// Every text made of one spelling of each of the first `count` characters.
std::vector<std::string> Spellings(const std::vector<std::vector<std::string>>& characters, std::size_t count) {
  std::vector<std::string> texts{std::string()};
  for (std::size_t i = 0; i < count; ++i) {
    std::vector<std::string> longer;
    longer.reserve(texts.size() * characters[i].size());
    for (const std::string& t : texts)
      for (const std::string& s : characters[i]) longer.push_back(t + s);
    texts = std::move(longer);
  }
  return texts;
}

}  // namespace

KeyMatch CaseBlindKeyMatch(std::string_view quotedColumn, std::string_view key) {
  const std::vector<std::vector<std::string>> characters = CharacterSpellings(key);
  std::size_t count = 0, product = 1;
  for (; count < characters.size() && product * characters[count].size() <= kMostSpellings; ++count)
    product *= characters[count].size();
  const std::string column(quotedColumn);
  const std::string noCase = column + " COLLATE NOCASE";
  KeyMatch m;
  if (count == characters.size()) {
    std::string marks;
    for (std::string& s : Spellings(characters, count)) {
      marks += marks.empty() ? "?" : ", ?";
      m.params.push_back(vb::Variant(std::move(s)));
    }
    m.condition = "(" + noCase + " IN (" + marks + ")";
  } else {
    // A stored key that LCASE takes to this one begins with a spelling of its first `count`
    // characters; the character after them has several spellings, so it is a well-formed one, whose
    // bytes are all below 0xFF.
    std::string ranges;
    for (std::string& s : Spellings(characters, count)) {
      ranges += (ranges.empty() ? "" : " OR ") + ("(" + noCase + " >= ? AND " + noCase + " < ?)");
      m.params.push_back(vb::Variant(s));
      m.params.push_back(vb::Variant(s + '\xFF'));
    }
    m.condition = "((" + ranges + ")";
  }
  m.condition += " AND LCASE(" + column + ") = LCASE(?))";
  m.params.push_back(vb::Variant(std::string(key)));
  return m;
}

void EnsureKeyIndex(Connection& cn, std::string_view table, std::string_view column) {
  try {
    for (Recordset list = cn.Open("SELECT name FROM pragma_index_list(?) WHERE partial = 0", {vb::Variant(std::string(table))});
         !list.Eof(); list.MoveNext()) {
      Recordset first = cn.Open("SELECT name, coll FROM pragma_index_xinfo(?) WHERE seqno = 0", {list.Value(0)});
      if (first.Eof() || first.Value(0).IsNull()) continue;
      // SQLite names columns and collations without regard to the case of A–Z alone.
      if (sqlite3_stricmp(vb::CStr(first.Value(0)).c_str(), std::string(column).c_str()) == 0 &&
          sqlite3_stricmp(vb::CStr(first.Value(1)).c_str(), "NOCASE") == 0)
        return;
    }
    const std::string name = std::string(table) + "." + std::string(column) + "·键";
    cn.Execute("CREATE INDEX IF NOT EXISTS " + QuoteIdentifier(name) + " ON " + QuoteIdentifier(table) + " (" +
               QuoteIdentifier(column) + " COLLATE NOCASE)");
  } catch (const std::exception&) {
    // The file keeps its tables as they are; the match still finds the key, reading the table through.
  }
}

}  // namespace db
