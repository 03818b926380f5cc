// Set-up shared by the tests of trvmain's own screens: the station and prefix
// files, a stand-in trvsetup beside the program, the two displays and the
// frames the program showed.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "model/records/prefix_file.h"
#include "model/records/station_file.h"
#include "runtime/console/console.h"
#include "runtime/console/keys.h"
#include "runtime/record_loop/record_loop.h"
#include "runtime/theme/theme.h"
#include "tests/support/console_test.h"
#include "tests/support/displays.h"

namespace tarvek {

// A frame's text from a column, as many characters as asked for.
inline std::string TextOf(const ScreenGrid& frame, int row, int column, std::size_t length) {
  return RowText(frame, row).substr(static_cast<std::size_t>(column - 1), length);
}

class MainProgramTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    backend->KeepFrames = true;
    // trvsetup as RunProgram finds it beside the running program.
    WriteFile("trvsetup", "#!/bin/sh\n");
    chmod("trvsetup", 0755);
  }

  // A station file of length bytes: the set-up program's example station as
  // record 1, cut short or followed by more bytes.
  void WriteStation(std::size_t length = StationRecordLength) {
    StationRecordBytes bytes =
        EncodeStationRecord(MakeStationRecord("Op", "W9XYZ", "Chicago", "IL", "USA", 41.93f, 87.82f));
    std::string file(bytes.begin(), bytes.end());
    file.resize(length, 'x');
    WriteFile(StationFileName, file);
  }

  // Records "P1", "P2" ... on whole degrees away from the station.
  void WritePrefixes(int count) {
    std::string bytes;
    for (int n = 1; n <= count; ++n) {
      std::string prefix = "P";
      prefix += std::to_string(n);
      std::string place = "Place ";
      place += std::to_string(n);
      PrefixRecordBytes record = EncodePrefixRecord({prefix, place, -40.0 + n, 10.0 + n});
      bytes.append(record.begin(), record.end());
    }
    WriteFile(PrefixFileName, bytes);
  }

  // Starts the console afresh on a backend of the test's choice, with a new
  // speaker and printer: after a hand-over has let the speaker go, or to
  // watch the program another way.
  void RestartConsole(std::unique_ptr<ScriptedBackend> fresh = std::make_unique<ScriptedBackend>()) {
    StopConsole(true);
    auto memory = std::make_unique<MemoryPrinterSink>();
    auto sounds = std::make_unique<RecordingSpeaker>();
    backend = fresh.get();
    printer = memory.get();
    speaker = sounds.get();
    backend->KeepFrames = true;
    ConsoleParts parts;
    parts.Backend = std::move(fresh);
    parts.Sound = std::move(sounds);
    parts.Printer = std::move(memory);
    StartConsole("TRVTEST", std::move(parts));
    SetProgramDirectory(workDirectory.string());
  }

  void UseDisplay(const Display& display) {
    backend->Monochrome = display.Monochrome;
    backend->Frames.clear();
    speaker->Sounds.clear();
  }

  // The index of the last frame that passes the test, or -1.
  int LastFrameWhere(const std::function<bool(const ScreenGrid&)>& test) const {
    for (int i = static_cast<int>(backend->Frames.size()) - 1; i >= 0; --i) {
      if (test(backend->Frames[static_cast<std::size_t>(i)])) return i;
    }
    return -1;
  }
  const ScreenGrid& Frame(int index) const { return backend->Frames[static_cast<std::size_t>(index)]; }

  // The attribute of a scheme element's pair on a display.
  static std::uint8_t SchemeAttr(SchemeElement element, const Display& display) {
    ColorPair pair = SchemeColors(element, !display.Monochrome);
    return Attr(pair.Foreground, pair.Background);
  }
};

// The main menu, whole, while it waits for a key: window, last item, no exit question.
inline bool IsMenuScreen(const ScreenGrid& frame) {
  return TextOf(frame, 8, 29, 9) == "Main Menu" && TextOf(frame, 13, 34, 11) == "EXIT to DOS" &&
         TextOf(frame, 16, 30, 3) == "Use" && RowText(frame, 23) == std::string(ScreenColumns, ' ');
}

}  // namespace tarvek
