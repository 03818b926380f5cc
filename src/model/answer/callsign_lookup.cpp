#include "model/answer/callsign_lookup.h"

#include <exception>

#include "model/answer/callsign_row.h"
#include "model/answer/callsign_text.h"
#include "model/country/callsign.h"
#include "model/country/country_file.h"
#include "model/typed/plain_text.h"

namespace tarvek {

namespace {

// A text from the country file made safe for the screen: anything but
// printable ASCII becomes '?', and it is cut to the width.
std::string ShownText(std::string_view text, std::size_t width) {
  std::string shown(text.substr(0, width));
  for (char& c : shown)
    if (c < ' ' || c > '~') c = '?';
  return shown;
}

// A slash at either end, or two together.
bool HasEmptyPart(std::string_view text) {
  return text.starts_with('/') || text.ends_with('/') || text.find("//") != std::string_view::npos;
}

std::string_view WithoutExactMark(std::string_view matched) {
  if (!matched.empty() && matched.front() == '=') matched.remove_prefix(1);
  return matched;
}

}  // namespace

CountryFileReading ReadCountryFileAt(const std::filesystem::path& path) {
  CountryFileReading reading;
  reading.Path = path;
  if (path.empty()) return reading;
  try {
    reading.Load = LoadCountryFile(path);
  } catch (const std::exception&) {
    // Out of memory while reading a file of up to 16 MB: the lookup goes on.
    reading.Load = CountryFileLoad{};
    reading.Load.Error = "it cannot be read";
  }
  return reading;
}

CallsignAnswer AnswerCallsign(std::string_view typedText, const std::filesystem::path& countryFile,
                              const ListStation& station, std::span<const BeamEntry> storedRows) {
  return AnswerCallsign(typedText, ReadCountryFileAt(countryFile), station, storedRows);
}

CallsignAnswer AnswerCallsign(std::string_view typedText, const CountryFileReading& countryFile,
                              const ListStation& station, std::span<const BeamEntry> storedRows) {
  CallsignAnswer answer;
  if (countryFile.Path.empty()) {
    answer.Line = DescribeMissingCountryFile();
    return answer;
  }
  const CountryFileLoad& load = countryFile.Load;
  if (!load.Ok) {
    answer.Line = DescribeUnusableCountryFile(load.Error);
    return answer;
  }
  return AnswerCallsign(typedText, load.Table, station, storedRows);
}

CallsignAnswer AnswerCallsign(std::string_view typedText, const CountryTable& table, const ListStation& station,
                              std::span<const BeamEntry> storedRows) {
  CallsignAnswer answer;
  CallsignResult result;
  if (HasEmptyPart(typedText)) {
    // "W6/", "/W6ABC", "W6ABC//P": a slash with nothing on one side is a slip, no call.
    result.Call = std::string(typedText);
  } else {
    result = ResolveCallsign(table, typedText);
  }
  if (!result.Found) {
    answer.Line = DescribeResolution(result, table.Version);
    answer.Reason = ResolutionReason(result, table.Version);
    return answer;
  }
  answer.HasRow = true;
  answer.Continent = result.Continent;
  StoredRowChoice choice = ChooseStoredRow(table, result, storedRows);
  answer.Call = result.Call;
  for (char& c : answer.Call)
    if (c < ' ' || c > '~') c = '?';
  answer.Country = CountryText(result);
  if (choice.Way != StoredRowWay::None) {
    const BeamEntry& row = storedRows[choice.Row];
    answer.Prefix = row.Prefix;
    answer.Place = row.Place;
    // The row's own figures, as the record loop computed them.
    answer.Beam = PlaceOfRow(row).Beam;
    answer.Position = row.Position;
    std::string stored = TrimTrailingBlanks(row.Prefix);
    answer.Line = DescribeStoredAnswer(result, choice.Way, stored, table.Version);
    answer.AnsweredBy = AnsweredByText(result, choice.Way, stored);
    return answer;
  }
  answer.Line = DescribeResolution(result, table.Version);
  answer.AnsweredBy = AnsweredByText(result, StoredRowWay::None, "");
  answer.Prefix = ShownText(WithoutExactMark(result.Matched), CallsignRowPrefixWidth);
  answer.Place = ShownText(result.EntityName, CallsignRowPlaceWidth);
  // The country file writes longitudes west positive.
  answer.Position = FromWestLongitude(result.Latitude, result.Longitude);
  answer.Beam = ListBearingAndRange(station, answer.Position);
  return answer;
}

BeamEntry CallsignAnswerRow(const CallsignAnswer& answer) {
  BeamEntry row;
  row.Prefix = answer.Prefix;
  row.Place = answer.Place;
  row.Position = answer.Position;
  row.Bearing = answer.Beam.Bearing;
  row.Range = answer.Beam.Range;
  row.Kilometres = WholeKilometres(answer.Beam.Miles);
  return row;
}

}  // namespace tarvek
