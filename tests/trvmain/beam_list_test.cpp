#include "programs/trvmain/beam_list.h"

#include <limits>

#include "tests/support/beam_output_test.h"

namespace tarvek {

using BeamListChoice = BeamOutputTest;

TEST_F(BeamListChoice, OtherChoicesDoNothing) {
  for (int choice : {0, 4, -1}) {
    BeamList(static_cast<BeamChoice>(choice), RangeUnit::Miles);
    EXPECT_EQ(backend->Presents, 0) << choice;
    EXPECT_FALSE(std::filesystem::exists(PrefixFileName)) << choice;
  }
  EXPECT_TRUE(printer->Bytes.empty());
  EXPECT_EQ(printer->JobsFinished, 0);
}

TEST_F(BeamListChoice, EveryRunStartsItsOutputAfresh) {
  WritePrefixes(NumberedPrefixes(3));
  // A second run of each choice begins again with its first screen.
  RunChoice(BeamChoice::ScreenList, 2);
  RunChoice(BeamChoice::ScreenList, 2);
  EXPECT_EQ(PromptFrames(16).size(), 2u);

  RunChoice(BeamChoice::PrintedList, 1);
  std::string once = printer->Bytes;
  RunChoice(BeamChoice::PrintedList, 1);
  EXPECT_EQ(printer->Bytes, once + once);
  EXPECT_EQ(printer->JobsFinished, 2);

  Type("P1\r");
  Press({"x"});
  BeamList(BeamChoice::PrefixLookup, RangeUnit::Miles);
  Type("\r");
  Press({"x"});
  BeamList(BeamChoice::PrefixLookup, RangeUnit::Miles);
  EXPECT_TRUE(backend->Script.empty());
  EXPECT_EQ(Row(5).substr(3, 5), "P1   ");
  EXPECT_EQ(Row(7).substr(3, 5), "P3   ");
}

// The lookup still asks on an empty file: a callsign gets its answer from the
// country file (callsign_lookup_test.cpp).
TEST_F(BeamListChoice, EmptyPrefixFileEndsBothListingsAtOnce) {
  WritePrefixes({});
  for (BeamChoice choice : {BeamChoice::ScreenList, BeamChoice::PrintedList}) BeamList(choice, RangeUnit::Miles);
  EXPECT_EQ(backend->Presents, 0);
  EXPECT_TRUE(printer->Bytes.empty());
  // The printer job is ended all the same; an empty one prints nothing.
  EXPECT_EQ(printer->JobsFinished, 1);
}

TEST_F(BeamListChoice, StationFileThatCannotServeIsRefusedByEveryChoice) {
  // The station file as each choice finds it: removed, cut short or spoilt
  // after the start-up had looked at it.
  std::string chicago;
  {
    StationRecordBytes bytes = EncodeStationRecord(ChicagoStation());
    chicago.assign(bytes.begin(), bytes.end());
  }
  auto withPosition = [&](double latitude, double longitude) {
    StationRecord station = ChicagoStation();
    station.Latitude = latitude;
    station.Longitude = longitude;
    StationRecordBytes bytes = EncodeStationRecord(station);
    return std::string(bytes.begin(), bytes.end());
  };
  struct Case {
    const char* what;
    std::string bytes;  // "-": no file
    std::string reason;
  };
  const Case cases[] = {
      {"no station file", "-", "The Configuration file for TARVEK does not exist"},
      {"an empty station file", "", "The Configuration file for TARVEK holds no station"},
      {"97 bytes", chicago.substr(0, 97), "The Configuration file for TARVEK holds no station"},
      {"latitude NaN", withPosition(std::numeric_limits<double>::quiet_NaN(), 87.82),
       "The Configuration file for TARVEK holds no valid position"},
      {"longitude 200", withPosition(41.93, 200), "The Configuration file for TARVEK holds no valid position"},
  };
  WritePrefixes(NumberedPrefixes(3));
  for (const Case& c : cases) {
    for (int choice : {1, 2, 3}) {
      SCOPED_TRACE(testing::Message() << c.what << ", choice " << choice);
      std::filesystem::remove(StationFileName);
      if (c.bytes != "-") WriteFile(StationFileName, c.bytes);
      ClearScreen();
      printer->Bytes.clear();
      // One key, for the refusal: a listing that ran would ask for more.
      try {
        RunChoice(static_cast<BeamChoice>(choice), 1);
      } catch (const ScriptExhausted&) {
        ADD_FAILURE() << "the choice ran instead of refusing";
        backend->Script.clear();
        CloseFile();
        continue;
      }
      // Each line centred on its row, inside the window.
      auto centred = [this](int row, const std::string& text) {
        return TextAt(row, (ScreenColumns - static_cast<int>(text.size())) / 2, text.size());
      };
      EXPECT_EQ(centred(10, c.reason), c.reason);
      // A blank stands between each line and the window's sides.
      int first = (ScreenColumns - static_cast<int>(c.reason.size())) / 2;
      EXPECT_EQ(TextAt(10, first - 1, 1), " ");
      EXPECT_EQ(TextAt(10, first + static_cast<int>(c.reason.size()), 1), " ");
      const std::string without = "No bearing or range can be computed without it.";
      const std::string remedy = "Leave TARVEK and start trvsetup to enter your station.";
      EXPECT_EQ(centred(12, without), without);
      EXPECT_EQ(centred(13, remedy), remedy);
      EXPECT_EQ(TextAt(15, 22, ContinueText.size()), ContinueText);
      EXPECT_TRUE(printer->Bytes.empty());
      // Nothing is created or changed.
      EXPECT_EQ(std::filesystem::exists(StationFileName), c.bytes != "-");
      if (c.bytes != "-") {
        EXPECT_EQ(ReadFile(StationFileName), c.bytes);
      }
    }
  }
  // Nor is a missing prefix file created when the station is refused.
  std::filesystem::remove(StationFileName);
  std::filesystem::remove(PrefixFileName);
  RunChoice(BeamChoice::ScreenList, 1);
  EXPECT_FALSE(std::filesystem::exists(PrefixFileName));
  EXPECT_FALSE(std::filesystem::exists(StationFileName));
}

}  // namespace tarvek
