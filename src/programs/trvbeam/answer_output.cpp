/*
 * Turns answered lines into a text table, CSV or JSON. FieldsOf first brings a line to UTF-8 text
 * in the chosen unit, then the cells of the format are built from it, with sun and local time
 * parts added when the settings ask for them. Output goes in three steps, BeginAnswers,
 * AnswerLines as often as needed, then EndAnswers, with the writer carrying between calls whether
 * a line was written. A table's column widths must stand before its first row, so they are either
 * worked out ahead by TextColumnWidths or measured by FormatAnswers, which has all its lines at
 * hand.
 */
#include "programs/trvbeam/answer_output.h"

#include <algorithm>
#include <cstdio>

#include "model/answer/place_detail.h"
#include "model/records/cp437.h"
#include "model/records/csv_line.h"
#include "model/records/record_fields.h"
#include "model/typed/utc_date.h"
#include "programs/trvbeam/local_fields.h"

namespace tarvek {

namespace {

// One place's fields, as text.
struct Fields {
  std::string Query, Prefix, Place, Path, Call, Country, AnsweredBy;
  // Filled even for a row with no position; the formats write the texts below, which stay empty
  // then.
  int Bearing = 0, Range = 0, LongBearing = 0, LongRange = 0;
  std::string BearingText, RangeText, LongBearingText, LongRangeText;
  // Lets JSON tell a line that is no callsign (null) from a callsign whose field is empty ("").
  bool IsCallsign = false;
};

// The blanks that fill up a fixed-width field are taken off while the text is still in the PC's
// character set, one byte a character.
std::string Utf8(std::string_view pcText) { return PcTextToUtf8(TrimTrailingBlanks(pcText), false); }

const char* PathName(PathKind kind) {
  // With no default label, a compiler that checks switches over enums can point out a kind added
  // later; NoAnswer leaves the switch for the text at the end.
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
  // The row and the paths carry both units already, so nothing is converted here and no second
  // rounding comes in.
  fields.Range = km ? line.Row.Kilometres : line.Row.Range;
  fields.LongBearing = line.Paths.LongBearing;
  fields.LongRange = km ? line.Paths.LongKilometres : line.Paths.LongMiles;
  fields.Path = PathName(line.Paths.Kind);
  // A row that is no place on the globe has no figures: blank, empty or null.
  if (line.Paths.Kind != PathKind::NoAnswer) {
    fields.BearingText = std::to_string(fields.Bearing);
    fields.RangeText = std::to_string(fields.Range);
    fields.LongBearingText = std::to_string(fields.LongBearing);
    fields.LongRangeText = std::to_string(fields.LongRange);
  }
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
  // The minutes count from 00:00 UTC of the day and may run past it: 1441 on 2024-06-21 gives
  // 2024-06-22T00:01Z, with the date moved on.
  return UtcMinuteText(day + std::chrono::minutes{minutes});
}

// --- text ---------------------------------------------------------------

// The local time of a zone the system's tz database does not hold.
constexpr const char* UnknownZoneText = "not in the system's tz database";

// Code points, so that the glyphs of the PC characters line up.
std::size_t Width(const std::string& text) {
  // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx): an e with an acute accent
  // is two bytes and counts 1. Padding by size() would push the columns after it to the left.
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The columns: prefix, place, the four figures, then the call's three and the two sun times as asked.
std::vector<std::string> TextHead(const OutputSettings& settings) {
  bool km = settings.Unit == RangeUnit::Kilometres;
  // The order and number of columns here must agree with TextCells and TextColumnWidths, which
  // test the same settings in the same order; widths are matched to cells by index alone.
  std::vector<std::string> head = {
      "PREFIX", "PLACE", "BEARING", km ? "KM" : "MILES", "LONG", km ? "LONG KM" : "LONG MILES"};
  if (settings.CallsignColumns) head.insert(head.end(), {"CALL", "COUNTRY", "ANSWERED BY"});
  if (settings.SunDate) {
    head.insert(head.end(), {"SUN AT THE PLACE " + UtcDayText(*settings.SunDate) + " UTC", "SUN AT THE STATION"});
  }
  if (settings.Local) {
    head.insert(head.end(), {"ZONE", "LOCAL TIME", "OFFSET", "STATION ZONE", "STATION TIME", "STATION OFFSET"});
  }
  return head;
}

// Columns 2 to 5 are the four figures; a column put in before them would have to move this range.
bool RightAligned(std::size_t column) { return column >= 2 && column < 6; }

std::vector<std::string> TextCells(const AnswerLine& line, const OutputSettings& settings) {
  Fields f = FieldsOf(line, settings.Unit);
  std::vector<std::string> cells = {f.Prefix, f.Place, f.BearingText, f.RangeText, f.LongBearingText, f.LongRangeText};
  if (settings.CallsignColumns) cells.insert(cells.end(), {f.Call, f.Country, f.AnsweredBy});
  std::optional<LocalFields> local;
  // Worked out before the sun cells, though its own columns come last, because the sun cells take
  // their lines from it where a zone is known.
  if (settings.Local) local = LocalFieldsOf(line.Row.Position, *settings.Local, line.PlaceSun, line.StationSun);
  if (settings.SunDate) {
    // On each end's clock too, where its zone is known.
    bool placeLocal = local && local->Place.Known;
    bool stationLocal = local && local->Station.Known;
    cells.insert(cells.end(), {placeLocal ? local->Place.SunLine : SunLine(line.PlaceSun),
                               stationLocal ? local->Station.SunLine : SunLine(line.StationSun)});
  }
  if (local) {
    // Place first, then station, as in the head. An end without a zone still gives three cells, so
    // that the station's columns stay under their own heads.
    for (const LocalClock* clock : {&local->Place, &local->Station}) {
      cells.insert(cells.end(), {clock->Zone.empty() ? "-" : clock->Zone, clock->Known ? clock->Text : UnknownZoneText,
                                 clock->Known ? clock->OffsetText : "-"});
    }
  }
  return cells;
}

// One line of the table, columns two blanks apart, no blanks at its end.
std::string TextRow(const std::vector<std::string>& row, const std::vector<std::size_t>& widths) {
  std::string line;
  for (std::size_t c = 0; c < row.size(); ++c) {
    // A column without a width counts as 0 wide. A cell wider than its column is never cut; it
    // pushes the rest of its row to the right.
    std::size_t width = c < widths.size() ? widths[c] : 0;
    std::string pad(width > Width(row[c]) ? width - Width(row[c]) : 0, ' ');
    if (c > 0) line += "  ";
    // In a column 5 wide, 873 becomes two blanks and 873, while a name gets its blanks behind it.
    // The last column gets none behind, but empty cells near the end still leave blanks, which the
    // loop below takes off.
    line += RightAligned(c) ? pad + row[c] : row[c] + (c + 1 < row.size() ? pad : "");
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line + "\n";
}

// The longest text a sun time can be.
std::size_t LongestSunLine() {
  std::size_t longest = 0;
  for (SunState state : {SunState::NoAnswer, SunState::MidnightSun, SunState::PolarNight}) {
    // The states without a rise and set are measured by formatting them, so a change of wording in
    // SunLine changes the width with it.
    longest = std::max(longest, SunLine({state, NoSunEvent, NoSunEvent}).size());
  }
  // 1441 minutes is 00:01 of the following day; with both events there, whatever SunLine adds for
  // a time outside the day is counted in the width.
  constexpr int NextDay = 24 * 60 + 1;
  return std::max(longest, SunLine({SunState::RisesOrSets, NextDay, NextDay}).size());
}

// --- CSV ------------------------------------------------------------------

std::string CsvRow(const std::vector<std::string>& cells) {
  std::string text;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) text += ',';
    // Every cell goes through the quoting, heads and figures as well, so a comma in a place's name
    // cannot split its field.
    text += QuoteCsvField(cells[i]);
  }
  // CR LF ends the line, as the common description of CSV (RFC 4180) has it.
  return text + "\r\n";
}

std::string CsvHead(const OutputSettings& settings) {
  // These twelve columns stand whatever CallsignColumns says, and the head is written without
  // asking Header; both settings concern the text table. CsvAnswerRow must follow the same order.
  std::vector<std::string> head = {"query",      "prefix", "place", "bearing", "range",   "long_bearing",
                                   "long_range", "unit",   "path",  "call",    "country", "answered_by"};
  if (settings.SunDate) {
    head.insert(head.end(), {"date", "place_sun", "place_sunrise", "place_sunset", "station_sun", "station_sunrise",
                             "station_sunset"});
  }
  if (settings.Local) {
    head.insert(head.end(), {"place_zone", "place_local_time", "place_abbreviation", "place_utc_offset", "station_zone",
                             "station_local_time", "station_abbreviation", "station_utc_offset"});
    // The local sunrise and sunset columns need both a date and local time, and come after all the
    // others rather than beside the UTC ones.
    if (settings.SunDate) {
      head.insert(head.end(),
                  {"place_sunrise_local", "place_sunset_local", "station_sunrise_local", "station_sunset_local"});
    }
  }
  return CsvRow(head);
}

std::string CsvAnswerRow(const AnswerLine& line, const OutputSettings& settings) {
  const char* unit = settings.Unit == RangeUnit::Kilometres ? "km" : "mi";
  Fields f = FieldsOf(line, settings.Unit);
  // For a line that is no callsign the last three cells are empty, so that each row keeps as many
  // cells as the head.
  std::vector<std::string> cells = {f.Query,         f.Prefix, f.Place, f.BearingText, f.RangeText, f.LongBearingText,
                                    f.LongRangeText, unit,     f.Path,  f.Call,        f.Country,   f.AnsweredBy};
  if (settings.SunDate) {
    std::chrono::sys_days day = *settings.SunDate;
    cells.insert(cells.end(), {UtcDayText(day), SunStateName(line.PlaceSun.State), Moment(day, line.PlaceSun.Sunrise),
                               Moment(day, line.PlaceSun.Sunset), SunStateName(line.StationSun.State),
                               Moment(day, line.StationSun.Sunrise), Moment(day, line.StationSun.Sunset)});
  }
  if (settings.Local) {
    LocalFields local = LocalFieldsOf(line.Row.Position, *settings.Local, line.PlaceSun, line.StationSun);
    for (const LocalClock* clock : {&local.Place, &local.Station}) {
      // What is not known stays as the clock has it, without the "-" or the words the text table
      // puts in its place.
      cells.insert(cells.end(), {clock->Zone, clock->Time, clock->Abbreviation, clock->Offset});
    }
    if (settings.SunDate) {
      cells.insert(cells.end(), {local.Place.Sunrise, local.Place.Sunset, local.Station.Sunrise, local.Station.Sunset});
    }
  }
  return CsvRow(cells);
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
      // The escape is six characters and the closing zero, as u is below 0x20 here.
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", u);
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// The caller says whether the value is there, since an empty text can be a value: a callsign's
// empty country is "", a missing one null.
std::string JsonStringOrNull(const std::string& text, bool present) { return present ? JsonString(text) : "null"; }

// A figure, or null where the place has none.
std::string JsonNumber(const std::string& figure) { return figure.empty() ? "null" : figure; }

std::string JsonObject(const AnswerLine& line, const OutputSettings& settings) {
  const char* unit = settings.Unit == RangeUnit::Kilometres ? "km" : "mi";
  Fields f = FieldsOf(line, settings.Unit);
  // The keys are the CSV head's names, in the same order. All of them are written for every line,
  // with null where there is no value, so a reader need not test whether a key is there.
  std::string out = "{\"query\": " + JsonString(f.Query) + ", \"prefix\": " + JsonString(f.Prefix) +
                    ", \"place\": " + JsonString(f.Place) + ", \"bearing\": " + JsonNumber(f.BearingText) +
                    ", \"range\": " + JsonNumber(f.RangeText) + ", \"long_bearing\": " + JsonNumber(f.LongBearingText) +
                    ", \"long_range\": " + JsonNumber(f.LongRangeText) + ", \"unit\": " + JsonString(unit) +
                    ", \"path\": " + JsonString(f.Path) + ", \"call\": " + JsonStringOrNull(f.Call, f.IsCallsign) +
                    ", \"country\": " + JsonStringOrNull(f.Country, f.IsCallsign) +
                    ", \"answered_by\": " + JsonStringOrNull(f.AnsweredBy, f.IsCallsign);
  if (settings.SunDate) {
    std::chrono::sys_days day = *settings.SunDate;
    // Moment gives "" for an event that does not happen, which becomes null here.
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
    // One pass for each end; the name makes the keys, place_zone and then station_zone.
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
  return out + "}";
}

}  // namespace

std::vector<std::size_t> TextColumnWidths(const OutputSettings& settings, std::span<const BeamEntry> rows,
                                          const CountryTable* countries, std::size_t longestCall) {
  // One width for each column of the head, starting at 0, so the indexes below hold only while
  // this function adds columns just as TextHead does.
  std::vector<std::size_t> widths(TextHead(settings).size(), 0);
  for (const BeamEntry& row : rows) {
    // Measured after trimming and conversion, in the form in which TextCells will write it.
    widths[0] = std::max(widths[0], Width(Utf8(row.Prefix)));
    widths[1] = std::max(widths[1], Width(Utf8(row.Place)));
  }
  // Bearings up to 359; ranges up to half the globe, long ones up to all of it: five figures either way.
  widths[2] = widths[4] = 3;
  widths[3] = widths[5] = 5;
  // The first six columns are set by fixed index; from here on column runs through the optional
  // groups, whose order must be that of TextHead.
  std::size_t column = 6;
  if (settings.CallsignColumns) {
    // A callsign's own row: the country file's entry cut to the row's prefix
    // width, its entity's name to the place's.
    widths[0] = std::max(widths[0], CallsignRowPrefixWidth);
    // A very long call does not widen the table for all rows: 20 is the most it may claim here,
    // and a longer one overruns its column in its own row.
    std::size_t call = std::min<std::size_t>(longestCall, 20);
    std::size_t country = 0;
    std::size_t prefix = 0;
    if (countries) {
      for (const CountryEntity& entity : countries->Entities) {
        // An entity outside DXCC has 11 characters more in the country column, so a name of 10
        // needs 21; the place column below takes the bare name, up to its limit.
        std::size_t name = entity.Name.size() + (entity.Dxcc ? 0 : std::string_view(" (non-DXCC)").size());
        country = std::max(country, name);
        widths[1] = std::max(widths[1], std::min(entity.Name.size(), CallsignRowPlaceWidth));
      }
      prefix = countries->LongestPrefix;
    }
    // "QTH.DAT call area W6", "CTY.DAT exact call ...", "CTY.DAT location
    // prefix OE", "CTY.DAT prefix W6 for W6AW".
    std::size_t answeredBy = std::max(
        {std::size_t{18} + 5, std::size_t{19} + call, std::size_t{24} + prefix, std::size_t{15} + prefix + 5 + call});
    // With a longest call of 10 and a longest prefix of 6, the four forms above come to 23, 29, 30
    // and 36, and the last column takes 36.
    widths[column++] = call;
    widths[column++] = country;
    widths[column++] = answeredBy;
  }
  if (settings.SunDate) {
    // With --local each event's wall clock follows it: " (06:51)".
    std::size_t sun = LongestSunLine() + (settings.Local ? 2 * std::string_view(" (00:00)").size() : 0);
    // Both sun columns get the same width, the longest line either may hold; with local time that
    // is 16 characters more, one " (00:00)" for each of the two events.
    widths[column++] = sun;
    widths[column++] = sun;
  }
  if (settings.Local) {
    // The zones' names as ZONES.DAT holds them; the local time with its
    // abbreviation ("2024-03-06 03:12 JST"), or the words for a zone the
    // tz database does not hold; the offset ("UTC+5:45").
    std::size_t zone = 1;
    // Without a grid there are no names to measure, and the width of 1 is what "-" needs.
    if (settings.Local->Grid) {
      for (const std::string& name : settings.Local->Grid->Names) zone = std::max(zone, name.size());
    }
    // A date and time with a blank behind is 17 characters, and 6 for the abbreviation make 23;
    // the words for an unknown zone are 31 and so decide the width.
    std::size_t time =
        std::max(std::string_view("2024-03-06 03:12 ").size() + 6, std::string_view(UnknownZoneText).size());
    std::size_t offset = std::string_view("UTC+12:45").size();
    for (int end = 0; end < 2; ++end) {
      widths[column++] = zone;
      widths[column++] = time;
      widths[column++] = offset;
    }
  }
  // Last, so that a head can only widen a column: BEARING raises 3 to 7. With no header the
  // figures keep their narrow columns.
  if (settings.Header) {
    std::vector<std::string> head = TextHead(settings);
    for (std::size_t c = 0; c < head.size(); ++c) widths[c] = std::max(widths[c], Width(head[c]));
  }
  return widths;
}

std::string BeginAnswers(AnswerWriter& writer) {
  const OutputSettings& settings = writer.Settings;
  switch (settings.Format) {
    case AnswerFormat::Text: return settings.Header ? TextRow(TextHead(settings), settings.Widths) : "";
    case AnswerFormat::Csv: return CsvHead(settings);
    // No line break here: each object brings its own in front, so that an empty list can close as
    // [] on one line.
    case AnswerFormat::Json: return "[";
  }
  return "";
}

std::string AnswerLines(AnswerWriter& writer, const std::vector<AnswerLine>& lines) {
  std::string out;
  for (const AnswerLine& line : lines) {
    switch (writer.Settings.Format) {
      case AnswerFormat::Text: out += TextRow(TextCells(line, writer.Settings), writer.Settings.Widths); break;
      case AnswerFormat::Csv: out += CsvAnswerRow(line, writer.Settings); break;
      // The comma goes before an object, not after it, as the last line is not known while
      // writing. AnyLine lives in the writer, so the first object of a second call gets its comma
      // too.
      case AnswerFormat::Json: out += (writer.AnyLine ? ",\n  " : "\n  ") + JsonObject(line, writer.Settings); break;
    }
    writer.AnyLine = true;
  }
  return out;
}

std::string EndAnswers(AnswerWriter& writer) {
  if (writer.Settings.Format != AnswerFormat::Json) return "";
  // After objects the bracket stands on a line of its own; with none written, the whole output is
  // "[]" and a line break.
  return writer.AnyLine ? "\n]\n" : "]\n";
}

std::string FormatAnswers(const std::vector<AnswerLine>& lines, const OutputSettings& settings) {
  // The writer has its own copy of the settings, so the columns and widths set below do not reach
  // the caller's.
  AnswerWriter writer{settings};
  // Widths that were given are kept as they are, and CallsignColumns with them; CSV and JSON need
  // neither.
  if (settings.Format == AnswerFormat::Text && settings.Widths.empty()) {
    // As wide as these lines need.
    writer.Settings.CallsignColumns =
        std::any_of(lines.begin(), lines.end(), [](const AnswerLine& l) { return l.Callsign.has_value(); });
    // Taken after CallsignColumns is set, since that decides how many columns there are. One
    // callsign among the lines gives the three columns to all of them.
    std::vector<std::string> head = TextHead(writer.Settings);
    std::vector<std::size_t>& widths = writer.Settings.Widths;
    widths.assign(head.size(), 0);
    if (settings.Header) {
      for (std::size_t c = 0; c < head.size(); ++c) widths[c] = Width(head[c]);
    }
    for (const AnswerLine& line : lines) {
      std::vector<std::string> cells = TextCells(line, writer.Settings);
      // Indexes widths by cell, so TextCells must never give more cells than TextHead has heads.
      for (std::size_t c = 0; c < cells.size(); ++c) widths[c] = std::max(widths[c], Width(cells[c]));
    }
  }
  std::string out = BeginAnswers(writer);
  out += AnswerLines(writer, lines);
  return out + EndAnswers(writer);
}

}  // namespace tarvek
