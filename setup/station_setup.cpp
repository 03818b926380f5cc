#include "station_setup.h"

#include <cctype>
#include <string>

#include "console.h"
#include "grid_locator.h"
#include "input_items.h"
#include "layout.h"
#include "station_file.h"

namespace {

constexpr const char* LatitudePrompt = "Enter your Latitude such as:41.93. Use - if South Latitude";
constexpr const char* LongitudePrompt = "Enter your Longitude such as:87.82. Use - if East Longitude";

struct Answers {
  std::string Name, Callsign, City, State, Country;
  float Latitude = 0;
  float Longitude = 0;
};

// Moves to a question's row, blanked first: a "Redo from start" or a range
// line of an earlier question may have run onto it.
void StartQuestion(int row) {
  MoveCursor(row, 1);
  PrintText(Screen, std::string(ScreenColumns - 1, ' '), NoLineEnd);
  MoveCursor(row, 7);
}

std::string AskText(int row, const char* prompt) {
  StartQuestion(row);
  return PromptText(prompt, WithQuestionMark, WithLineEnd);
}

// A number in a range; a number outside it is answered with a line that says
// the range, and the question again. (Bearings from a position off the globe
// would all be meaningless.)
float AskNumberInRange(int row, const char* prompt, const char* rangeLine, float limit) {
  StartQuestion(row);
  while (true) {
    float value = PromptNumber(prompt, WithQuestionMark, WithLineEnd);
    if (value >= -limit && value <= limit) return value;
    PrintText(Screen, rangeLine, WithLineEnd);
  }
}

// The latitude, or a grid locator that gives the whole position at once.
// Returns true when the locator set the longitude too.
bool AskLatitudeOrLocator(Answers& answers) {
  StartQuestion(13);
  while (true) {
    std::string line = PromptLine(LatitudePrompt, WithQuestionMark, WithLineEnd);
    NumberItem number = ParseNumberItem(line);
    if (number.Status == NumberStatus::Accepted) {
      if (number.Value >= -90 && number.Value <= 90) {
        answers.Latitude = number.Value;
        return false;
      }
      PrintText(Screen, "The latitude must lie between -90 and 90.", WithLineEnd);
      continue;
    }
    std::size_t first = line.find_first_not_of(" \t");
    std::size_t last = line.find_last_not_of(" \t");
    if (number.Status == NumberStatus::Redo && first != std::string::npos) {
      if (auto centre = ParseGridLocator(std::string_view(line).substr(first, last - first + 1))) {
        answers.Latitude = centre->Latitude;
        answers.Longitude = centre->Longitude;
        return true;
      }
    }
    RedoFromStart(WithLineEnd, number.Status == NumberStatus::Overflow);
  }
}

Answers AskQuestions() {
  Answers answers;
  ClearScreen();
  answers.Name = AskText(8, "Name");
  answers.Callsign = AskText(9, "Callsign");
  answers.City = AskText(10, "City");
  answers.State = AskText(11, "State");
  answers.Country = AskText(12, "Country");
  if (!AskLatitudeOrLocator(answers)) {
    answers.Longitude = AskNumberInRange(14, LongitudePrompt, "The longitude must lie between -180 and 180.", 180);
  }
  return answers;
}

// Shows the answers back; true when the user takes them.
bool Confirm(const Answers& answers) {
  std::string summaryLine =
      answers.Name + " " + answers.Callsign + " " + answers.City + " " + answers.State + " " + answers.Country;
  ClearScreen();
  for (int i = 0; i < 5; ++i) PrintText(Screen, "", WithLineEnd);
  TabTo(Screen, RoundToEven((80.0 - static_cast<double>(summaryLine.size())) / 2));
  PrintText(Screen, summaryLine, WithLineEnd);
  TabTo(Screen, 25);
  PrintText(Screen, "Latitude", NoLineEnd);
  PrintNumber(Screen, answers.Latitude, NoLineEnd);
  PrintText(Screen, " Longitude", NoLineEnd);
  PrintNumber(Screen, answers.Longitude, NoLineEnd);
  PrintText(Screen, "", WithLineEnd);
  PrintText(Screen, "", WithLineEnd);
  const std::string question = "Is this information correct (Y/N)";
  TabTo(Screen, RoundToEven((80.0 - static_cast<double>(question.size())) / 2));
  PrintText(Screen, question, NoLineEnd);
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
  Answers answers;
  do {
    answers = AskQuestions();
  } while (!Confirm(answers));
  WriteStationRecord(1, MakeStationRecord(answers.Name, answers.Callsign, answers.City, answers.State,
                                          answers.Country, answers.Latitude, answers.Longitude));
  CloseFile(1);
  RunProgram("TRVMAIN");
}
