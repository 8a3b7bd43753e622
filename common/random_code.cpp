#include "common/random_code.h"

#include <sys/random.h>

#include <cerrno>
#include <random>

namespace qor {

namespace {

std::uint32_t RandomWord() {
  std::uint32_t word = 0;
  auto* p = reinterpret_cast<unsigned char*>(&word);
  std::size_t got = 0;
  while (got < sizeof word) {
    ssize_t n = getrandom(p + got, sizeof word - got, 0);
    if (n > 0) {
      got += static_cast<std::size_t>(n);
    } else if (n < 0 && errno != EINTR) {
      // No getrandom: the standard library's non-deterministic source.
      std::random_device device;
      return device();
    }
  }
  return word;
}

}  // namespace

std::int32_t MakeRandomCode() {
  constexpr std::uint32_t kFirst = 100000, kCount = 900000;
  // Words from the incomplete last round of kCount are drawn again, so every code is as likely.
  constexpr std::uint32_t kLimit = UINT32_MAX - (UINT32_MAX % kCount + 1) % kCount;
  std::uint32_t word = 0;
  do {
    word = RandomWord();
  } while (word > kLimit);
  return static_cast<std::int32_t>(kFirst + word % kCount);
}

}  // namespace qor
