// A GoogleTest fixture with a started console on a scripted backend, a
// printer that keeps its bytes, and a fresh temporary working directory.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "runtime/console/console_session.h"
#include "runtime/console/printer.h"
#include "runtime/console/screen.h"
#include "runtime/console/speaker.h"
#include "tests/support/scripted_backend.h"

namespace tarvek {

// Keeps every sound it is given and takes as long as a silent speaker.
class RecordingSpeaker : public SilentSpeaker {
 public:
  void Start(const Sound& sound, std::int64_t nowMs) override {
    Sounds.push_back(sound);
    SilentSpeaker::Start(sound, nowMs);
  }
  void Stop() override {
    ++Stops;
    SilentSpeaker::Stop();
  }
  std::vector<Sound> Sounds;
  int Stops = 0;
};

class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Queues typed bytes as one arrival.
  void Type(std::string bytes);
  // Queues keys (key values such as KeyUp, "a", KeyEnter), each as its own
  // arrival as a terminal sends it; an Esc is followed by a pause so that it
  // is not read as the start of a sequence.
  void Press(const std::vector<std::string>& keys);
  // Queues a signal event, or a pause of the script.
  void Signal(ConsoleEvent event);
  void Pause(int ms);

  // Runs a body as a program would run: reports and all.
  ProgramOutcome RunBody(const std::function<void()>& body);

  std::string Row(int row) const;  // the 80 characters of a screen row
  // Text of a row from a column, as many characters as expected has.
  std::string TextAt(int row, int column, std::size_t length) const;
  const Cell& At(int row, int column) const;
  // Attribute of a colour pair, for comparing cells.
  static std::uint8_t Attr(int foreground, int background);

  // Writes a file in the working directory.
  void WriteFile(const std::string& name, const std::string& bytes);
  std::string ReadFile(const std::string& name);

  ScriptedBackend* backend = nullptr;
  MemoryPrinterSink* printer = nullptr;
  RecordingSpeaker* speaker = nullptr;
  std::filesystem::path workDirectory;

 private:
  std::filesystem::path previousDirectory_;
};

// Text without its trailing blanks.
std::string TrimTrailing(const std::string& text);

// The bytes a terminal sends for a key value.
std::string BytesForKey(const std::string& key);

}  // namespace tarvek
