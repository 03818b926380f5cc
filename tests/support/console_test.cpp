/*
 * Builds the fixture's console from a scripted backend, an in-memory printer and a recording
 * speaker, and turns a test's keys, signals and pauses into entries of the backend's one Script
 * queue, in call order. The process itself moves into a fresh directory for the length of a test,
 * so relative file names resolve there until TearDown moves it back.
 */
#include "tests/support/console_test.h"

#include <fstream>
#include <iterator>
#include <random>

#include "runtime/console/console.h"
#include "runtime/console/keys.h"

namespace tarvek {

void ConsoleTest::SetUp() {
  previousDirectory_ = std::filesystem::current_path();
  std::random_device random;
  workDirectory = std::filesystem::temp_directory_path() / ("tarvek-test-" + std::to_string(random()));
  std::filesystem::create_directories(workDirectory);
  std::filesystem::current_path(workDirectory);

  auto scripted = std::make_unique<ScriptedBackend>();
  auto memory = std::make_unique<MemoryPrinterSink>();
  auto sounds = std::make_unique<RecordingSpeaker>();
  // Taken before the moves below, which leave the unique_ptrs null; the console owns the objects
  // afterwards.
  backend = scripted.get();
  printer = memory.get();
  speaker = sounds.get();
  ConsoleParts parts;
  parts.Backend = std::move(scripted);
  parts.Printer = std::move(memory);
  parts.Sound = std::move(sounds);
  StartConsole("TRVTEST", std::move(parts));
  SetProgramDirectory(workDirectory.string());
}

void ConsoleTest::TearDown() {
  StopConsole(true);
  // The process leaves the directory before it is removed, and the error_code overload keeps a
  // failed removal from throwing out of TearDown.
  std::filesystem::current_path(previousDirectory_);
  std::error_code ignored;
  std::filesystem::remove_all(workDirectory, ignored);
}

void ConsoleTest::Type(std::string bytes) { backend->Script.push_back({std::move(bytes), ConsoleEvent::None, 0}); }

void ConsoleTest::Press(const std::vector<std::string>& keys) {
  for (const std::string& key : keys) {
    Type(BytesForKey(key));
    if (key == KeyEscape) Pause(100);
  }
}

void ConsoleTest::Signal(ConsoleEvent event) { backend->Script.push_back({"", event, 0}); }

void ConsoleTest::Pause(int ms) { backend->Script.push_back({"", ConsoleEvent::None, ms}); }

ProgramOutcome ConsoleTest::RunBody(const std::function<void()>& body) {
  bool silent = false;
  return RunProgramBody(body, silent);
}

std::string ConsoleTest::Row(int row) const { return RowText(ConsoleScreen(), row); }

// Columns count from 1, so column 1 is offset 0; a length that runs past the end of the row is cut
// short.
std::string ConsoleTest::TextAt(int row, int column, std::size_t length) const {
  return Row(row).substr(static_cast<std::size_t>(column - 1), length);
}

const Cell& ConsoleTest::At(int row, int column) const { return ConsoleScreen().At(row, column); }

std::uint8_t ConsoleTest::Attr(int foreground, int background) { return MakeAttribute(foreground, background); }

void ConsoleTest::WriteFile(const std::string& name, const std::string& bytes) {
  std::ofstream out(name, std::ios::binary);
  out << bytes;
}

// A file that cannot be opened reads as "", the same as an empty one.
std::string ConsoleTest::ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string BytesForKey(const std::string& key) {
  // Special keys are two bytes, a NUL and a scan code; anything else, such as "a", is already what
  // the terminal sends.
  if (key.size() != 2 || key[0] != '\0') return key;
  switch (static_cast<unsigned char>(key[1])) {
    case ScanUp: return "\x1b[A";
    case ScanDown: return "\x1b[B";
    case ScanRight: return "\x1b[C";
    case ScanLeft: return "\x1b[D";
    case ScanHome: return "\x1b[H";
    case ScanEnd: return "\x1b[F";
    case ScanPageUp: return "\x1b[5~";
    case ScanPageDown: return "\x1b[6~";
    case ScanInsert: return "\x1b[2~";
    case ScanDelete: return "\x1b[3~";
    case ScanF1: return "\x1bOP";
    case ScanF5: return "\x1b[15~";
    case ScanF12: return "\x1b[24~";
    case ScanShiftTab: return "\x1b[Z";
    // A scan code without a sequence here goes out as its own two bytes, NUL included.
    default: return key;
  }
}

std::string TrimTrailing(const std::string& text) {
  std::size_t end = text.find_last_not_of(' ');
  // Text of blanks alone finds no last character and gives "".
  return end == std::string::npos ? "" : text.substr(0, end + 1);
}

}  // namespace tarvek
