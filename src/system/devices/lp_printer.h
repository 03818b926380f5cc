// Printer output for the system's print queue: each job is handed to the
// CUPS `lp` command on its standard input, PC characters as UTF-8 glyphs.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>

#include "runtime/console/printer.h"
#include "system/devices/print_queue.h"

namespace tarvek {

// lp runs in a process group of its own, so that the terminal's Ctrl+C and
// hang-up reach only the program, which then ends lp itself. Beside it runs
// `lpoptions`, which tells whether the default queue has a driver: a driver
// starts a new sheet at each form feed and ends the last one by itself, so
// the job's last form feed is left out there; a raw queue gets it.
class LpPrinterSink : public PrinterSink {
 public:
  LpPrinterSink() = default;
  ~LpPrinterSink() override;  // an unfinished job is withdrawn
  LpPrinterSink(const LpPrinterSink&) = delete;
  LpPrinterSink& operator=(const LpPrinterSink&) = delete;

  // The first piece of a job starts lp.
  void Write(std::string_view pcText) override;
  void LineEnd() override;
  void FormFeed() override;
  bool Send() override;
  // A failing lp (no printer, no scheduler, killed) is reported in its own
  // words, or by its exit; one that does not end within a minute of taking
  // the whole job is a time-out.
  bool Finish() override;
  void Withdraw() override;

 private:
  using Clock = std::chrono::steady_clock;

  void Begin();
  void Start();
  void HandOver();
  void ReleaseHeldPageEnd();
  bool QueueKindKnown();
  void TakeErrors();
  void TakeQueueAnswer();
  void WaitAMoment(bool forInput);
  void CheckBrokenLp();
  [[noreturn]] void TimeOut(const std::string& what);
  [[noreturn]] void FailWithLpMessage(const std::string& fallback);
  void Reset();

  pid_t lp_ = -1;
  int input_ = -1;   // lp's standard input
  int errors_ = -1;  // lp's standard error
  std::string errorText_;
  bool inputBroken_ = false;  // lp closed its input before the job's end
  std::string pending_;       // UTF-8 bytes not yet taken by lp
  bool pageEndHeld_ = false;  // a form feed that may turn out to be the job's last
  int heldLineEnds_ = 0;      // line ends after it
  Clock::time_point lastProgress_{};
  Clock::time_point brokenSince_{};
  Clock::time_point finishDeadline_{};
  bool inputClosed_ = false;

  pid_t query_ = -1;  // lpoptions
  int queryOutput_ = -1;
  std::string queryText_;
  bool queryDone_ = false;
  QueueKind queueKind_ = QueueKind::Unknown;
  Clock::time_point queryDeadline_{};
};

}  // namespace tarvek
