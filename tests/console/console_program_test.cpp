/*
 * Checks how console programs wait, report, sound and end, against a backend whose input is a
 * script and whose clock is read from Now. Type, Pause and Signal queue keys, delays and events,
 * which come in the order queued; RunBody then runs a piece of program and returns how it ended,
 * as a Status or a Signal. A report for a break or an error waits for a key, so a test that
 * provokes one queues that key before RunBody. What the program left behind is then read from the
 * screen, the clock and the backend's counters.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "runtime/console/console.h"
#include "runtime/console/console_errors.h"
#include "runtime/console/keys.h"
#include "tests/support/console_test.h"

namespace tarvek {

using ConsoleProgram = ConsoleTest;

TEST_F(ConsoleProgram, PauseEndsAtAKeyAndLeavesIt) {
  Pause(500);
  Type("k");
  std::int64_t start = backend->Now;
  PauseForKey(2);
  // The key comes 500 ms into a limit of 2000, so a value below 1000 shows that the key ended the
  // pause and not the limit.
  EXPECT_LT(backend->Now - start, 1000);
  // The pause looks for a key without taking it; the program's next read must still get it.
  EXPECT_EQ(ReadKey(), "k");
}

TEST_F(ConsoleProgram, PauseWithoutKeyLastsItsSeconds) {
  std::int64_t start = backend->Now;
  PauseForKey(2);
  EXPECT_GE(backend->Now - start, 2000);
  EXPECT_LT(backend->Now - start, 2100);
  EXPECT_EQ(ReadKey(), "");
}

// The wait of a page that polls something between keys: a key ends it at
// once and is taken; without one it lasts its milliseconds, no longer.
TEST_F(ConsoleProgram, WaitForKeyMsTakesAKeyOrEndsAtItsDeadline) {
  Pause(100);
  Type("k");
  std::int64_t start = backend->Now;
  EXPECT_EQ(WaitForKeyMs(300), "k");
  EXPECT_LT(backend->Now - start, 300);
  EXPECT_EQ(ReadKey(), "");

  start = backend->Now;
  EXPECT_EQ(WaitForKeyMs(300), "");
  EXPECT_GE(backend->Now - start, 300);
  EXPECT_LT(backend->Now - start, 400);

  // A key that is already queued doesn't end the wait while the screen can't be shown: the 200 ms
  // run out, and the same key comes from the next wait once Visible is true.
  Type("a");
  backend->Visible = false;
  EXPECT_EQ(WaitForKeyMs(200), "");
  backend->Visible = true;
  EXPECT_EQ(WaitForKeyMs(200), "a");
}

TEST_F(ConsoleProgram, ReadKeyNeverWaitsLong) {
  std::int64_t start = backend->Now;
  EXPECT_EQ(ReadKey(), "");
  // An empty buffer may cost a short look for input, but no more than 50 ms, since programs call
  // ReadKey in loops.
  EXPECT_LE(backend->Now - start, 50);
}

TEST_F(ConsoleProgram, LoneEscapeBecomesEscAfterTheTimeout) {
  // The byte 0x1b also begins the sequences terminals send for special keys, so it counts as the
  // Esc key when nothing has followed it for a while.
  Type("\x1b");
  EXPECT_EQ(WaitForKey(), KeyEscape);
}

TEST_F(ConsoleProgram, KeysWaitWhileTheScreenCannotBeShown) {
  Type("a");
  backend->Visible = false;
  EXPECT_EQ(ReadKey(), "");
  EXPECT_EQ(ReadKey(), "");
  backend->Visible = true;
  EXPECT_EQ(ReadKey(), "a");
}

TEST_F(ConsoleProgram, BreakReportEmptiesTheBufferAndWaitsForAFreshKey) {
  Type("abc");
  // The break discards "abc", typed before it, so old keys can't dismiss the report. The "z"
  // queued after it is the fresh key that does, which leaves the script empty.
  Signal(ConsoleEvent::Break);
  Type("z");
  MoveCursor(5, 1);
  PrintText(Target::Screen, "busy", NoLineEnd);
  ProgramOutcome outcome = RunBody([] {
    while (true) ReadKey();
  });
  // 130 is 128 plus 2, the number of SIGINT, as shells report a program ended by Ctrl+C.
  EXPECT_EQ(outcome.Status, 130);
  EXPECT_EQ(TextAt(5, 1, 11), "busy*Break*");
  EXPECT_EQ(TextAt(6, 1, 31), "Hit any key to return to system");
  EXPECT_EQ(OutputRow(), 7);
  EXPECT_GE(backend->Discards, 1);
  EXPECT_TRUE(backend->Script.empty());
}

TEST_F(ConsoleProgram, CtrlCTypedAsAByteIsABreakToo) {
  Type("\x03");
  Type("x");
  ProgramOutcome outcome = RunBody([] { PromptText("Name", WithQuestionMark, WithLineEnd); });
  EXPECT_EQ(outcome.Status, 130);
  // The report goes on where the cursor stands: "Name? " takes columns 1 to 6 and "*Break*"
  // columns 7 to 13.
  EXPECT_EQ(TextAt(1, 1, 13), "Name? *Break*");
}

TEST_F(ConsoleProgram, FatalErrorReportNamesMessageProgramAndPlace) {
  Type("x");
  ProgramOutcome outcome = RunBody([] {
    OpenRecordFile("DATA", 1, 10);
    std::vector<std::uint8_t> buffer(10);
    // Records count from 1, so record 0 fails. The report takes its place text, "ReadRecord DATA",
    // from the operation and the file's name.
    ReadRecord(1, 0, buffer);
  });
  EXPECT_EQ(outcome.Status, 1);
  // The message takes 62 columns; the two blanks after it show that nothing follows the place.
  EXPECT_EQ(TextAt(2, 1, 64), "Bad record number in module TRVTEST at address ReadRecord DATA  ");
  EXPECT_EQ(Row(3), std::string(80, ' '));
  EXPECT_EQ(TextAt(4, 1, 31), "Hit any key to return to system");
}

// Both reports stand on rows that hold nothing else, in 7 on 0, whatever the
// screen held there; a long message wraps at a blank within the screen.
TEST_F(ConsoleProgram, ReportsStandOnRowsThatHoldNothingElse) {
  // Fills rows 1 to 24 in colours other than 7 on 0, so a cell the report failed to clear shows by
  // its character and its attribute. MoveCursor before each row keeps the full row 24 from
  // scrolling.
  auto fillScreen = [] {
    SetColors(14, 4);
    for (int row = 1; row <= 24; ++row) {
      MoveCursor(row, 1);
      PrintText(Target::Screen, std::string(80, '#'), NoLineEnd);
    }
  };
  // The text must have at most 80 characters, because the padding is an unsigned 80 minus its
  // size. ASSERT_EQ leaves just this lambda at the first wrong attribute, so the rows after it are
  // still checked.
  auto expectClearRow = [this](int row, const std::string& text) {
    EXPECT_EQ(Row(row), text + std::string(80 - text.size(), ' ')) << "row " << row;
    for (int column = 1; column <= 80; ++column) {
      ASSERT_EQ(ConsoleScreen().At(row, column).Attribute, 0x07) << row << "," << column;
    }
  };

  Type("x");
  ProgramOutcome outcome = RunBody([&] {
    fillScreen();
    MoveCursor(10, 30);
    Fail("Device fault",
         "Printer: lp: Error - LPDEST environment variable names default destination that "
         "does not exist.");
  });
  EXPECT_EQ(outcome.Status, 1);
  EXPECT_EQ(Row(10).substr(0, 29), std::string(29, '#'));
  // This line has 69 characters. A blank and "environment" would make it 81, one more than the row
  // holds, so the wrap comes before that word.
  expectClearRow(11, "Device fault in module TRVTEST at address Printer: lp: Error - LPDEST");
  expectClearRow(12, "environment variable names default destination that does not exist.");
  expectClearRow(13, "");
  expectClearRow(14, "Hit any key to return to system");
  EXPECT_EQ(Row(16), std::string(80, '#'));

  outcome = RunBody([&] {
    fillScreen();
    MoveCursor(20, 5);
    Signal(ConsoleEvent::Break);
    // Queued after the break, so that it survives the discard and answers the report.
    Type("x");
    while (true) ReadKey();
  });
  EXPECT_EQ(outcome.Status, 130);
  // The break is shown at column 5: four old characters stay before it, its seven follow, and the
  // remaining 69 columns are cleared.
  EXPECT_EQ(Row(20), "####*Break*" + std::string(69, ' '));
  expectClearRow(21, "Hit any key to return to system");
  EXPECT_EQ(Row(23), std::string(80, '#'));

  // From row 25, outside the scrolling rows, the report goes on at the foot
  // of rows 1 to 24, which scroll; row 25 is blank below it.
  outcome = RunBody([&] {
    fillScreen();
    MoveCursor(25, 1);
    PrintText(Target::Screen, std::string(80, '#'), NoLineEnd);
    MoveCursor(25, 22);
    Signal(ConsoleEvent::Break);
    Type("x");
    while (true) ReadKey();
  });
  EXPECT_EQ(outcome.Status, 130);
  EXPECT_EQ(Row(20), std::string(80, '#'));
  // The line ends after "*Break*" and after the prompt both scroll rows 1 to 24, which carries the
  // first from row 24 to 22 and the second to 23.
  expectClearRow(22, "*Break*");
  expectClearRow(23, "Hit any key to return to system");
  expectClearRow(25, "");
}

TEST_F(ConsoleProgram, TerminationAndHangupEndAtOnce) {
  Signal(ConsoleEvent::Terminate);
  // The outcome carries the signal's number, 15 for SIGTERM and 1 for SIGHUP below. No key is
  // queued, as no report waits for one.
  EXPECT_EQ(RunBody([] { WaitForKey(); }).Signal, 15);
  Signal(ConsoleEvent::Hangup);
  ProgramOutcome outcome = RunBody([] { WaitForKey(); });
  EXPECT_EQ(outcome.Signal, 1);
  EXPECT_EQ(Row(1), std::string(80, ' '));  // no report
}

TEST_F(ConsoleProgram, EndProgramClosesFilesAndEndsCleanly) {
  ProgramOutcome outcome = RunBody([] {
    OpenRecordFile("E.DAT", 1, 10);
    EndProgram();
  });
  EXPECT_EQ(outcome.Status, 0);
  EXPECT_EQ(ReadKey(), "");
  // Had EndProgram left number 1 open, this second opening would fail with "File already open".
  OpenRecordFile("E.DAT", 1, 10);  // file 1 was closed
}

TEST_F(ConsoleProgram, RunProgramStartsTheSiblingBesideTheProgram) {
  // The program asks for the name in capitals, while the file beside it has a lower-case name; the
  // path passed on must be the one on disk.
  WriteFile("trvsetup", "#!/bin/sh\n");
  chmod("trvsetup", 0755);
  OpenRecordFile("F.DAT", 1, 10);
  ProgramOutcome outcome = RunBody([] { RunProgram("TRVSETUP"); });
  EXPECT_EQ(outcome.Status, 0);
  ASSERT_EQ(backend->ExecutedPrograms.size(), 1u);
  EXPECT_EQ(backend->ExecutedPrograms[0], (workDirectory / "trvsetup").string());
  OpenRecordFile("F.DAT", 1, 10);  // RunProgram closed the files
}

TEST_F(ConsoleProgram, RunProgramFailuresAreReported) {
  Type("x");
  RunBody([] { RunProgram("TRVMAIN"); });
  EXPECT_EQ(TextAt(2, 1, 14), "File not found");
  WriteFile("trvmain", "data");
  // Without the right to execute, a file that exists gives a different message from one that is
  // missing.
  chmod("trvmain", 0644);
  Type("x");
  // Puts the output back at row 1, so that the second report's message lands on row 2 like the
  // first.
  ClearScreen();
  RunBody([] { RunProgram("TRVMAIN"); });
  EXPECT_EQ(TextAt(2, 1, 22), "Path/File access error");
}

TEST_F(ConsoleProgram, TonesKeepTheirLengthAndKeysTypedMeanwhileStay) {
  Pause(100);
  Type("q");
  std::int64_t start = backend->Now;
  for (int f = 600; f <= 2000; f += 100) PlayTone(f, f / 2000.0);
  // The lengths f / 2000 for the 15 tones from 600 to 2000 add up to 19500 / 2000 = 9.75 ticks. At
  // 18.2 ticks a second that is about 536 ms, so the key at 100 ms falls within the sounds.
  double expected = 9.75 / 18.2 * 1000;
  EXPECT_NEAR(static_cast<double>(backend->Now - start), expected, 25);
  EXPECT_EQ(ReadKey(), "q");
}

TEST_F(ConsoleProgram, ToneWithNegativeLengthIsIllegal) {
  // Called outside RunBody, so the failure arrives as an exception instead of a report.
  EXPECT_THROW(PlayTone(440, -1), ConsoleFailure);
  EXPECT_THROW(PlayMelody("X9"), ConsoleFailure);
}

TEST_F(ConsoleProgram, BreakDuringASoundEndsIt) {
  Pause(10);
  Signal(ConsoleEvent::Break);
  Type("x");
  ProgramOutcome outcome = RunBody([] { PlayTone(100, 1000); });
  EXPECT_EQ(outcome.Status, 130);
  // 1000 ticks would last about 55 seconds; the break comes after 10 ms.
  EXPECT_LT(backend->Now, 1000);
}

TEST_F(ConsoleProgram, AnimationFramesArePresentedOneByOne) {
  backend->KeepFrames = true;
  // With a pace of 12 ms, two frames take at least 24 ms, which the last check relies on.
  backend->PaceMs = 12;
  std::int64_t start = backend->Now;
  MoveCursor(1, 1);
  PrintText(Target::Screen, "1", NoLineEnd);
  AnimationFrame();
  PrintText(Target::Screen, "2", NoLineEnd);
  AnimationFrame();
  ASSERT_EQ(backend->Frames.size(), 2u);
  // The blank after "1" shows that the frame was kept as it stood before "2" was printed.
  EXPECT_EQ(RowText(backend->Frames[0], 1).substr(0, 2), "1 ");
  EXPECT_EQ(RowText(backend->Frames[1], 1).substr(0, 2), "12");
  EXPECT_GE(backend->Now - start, 24);
}

// Every wait for a key sleeps until the key comes (or its own time is up):
// twenty seconds of waiting take a few waits for input, not one every few
// milliseconds, and the key is taken as soon as it comes.
TEST_F(ConsoleProgram, WaitsForAKeySleepUntilItComes) {
  const struct {
    const char* Name;
    std::function<void()> Wait;
  } waits[] = {
      {"WaitForKey", [] { WaitForKey(); }},
      {"PauseForKey without a limit", [] { PauseForKey(0); }},
      {"PauseForKey of 60 s", [] { PauseForKey(60); }},
      {"PromptText", [] { PromptText("Name", WithQuestionMark, NoLineEnd); }},
  };
  for (const auto& wait : waits) {
    Pause(20000);
    // The Enter is there for PromptText, which doesn't end at the "k" alone.
    Type("k\r");
    std::int64_t start = backend->Now;
    int reads = backend->Reads;
    wait.Wait();
    EXPECT_LE(backend->Reads - reads, 4) << wait.Name;
    EXPECT_LT(backend->Now - start, 20000 + 100) << wait.Name << ": the key ends the wait";
    // The waits differ in what they leave behind: PauseForKey takes neither key. Clearing the
    // script and reading twice removes up to two keys, so the next wait starts with none.
    backend->Script.clear();
    ReadKey();
    ReadKey();
  }
}

TEST_F(ConsoleProgram, TimedPauseWithoutAKeySleepsItsWholeTime) {
  std::int64_t start = backend->Now;
  int reads = backend->Reads;
  PauseForKey(30);
  EXPECT_GE(backend->Now - start, 30000);
  EXPECT_LT(backend->Now - start, 30100);
  // Two reads for 30 seconds rule out a pause that polls.
  EXPECT_LE(backend->Reads - reads, 2);
}

}  // namespace tarvek
