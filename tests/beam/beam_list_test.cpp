#include "beam_list.h"

#include "beam_output_test.h"

using BeamListChoice = BeamOutputTest;

TEST_F(BeamListChoice, OtherChoicesDoNothing) {
  for (int choice : {0, 4, -1}) {
    BeamList(choice);
    EXPECT_EQ(backend->Presents, 0) << choice;
    EXPECT_FALSE(std::filesystem::exists(PrefixFileName)) << choice;
  }
  EXPECT_TRUE(printer->Bytes.empty());
  EXPECT_EQ(printer->JobsFinished, 0);
}

TEST_F(BeamListChoice, EveryRunStartsItsOutputAfresh) {
  WritePrefixes(NumberedPrefixes(3));
  // A second run of each choice begins again with its first screen.
  RunChoice(1, 2);
  RunChoice(1, 2);
  EXPECT_EQ(PromptFrames(16).size(), 2u);

  RunChoice(2, 1);
  std::string once = printer->Bytes;
  RunChoice(2, 1);
  EXPECT_EQ(printer->Bytes, once + once);
  EXPECT_EQ(printer->JobsFinished, 2);

  Type("P1\r");
  Press({"x"});
  BeamList(3);
  Type("\r");
  Press({"x"});
  BeamList(3);
  EXPECT_TRUE(backend->Script.empty());
  EXPECT_EQ(Row(5).substr(3, 5), "P1   ");
  EXPECT_EQ(Row(7).substr(3, 5), "P3   ");
}

// The lookup still asks on an empty file: a callsign gets its answer from the
// country file (callsign_lookup_test.cpp).
TEST_F(BeamListChoice, EmptyPrefixFileEndsBothListingsAtOnce) {
  WritePrefixes({});
  for (int choice : {1, 2}) BeamList(choice);
  EXPECT_EQ(backend->Presents, 0);
  EXPECT_TRUE(printer->Bytes.empty());
  // The printer job is ended all the same; an empty one prints nothing.
  EXPECT_EQ(printer->JobsFinished, 1);
}
