#include "station_setup.h"

#include <cctype>
#include <string>

#include "console.h"
#include "grid_locator.h"
#include "hemisphere_number.h"
#include "input_items.h"
#include "layout.h"
#include "record_fields.h"
#include "station_file.h"

namespace {

constexpr const char* LatitudePrompt = "Enter your Latitude such as:41.93. Use - if South Latitude";
constexpr const char* LongitudePrompt = "Enter your Longitude such as:87.82. Use - if East Longitude";

// Moves to a question's row, blanked first: a "Redo from start" or a range
// line of an earlier question may have run onto it.
void StartQuestion(int row) {
  MoveCursor(row, 1);
  PrintText(Target::Screen, std::string(ScreenColumns - 1, ' '), NoLineEnd);
  MoveCursor(row, 7);
}

// Once a question's answer is taken after a "Redo from start" or a range
// line, its rows show only the question and that answer again: the next
// question, on the next row, would otherwise stand among the refused lines.
void TidyAnswer(int row, std::string_view prompt, std::string_view answer) {
  int firstFree = OutputRow();
  std::string shown = std::string(prompt) + "? " + std::string(answer);
  int answerRows = (6 + static_cast<int>(shown.size())) / ScreenColumns + 1;
  if (firstFree <= row + answerRows) return;
  for (int r = row; r < firstFree && r < ScreenRows; ++r) {
    MoveCursor(r, 1);
    PrintText(Target::Screen, std::string(ScreenColumns - 1, ' '), NoLineEnd);
  }
  MoveCursor(row, 7);
  PrintText(Target::Screen, shown, NoLineEnd);
}

std::string AskText(int row, const char* prompt) {
  StartQuestion(row);
  std::string answer = PromptText(prompt, WithQuestionMark, WithLineEnd);
  TidyAnswer(row, prompt, answer);
  return answer;
}

// What a typed line at a position question gives.
enum class PositionAnswer { Taken, OffTheGlobe, NoNumber, Overflow };

// Takes a number, or a number with its hemisphere letter, within -limit to
// limit; a number outside is answered with the range line. (Bearings from a
// position off the globe would all be meaningless.)
PositionAnswer TakePosition(const std::string& line, char positiveLetter, char negativeLetter, float limit,
                            float& value) {
  NumberItem number = ParseHemisphereNumber(line, positiveLetter, negativeLetter);
  if (number.Status == NumberStatus::Overflow) return PositionAnswer::Overflow;
  if (number.Status == NumberStatus::Redo) return PositionAnswer::NoNumber;
  if (!(number.Value >= -limit && number.Value <= limit)) return PositionAnswer::OffTheGlobe;
  value = number.Value;
  return PositionAnswer::Taken;
}

// The latitude, or a grid locator that gives the whole position at once.
// Returns true when the locator set the longitude too.
bool AskLatitudeOrLocator(float& latitude, float& longitude) {
  StartQuestion(13);
  while (true) {
    std::string line = PromptLine(LatitudePrompt, WithQuestionMark, WithLineEnd);
    PositionAnswer answer = TakePosition(line, 'N', 'S', 90, latitude);
    if (answer == PositionAnswer::Taken) {
      TidyAnswer(13, LatitudePrompt, line);
      return false;
    }
    if (answer == PositionAnswer::OffTheGlobe) {
      PrintText(Target::Screen, "The latitude must lie between -90 and 90.", WithLineEnd);
      continue;
    }
    std::size_t first = line.find_first_not_of(" \t");
    std::size_t last = line.find_last_not_of(" \t");
    if (answer == PositionAnswer::NoNumber && first != std::string::npos) {
      if (auto centre = ParseGridLocator(std::string_view(line).substr(first, last - first + 1))) {
        latitude = centre->Latitude;
        longitude = centre->Longitude;
        TidyAnswer(13, LatitudePrompt, line);
        return true;
      }
    }
    RedoFromStart(WithLineEnd, answer == PositionAnswer::Overflow);
  }
}

float AskLongitude() {
  StartQuestion(14);
  while (true) {
    std::string line = PromptLine(LongitudePrompt, WithQuestionMark, WithLineEnd);
    float longitude = 0;
    PositionAnswer answer = TakePosition(line, 'W', 'E', 180, longitude);
    if (answer == PositionAnswer::Taken) {
      TidyAnswer(14, LongitudePrompt, line);
      return longitude;
    }
    if (answer == PositionAnswer::OffTheGlobe) {
      PrintText(Target::Screen, "The longitude must lie between -180 and 180.", WithLineEnd);
      continue;
    }
    RedoFromStart(WithLineEnd, answer == PositionAnswer::Overflow);
  }
}

// The seven answers, as the record will store them.
StationRecord AskQuestions() {
  ClearScreen();
  std::string name = AskText(8, "Name");
  std::string callsign = AskText(9, "Callsign");
  std::string city = AskText(10, "City");
  std::string state = AskText(11, "State");
  std::string country = AskText(12, "Country");
  float latitude = 0;
  float longitude = 0;
  if (!AskLatitudeOrLocator(latitude, longitude)) longitude = AskLongitude();
  return MakeStationRecord(name, callsign, city, state, country, latitude, longitude);
}

// Shows the record back; true when the user takes it. The summary is built
// from the record's fields, each text as its field keeps it (cut to the
// field's width, its padding left off), so that what the user confirms is
// what is stored.
bool Confirm(const StationRecord& record) {
  std::string summaryLine = TrimTrailingBlanks(record.Name) + " " + TrimTrailingBlanks(record.Callsign) + " " +
                            TrimTrailingBlanks(record.City) + " " + TrimTrailingBlanks(record.State) + " " +
                            TrimTrailingBlanks(record.Country);
  ClearScreen();
  for (int i = 0; i < 5; ++i) PrintText(Target::Screen, "", WithLineEnd);
  TabTo(Target::Screen, RoundToEven((80.0 - static_cast<double>(summaryLine.size())) / 2));
  PrintText(Target::Screen, summaryLine, WithLineEnd);
  TabTo(Target::Screen, 25);
  PrintText(Target::Screen, "Latitude", NoLineEnd);
  // The stored doubles were widened from these single-precision values.
  PrintNumber(Target::Screen, static_cast<float>(record.Latitude), NoLineEnd);
  PrintText(Target::Screen, " Longitude", NoLineEnd);
  PrintNumber(Target::Screen, static_cast<float>(record.Longitude), NoLineEnd);
  PrintText(Target::Screen, "", WithLineEnd);
  PrintText(Target::Screen, "", WithLineEnd);
  const std::string question = "Is this information correct (Y/N)";
  TabTo(Target::Screen, RoundToEven((80.0 - static_cast<double>(question.size())) / 2));
  PrintText(Target::Screen, question, NoLineEnd);
  std::string answer = PromptText("", WithQuestionMark, WithLineEnd);
  // Any answer that begins with N (no, nope, N) asks again; everything else accepts.
  return answer.empty() || std::toupper(static_cast<unsigned char>(answer[0])) != 'N';
}

}  // namespace

void StationSetup() {
  ClearScreen();
  SetTextScreen();
  SetColors(7, 0);
  // Opened for writing before the first question: a station file that may
  // not be written is refused now, not after the whole dialogue.
  OpenRecordFileForWriting(StationFileName, 1, StationRecordLength);
  ClearScreen();
  StationRecord record;
  do {
    record = AskQuestions();
  } while (!Confirm(record));
  WriteStationRecord(1, record);
  CloseFile(1);
  RunProgram("TRVMAIN");
}
