// trvbeam: TARVEK's answers on the command line, one line a place, from the
// same files and with the same numbers as trvmain; never touches the
// terminal, never writes into the current directory.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <string_view>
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

// Adds text to standard output's buffer; false once writing has failed.
bool Emit(const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::ferror(stdout) == 0;
}

// Each zone of the lines that the system's tz database does not hold, said
// once on standard error (told keeps those already looked at, the station's
// first): its local times are left empty, never guessed.
void TellUnknownZones(const std::vector<AnswerLine>& lines, const LocalSettings& local, std::set<std::string>& told) {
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

// The message for a WHAT that found nothing: it names the WHAT as typed,
// printable, in the form of the tool's other messages. The callsign's line
// names the call in capitals with '?' for what is no character: that name
// gives way to the WHAT as typed.
std::string NothingFoundMessage(const std::string& what, std::string message) {
  if (!message.empty() && message.back() == '.') message.pop_back();
  std::string shown = PrintableLine(what);
  if (what.empty()) return message;
  std::string bytewise = what;
  for (char& c : bytewise)
    if (c < ' ' || c > '~') c = '?';
  for (const std::string& named : {what, UpperCaseLetters(bytewise)}) {
    if (message.starts_with(named + ":")) return shown + message.substr(named.size());
  }
  // A sentence ("No country file ...") goes on after the WHAT in small letters.
  if (message.size() > 1 && message[0] >= 'A' && message[0] <= 'Z' && message[1] >= 'a' && message[1] <= 'z')
    message[0] = static_cast<char>(message[0] - 'A' + 'a');
  return shown + ": " + message;
}

// The bearing a WHAT names by itself (270, or L270 for the long path's
// 270), which --turn turns to; nothing for a sector or any other WHAT.
std::optional<int> SingleBearing(const std::string& what) {
  BearingText bearing = ReadBearingText(what);
  std::string_view digits = what;
  if (!digits.empty() && (digits.front() == 'L' || digits.front() == 'l')) digits.remove_prefix(1);
  if (bearing.Kind != BearingTextKind::Sector || digits.empty() ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  return std::stoi(std::string(digits));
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
  AnswerSources sources;
  sources.Station = PrepareListStation(position);
  const ListStation& station = sources.Station;

  // The rows of QTH.DAT, read once, without creating it.
  std::filesystem::path installed = ProgramDataDirectory();
  std::filesystem::path prefixFile = FindDataFile(PrefixFileName, installed);
  std::vector<BeamEntry>& rows = sources.Rows;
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
  // The country file: found and read at the first callsign, once for the run.
  sources.FindCountryFile = [&installed] { return FindCountryFile(installed); };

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
    // A bearing by itself is turned to; a place, to its bearing.
    std::optional<AnswerLine> place;
    std::optional<int> bearing = SingleBearing(whats.front());
    if (bearing) {
      if (options.TurnLong) bearing = (*bearing + 180) % 360;
    } else {
      WhatAnswer answer = AnswerWhat(whats.front(), sources, std::nullopt);
      std::string shown = PrintableLine(answer.What);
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
        return Fail(UsageFault, shown + ": " + std::to_string(answer.Lines.size()) +
                                    " places, not one; name one place or one bearing to turn to");
      }
      place = answer.Lines.front();
      if (place->Paths.Kind != PathKind::Directions) {
        return Fail(UsageFault, shown + ": the place has no one direction to turn to");
      }
      bearing = options.TurnLong ? place->Paths.LongBearing : place->Paths.ShortBearing;
    }
    RotatorSetup setup = ReadRotatorConfig(".");
    if (setup.State == RotatorSetupState::None) {
      return Fail(RotatorFault, "no rotator: there is no ROTATOR.CFG here, or it names none");
    }
    if (setup.State == RotatorSetupState::Fault) return Fail(RotatorFault, setup.Message);
    // The place first, while the rotator turns; then where it stands, on
    // standard output as a line of the text, on standard error beside CSV
    // and JSON, which stay what their readers take.
    OutputSettings settings;
    settings.Format = options.Format;
    settings.Unit = options.Unit;
    settings.Local = local;
    // A bearing has no place: text shows only where the rotator stands, CSV and JSON stay documents without a row.
    std::vector<AnswerLine> lines;
    if (place) lines.push_back(*place);
    if ((place || options.Format != AnswerFormat::Text) && !WriteOut(FormatAnswers(lines, settings))) {
      return Fail(UsageFault, "the answer cannot be written");
    }
    TurnResult turn = TurnRotatorAndWait(setup.Config, *bearing);
    if (!turn.Arrived) return Fail(RotatorFault, turn.Line);
    if (options.Format != AnswerFormat::Text) {
      std::fprintf(stderr, "trvbeam: %s\n", MessageLine(turn.Line).c_str());
    } else if (!WriteOut(turn.Line + "\n")) {
      return Fail(UsageFault, "the answer cannot be written");
    }
    return Answered;
  }

  // Each WHAT's places are written as they are answered, so that a long
  // list of calls through a pipe keeps to the memory of one answer.
  if (whats.empty()) whats.push_back("");
  AnswerWriter writer;
  writer.Settings.Format = options.Format;
  writer.Settings.Unit = options.Unit;
  writer.Settings.SunDate = sunDate;
  writer.Settings.Header = isatty(STDOUT_FILENO) == 1;
  writer.Settings.Local = local;
  std::set<std::string> toldZones;
  if (local) TellUnknownZones({}, *local, toldZones);
  if (options.Format == AnswerFormat::Text) {
    std::size_t longestCall = 0;
    for (const std::string& what : whats) {
      if (!AnsweredAsCallsign(what, sources)) continue;
      writer.Settings.CallsignColumns = true;
      longestCall = std::max(longestCall, what.size());
    }
    const CountryFileReading* countries = writer.Settings.CallsignColumns ? &RunCountryFile(sources) : nullptr;
    writer.Settings.Widths = TextColumnWidths(
        writer.Settings, rows, countries && countries->Load.Ok ? &countries->Load.Table : nullptr, longestCall);
  }
  int status = Answered;
  bool started = false;
  auto emit = [&started, &writer](const std::string& text) {
    if (!started) {
      started = true;
      if (!Emit(BeginAnswers(writer))) return false;
    }
    return Emit(text);
  };
  // CSV and JSON always hold their frame, even round no place.
  if (options.Format != AnswerFormat::Text && !emit("")) return Fail(UsageFault, "the answer cannot be written");
  for (const std::string& what : whats) {
    if (what.empty() && rows.empty()) {
      status = Fail(NothingFound, PrintableLine(prefixFile.native(), QuotedPathWidth) + ": it holds no prefix");
      continue;
    }
    WhatAnswer answer = AnswerWhat(what, sources, sunDate);
    if (answer.Lines.empty()) {
      status = Fail(NothingFound, NothingFoundMessage(what, answer.NothingFound));
      continue;
    }
    if (local) TellUnknownZones(answer.Lines, *local, toldZones);
    if (!emit(AnswerLines(writer, answer.Lines))) return Fail(UsageFault, "the answer cannot be written");
  }
  if (started && !(Emit(EndAnswers(writer)) && std::fflush(stdout) == 0)) {
    return Fail(UsageFault, "the answer cannot be written");
  }
  return status;
}

}  // namespace

}  // namespace tarvek

// The entry point stands outside the namespace and takes its names.
using namespace tarvek;

int main(int argc, char** argv) { return RunTrvbeam(argc, argv); }
