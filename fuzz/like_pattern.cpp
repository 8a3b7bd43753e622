// Like with an arbitrary pattern and text, in both compare modes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_input.h"
#include "platform/vb/errors.h"
#include "platform/vb/like.h"
#include "platform/vb/utf8.h"

namespace {

// A pattern that matches exactly the text: each of the characters "?", "*", "#" and "[" in a list
// of its own.
std::string LiteralPattern(const std::string& text) {
  std::string pattern;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t start = i;
    const char32_t c = vb::NextCodePoint(text, i);
    if (c == U'?' || c == U'*' || c == U'#' || c == U'[')
      pattern += "[" + text.substr(start, i - start) + "]";
    else
      pattern += text.substr(start, i - start);
  }
  return pattern;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto fields = qorfuzz::Fields(data, size, 2);
  const std::string &pattern = fields[0], &text = fields[1];
  for (auto compare : {vb::CompareMethod::Binary, vb::CompareMethod::Text}) {
    try {
      vb::Like(text, pattern, compare);
    } catch (const vb::RuntimeError&) {
      // a malformed pattern is refused
    }
    if (!vb::Like(text, "*", compare)) qorfuzz::Broken("\"*\" does not match a text");
    if (!vb::Like(text, LiteralPattern(text), compare))
      qorfuzz::Broken("a text does not match itself: " + qorfuzz::Quoted(text));
  }
  return 0;
}
