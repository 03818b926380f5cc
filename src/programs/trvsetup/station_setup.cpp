#include "programs/trvsetup/station_setup.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <utility>

#include "model/geo/grid_locator.h"
#include "model/records/record_fields.h"
#include "model/records/station_file.h"
#include "model/typed/hemisphere_number.h"
#include "model/typed/input_items.h"
#include "runtime/console/console.h"
#include "runtime/station_access/station_access.h"
#include "runtime/windows/layout.h"

namespace tarvek {

namespace {

constexpr const char* LatitudePrompt = "Enter your Latitude such as:41.93. Use - if South Latitude";
constexpr const char* LongitudePrompt = "Enter your Longitude such as:87.82. Use - if East Longitude";

// The indent of every question.
constexpr int QuestionColumn = 7;

// Blanks whole rows, first to last (at most row 24), in the colours set now.
void BlankRows(int first, int last) {
  for (int row = first; row <= std::min(last, ScreenRows - 1); ++row) {
    MoveCursor(row, 1);
    PrintText(Target::Screen, std::string(ScreenColumns, ' '), NoLineEnd);
  }
}

// What a typed line at a question gives: taken, and the answer as the
// question's row shows it then; or refused, with the line that says why.
struct Reply {
  bool Taken = false;
  std::string Shown;      // taken: the answer as shown; refused: the line, or "" for "Redo from start"
  bool Overflow = false;  // refused as a number too large: "Overflow" before "Redo from start"
};

Reply Taken(std::string shown) { return {true, std::move(shown), false}; }
Reply Refused(std::string line = "", bool overflow = false) { return {false, std::move(line), overflow}; }

// Asks a question on its row, at the questions' indent, until take accepts
// the typed line. A refused line is answered on the row below the question,
// and the question is asked again on its own row, so that nothing scrolls
// and the rows below stay free for the questions that follow. Once a line is
// taken, the question's row shows only the question and that answer (cut to
// the row, when it was longer), and every row it used below is blank again.
template <typename Take>
void Ask(int row, std::string_view prompt, Take take) {
  BlankRows(row, row);
  int lastUsed = row;
  while (true) {
    MoveCursor(row, QuestionColumn);
    std::string line = PromptLine(prompt, WithQuestionMark, WithLineEnd);
    lastUsed = std::max(lastUsed, OutputRow() - 1);
    Reply reply = take(line);
    BlankRows(row, lastUsed);
    if (reply.Taken) {
      std::string shown = std::string(prompt) + "? " + reply.Shown;
      shown.resize(std::min<std::size_t>(shown.size(), ScreenColumns - QuestionColumn + 1));
      MoveCursor(row, QuestionColumn);
      PrintText(Target::Screen, shown, NoLineEnd);
      return;
    }
    MoveCursor(row + 1, 1);
    if (reply.Shown.empty()) {
      RedoFromStart(WithLineEnd, reply.Overflow);
    } else {
      PrintText(Target::Screen, reply.Shown, WithLineEnd);
    }
    lastUsed = std::max(lastUsed, OutputRow() - 1);
  }
}

std::string AskText(int row, const char* prompt) {
  std::string answer;
  Ask(row, prompt, [&answer](const std::string& line) {
    std::optional<std::string> item = ParseTextItem(line);
    if (!item) return Refused();
    answer = *item;
    return Taken(answer);
  });
  return answer;
}

// Takes a number, or a number with its hemisphere letter, within -limit to
// limit; a number outside is answered with the range line. (Bearings from a
// position off the globe would all be meaningless.) An empty answer is no
// position: taken as 0 it would put the station in the Gulf of Guinea.
Reply TakePosition(const std::string& line, char positiveLetter, char negativeLetter, float limit,
                   const char* rangeLine, float& value) {
  if (line.find_first_not_of(" \t") == std::string::npos) return Refused();
  NumberItem number = ParseHemisphereNumber(line, positiveLetter, negativeLetter);
  if (number.Status == NumberStatus::Overflow) return Refused("", true);
  if (number.Status == NumberStatus::Redo) return Refused();
  if (!(number.Value >= -limit && number.Value <= limit)) return Refused(rangeLine);
  value = number.Value;
  return Taken(line);
}

// The latitude, or a grid locator that gives the whole position at once.
// Returns true when the locator set the longitude too.
bool AskLatitudeOrLocator(float& latitude, float& longitude) {
  bool locator = false;
  Ask(13, LatitudePrompt, [&](const std::string& line) {
    Reply reply = TakePosition(line, 'N', 'S', 90, "The latitude must lie between -90 and 90.", latitude);
    if (reply.Taken || reply.Overflow || !reply.Shown.empty()) return reply;
    std::size_t first = line.find_first_not_of(" \t");
    std::size_t last = line.find_last_not_of(" \t");
    if (first == std::string::npos) return reply;
    if (auto centre = ParseGridLocator(std::string_view(line).substr(first, last - first + 1))) {
      // As the station file keeps a position: single precision, west positive.
      latitude = static_cast<float>(centre->Latitude);
      longitude = static_cast<float>(WestLongitude(*centre));
      locator = true;
      return Taken(line);
    }
    return reply;
  });
  return locator;
}

float AskLongitude() {
  float longitude = 0;
  Ask(14, LongitudePrompt, [&longitude](const std::string& line) {
    return TakePosition(line, 'W', 'E', 180, "The longitude must lie between -180 and 180.", longitude);
  });
  return longitude;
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

}  // namespace tarvek
