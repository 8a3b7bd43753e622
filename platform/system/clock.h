// The system clock and the timers that run on it. In tests (and in qorhost scripts) the clock is
// virtual: time moves only when Advance is called, and due timers fire in order of their due time.
#pragma once

#include <cstdint>
#include <functional>

namespace sys {

class Clock {
 public:
  static Clock& Instance();

  // VB's Now: the local date and time as a date serial (days since 1899-12-30).
  double Now() const;
  // Milliseconds since an arbitrary start (GetTickCount).
  std::int64_t TickCount() const;

  // Switch to virtual time, starting at the given date serial; timers are kept.
  void UseVirtual(double startSerial);
  void UseReal();
  bool IsVirtual() const { return virtual_; }

  // Virtual time: moves the clock forward by ms, firing every timer that falls due on the way.
  // Real time: sleeps ms, firing due timers as it goes.
  void Advance(std::int64_t ms);
  // Fires the timers that are due now (the host's message loop calls it); a timer whose tick is
  // running (this call comes from inside it) is left for a later call.
  void RunDueTimers();
  // Lets ms go by without firing anything: virtual time moves on, real time is slept.
  void Pass(std::int64_t ms);

  // A window timer: tick runs every intervalMs (once when repeat is false) until removed.
  int AddTimer(std::int64_t intervalMs, std::function<void()> tick, bool repeat = true);
  void RemoveTimer(int id);
  bool HasTimer(int id) const;
  void RemoveAllTimers();

 private:
  Clock() = default;
  struct Impl;
  Impl& impl() const;
  bool virtual_ = false;
  double virtualStart_ = 0;
  std::int64_t virtualMs_ = 0;
};

// The program sleeps ms milliseconds: the clock moves on; timers that fall due meanwhile fire at
// the next yield (forms::DoEvents), not during the sleep.
void Sleep(std::int64_t ms);

// Makes the process read the machine's time zone once, as a desktop program does at its start:
// with no TZ set, the C library looks at /etc/localtime again at every local-time conversion, and
// the zip and workbook libraries make dozens of them for each file. A TZ already set stays.
void ReadTimeZoneOnce();

}  // namespace sys
