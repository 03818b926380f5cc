// Printer output for the system's print queue: each job is handed to the CUPS
// `lp` command on its standard input, PC characters turned into UTF-8.
#pragma once

#include <string>
#include <sys/types.h>

#include "printer.h"

class LpPrinterSink : public PrinterSink {
 public:
  LpPrinterSink() = default;
  ~LpPrinterSink() override;
  LpPrinterSink(const LpPrinterSink&) = delete;
  LpPrinterSink& operator=(const LpPrinterSink&) = delete;

  // Starts `lp` with the first bytes of a job, then feeds it.
  void Write(std::string_view bytes) override;
  // Ends the job's input and waits for `lp` to take it; a failing `lp`
  // (no printer, no scheduler) is reported with its own words.
  void Finish() override;

 private:
  void Start();
  [[noreturn]] void FailWithLpMessage(const std::string& fallback);
  std::string TakeErrors();

  pid_t child_ = -1;
  int input_ = -1;   // lp's standard input
  int errors_ = -1;  // lp's standard error
  std::string errorText_;
};
