/*
 * Turns one spot and its answer into a finished output line. SpotOutputLine has FieldsOf bring the
 * values into text first, then lays the same texts out as CSV cells, a JSON object or padded
 * columns. A field left empty stands for a value the answer does not give, so the formats need not
 * look at the answer's flags for bearings and ranges again. The caller works out the date with
 * SpotDay and hands it in. Nothing is kept from one call to the next.
 */
#include "programs/trvbeam/spot_output.h"

#include <cstdio>
#include <vector>

#include "model/records/cp437.h"
#include "model/records/csv_line.h"
#include "model/typed/utc_date.h"

namespace tarvek {

namespace {

std::string JsonText(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// Width is a least width in bytes: longer text comes back whole, never cut.
std::string Padded(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

std::string RightAligned(const std::string& text, std::size_t width) {
  return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

struct SpotFields {
  std::string Time, Date, Khz, Call, Band, Mode, Bearing, Range, LongBearing, LongRange, Prefix, Place, Country,
      Continent, Spotter, Comment, AnsweredBy;
};

SpotFields FieldsOf(const Spot& spot, const SpotAnswer& answer, std::chrono::sys_days day) {
  SpotFields f;
  f.Time = SpotTimeText(spot.TimeUtc);
  f.Date = UtcDayText(day);
  f.Khz = FrequencyText(spot.FrequencyTenths);
  f.Call = spot.Call;
  f.Band = BandName(spot.SpotBand);
  f.Mode = ModeName(spot.Mode);
  // A bearing needs a known place and a path with a direction. In the other cases the four figures
  // stay empty, so that no 0 can be taken for a real bearing or range.
  bool directions =
      answer.HasCountry && answer.Paths.Kind != PathKind::NoAnswer && answer.Paths.Kind != PathKind::StationItself;
  if (directions) {
    f.Bearing = std::to_string(answer.Paths.ShortBearing);
    f.Range = std::to_string(answer.Range);
    f.LongBearing = std::to_string(answer.Paths.LongBearing);
    f.LongRange = std::to_string(answer.LongRange);
  }
  if (answer.HasCountry) {
    f.Prefix = PcTextToUtf8(answer.Prefix, false);
    f.Place = PcTextToUtf8(answer.Place, false);
    f.Country = answer.Country;
    f.Continent = answer.Continent;
  }
  f.AnsweredBy = answer.Line;
  f.Spotter = spot.Spotter;
  f.Comment = spot.Comment;
  return f;
}

}  // namespace

// TimeUtc counts minutes from midnight. At 0010 a spot of 2355 gives 1435 > 10 + 60, so it is
// yesterday's; one of 0050 gives 50 > 70, which is false, so it stays today's. The hour allows for
// clocks that run ahead of this one.
std::chrono::sys_days SpotDay(const Spot& spot, std::chrono::sys_seconds now) {
  if (spot.Date) return std::chrono::sys_days(*spot.Date);
  std::chrono::sys_days today = std::chrono::floor<std::chrono::days>(now);
  auto minuteOfDay = std::chrono::duration_cast<std::chrono::minutes>(now - today).count();
  return spot.TimeUtc > minuteOfDay + 60 ? today - std::chrono::days(1) : today;
}

std::string SpotHeadLine(AnswerFormat format) {
  if (format != AnswerFormat::Csv) return "";
  // These 18 names stand in the order of the cells in SpotOutputLine; a column added or moved here
  // must be added or moved there too.
  return "time,date,khz,call,band,mode,bearing,range,long_bearing,long_range,unit,prefix,place,country,continent,"
         "spotter,comment,answered_by\r\n";
}

std::string SpotOutputLine(const Spot& spot, const SpotAnswer& answer, std::chrono::sys_days day, AnswerFormat format,
                           RangeUnit unit) {
  SpotFields f = FieldsOf(spot, answer, day);
  std::string unitName = unit == RangeUnit::Kilometres ? "km" : "mi";
  switch (format) {
    case AnswerFormat::Csv: {
      std::vector<std::string> cells = {f.Time,    f.Date,    f.Khz,         f.Call,      f.Band,    f.Mode,
                                        f.Bearing, f.Range,   f.LongBearing, f.LongRange, unitName,  f.Prefix,
                                        f.Place,   f.Country, f.Continent,   f.Spotter,   f.Comment, f.AnsweredBy};
      std::string line;
      for (std::size_t i = 0; i < cells.size(); ++i) line += (i ? "," : "") + QuoteCsvField(cells[i]);
      return line + "\r\n";  // CR LF, as trvbeam's other CSV
    }
    case AnswerFormat::Json: {
      // Figures go out bare, as JSON numbers, so an empty one has to become null or the object
      // would not parse. The text lambda does the same for strings that may be absent, while
      // fields given straight to JsonText stay strings even when empty.
      auto number = [](const std::string& text) { return text.empty() ? std::string("null") : text; };
      auto text = [](const std::string& value) { return value.empty() ? std::string("null") : JsonText(value); };
      return "{\"time\": " + JsonText(f.Time) + ", \"date\": " + JsonText(f.Date) + ", \"khz\": " + f.Khz +
             ", \"call\": " + JsonText(f.Call) + ", \"band\": " + JsonText(f.Band) + ", \"mode\": " + text(f.Mode) +
             ", \"bearing\": " + number(f.Bearing) + ", \"range\": " + number(f.Range) +
             ", \"long_bearing\": " + number(f.LongBearing) + ", \"long_range\": " + number(f.LongRange) +
             ", \"unit\": " + JsonText(unitName) + ", \"prefix\": " + text(f.Prefix) + ", \"place\": " + text(f.Place) +
             ", \"country\": " + text(f.Country) + ", \"continent\": " + text(f.Continent) +
             ", \"spotter\": " + JsonText(f.Spotter) + ", \"comment\": " + JsonText(f.Comment) +
             ", \"answered_by\": " + JsonText(f.AnsweredBy) + "}\n";
    }
    case AnswerFormat::Text: break;
  }
  // 1234Z   14025.0  JA1ABC      20m  CW    330   6303 mi  Tokyo  <W3LPL> CW 599 up 2
  std::string where = answer.HasCountry ? f.Place : "(" + answer.Line + ")";
  std::string figures = f.Bearing.empty() ? std::string(16, ' ')
                                          : RightAligned(f.Bearing, 3) + "  " + RightAligned(f.Range, 6) + " " +
                                                Padded(unitName, 2) + " ";
  // A value wider than its column pushes the rest of the line to the right. The blanks left at the
  // end, as after a spot without a comment, are taken off below.
  std::string line = f.Time + "  " + RightAligned(f.Khz, 9) + "  " + Padded(f.Call, 12) + " " + Padded(f.Band, 5) +
                     " " + Padded(f.Mode, 5) + " " + figures + " " + Padded(where, 30) + " <" + f.Spotter + "> " +
                     f.Comment;
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line + "\n";
}

}  // namespace tarvek
