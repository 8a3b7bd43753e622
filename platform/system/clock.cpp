/*
 * Tells the time and fires timers, either from the system clocks or from a millisecond counter
 * that stands still until it is moved. Due times are counted in TickCount's milliseconds, so the
 * same timer code serves both clocks. AddTimer sets a due time, RunDueTimers fires what has
 * reached it, and Advance calls RunDueTimers at each step.
 */
#include "platform/system/clock.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <map>
#include <set>
#include <mutex>
#include <thread>

namespace sys {

struct Clock::Impl {
  struct Timer {
    std::int64_t interval;
    std::int64_t due;
    bool repeat;
    std::function<void()> tick;
  };
  std::map<int, Timer> timers;
  std::set<int> running;  // timers whose tick is under way: a tick never runs inside itself
  int nextId = 1;
};

Clock& Clock::Instance() {
  static Clock clock;
  return clock;
}

Clock::Impl& Clock::impl() const {
  static Impl impl;
  return impl;
}

double Clock::Now() const {
  // A day has 86400000 ms: a start of 45000.0 with 43200000 ms gone by gives 45000.5, noon.
  if (virtual_) return virtualStart_ + static_cast<double>(virtualMs_) / 86400000.0;
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  // Days from 1899-12-30 to 1970-01-01 are 25569; local time keeps the wall clock of the user.
  double secondsLocal = static_cast<double>(t + local.tm_gmtoff) + static_cast<double>(ms) / 1000.0;
  return 25569.0 + secondsLocal / 86400.0;
}

std::int64_t Clock::TickCount() const {
  if (virtual_) return virtualMs_;
  using namespace std::chrono;
  // The steady clock is used because a change of the wall clock must not hasten or delay timers.
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void Clock::UseVirtual(double startSerial) {
  virtual_ = true;
  virtualStart_ = startSerial;
  // Ticks restart at 0, so due times are set anew as well: a 500 ms timer falls due at tick 500.
  virtualMs_ = 0;
  // Timers keep their distance to their due time.
  for (auto& [id, t] : impl().timers) t.due = t.interval;
}

void Clock::UseReal() { virtual_ = false; }

void Clock::RunDueTimers() {
  // Fire timers one at a time, earliest first; a tick may add or remove timers.
  for (;;) {
    auto& timers = impl().timers;
    std::int64_t now = TickCount();
    // 0 stands for "none found", as ids start at 1.
    int dueId = 0;
    std::int64_t dueAt = 0;
    for (auto& [id, t] : timers) {
      // With equal due times the lower id wins, since the map is walked in order of id and the
      // comparison is strict.
      if (t.due <= now && !impl().running.count(id) && (dueId == 0 || t.due < dueAt)) {
        dueId = id;
        dueAt = t.due;
      }
    }
    if (dueId == 0) return;
    auto it = timers.find(dueId);
    // A copy, because the entry may be erased before or during the call.
    auto tick = it->second.tick;
    // Counted from now, so missed rounds are not made up: interval 100, due at 100, reached at
    // 350, next due at 450.
    if (it->second.repeat) it->second.due = now + it->second.interval;
    else timers.erase(it);
    if (!tick) continue;
    impl().running.insert(dueId);
    try {
      tick();
    } catch (...) {
      // Left in the set, the id would keep its timer from firing again.
      impl().running.erase(dueId);
      throw;
    }
    impl().running.erase(dueId);
  }
}

void Clock::Advance(std::int64_t ms) {
  if (!virtual_) {
    auto end = TickCount() + ms;
    while (TickCount() < end) {
      RunDueTimers();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    RunDueTimers();
    return;
  }
  std::int64_t end = virtualMs_ + ms;
  for (;;) {
    // Step to the next due time within the span, fire, repeat.
    std::int64_t next = end;
    // A running timer is passed over: RunDueTimers would not fire it, so its past due time would
    // keep this loop from ever reaching the end.
    for (auto& [id, t] : impl().timers)
      if (t.due < next && !impl().running.count(id)) next = t.due;
    // A timer already overdue fires at the present time; the clock is not set back for it.
    if (next > virtualMs_) virtualMs_ = next;
    RunDueTimers();
    if (virtualMs_ >= end) break;
  }
}

void Clock::Pass(std::int64_t ms) {
  if (ms <= 0) return;
  if (virtual_) virtualMs_ += ms;
  else std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void Sleep(std::int64_t ms) { Clock::Instance().Pass(ms); }

int Clock::AddTimer(std::int64_t intervalMs, std::function<void()> tick, bool repeat) {
  auto& im = impl();
  int id = im.nextId++;
  im.timers[id] = Impl::Timer{intervalMs, TickCount() + intervalMs, repeat, std::move(tick)};
  return id;
}

void Clock::RemoveTimer(int id) { impl().timers.erase(id); }
bool Clock::HasTimer(int id) const { return impl().timers.count(id) != 0; }
void Clock::RemoveAllTimers() { impl().timers.clear(); }

void ReadTimeZoneOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (std::getenv("TZ") == nullptr) ::setenv("TZ", ":/etc/localtime", 0);
    ::tzset();
  });
}

}  // namespace sys
