#include "programs/trvsetup/station_setup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "model/records/station_file.h"
#include "runtime/console/console.h"
#include "runtime/console/console_errors.h"
#include "runtime/console/keys.h"
#include "tests/support/console_test.h"

namespace tarvek {

namespace {

class Setup : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    WriteFile("trvmain", "#!/bin/sh\n");
    chmod("trvmain", 0755);
  }

  void Answer(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) Type(line + "\r");
  }

  ProgramOutcome Run() { return RunBody(StationSetup); }

  StationRecord Stored() {
    std::string bytes = ReadFile("TRVMAIN.CFG");
    StationRecordBytes record{};
    std::copy_n(bytes.begin(), std::min<std::size_t>(bytes.size(), 98), record.begin());
    return DecodeStationRecord(record);
  }
};

}  // namespace

TEST_F(Setup, AsksSevenQuestionsConfirmsStoresAndStartsTrvmain) {
  Answer({"Jo Smith", "W9XYZ", "Chicago", "IL", "USA", "41.93", "87.82"});
  // Look at the questions before answering the confirmation.
  ProgramOutcome outcome = RunBody([this] {
    try {
      StationSetup();
    } catch (const ScriptExhausted&) {
      // 29 characters: column (80 - 29) / 2 = 25.5, to the even neighbour.
      EXPECT_EQ(TextAt(6, 26, 29), "Jo Smith W9XYZ Chicago IL USA");
      EXPECT_EQ(TextAt(7, 25, 32), "Latitude 41.93  Longitude 87.82 ");
      EXPECT_EQ(Row(8), std::string(80, ' '));
      EXPECT_EQ(TextAt(9, 24, 35), "Is this information correct (Y/N)? ");
      throw ProgramExit{99, false};
    }
  });
  EXPECT_EQ(outcome.Status, 99);
}

TEST_F(Setup, QuestionsStandAtTheirRows) {
  Answer({"Jo", "W9XYZ", "Chicago", "IL", "USA", "41.93", "87.82", "y"});
  backend->KeepFrames = true;
  Run();
  // The last frame with all seven questions on it.
  const ScreenGrid* questions = nullptr;
  for (const ScreenGrid& frame : backend->Frames) {
    if (RowText(frame, 14).substr(6, 9) == "Enter you") questions = &frame;
  }
  ASSERT_NE(questions, nullptr);
  EXPECT_EQ(RowText(*questions, 8).substr(6, 8), "Name? Jo");
  EXPECT_EQ(RowText(*questions, 9).substr(6, 9), "Callsign?");
  EXPECT_EQ(RowText(*questions, 12).substr(6, 12), "Country? USA");
  EXPECT_EQ(RowText(*questions, 13).substr(6, 65), "Enter your Latitude such as:41.93. Use - if South Latitude? 41.93");
  EXPECT_EQ(RowText(*questions, 14).substr(6, 61), "Enter your Longitude such as:87.82. Use - if East Longitude? ");
}

// A pasted answer that wraps over several rows, and refused answers, leave
// nothing behind: each question stands on its row at its indent, the taken
// answer is shown cut to the row, and the rows below are blank. An empty
// position is asked again, not taken as 0.
TEST_F(Setup, LongAnswersAndRefusalsLeaveEveryQuestionOnItsRow) {
  const std::string longCountry(350, 'C');
  Answer({"Jo", "W9XYZ", "Chicago", "IL", longCountry, "", "north", "41.93", " ", "87.82", "y"});
  backend->KeepFrames = true;
  EXPECT_EQ(Run().Status, 0);
  EXPECT_EQ(Stored().Latitude, static_cast<double>(41.93f));
  EXPECT_EQ(TrimTrailing(Stored().Country), std::string(25, 'C'));

  const std::string countryRow = "      Country? " + std::string(65, 'C');
  const std::string latitudeQuestion = "      Enter your Latitude such as:41.93. Use - if South Latitude? ";
  const std::string longitudeQuestion = "      Enter your Longitude such as:87.82. Use - if East Longitude? ";
  int latitudeAsked = 0, redoShown = 0, longitudeAsked = 0;
  for (const ScreenGrid& frame : backend->Frames) {
    if (RowText(frame, 14).starts_with(longitudeQuestion)) {
      ++longitudeAsked;
      EXPECT_EQ(RowText(frame, 12), countryRow);
      EXPECT_EQ(TrimTrailing(RowText(frame, 13)), latitudeQuestion + "41.93");
      // Rows below: a refusal of the longitude at most, nothing of the country.
      for (int row = 16; row <= 24; ++row) EXPECT_EQ(TrimTrailing(RowText(frame, row)), "") << row;
    } else if (RowText(frame, 13).starts_with(latitudeQuestion)) {
      ++latitudeAsked;
      EXPECT_EQ(RowText(frame, 12), countryRow);
      std::string below = TrimTrailing(RowText(frame, 14));
      EXPECT_TRUE(below.empty() || below == "Redo from start") << below;
      redoShown += below == "Redo from start";
      for (int row = 15; row <= 24; ++row) EXPECT_EQ(TrimTrailing(RowText(frame, row)), "") << row;
    }
  }
  EXPECT_GT(latitudeAsked, 0);
  EXPECT_GT(redoShown, 0);
  EXPECT_GT(longitudeAsked, 0);
}

