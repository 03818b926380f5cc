#include "programs/trvbeam/answer_output.h"

#include <algorithm>
#include <cstdio>

#include "model/answer/place_detail.h"
#include "model/records/cp437.h"
#include "model/records/csv_line.h"
#include "model/records/record_fields.h"
#include "model/typed/utc_date.h"

namespace tarvek {

namespace {

// One place's fields, as text.
struct Fields {
  std::string Query, Prefix, Place, Path, Call, Country, AnsweredBy;
  int Bearing = 0, Range = 0, LongBearing = 0, LongRange = 0;
  bool IsCallsign = false;
};

std::string Utf8(std::string_view pcText) { return PcTextToUtf8(TrimTrailingBlanks(pcText), false); }

const char* PathName(PathKind kind) {
  switch (kind) {
    case PathKind::Directions: return "directions";
    case PathKind::StationItself: return "station itself";
    case PathKind::Antipode: return "antipode";
    case PathKind::NoAnswer: break;
  }
  return "no position";
}

Fields FieldsOf(const AnswerLine& line, RangeUnit unit) {
  Fields fields;
  bool km = unit == RangeUnit::Kilometres;
  fields.Query = PcTextToUtf8(line.Query, false);
  fields.Prefix = Utf8(line.Row.Prefix);
  fields.Place = Utf8(line.Row.Place);
  fields.Bearing = line.Row.Bearing;
  fields.Range = km ? line.Row.Kilometres : line.Row.Range;
  fields.LongBearing = line.Paths.LongBearing;
  fields.LongRange = km ? line.Paths.LongKilometres : line.Paths.LongMiles;
  fields.Path = PathName(line.Paths.Kind);
  if (line.Callsign) {
    fields.IsCallsign = true;
    fields.Call = line.Callsign->Call;
    fields.Country = line.Callsign->Country;
    fields.AnsweredBy = line.Callsign->AnsweredBy;
  }
  return fields;
}

const char* SunStateName(SunState state) {
  switch (state) {
    case SunState::RisesOrSets: return "rises and sets";
    case SunState::MidnightSun: return "midnight sun";
    case SunState::PolarNight: return "polar night";
    case SunState::NoAnswer: break;
  }
  return "no sun times";
}

// A sun event as a moment: "2024-06-21T12:42Z"; "" for none.
std::string Moment(std::chrono::sys_days day, int minutes) {
  if (minutes == NoSunEvent) return "";
  return UtcMinuteText(day + std::chrono::minutes{minutes});
}

// --- text ---------------------------------------------------------------

std::string FormatText(const std::vector<AnswerLine>& lines, const OutputSettings& settings) {
  bool km = settings.Unit == RangeUnit::Kilometres;
  bool anyCallsign =
      std::any_of(lines.begin(), lines.end(), [](const AnswerLine& l) { return l.Callsign.has_value(); });
  std::vector<std::vector<std::string>> table;
  std::vector<bool> rightAligned = {false, false, true, true, true, true};
  std::vector<std::string> head = {
      "PREFIX", "PLACE", "BEARING", km ? "KM" : "MILES", "LONG", km ? "LONG KM" : "LONG MILES"};
  if (anyCallsign) {
    head.insert(head.end(), {"CALL", "COUNTRY", "ANSWERED BY"});
    rightAligned.insert(rightAligned.end(), {false, false, false});
  }
  if (settings.SunDate) {
    std::string day = UtcDayText(*settings.SunDate);
    head.insert(head.end(), {"SUN AT THE PLACE " + day + " UTC", "SUN AT THE STATION"});
    rightAligned.insert(rightAligned.end(), {false, false});
  }
  if (settings.Local) {
    head.insert(head.end(), {"ZONE", "LOCAL TIME", "OFFSET", "STATION ZONE", "STATION TIME", "STATION OFFSET"});
    rightAligned.insert(rightAligned.end(), {false, false, false, false, false, false});
  }
  if (settings.Header) table.push_back(head);
  for (const AnswerLine& line : lines) {
    Fields f = FieldsOf(line, settings.Unit);
    std::vector<std::string> cells = {f.Prefix,
                                      f.Place,
                                      std::to_string(f.Bearing),
                                      std::to_string(f.Range),
                                      std::to_string(f.LongBearing),
                                      std::to_string(f.LongRange)};
    if (anyCallsign) cells.insert(cells.end(), {f.Call, f.Country, f.AnsweredBy});
    std::optional<LocalFields> local;
    if (settings.Local) local = LocalFieldsOf(line.Row.Position, *settings.Local, line.PlaceSun, line.StationSun);
    if (settings.SunDate) {
      // On each end's clock too, where its zone is known.
      bool placeLocal = local && local->Place.Known;
      bool stationLocal = local && local->Station.Known;
      cells.insert(cells.end(), {placeLocal ? local->Place.SunLine : SunLine(line.PlaceSun),
                                 stationLocal ? local->Station.SunLine : SunLine(line.StationSun)});
    }
    if (local) {
      for (const LocalClock* clock : {&local->Place, &local->Station}) {
        cells.insert(cells.end(), {clock->Zone.empty() ? "-" : clock->Zone,
                                   clock->Known ? clock->Text : "not in the system's tz database",
                                   clock->Known ? clock->OffsetText : "-"});
      }
    }
    table.push_back(std::move(cells));
  }
  // Column widths in code points, so that the glyphs of the PC characters line up.
  auto width = [](const std::string& text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
  };
  std::vector<std::size_t> widths(head.size(), 0);
  for (const auto& row : table) {
    for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], width(row[c]));
  }
  std::string out;
  for (const auto& row : table) {
    std::string line;
    for (std::size_t c = 0; c < row.size(); ++c) {
      std::string pad(widths[c] - width(row[c]), ' ');
      if (c > 0) line += "  ";
      line += rightAligned[c] ? pad + row[c] : row[c] + (c + 1 < row.size() ? pad : "");
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line + "\n";
  }
  return out;
}

// --- CSV ------------------------------------------------------------------

std::string FormatCsv(const std::vector<AnswerLine>& lines, const OutputSettings& settings) {
  std::vector<std::string> head = {"query",      "prefix", "place", "bearing", "range",   "long_bearing",
                                   "long_range", "unit",   "path",  "call",    "country", "answered_by"};
  if (settings.SunDate) {
    head.insert(head.end(), {"date", "place_sun", "place_sunrise", "place_sunset", "station_sun", "station_sunrise",
                             "station_sunset"});
  }
  if (settings.Local) {
    head.insert(head.end(), {"place_zone", "place_local_time", "place_abbreviation", "place_utc_offset", "station_zone",
                             "station_local_time", "station_abbreviation", "station_utc_offset"});
    if (settings.SunDate) {
      head.insert(head.end(),
                  {"place_sunrise_local", "place_sunset_local", "station_sunrise_local", "station_sunset_local"});
    }
  }
  auto row = [](const std::vector<std::string>& cells) {
    std::string text;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (i > 0) text += ',';
      text += QuoteCsvField(cells[i]);
    }
    return text + "\r\n";
  };
  std::string out = row(head);
  const char* unit = settings.Unit == RangeUnit::Kilometres ? "km" : "mi";
  for (const AnswerLine& line : lines) {
    Fields f = FieldsOf(line, settings.Unit);
    std::vector<std::string> cells = {f.Query,
                                      f.Prefix,
                                      f.Place,
                                      std::to_string(f.Bearing),
                                      std::to_string(f.Range),
                                      std::to_string(f.LongBearing),
                                      std::to_string(f.LongRange),
                                      unit,
                                      f.Path,
                                      f.Call,
                                      f.Country,
                                      f.AnsweredBy};
    if (settings.SunDate) {
      std::chrono::sys_days day = *settings.SunDate;
      cells.insert(cells.end(), {UtcDayText(day), SunStateName(line.PlaceSun.State), Moment(day, line.PlaceSun.Sunrise),
                                 Moment(day, line.PlaceSun.Sunset), SunStateName(line.StationSun.State),
                                 Moment(day, line.StationSun.Sunrise), Moment(day, line.StationSun.Sunset)});
    }
    if (settings.Local) {
      LocalFields local = LocalFieldsOf(line.Row.Position, *settings.Local, line.PlaceSun, line.StationSun);
      for (const LocalClock* clock : {&local.Place, &local.Station}) {
        cells.insert(cells.end(), {clock->Zone, clock->Time, clock->Abbreviation, clock->Offset});
      }
      if (settings.SunDate) {
        cells.insert(cells.end(),
                     {local.Place.Sunrise, local.Place.Sunset, local.Station.Sunrise, local.Station.Sunset});
      }
    }
    out += row(cells);
  }
  return out;
}

