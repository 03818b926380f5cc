#include "model/typed/station_option.h"

#include <cctype>
#include <cmath>

#include "model/geo/grid_locator.h"
#include "model/typed/hemisphere_number.h"
#include "model/typed/number_text.h"
#include "model/typed/plain_text.h"

namespace tarvek {

namespace {

std::string_view Trimmed(std::string_view text) { return TrimBlanks(text, " \t"); }

// One of the two numbers, or why it is none.
std::optional<float> ReadCoordinate(std::string_view text, char positive, char negative, float limit, const char* name,
                                    std::string& error) {
  text = Trimmed(text);
  if (text.empty()) {
    error = std::string("the ") + name + " is missing";
    return std::nullopt;
  }
  NumberItem number = ParseHemisphereNumber(text, positive, negative);
  if (number.Status != NumberStatus::Accepted) {
    // A number with the other question's letter (87.82N as a longitude) is
    // a number with the wrong letter, and said so.
    char last = static_cast<char>(std::toupper(static_cast<unsigned char>(text.back())));
    const char* otherLetters = positive == 'N' ? "WE" : "NS";
    if (std::string_view(otherLetters).find(last) != std::string_view::npos) {
      std::string withOwnLetter(text);
      withOwnLetter.back() = positive;
      if (ParseHemisphereNumber(withOwnLetter, positive, negative).Status == NumberStatus::Accepted) {
        error = std::string("the ") + name + " takes " + positive + " or " + negative + ", not " + last + ": \"" +
                PrintableLine(text) + "\"";
        return std::nullopt;
      }
    }
    error = std::string("the ") + name + " is no number: \"" + PrintableLine(text) + "\"";
    return std::nullopt;
  }
  if (!(std::fabs(number.Value) <= limit)) {
    error = std::string("the ") + name + " must lie between -" + std::to_string(static_cast<int>(limit)) + " and " +
            std::to_string(static_cast<int>(limit));
    return std::nullopt;
  }
  return number.Value;
}

}  // namespace

StationOption ReadStationOption(std::string_view text) {
  StationOption station;
  std::string_view whole = Trimmed(text);
  std::size_t comma = whole.find(',');
  if (comma == std::string_view::npos) {
    if (std::optional<GeoPosition> centre = ParseGridLocator(whole)) {
      // As the station file keeps a position: single precision, through a
      // call the optimiser does not see into (GCC 12 at -O2 vectorised a
      // pair of casts to float and back here into a plain copy).
      station.Position = GeoPosition{ToSingle(centre->Latitude), ToSingle(centre->Longitude)};
    } else {
      station.Error = "--station takes LAT,LON (41.93,87.82 or 41.93N,87.82W) or a grid locator (EN61), not \"" +
                      PrintableLine(whole) + "\"";
    }
    return station;
  }
  std::string_view longitudeText = whole.substr(comma + 1);
  if (longitudeText.find(',') != std::string_view::npos) {
    station.Error = "--station takes two numbers, LAT,LON, not \"" + PrintableLine(whole) + "\"";
    return station;
  }
  std::optional<float> latitude = ReadCoordinate(whole.substr(0, comma), 'N', 'S', 90, "latitude", station.Error);
  if (!latitude) return station;
  std::optional<float> longitude = ReadCoordinate(longitudeText, 'W', 'E', 180, "longitude", station.Error);
  if (!longitude) return station;
  station.Position = FromWestLongitude(*latitude, *longitude);
  return station;
}

}  // namespace tarvek
