// trvsetup in a real terminal: a grid locator typed at the latitude question
// sets the whole position, shown on the confirmation screen and stored.
#include <gtest/gtest.h>

#include <filesystem>

#include "model/records/station_file.h"
#include "tests/support/program_session.h"

namespace tarvek {

TEST(LocatorTerminal, GridLocatorAtTheLatitudeQuestionIsStored) {
  ASSERT_TRUE(TmuxSession::Available()) << "tmux is needed for the terminal tests";
  ProgramPlace place;
  place.PutPrefixes();
  ProgramSession tmux(place);
  tmux.Start("trvsetup");
  for (const char* answer : {"Jo", "W9XYZ", "Chicago", "IL", "USA"}) {
    tmux.WaitFor([](const CapturedScreen& s) { return s.CursorVisible; });
    tmux.Type(answer, true);
  }
  CapturedScreen screen = tmux.WaitForText("Enter your Latitude such as:41.93. Use - if South Latitude? ");
  ASSERT_TRUE(screen.Contains("Latitude such as")) << screen.Dump();
  tmux.Type("en61ew", true);
  screen = tmux.WaitForText("Is this information correct (Y/N)? ");
  EXPECT_EQ(screen.TextAt(7, 25, 35), "Latitude 41.9375  Longitude 87.625 ") << screen.Dump();
  EXPECT_FALSE(screen.Contains("Enter your Longitude")) << "the longitude question is not asked";
  tmux.Type("y", true);
  // trvsetup hands over to trvmain, whose title screen follows.
  screen = tmux.WaitForText(".....Press any key to continue.....", std::chrono::seconds(15));
  EXPECT_TRUE(screen.Contains("TARVEK Version 1.0")) << screen.Dump();
  std::string bytes = place.ReadWork(StationFileName);
  ASSERT_GE(bytes.size(), static_cast<std::size_t>(StationRecordLength));
  StationRecordBytes record{};
  std::copy_n(bytes.begin(), StationRecordLength, record.begin());
  StationRecord stored = DecodeStationRecord(record);
  EXPECT_EQ(stored.Latitude, 41.9375);
  EXPECT_EQ(stored.Longitude, 87.625);
  tmux.Keys({"C-c"});
}

}  // namespace tarvek
