// The two version stamps against the running version 4.0.
#include <filesystem>

#include "common/program_version.h"
#include "common/text_cipher.h"
#include "common/version_stamp.h"
#include "tests/common/gate/gate_fixture.h"

namespace {

using qortest::GateMachine;

class VersionStampTest : public GateMachine {};

TEST_F(VersionStampTest, RunningVersionIsMajorPlusTenthOfMinor) { EXPECT_EQ(qor::CurrentVersionStamp(), 4.0); }

// The minor is added as tenths, not as decimal digits: 4.12 gives 4 + 1.2 = 5.2, while its text
// stays "4.12". The stamps are compared with a tolerance because tenths have no exact binary form.
TEST(ProgramVersion, StampAddsATenthOfTheMinorAndTheTextWritesItInFull) {
  struct Case { qor::ProgramVersion version; double stamp; const char* text; } cases[] = {
      {{4, 0}, 4.0, "4.0"}, {{2, 5}, 2.5, "2.5"}, {{4, 3}, 4.3, "4.3"}, {{4, 12}, 5.2, "4.12"}};
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(qor::ProgramVersionNumber(c.version), c.stamp) << c.text;
    EXPECT_EQ(qor::ProgramVersionText(c.version), c.text);
  }
}

// One starting state of the two stamps and what must be left of them after the check.
struct StampCase {
  const char* what;
  const char* registry;  // nullptr: qorvision missing
  const char* database;  // plain text to encipher; nullptr: as seeded (empty)
  bool undecipherable;   // database text stored as it is
  bool passes;
  const char* registryAfter;
  const char* databaseAfter;
};

TEST_F(VersionStampTest, StampsOlderThanTheVersionAreRaisedNewerOnesRefuse) {
  // A stamp that is missing, older or unreadable is raised to "4" and passes; a newer one refuses
  // and both stay as they were. The database stamp is rounded before it is compared: "4.5" becomes
  // 4, which equals the version, so it passes and is not rewritten.
  const StampCase cases[] = {
      {"both equal", "4", "4", false, true, "4", "4"},
      {"registry missing", nullptr, "4", false, true, "4", "4"},
      {"registry older (left by a repair)", "3.9", "4", false, true, "4", "4"},
      {"registry newer", "4.1", "4", false, false, "4.1", "4"},
      {"registry not a number", "abc", "4", false, true, "4", "4"},
      {"database newer", "4", "5", false, false, "4", "5"},
      {"database older", "4", "3", false, true, "4", "4"},
      {"database field empty", "4", nullptr, false, true, "4", "4"},
      {"database undecipherable", "4", "XYZ", true, true, "4", "4"},
      {"database half rounds to even", "4", "4.5", false, true, "4", "4.5"},
  };
  for (const StampCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the cached stamp as well; otherwise a case would be judged by the database stamp of
    // the one before.
    qor::RuntimeState() = {};
    // Needed for the case without a registry stamp, since the value written by the previous case
    // would still be there.
    qor::DeleteSettingsRegistryValue(qor::settings_value::qorvision);
    if (c.registry != nullptr) SetRegistryStamp(c.registry);
    // Three ways to store the field: empty, the raw text that cannot be deciphered, or proper
    // cipher text.
    SetDatabaseStamp(c.database == nullptr ? "" : c.undecipherable ? c.database : qor::CipherText(c.database, "write"));
    const std::size_t notices = driver_.TimedBoxes().size();

    EXPECT_EQ(qor::CheckVersionStamp(), c.passes);

    // Ties the notice to this case by the count, because SawUpgradeNotice also finds one left by
    // an earlier case.
    EXPECT_EQ(driver_.TimedBoxes().size() > notices, !c.passes);
    if (!c.passes) {
      EXPECT_TRUE(SawUpgradeNotice());
    }
    EXPECT_EQ(RegistryStamp(), c.registryAfter);
    EXPECT_EQ(DatabaseStamp(), c.databaseAfter);
    // What is written is cipher text, never the plain stamp.
    EXPECT_NE(StoredDatabaseStamp(), DatabaseStamp());
  }
}

TEST_F(VersionStampTest, DatabaseStampIsWrittenToTheProgramFolderCopyInNetworkMode) {
  qor::RuntimeState().NetworkModeOn = true;  // no network data folder: only the local copy can take it
  EXPECT_TRUE(qor::CheckVersionStamp());
  // The seeded field is empty, so the "4" must come from this check, and the network flag must be
  // on again once it is done.
  EXPECT_EQ(DatabaseStamp(), "4");
  EXPECT_TRUE(qor::RuntimeState().NetworkModeOn);
}

TEST_F(VersionStampTest, EqualStampIsReadOnceWhileTheCacheHoldsIt) {
  SetRegistryStamp("4");
  SetDatabaseStamp(qor::CipherText("4", "write"));
  EXPECT_TRUE(qor::CheckVersionStamp());
  EXPECT_EQ(qor::RuntimeState().VersionStampCache, "4");
  // A newer stamp written meanwhile is seen only once the cache is gone.
  SetDatabaseStamp(qor::CipherText("5", "write"));
  // The database already holds "5", but the cached "4" answers, so the check still passes.
  EXPECT_TRUE(qor::CheckVersionStamp());
  qor::RuntimeState().VersionStampCache.clear();
  EXPECT_FALSE(qor::CheckVersionStamp());
  // The stamp is cached even when it refuses.
  EXPECT_EQ(qor::RuntimeState().VersionStampCache, "5");
}

TEST_F(VersionStampTest, MissingSettingsTableRefusesWithoutANotice) {
  // Without the database no stamp can be read. That refuses as a newer stamp does, but the user is
  // not told to upgrade.
  std::filesystem::remove(machine_.Program() / "QORBase.db");
  EXPECT_FALSE(qor::CheckVersionStamp());
  EXPECT_TRUE(driver_.TimedBoxes().empty());
}

}  // namespace