TEST_F(Setup, StoresTheRecordAndHandsOver) {
  Answer({"A name of thirty characters xx", "W9XYZ", "Chicago", "Texas", "USA", "-33.87", "-151.21", "y"});
  ProgramOutcome outcome = Run();
  EXPECT_EQ(outcome.Status, 0);
  ASSERT_EQ(backend->ExecutedPrograms.size(), 1u);
  EXPECT_EQ(backend->ExecutedPrograms[0], (workDirectory / "trvmain").string());
  StationRecord stored = Stored();
  EXPECT_EQ(stored.Name, "A name of thirty characte");
  EXPECT_EQ(stored.State, "Te");
  EXPECT_EQ(stored.Latitude, static_cast<double>(-33.87f));
  EXPECT_EQ(stored.Longitude, static_cast<double>(-151.21f));
}

TEST_F(Setup, NegativeLatitudeTakesThePlaceOfTheBlank) {
  Answer({"Op", "VK2AB", "Sydney", "NS", "AU", "-33.87", "-151.21"});
  RunBody([this] {
    try {
      StationSetup();
    } catch (const ScriptExhausted&) {
      EXPECT_EQ(TextAt(7, 25, 33), "Latitude-33.87  Longitude-151.21 ");
      throw ProgramExit{0, false};
    }
  });
}

TEST_F(Setup, AnswersBeginningWithNAskAgainOthersAccept) {
  struct Case {
    const char* answer;
    bool asksAgain;
  };
  for (Case c : {Case{"N", true}, Case{" n ", true}, Case{"no", true}, Case{"NO", true}, Case{"nope", true},
                 Case{"y", false}, Case{"x", false}, Case{"", false}}) {
    std::filesystem::remove("TRVMAIN.CFG");
    backend->ExecutedPrograms.clear();
    Answer({"First", "A1", "C", "S", "K", "1", "2", c.answer});
    if (c.asksAgain) Answer({"Second", "B2", "C", "S", "K", "3", "4", "y"});
    ProgramOutcome outcome = Run();
    EXPECT_EQ(outcome.Status, 0) << c.answer;
    EXPECT_TRUE(backend->Script.empty()) << c.answer;
    EXPECT_EQ(TrimTrailing(Stored().Name), c.asksAgain ? "Second" : "First") << "[" << c.answer << "]";
  }
}

TEST_F(Setup, CommaRedoesAndOutOfRangePositionsAreAskedAgain) {
  Answer({"Smith, John", "\"Smith, John\"", "W9XYZ", "Chicago", "IL", "USA", "95", "41.93Q", "41.93", "-200", "87.82",
          "y"});
  backend->KeepFrames = true;
  EXPECT_EQ(Run().Status, 0);
  EXPECT_EQ(TrimTrailing(Stored().Name), "Smith, John");
  EXPECT_EQ(Stored().Latitude, static_cast<double>(41.93f));
  EXPECT_EQ(Stored().Longitude, static_cast<double>(87.82f));
  bool sawRedo = false, sawLatitudeRange = false, sawLongitudeRange = false;
  for (const ScreenGrid& frame : backend->Frames) {
    for (int row = 1; row <= 25; ++row) {
      std::string text = RowText(frame, row);
      sawRedo |= text.starts_with("Redo from start");
      sawLatitudeRange |= text.starts_with("The latitude must lie between -90 and 90.");
      sawLongitudeRange |= text.starts_with("The longitude must lie between -180 and 180.");
    }
  }
  EXPECT_TRUE(sawRedo);
  EXPECT_TRUE(sawLatitudeRange);
  EXPECT_TRUE(sawLongitudeRange);
  // The questions after a redo stand on clean rows: nothing of the redo shows through.
  const ScreenGrid* questions = nullptr;
  for (const ScreenGrid& frame : backend->Frames) {
    if (RowText(frame, 14).substr(6, 10) == "Enter your") questions = &frame;
  }
  ASSERT_NE(questions, nullptr);
  EXPECT_EQ(TrimTrailing(RowText(*questions, 9)), "      Callsign? W9XYZ");
  EXPECT_EQ(TrimTrailing(RowText(*questions, 10)), "      City? Chicago");
  // Once an answer is taken, the refused lines give way to the question and
  // that answer: the next question stands below it, nothing above it refers
  // to an answer that was not kept.
  const ScreenGrid* longitudeAsked = nullptr;
  for (const ScreenGrid& frame : backend->Frames) {
    if (RowText(frame, 14).substr(6, 20) == "Enter your Longitude") {
      longitudeAsked = &frame;
      break;
    }
  }
  ASSERT_NE(longitudeAsked, nullptr);
  EXPECT_EQ(TrimTrailing(RowText(*longitudeAsked, 8)), "      Name? Smith, John");
  EXPECT_EQ(TrimTrailing(RowText(*longitudeAsked, 13)),
            "      Enter your Latitude such as:41.93. Use - if South Latitude? 41.93");
  for (int row = 15; row <= 24; ++row) EXPECT_EQ(TrimTrailing(RowText(*longitudeAsked, row)), "") << row;
}

