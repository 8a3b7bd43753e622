#include "platform/vb/regexp.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include "platform/vb/errors.h"

namespace vb {

struct RegExp::Engine {
  std::string pattern;
  bool ignoreCase = false;
  std::unique_ptr<icu::RegexMatcher> matcher;
};

namespace {
// What a matcher is left on after a call, so that it keeps no reference to the caller's text.
const icu::UnicodeString kNoText;

// The matcher on a text for the length of a call, left on no text at its end (also when it raises).
class Subject {
 public:
  Subject(icu::RegexMatcher& matcher, const icu::UnicodeString& text) : matcher_(matcher) { matcher_.reset(text); }
  ~Subject() { matcher_.reset(kNoText); }
  Subject(const Subject&) = delete;
  Subject& operator=(const Subject&) = delete;

 private:
  icu::RegexMatcher& matcher_;
};

// A match that failed: it reached its bound (time or backtracking room) or the engine gave up.
void RaiseIfFailed(UErrorCode status) {
  if (U_FAILURE(status)) throw RuntimeError(kRegExpLimitReached, "正则表达式的匹配超出了限度");
}
}  // namespace

RegExp::RegExp() = default;
RegExp::~RegExp() = default;

RegExp::Engine& RegExp::Compiled() const {
  if (engine_ && engine_->pattern == Pattern && engine_->ignoreCase == IgnoreCase) return *engine_;
  engine_.reset();
  UErrorCode status = U_ZERO_ERROR;
  const uint32_t flags = IgnoreCase ? UREGEX_CASE_INSENSITIVE : 0;
  auto matcher = std::make_unique<icu::RegexMatcher>(icu::UnicodeString::fromUTF8(Pattern), flags, status);
  if (U_FAILURE(status)) throw RuntimeError(kRegExpSyntaxError, "正则表达式中的语法错误");
  matcher->setTimeLimit(kRegExpStepLimit, status);
  matcher->setStackLimit(kRegExpStackLimit, status);
  engine_ = std::make_unique<Engine>(Engine{Pattern, IgnoreCase, std::move(matcher)});
  return *engine_;
}

bool RegExp::Test(const std::string& text) const {
  icu::RegexMatcher& m = *Compiled().matcher;
  const icu::UnicodeString subject = icu::UnicodeString::fromUTF8(text);
  const Subject on(m, subject);
  UErrorCode status = U_ZERO_ERROR;
  const bool found = m.find(0, status);
  RaiseIfFailed(status);
  return found;
}

std::vector<RegExpMatch> RegExp::Execute(const std::string& text) const {
  icu::RegexMatcher& m = *Compiled().matcher;
  const icu::UnicodeString subject = icu::UnicodeString::fromUTF8(text);
  const Subject on(m, subject);
  std::vector<RegExpMatch> matches;
  UErrorCode status = U_ZERO_ERROR;
  while (m.find(status)) {
    const int32_t start = m.start(status);
    const int32_t end = m.end(status);
    RaiseIfFailed(status);
    RegExpMatch match;
    match.FirstIndex = start;
    match.Length = end - start;
    subject.tempSubStringBetween(start, end).toUTF8String(match.Value);
    matches.push_back(std::move(match));
    if (!Global) break;
  }
  RaiseIfFailed(status);
  return matches;
}

}  // namespace vb
