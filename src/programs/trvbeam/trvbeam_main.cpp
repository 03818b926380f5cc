// trvbeam: TARVEK's answers on the command line, one line a place, from the
// same files and with the same numbers as trvmain; never touches the
// terminal, never writes into the current directory.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "model/country/country_file_path.h"
#include "model/list_rows/beam_entry.h"
#include "model/records/plain_file.h"
#include "model/records/prefix_file.h"
#include "model/records/record_fields.h"
#include "model/records/station_file.h"
#include "model/time_zone/local_time.h"
#include "model/time_zone/zone_lookup.h"
#include "model/typed/bearing_text.h"
#include "model/typed/plain_text.h"
#include "model/typed/station_option.h"
#include "model/typed/utc_date.h"
#include "programs/trvbeam/answer_output.h"
#include "programs/trvbeam/beam_answers.h"
#include "programs/trvbeam/beam_options.h"
#include "programs/trvbeam/rotator_turn.h"
#include "programs/trvbeam/spots_run.h"
#include "system/rotator/rotator_config.h"

namespace tarvek {

namespace {

constexpr int Answered = 0;
constexpr int NothingFound = 1;
constexpr int UsageFault = 2;
constexpr int RotatorFault = 3;

int Fail(int status, const std::string& message) {
  std::fprintf(stderr, "trvbeam: %s\n", MessageLine(message).c_str());
  return status;
}

// Writes all of text to standard output; false when it could not be.
bool WriteOut(const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
}

// Each zone of the lines that the system's tz database does not hold, said
// once on standard error: its local times are left empty, never guessed.
void TellUnknownZones(const std::vector<AnswerLine>& lines, const LocalSettings& local) {
  std::set<std::string> told;
  auto tell = [&](std::string_view zone) {
    if (zone.empty() || told.contains(std::string(zone))) return;
    told.insert(std::string(zone));
    if (!LocalTimeAt(zone, local.Moment).Known) {
      std::fprintf(stderr, "trvbeam: the system's tz database has no zone %s: its local times are left out\n",
                   PrintableLine(zone).c_str());
    }
  };
  tell(ZoneAt(*local.Grid, local.Station));
  for (const AnswerLine& line : lines) tell(ZoneAt(*local.Grid, line.Row.Position));
}

// Whether the place line's prefix is the typed text itself (G of the
// stored G, not GD or GI that begin with it).
bool NamesPrefixExactly(const AnswerLine& line, const std::string& what) {
  std::string prefix = TrimTrailingBlanks(line.Row.Prefix);
  return !prefix.empty() && prefix == UpperCaseLetters(what);
}

// The message for a WHAT that found nothing: it names the WHAT, in the form
// of the tool's other messages.
std::string NothingFoundMessage(const std::string& what, std::string message) {
  if (!message.empty() && message.back() == '.') message.pop_back();
  if (!what.empty() && !message.starts_with(what)) {
    if (!message.empty() && message[0] >= 'A' && message[0] <= 'Z')
      message[0] = static_cast<char>(message[0] - 'A' + 'a');
    message = what + ": " + message;
  }
  return message;
}

int RunTrvbeam(int argc, char** argv) {
  BeamOptions options;
  // --help and --version (0, or 1 when they cannot be written) or a usage fault (2).
  if (int status = ReadBeamOptions({argv + 1, argv + argc}, std::getenv("TARVEK_UNITS"), options, stdout, stderr);
      status >= 0) {
    return status;
  }

  // Every WHAT is read first: a bearing that is none is a usage fault, and
  // nothing is answered.
  std::vector<std::string> whats = options.Turn ? std::vector<std::string>{*options.Turn} : options.Whats;
  // A WHAT as the lookup's prompt takes it: the blanks around it are no part of it.
  for (std::string& what : whats) what = std::string(TrimBlanks(what));
  for (const std::string& what : whats) {
    if (!options.Spots && ReadLookupQuery(what).Refused) {
      return Fail(UsageFault, NothingFoundMessage(what, BearingTextHelp));
    }
  }

  // The station: --station, else TRVMAIN.CFG as the listings take it.
  GeoPosition position;
  std::string stationCall;
  if (options.Station) {
    StationOption station = ReadStationOption(*options.Station);
    if (!station.Position) return Fail(UsageFault, station.Error);
    position = *station.Position;
  } else {
    LoadedStation loaded = LoadStationFile(StationFileName);
    if (std::string refusal = StationRefusalText(loaded); !refusal.empty()) return Fail(UsageFault, refusal);
    position = FromWestLongitude(loaded.Reading.Record.Latitude, loaded.Reading.Record.Longitude);
    stationCall = TrimTrailingBlanks(loaded.Reading.Record.Callsign);
  }
  ListStation station = PrepareListStation(position);

  // The rows of QTH.DAT, read once, without creating it.
  std::filesystem::path installed = ProgramDataDirectory();
  std::filesystem::path prefixFile = FindDataFile(PrefixFileName, installed);
  std::vector<BeamEntry> rows;
  int read = ReadPrefixFile(prefixFile, [&](const PrefixRecord& record, std::int64_t number, std::int64_t count) {
    BeamEntry& row = rows.emplace_back();
    FillBeamEntry(row, record, station);
    row.RecordNumber = number;
    row.RecordCount = count;
    return true;
  });
  if (read != 0) {
    return Fail(UsageFault, PrintableLine(prefixFile.native(), QuotedPathWidth) + ": " + ReadFailureText(read));
  }
  if (options.Spots) {
    // --station leaves TRVMAIN.CFG unread; its call may still log in.
    if (options.Station) {
      LoadedStation loaded = LoadStationFile(StationFileName);
      if (StationRefusalText(loaded).empty()) stationCall = TrimTrailingBlanks(loaded.Reading.Record.Callsign);
    }
    return RunSpots(options, station, std::move(rows), stationCall, installed);
  }
  auto countryFile = [&installed] { return FindCountryFile(installed); };

  std::optional<std::chrono::sys_days> sunDate;
  if (options.Sun) {
    sunDate = options.Date.value_or(std::chrono::floor<std::chrono::days>(UtcNow()));
  }

  // --local: the zones' grid, or no answer at all; the local times are those
  // of the system clock's moment.
  std::optional<ZoneGrid> zones;
  std::optional<LocalSettings> local;
  if (options.Local) {
    std::string error;
    std::filesystem::path zoneFile = FindZoneFile(installed);
    zones = LoadZoneGrid(zoneFile, error);
    if (!zones) return Fail(UsageFault, PrintableLine(zoneFile.native(), QuotedPathWidth) + ": " + error);
    local = LocalSettings{&*zones, station.Position, UtcNow(), sunDate};
  }

  if (options.Turn) {
    WhatAnswer answer = AnswerWhat(whats.front(), rows, station, countryFile, std::nullopt);
    if (answer.Lines.empty()) return Fail(NothingFound, NothingFoundMessage(answer.What, answer.NothingFound));
    // A stored prefix named whole is that one place, though others begin with it.
    if (answer.Lines.size() > 1) {
      std::vector<AnswerLine> exact;
      for (const AnswerLine& line : answer.Lines) {
        if (NamesPrefixExactly(line, answer.What)) exact.push_back(line);
      }
      if (exact.size() == 1) answer.Lines = exact;
    }
    if (answer.Lines.size() > 1) {
      return Fail(UsageFault, answer.What + ": " + std::to_string(answer.Lines.size()) +
                                  " places, not one; name one place to turn to");
    }
    const AnswerLine& line = answer.Lines.front();
    if (line.Paths.Kind != PathKind::Directions) {
      return Fail(UsageFault, answer.What + ": the place has no one direction to turn to");
    }
    RotatorSetup setup = ReadRotatorConfig(".");
    if (setup.State == RotatorSetupState::None) {
      return Fail(RotatorFault, "no rotator: there is no ROTATOR.CFG here, or it names none");
    }
    if (setup.State == RotatorSetupState::Fault) return Fail(RotatorFault, setup.Message);
    // The place first, while the rotator turns; then where it stands, on
    // standard output as a line of the text, on standard error beside CSV
    // and JSON, which stay what their readers take.
    OutputSettings settings{options.Format, options.Unit, std::nullopt, false, local};
    if (!WriteOut(FormatAnswers({line}, settings))) return Fail(UsageFault, "the answer cannot be written");
    int bearing = options.TurnLong ? line.Paths.LongBearing : line.Paths.ShortBearing;
    TurnResult turn = TurnRotatorAndWait(setup.Config, bearing);
    if (!turn.Arrived) return Fail(RotatorFault, turn.Line);
    if (options.Format != AnswerFormat::Text) {
      std::fprintf(stderr, "trvbeam: %s\n", MessageLine(turn.Line).c_str());
    } else if (!WriteOut(turn.Line + "\n")) {
      return Fail(UsageFault, "the answer cannot be written");
    }
    return Answered;
  }

  std::vector<AnswerLine> lines;
  int status = Answered;
  if (whats.empty()) whats.push_back("");
  for (const std::string& what : whats) {
    if (what.empty() && rows.empty()) {
      status = Fail(NothingFound, PrintableLine(prefixFile.native(), QuotedPathWidth) + ": it holds no prefix");
      continue;
    }
    WhatAnswer answer = AnswerWhat(what, rows, station, countryFile, sunDate);
    if (answer.Lines.empty()) {
      status = Fail(NothingFound, NothingFoundMessage(what, answer.NothingFound));
      continue;
    }
    for (AnswerLine& line : answer.Lines) lines.push_back(std::move(line));
  }
  if (local) TellUnknownZones(lines, *local);
  OutputSettings settings{options.Format, options.Unit, sunDate, isatty(STDOUT_FILENO) == 1, local};
  if (!lines.empty() || options.Format != AnswerFormat::Text) {
    if (!WriteOut(FormatAnswers(lines, settings))) return Fail(UsageFault, "the answer cannot be written");
  }
  return status;
}

}  // namespace

}  // namespace tarvek

// The entry point stands outside the namespace and takes its names.
using namespace tarvek;

int main(int argc, char** argv) { return RunTrvbeam(argc, argv); }