TEST_F(Setup, GridLocatorAtTheLatitudeQuestionSetsThePosition) {
  Answer({"Op", "W9XYZ", "Chicago", "IL", "USA", "en61ew"});
  RunBody([this] {
    try {
      StationSetup();
    } catch (const ScriptExhausted&) {
      // The longitude question was not asked; the confirmation shows the centre.
      EXPECT_EQ(TextAt(7, 25, 35), "Latitude 41.9375  Longitude 87.625 ");
      throw ProgramExit{0, false};
    }
  });
  backend->Script.clear();
  CloseFile();  // the first run was cut short with the station file open
  Answer({"Op", "W9XYZ", "Chicago", "IL", "USA", "en61ew", "y"});
  EXPECT_EQ(Run().Status, 0);
  EXPECT_EQ(Stored().Latitude, 41.9375);
  EXPECT_EQ(Stored().Longitude, 87.625);
}

TEST_F(Setup, PositionQuestionsTakeHemisphereLettersAndRedoWhatIsNoPosition) {
  // Each case: the answers typed at the latitude question, then at the
  // longitude question (none after a locator), and what is stored.
  struct Case {
    std::vector<std::string> latitude, longitude;
    float storedLatitude, storedLongitude;
    bool refused;  // an answer was typed again
  };
  const Case cases[] = {
      {{"41.93N"}, {"87.82W"}, 41.93f, 87.82f, false},
      {{"33.87S"}, {"151.21E"}, -33.87f, -151.21f, false},
      {{"33.87 s"}, {"151.21 e"}, -33.87f, -151.21f, false},
      {{"0S"}, {"0E"}, 0.0f, 0.0f, false},
      // Two letters are no locator: a locator has a field and a square.
      {{"ok", "41.93"}, {"87.82"}, 41.93f, 87.82f, true},
      {{"JJ", "EN61"}, {}, 41.5f, 87.0f, true},
      // A hemisphere letter that does not fit the question, a letter alone,
      // a sign with a letter, two letters.
      {{"41.93W", "N", "-33.87S", "41.93NN", "41.93N"}, {"87.82N", "E", "+87.82W", "87.82W"}, 41.93f, 87.82f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.latitude.front() + (c.longitude.empty() ? "" : " " + c.longitude.front()));
    backend->Script.clear();
    backend->Frames.clear();
    backend->KeepFrames = true;
    std::filesystem::remove("TRVMAIN.CFG");
    Answer({"Op", "W9XYZ", "Chicago", "IL", "USA"});
    Answer(c.latitude);
    Answer(c.longitude);
    Answer({"y"});
    try {
      ASSERT_EQ(Run().Status, 0);
    } catch (const ScriptExhausted&) {
      ADD_FAILURE() << "an answer was taken that should have been asked again";
      CloseFile();
      continue;
    }
    EXPECT_TRUE(backend->Script.empty()) << "an answer was refused that should have been taken";
    EXPECT_EQ(Stored().Latitude, static_cast<double>(c.storedLatitude));
    EXPECT_EQ(Stored().Longitude, static_cast<double>(c.storedLongitude));
    // A refused answer is answered with "Redo from start", none with a range line.
    bool sawRedo = false, sawRange = false;
    for (const ScreenGrid& frame : backend->Frames) {
      for (int row = 1; row <= ScreenRows; ++row) {
        sawRedo |= RowText(frame, row).starts_with("Redo from start");
        sawRange |= RowText(frame, row).find("must lie between") != std::string::npos;
      }
    }
    EXPECT_EQ(sawRedo, c.refused);
    EXPECT_FALSE(sawRange);
  }
}

