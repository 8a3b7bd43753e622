#include "platform/xl/formula/text_order.h"

#include <unicode/coll.h>
#include <unicode/tblcoll.h>
#include <unicode/stringpiece.h>

#include <algorithm>
#include <array>
#include <memory>
#include <numeric>
#include <string>

namespace xl::formula {
namespace {

// The collation of one thread (ICU's collators may not be shared while comparing), and for texts of
// ASCII characters alone, which compare character by character by their first-level weights (no
// ASCII character has a weight of the second level, and the third, letter case, does not count), each
// character's rank among them: the same order without ICU's cost on the common texts.
// The host's collation: ICU's common order of every script (letters with accents after the plain
// letter: a < à < ä < b), and after them the Chinese characters in pinyin order, as ICU's Chinese
// rules place them (its tailoring of the pinyin tone letters and its putting Chinese characters
// first are left out). ICU's common order alone when the Chinese rules cannot be read.
std::unique_ptr<icu::Collator> HostCollator() {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Collator> chinese(icu::Collator::createInstance(icu::Locale("zh"), status));
  const auto* rules = dynamic_cast<const icu::RuleBasedCollator*>(chinese.get());
  if (U_SUCCESS(status) && rules) {
    const icu::UnicodeString all = rules->getRules();
    const int32_t han = all.indexOf(u"&[last regular]");
    if (han >= 0) {
      status = U_ZERO_ERROR;
      auto pinyin = std::make_unique<icu::RuleBasedCollator>(icu::UnicodeString(all, han), status);
      if (U_SUCCESS(status)) return pinyin;
    }
  }
  status = U_ZERO_ERROR;
  std::unique_ptr<icu::Collator> common(icu::Collator::createInstance(icu::Locale::getRoot(), status));
  return U_SUCCESS(status) ? std::move(common) : nullptr;
}

class TextOrder {
 public:
  TextOrder() {
    collator_ = HostCollator();
    if (!collator_) return;
    collator_->setStrength(icu::Collator::SECONDARY);
    std::array<int, 128> chars;
    std::iota(chars.begin(), chars.end(), 0);
    auto compare = [&](int x, int y) {
      const char a = static_cast<char>(x), b = static_cast<char>(y);
      return Collate(std::string_view(&a, 1), std::string_view(&b, 1));
    };
    std::stable_sort(chars.begin(), chars.end(), [&](int x, int y) { return compare(x, y) < 0; });
    int rank = 0;
    for (std::size_t i = 0; i < chars.size(); ++i) {
      const char c = static_cast<char>(chars[i]);
      if (Collate(std::string_view(&c, 1), std::string_view()) == 0) continue;  // ignored, as NUL is
      if (i == 0 || compare(chars[i - 1], chars[i]) != 0) ++rank;
      rank_[static_cast<std::size_t>(chars[i])] = rank;
    }
  }

  // The collator's sort key at its strength: equal keys are equal texts.
  std::string Key(std::string_view s) const {
    if (!collator_) return std::string(s);
    const icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
    std::string key(64, '\0');
    int32_t n = collator_->getSortKey(u, reinterpret_cast<uint8_t*>(key.data()), static_cast<int32_t>(key.size()));
    if (n > static_cast<int32_t>(key.size())) {
      key.resize(static_cast<std::size_t>(n));
      n = collator_->getSortKey(u, reinterpret_cast<uint8_t*>(key.data()), n);
    }
    key.resize(static_cast<std::size_t>(n));
    return key;
  }

  int Compare(std::string_view a, std::string_view b) const {
    if (!collator_) return a < b ? -1 : a > b ? 1 : 0;
    if (Ascii(a) && Ascii(b)) {
      std::size_t i = 0, j = 0;
      for (;;) {
        while (i < a.size() && rank_[static_cast<unsigned char>(a[i])] == 0) ++i;
        while (j < b.size() && rank_[static_cast<unsigned char>(b[j])] == 0) ++j;
        if (i == a.size() || j == b.size()) return i == a.size() ? (j == b.size() ? 0 : -1) : 1;
        const int x = rank_[static_cast<unsigned char>(a[i++])], y = rank_[static_cast<unsigned char>(b[j++])];
        if (x != y) return x < y ? -1 : 1;
      }
    }
    return Collate(a, b);
  }

 private:
  static bool Ascii(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  }

  int Collate(std::string_view a, std::string_view b) const {
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult r = collator_->compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                                                      icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
    return r == UCOL_LESS ? -1 : r == UCOL_GREATER ? 1 : 0;
  }

  std::unique_ptr<icu::Collator> collator_;
  std::array<int, 128> rank_{};
};

const TextOrder& Order() {
  thread_local const TextOrder order;
  return order;
}

}  // namespace

int CompareTexts(std::string_view a, std::string_view b) { return Order().Compare(a, b); }

std::string TextKey(std::string_view text) { return Order().Key(text); }

}  // namespace xl::formula
