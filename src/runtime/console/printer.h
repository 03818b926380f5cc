// Where printer output goes: a sink for the text of a job, its line ends and
// form feeds, that never makes the program wait; finished once per job.
#pragma once

#include <string>
#include <string_view>

namespace tarvek {

// The console hands a job over in pieces and does the waiting itself, in
// short slices between which it takes keys and signals: no call here blocks
// for longer than a few milliseconds. A failing printer throws
// ConsoleFailure from any call but Withdraw.
class PrinterSink {
 public:
  virtual ~PrinterSink() = default;
  // Characters to print: every byte is a PC character printed as its glyph,
  // control bytes (1-31, 127) included; they never act on the printer.
  virtual void Write(std::string_view pcText) = 0;
  // The job's own controls: a line end (CR LF) and a form feed.
  virtual void LineEnd() = 0;
  virtual void FormFeed() = 0;
  // Hands to the printer what it takes now; false while so much is held back
  // that the caller should pause and call again.
  virtual bool Send() = 0;
  // Ends the job: true once the printer has all of it; false while it is
  // still taking it, to be asked again after a pause.
  virtual bool Finish() = 0;
  // Drops the job unprinted (the program ends in the middle of it).
  virtual void Withdraw() = 0;
};

// Keeps what is printed, for tests: the text as PC bytes, "\r\n" for each
// line end and "\f" for each form feed, which are also counted.
class MemoryPrinterSink : public PrinterSink {
 public:
  void Write(std::string_view pcText) override { Bytes.append(pcText); }
  void LineEnd() override {
    Bytes += "\r\n";
    ++LineEnds;
  }
  void FormFeed() override {
    Bytes += '\f';
    ++FormFeeds;
  }
  bool Send() override { return true; }
  bool Finish() override {
    ++JobsFinished;
    return true;
  }
  void Withdraw() override { ++JobsWithdrawn; }
  std::string Bytes;
  int LineEnds = 0;
  int FormFeeds = 0;
  int JobsFinished = 0;
  int JobsWithdrawn = 0;
};

}  // namespace tarvek
