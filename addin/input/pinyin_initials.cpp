/*
 * Turns a text into initials one code point at a time: PinyinInitials asks the one shared
 * PinyinOrder what each character other than a blank adds, and joins the answers. PinyinOrder
 * compares ICU sort keys with keys built once in its constructor and remembers each answer, so a
 * character is worked out once.
 */
#include "addin/input/pinyin_initials.h"

#include <unicode/coll.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/unistr.h>

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

namespace qor {
namespace {

// The first character, in pinyin order, of the syllables of each letter B … Z; the letter of a
// character is 64 plus the position of the first boundary above it.
constexpr const char* kBoundaries = "八嚓哒妸发旮铪讥讥咔垃妈拿哦妑七然仨他哇哇哇夕丫匝咗";

using SortKey = std::vector<uint8_t>;

class PinyinOrder {
 public:
  PinyinOrder() {
    UErrorCode status = U_ZERO_ERROR;
    collator_.reset(icu::Collator::createInstance(icu::Locale("zh"), status));
    if (U_FAILURE(status)) collator_.reset();
    // Without a collator the boundary keys stay empty and Compute gives an empty text before it
    // reaches Key, which uses collator_ unchecked.
    if (!collator_) return;
    collator_->setStrength(icu::Collator::SECONDARY);  // letter case and width do not count
    const icu::UnicodeString boundaries = icu::UnicodeString::fromUTF8(kBoundaries);
    for (int32_t i = 0; i < boundaries.length(); ++i) boundaries_.push_back(Key(icu::UnicodeString(boundaries[i])));
    a_ = Key("A"), z_ = Key("Z"), zero_ = Key("0"), nine_ = Key("9");
  }

  // What one character adds to the initials.
  const std::string& Initial(UChar32 c) {
    auto it = cache_.find(c);
    if (it != cache_.end()) return it->second;
    return cache_.emplace(c, Compute(c)).first->second;
  }

 private:
  SortKey Key(const icu::UnicodeString& s) const {
    SortKey key(64);
    // getSortKey returns the length it needs even when the buffer is too small, so a longer key is
    // fetched again at full size.
    int32_t n = collator_->getSortKey(s, key.data(), static_cast<int32_t>(key.size()));
    if (n > static_cast<int32_t>(key.size())) {
      key.resize(n);
      n = collator_->getSortKey(s, key.data(), n);
    }
    key.resize(n);
    return key;
  }

  std::string Compute(UChar32 c) const {
    std::string out;
    if (!collator_) return out;
    const UChar32 upper = u_toupper(c);
    const SortKey key = Key(icu::UnicodeString(upper));
    if (key >= a_ && key <= z_) return icu::UnicodeString(upper).toUTF8String(out);
    // Digits sort below the first boundary, so without this earlier test the loop would give them
    // A.
    if (key >= zero_ && key <= nine_) return icu::UnicodeString(c).toUTF8String(out);
    // The first boundary above wins: 八 is not above itself, so it stops at 嚓, index 1, and gives
    // B. Of equal boundaries only the first can win, so I, U and V never come from this loop.
    for (std::size_t i = 0; i < boundaries_.size(); ++i)
      if (boundaries_[i] > key) return std::string(1, static_cast<char>('A' + i));
    UErrorCode status = U_ZERO_ERROR;
    if (uscript_getScript(c, &status) == USCRIPT_HAN) return "Z";
    return out;
  }

  std::unique_ptr<icu::Collator> collator_;
  std::vector<SortKey> boundaries_;
  SortKey a_, z_, zero_, nine_;
  std::unordered_map<UChar32, std::string> cache_;
};

PinyinOrder& Order() {
  static PinyinOrder order;
  return order;
}

}  // namespace

std::string PinyinInitials(std::string_view text) {
  const icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  std::string out;
  for (int32_t i = 0; i < u.length(); i = u.moveIndex32(i, 1)) {
    const UChar32 c = u.char32At(i);
    if (c == 0x20 || c == 0x3000) continue;
    out += Order().Initial(c);
  }
  return out;
}

}  // namespace qor