TEST_F(Setup, SummaryLineIsCentredOrStartsAtColumnOne) {
  // Each text no longer than its field, so that the summary is as long as typed.
  struct Case {
    std::string callsign, city, state, country;
    int column;
  };
  const std::string name(25, 'n');
  const Case cases[] = {
      {"a", "b", "c", "d", 24},                                                     // 33 characters
      {"aaa", "b", "c", "d", 22},                                                   // 35: 22.5 to the even neighbour
      {std::string(10, 'a'), std::string(20, 'b'), "cc", std::string(19, 'd'), 1},  // 80
  };
  for (const Case& c : cases) {
    Answer({name, c.callsign, c.city, c.state, c.country, "1", "2"});
    std::string summary = name + " " + c.callsign + " " + c.city + " " + c.state + " " + c.country;
    RunBody([&] {
      try {
        StationSetup();
      } catch (const ScriptExhausted&) {
        EXPECT_EQ(TextAt(6, c.column, summary.size()), summary) << summary.size();
        EXPECT_EQ(Row(6).find_first_not_of(' '), static_cast<std::size_t>(c.column - 1)) << summary.size();
        EXPECT_EQ(TextAt(7, 25, 8), "Latitude") << summary.size();
        throw ProgramExit{0, false};
      }
    });
    backend->Script.clear();
    CloseFile();
  }
  // Every field full: 86 characters from column 1, running on to row 7.
  Answer({name, std::string(10, 'a'), std::string(20, 'b'), "cc", std::string(25, 'd'), "1", "2"});
  RunBody([&] {
    try {
      StationSetup();
    } catch (const ScriptExhausted&) {
      EXPECT_EQ(Row(6), name + " " + std::string(10, 'a') + " " + std::string(20, 'b') + " cc " + std::string(19, 'd'));
      EXPECT_EQ(TextAt(7, 1, 6), std::string(6, 'd'));
      EXPECT_EQ(TextAt(8, 25, 8), "Latitude");  // moved one row down
      EXPECT_EQ(TextAt(10, 24, 9), "Is this i");
      throw ProgramExit{0, false};
    }
  });
}

TEST_F(Setup, SummaryShowsTheTextsAsTheyAreStored) {
  // What the user confirms is what the record keeps: each text cut to its
  // field's width (Name 25, Callsign 10, City 20, State 2, Country 25).
  const std::string name = "Jonathan Christopher Smithfield-Jones";  // 37 characters
  Answer({name, "W9XYZ/MOBILE", "Chicago", "Illinois", "The United States of America", "41.93", "87.82"});
  RunBody([&] {
    try {
      StationSetup();
    } catch (const ScriptExhausted&) {
      const std::string summary = "Jonathan Christopher Smit W9XYZ/MOBI Chicago Il The United States of Amer";
      ASSERT_EQ(summary.size(), 73u);
      // (80 - 73) / 2 = 3.5, to the even neighbour: column 4.
      EXPECT_EQ(Row(6), std::string(3, ' ') + summary + std::string(4, ' '));
      throw ProgramExit{0, false};
    }
  });
  backend->Script.clear();
  CloseFile();
  Answer({name, "W9XYZ/MOBILE", "Chicago", "Illinois", "USA", "41.93", "87.82", "y"});
  ASSERT_EQ(Run().Status, 0);
  StationRecord stored = Stored();
  EXPECT_EQ(stored.Name, "Jonathan Christopher Smit");
  EXPECT_EQ(stored.Callsign, "W9XYZ/MOBI");
  EXPECT_EQ(stored.State, "Il");
}

TEST_F(Setup, OnlyTheFirstRecordOfTheFileChanges) {
  std::string second(98, 'S');
  WriteFile("TRVMAIN.CFG", std::string(98, 'F') + second);
  Answer({"Op", "W9XYZ", "Chicago", "IL", "USA", "41.93", "87.82", "y"});
  Run();
  std::string content = ReadFile("TRVMAIN.CFG");
  ASSERT_EQ(content.size(), 196u);
  EXPECT_EQ(content.substr(98), second);
  EXPECT_EQ(content.substr(0, 2), "Op");
}

TEST_F(Setup, BreakLeavesAnEmptyStationFile) {
  Type("Jo\r");
  Signal(ConsoleEvent::Break);
  Type("x");
  EXPECT_EQ(Run().Status, 130);
  EXPECT_TRUE(std::filesystem::exists("TRVMAIN.CFG"));
  EXPECT_EQ(std::filesystem::file_size("TRVMAIN.CFG"), 0u);
  EXPECT_TRUE(backend->ExecutedPrograms.empty());
}

TEST_F(Setup, MissingTrvmainEndsInFileNotFound) {
  std::filesystem::remove("trvmain");
  Answer({"Op", "W9XYZ", "Chicago", "IL", "USA", "41.93", "87.82", "y"});
  Type("x");
  EXPECT_EQ(Run().Status, 1);
  bool found = false;
  for (int row = 1; row <= 25; ++row) found |= Row(row).starts_with("File not found in module TRVTEST");
  EXPECT_TRUE(found);
  EXPECT_EQ(Stored().Name.substr(0, 2), "Op");  // the record was written before
}

}  // namespace tarvek
