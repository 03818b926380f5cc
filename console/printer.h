// Where printer output goes: a sink of PC-character bytes, finished once per job.
#pragma once

#include <string>
#include <string_view>

class PrinterSink {
 public:
  virtual ~PrinterSink() = default;
  // Takes bytes for the printer (PC characters, CR LF line ends, form feeds).
  // Throws ConsoleFailure when the printer cannot take them.
  virtual void Write(std::string_view bytes) = 0;
  // Ends the job: everything written reaches the printer; throws ConsoleFailure
  // when it did not.
  virtual void Finish() = 0;
};

// Keeps what is printed, for tests.
class MemoryPrinterSink : public PrinterSink {
 public:
  void Write(std::string_view bytes) override { Bytes.append(bytes); }
  void Finish() override { ++JobsFinished; }
  std::string Bytes;
  int JobsFinished = 0;
};
