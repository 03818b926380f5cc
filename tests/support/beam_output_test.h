// Set-up shared by the tests of the engine's three outputs: the station and
// prefix files, a run of one main-menu choice, the screens as they stood while
// a prompt waited, the printed lines, and a console printing through `lp`.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <cmath>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/geo/great_circle.h"
#include "model/geo/long_path.h"
#include "model/records/prefix_file.h"
#include "model/records/record_fields.h"
#include "model/records/station_file.h"
#include "model/typed/number_text.h"
#include "programs/trvmain/beam_list.h"
#include "runtime/console/console.h"
#include "runtime/console/console_session.h"
#include "runtime/console/keys.h"
#include "runtime/record_loop/record_loop.h"
#include "runtime/theme/theme.h"
#include "system/devices/lp_printer.h"
#include "tests/support/console_test.h"
#include "tests/support/displays.h"
#include "tests/support/fake_lp.h"
#include "tests/support/file_positions.h"

namespace tarvek {

// The station of the set-up program's example: Chicago, 41.93 N 87.82 W.
inline StationRecord ChicagoStation() {
  return MakeStationRecord("Op", "W9XYZ", "Chicago", "IL", "USA", 41.93f, 87.82f);
}

// Records "P1", "P2" ... with places "Place 1" ... on whole degrees spread
// over the globe (never the station's position or its antipode).
inline std::vector<PrefixRecord> NumberedPrefixes(int count, const std::string& stem = "P") {
  std::vector<PrefixRecord> records;
  for (int n = 1; n <= count; ++n) {
    records.push_back(
        {stem + std::to_string(n), "Place " + std::to_string(n), -60.0 + (n * 7) % 120, -170.0 + (n * 13) % 340});
  }
  return records;
}

// A text with each piece starting at its column (1-based, increasing), blanks between.
inline std::string AtColumns(const std::vector<std::pair<int, std::string>>& pieces) {
  std::string line;
  for (const auto& [column, text] : pieces) {
    line.resize(std::max<std::size_t>(line.size(), static_cast<std::size_t>(column - 1)), ' ');
    line += text;
  }
  return line;
}

// A row of the detail that the lookup shows under a page's one place (both
// paths and the sun times, tested on their own in place_detail_test.cpp).
inline bool IsPlaceDetailRow(const std::string& row) {
  for (const char* start : {"  Short path ", "  Long path ", "  Sun at the ", "  Local time at the ", "  The place is ",
                            "  M shows the map "}) {
    if (row.starts_with(start)) return true;
  }
  return false;
}

class BeamOutputTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    backend->KeepFrames = true;
    WriteStation(ChicagoStation());
  }

  void TearDown() override {
    if (!oldPath_.empty()) setenv("PATH", oldPath_.c_str(), 1);
    ConsoleTest::TearDown();
  }

  void WriteStation(const StationRecord& station) {
    station_ = station;
    StationRecordBytes bytes = EncodeStationRecord(station);
    WriteFile(StationFileName, std::string(bytes.begin(), bytes.end()));
  }

  void WritePrefixes(const std::vector<PrefixRecord>& records) {
    records_ = records;
    std::string bytes;
    for (const PrefixRecord& record : records) {
      PrefixRecordBytes b = EncodePrefixRecord(record);
      bytes.append(b.begin(), b.end());
    }
    WriteFile(PrefixFileName, bytes);
  }

  // Runs a choice with `keys` key presses queued (ranges in unit); a run that waits once more
  // fails the test (ScriptExhausted), one that waits less leaves keys over.
  void RunChoice(BeamChoice choice, int keys, RangeUnit unit = RangeUnit::Miles) {
    for (int i = 0; i < keys; ++i) Press({"x"});
    BeamList(choice, unit);
    EXPECT_TRUE(backend->Script.empty()) << "the run waited for fewer keys than " << keys;
  }

  // The screens whose row showed the continue prompt: each page as it stood
  // while its prompt waited, in order.
  std::vector<ScreenGrid> PromptFrames(int row) const {
    std::vector<ScreenGrid> frames;
    for (const ScreenGrid& frame : backend->Frames) {
      if (RowText(frame, row).substr(21, ContinueText.size()) == ContinueText) frames.push_back(frame);
    }
    return frames;
  }

  // The printed bytes cut at each CR LF.
  std::vector<std::string> PrintedLines(const std::string& bytes) const {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
      lines.push_back(bytes.substr(start, end - start));
    }
    if (start < bytes.size()) lines.push_back(bytes.substr(start));
    return lines;
  }
  std::vector<std::string> PrintedLines() const { return PrintedLines(printer->Bytes); }

  // Bearing and range of a record from the station written last.
  BearingAndRange Expected(const PrefixRecord& record) const {
    return BeamBetweenFilePositions(station_.Latitude, station_.Longitude, record.Latitude, record.Longitude);
  }

  // The printed list line of a record.
  std::string ListLine(const PrefixRecord& record) const {
    BearingAndRange beam = Expected(record);
    return AtColumns({{4, TrimTrailingBlanks(record.Prefix)},
                      {15, TrimTrailingBlanks(record.Place)},
                      {60, NumberText(beam.Bearing) + " "},
                      {72, NumberText(beam.Range) + " "}});
  }

  // Checks that a screen row holds a record as the listing and the lookup show
  // it; for a long-path sector, with the long path's bearing and miles.
  void ExpectScreenRow(const ScreenGrid& frame, int row, const PrefixRecord& record, bool longPath = false) const {
    BearingAndRange beam = Expected(record);
    if (longPath) {
      beam.Bearing = (beam.Bearing + 180) % 360;
      beam.Range = static_cast<int>(std::floor(long_path_constants::FullCircleMilesExactly - beam.Miles));
    }
    std::string expected = AtColumns({{4, FitField(record.Prefix, PrefixWidth)},
                                      {15, FitField(record.Place, PlaceWidth)},
                                      {60, NumberText(beam.Bearing) + " "},
                                      {72, NumberText(beam.Range) + " "}});
    expected.resize(ScreenColumns, ' ');
    EXPECT_EQ(RowText(frame, row), expected) << "row " << row;
  }

  // Replaces the console by one that prints through `lp`, with a fake `lp`
  // script of the given body first on PATH, and a fake `lpoptions` that
  // knows no queue (so that no print queue of the machine has a say).
  void UseLpPrinter(const std::string& lpBody) {
    std::filesystem::path bin = workDirectory / "bin";
    WriteFakeLp(bin, lpBody + "\n");
    const char* path = std::getenv("PATH");
    oldPath_ = path ? path : "/usr/bin:/bin";
    setenv("PATH", (bin.string() + ":" + oldPath_).c_str(), 1);
    UseSystemLp();
  }

  // Replaces the console by one that prints through the `lp` on PATH.
  void UseSystemLp() {
    StopConsole(true);
    auto scripted = std::make_unique<ScriptedBackend>();
    scripted->KeepFrames = true;
    backend = scripted.get();
    printer = nullptr;
    speaker = nullptr;
    ConsoleParts parts;
    parts.Backend = std::move(scripted);
    parts.Printer = std::make_unique<LpPrinterSink>();
    StartConsole("TRVTEST", std::move(parts));
    SetProgramDirectory(workDirectory.string());
  }

  StationRecord station_;
  std::vector<PrefixRecord> records_;

 private:
  std::string oldPath_;
};

}  // namespace tarvek