// --- JSON -----------------------------------------------------------------

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", u);
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string JsonStringOrNull(const std::string& text, bool present) { return present ? JsonString(text) : "null"; }

std::string FormatJson(const std::vector<AnswerLine>& lines, const OutputSettings& settings) {
  const char* unit = settings.Unit == RangeUnit::Kilometres ? "km" : "mi";
  std::string out = "[";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const AnswerLine& line = lines[i];
    Fields f = FieldsOf(line, settings.Unit);
    out += i ? ",\n  {" : "\n  {";
    out += "\"query\": " + JsonString(f.Query) + ", \"prefix\": " + JsonString(f.Prefix) +
           ", \"place\": " + JsonString(f.Place) + ", \"bearing\": " + std::to_string(f.Bearing) +
           ", \"range\": " + std::to_string(f.Range) + ", \"long_bearing\": " + std::to_string(f.LongBearing) +
           ", \"long_range\": " + std::to_string(f.LongRange) + ", \"unit\": " + JsonString(unit) +
           ", \"path\": " + JsonString(f.Path) + ", \"call\": " + JsonStringOrNull(f.Call, f.IsCallsign) +
           ", \"country\": " + JsonStringOrNull(f.Country, f.IsCallsign) +
           ", \"answered_by\": " + JsonStringOrNull(f.AnsweredBy, f.IsCallsign);
    if (settings.SunDate) {
      std::chrono::sys_days day = *settings.SunDate;
      auto moment = [&](int minutes) {
        std::string text = Moment(day, minutes);
        return JsonStringOrNull(text, !text.empty());
      };
      out += ", \"date\": " + JsonString(UtcDayText(day)) +
             ", \"place_sun\": " + JsonString(SunStateName(line.PlaceSun.State)) +
             ", \"place_sunrise\": " + moment(line.PlaceSun.Sunrise) +
             ", \"place_sunset\": " + moment(line.PlaceSun.Sunset) +
             ", \"station_sun\": " + JsonString(SunStateName(line.StationSun.State)) +
             ", \"station_sunrise\": " + moment(line.StationSun.Sunrise) +
             ", \"station_sunset\": " + moment(line.StationSun.Sunset);
    }
    if (settings.Local) {
      LocalFields local = LocalFieldsOf(line.Row.Position, *settings.Local, line.PlaceSun, line.StationSun);
      auto text = [](const std::string& value) { return JsonStringOrNull(value, !value.empty()); };
      for (const auto& [name, clock] : {std::pair{"place", &local.Place}, std::pair{"station", &local.Station}}) {
        std::string end(name);
        out += ", \"" + end + "_zone\": " + text(clock->Zone) + ", \"" + end + "_local_time\": " + text(clock->Time) +
               ", \"" + end + "_abbreviation\": " + text(clock->Abbreviation) + ", \"" + end +
               "_utc_offset\": " + text(clock->Offset);
      }
      if (settings.SunDate) {
        out += ", \"place_sunrise_local\": " + text(local.Place.Sunrise) +
               ", \"place_sunset_local\": " + text(local.Place.Sunset) +
               ", \"station_sunrise_local\": " + text(local.Station.Sunrise) +
               ", \"station_sunset_local\": " + text(local.Station.Sunset);
      }
    }
    out += "}";
  }
  return out + (lines.empty() ? "]\n" : "\n]\n");
}

}  // namespace

std::string FormatAnswers(const std::vector<AnswerLine>& lines, const OutputSettings& settings) {
  switch (settings.Format) {
    case AnswerFormat::Text: return FormatText(lines, settings);
    case AnswerFormat::Csv: return FormatCsv(lines, settings);
    case AnswerFormat::Json: return FormatJson(lines, settings);
  }
  return "";
}

}  // namespace tarvek
