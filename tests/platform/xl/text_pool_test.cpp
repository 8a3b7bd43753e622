// The pool of cell texts: texts kept in their slots through changes, copies and packing, and the
// bytes of texts set again or let go given back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/xl/model/text_pool.h"

namespace xl {
namespace {

TEST(TextPool, SlotsKeepTheirTextsThroughChangesAndCopies) {
  TextPool pool;
  const std::string longText(3 << 20, 'x');  // more than a block holds
  std::vector<std::string> want = {"", "甲乙丙", std::string(15, 'a'), std::string(16, 'b'), longText, "tail"};
  std::vector<std::uint32_t> slots;
  for (const std::string& t : want) slots.push_back(pool.Add(t));
  pool.Set(slots[1], "changed");
  want[1] = "changed";
  pool.Set(slots[2], pool.At(slots[2]).substr(5));  // a text made from its own old one
  want[2] = std::string(10, 'a');
  pool.Release(slots[3]);
  EXPECT_EQ(pool.At(slots[3]), "");
  EXPECT_EQ(pool.Add("again"), slots[3]);  // a slot let go is given out again
  want[3] = "again";
  const TextPool copy = pool;
  TextPool moved = TextPool(pool);
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(pool.At(slots[i]), want[i]) << i;
    EXPECT_EQ(copy.At(slots[i]), want[i]) << i;
    EXPECT_EQ(moved.At(slots[i]), want[i]) << i;
  }
  pool.Clear();
  EXPECT_EQ(pool.Add("first"), 0u);
  EXPECT_EQ(copy.At(slots[5]), "tail");
}

// A cell whose text is set again and again, and texts let go and made anew, leave the pool about
// the size of the texts it holds.
TEST(TextPool, TextsSetAgainOrLetGoGiveTheirBytesBack) {
  TextPool pool;
  std::vector<std::uint32_t> kept;
  for (int i = 0; i < 100; ++i) kept.push_back(pool.Add("kept " + std::to_string(i)));
  const std::uint32_t changing = pool.Add("");
  for (int i = 0; i < 20000; ++i) {
    pool.Set(changing, std::string(1000, static_cast<char>('a' + i % 26)) + std::to_string(i));
    pool.Release(pool.Add(std::string(500, 'z')));
  }
  EXPECT_LT(pool.HeldBytes(), std::size_t{4} << 20);
  EXPECT_EQ(pool.At(changing), std::string(1000, static_cast<char>('a' + 19999 % 26)) + "19999");
  for (int i = 0; i < 100; ++i) EXPECT_EQ(pool.At(kept[i]), "kept " + std::to_string(i));
}

// One cell's text typed again and again, with nothing let go, leaves the pool about the size of
// the text it holds: setting a text packs the pool as letting one go does.
TEST(TextPool, ATextSetAgainAndAgainGivesItsBytesBack) {
  TextPool pool;
  const std::uint32_t cell = pool.Add("");
  for (int i = 0; i < 20000; ++i) pool.Set(cell, std::string(1000, static_cast<char>('a' + i % 26)));
  EXPECT_LT(pool.HeldBytes(), std::size_t{4} << 20);
  EXPECT_EQ(pool.At(cell), std::string(1000, static_cast<char>('a' + 19999 % 26)));
}

// A text made from its own slot's text, set while the dead bytes pass what sets off a packing: the
// new text is placed before the old blocks go, so it is read whole (the sanitizer build sees any
// read of a freed block).
TEST(TextPool, ATextSetFromItsOwnSlotSurvivesThePackingItSetsOff) {
  TextPool pool;
  std::string want;
  for (int i = 0; i < 2000; ++i) want += static_cast<char>('a' + i % 26);
  const std::uint32_t cell = pool.Add(want);
  bool packed = false;
  while (!packed && want.size() > 1) {
    const std::size_t before = pool.HeldBytes();
    pool.Set(cell, pool.At(cell).substr(1));
    want.erase(0, 1);
    packed = pool.HeldBytes() < before;
    ASSERT_EQ(pool.At(cell), want);
  }
  EXPECT_TRUE(packed);
}

}  // namespace
}  // namespace xl
