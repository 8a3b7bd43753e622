// Waiting for a locked file: as long as the file keeps changing under the lock (its holders commit in
// turn) the wait goes on past the limit; a lock under which the file stays unchanged for the limit
// ends the wait with Locked, in words that name the file.
#include <fcntl.h>
#include <unistd.h>

#include <future>
#include <thread>

#include "platform/vb/convert.h"
#include "tests/platform/db/db_fixture.h"

namespace {

using namespace std::chrono_literals;

class LockWait : public DbFile {
 protected:
  void SetUp() override {
    DbFile::SetUp();
    Open().Execute("CREATE TABLE t (x INTEGER)");
    db::SetLockWaitLimit(400ms);
  }
  void TearDown() override { db::SetLockWaitLimit(30s); }

  // Another connection takes the write lock while this runs, and keeps it for a second; with
  // bump, the file's change counter moves every 100 ms meanwhile, as commits of a queue of writers
  // move it. What the waiting write got: empty, or the message of its error.
  std::string WriteWhileHeld(bool bump) {
    db::Connection holder = Open();
    holder.BeginTrans();
    // Kept open until the holder has ended: closing a descriptor of the file would drop this
    // process's locks on it.
    const int fd = ::open(file_.c_str(), O_RDWR | O_CLOEXEC);
    auto waiter = std::async(std::launch::async, [this]() -> std::string {
      try {
        db::Connection cn = Open();
        cn.Execute("INSERT INTO t VALUES (1)");
        return "";
      } catch (const db::Error& e) {
        EXPECT_EQ(e.Kind(), db::ErrorKind::Locked);
        return e.what();
      }
    });
    for (unsigned char counter = 1; counter <= 10; ++counter) {
      std::this_thread::sleep_for(100ms);
      if (bump && ::pwrite(fd, &counter, 1, 27) != 1) ADD_FAILURE() << "cannot write the counter";
    }
    holder.RollbackTrans();
    std::string result = waiter.get();
    holder.Close();
    ::close(fd);
    return result;
  }
};

TEST_F(LockWait, AFileThatKeepsChangingIsWaitedForPastTheLimit) {
  EXPECT_EQ(WriteWhileHeld(true), "");
  EXPECT_EQ(vb::CStr(Open().Open("SELECT count(*) FROM t").Value(0)), "1");
}

TEST_F(LockWait, ALockHeldOnAnUnchangedFileEndsTheWait) {
  EXPECT_EQ(WriteWhileHeld(false), "不能使用 'test.db'；文件已在使用中。");
  EXPECT_EQ(vb::CStr(Open().Open("SELECT count(*) FROM t").Value(0)), "0");
}

}  // namespace
