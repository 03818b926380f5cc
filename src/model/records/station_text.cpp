#include "model/records/station_text.h"

#include "model/records/record_fields.h"
#include "model/typed/number_text.h"

namespace tarvek {

namespace {

// A position's number as the cover prints it: the letter beside it gives
// the hemisphere, so the number has no sign; a blank stands in the sign's
// place, as it does before a number that is not negative.
std::string DegreesText(double degrees) {
  std::string text = NumberText(ToSingle(degrees));
  if (!text.empty() && text[0] == '-') text[0] = ' ';
  return text;
}

}  // namespace

std::string StationLine(const StationRecord& station) {
  return TrimTrailingBlanks(station.Name) + " " + TrimTrailingBlanks(station.Callsign) + " " +
         TrimTrailingBlanks(station.City) + " " + TrimTrailingBlanks(station.State) + " " +
         TrimTrailingBlanks(station.Country);
}

std::string LocatedAtLine(const StationRecord& station) {
  std::string latitudeLetter = station.Latitude >= 0 ? "N" : "S";
  std::string longitudeLetter = station.Longitude >= 0 ? "W" : "E";
  return "Located at " + DegreesText(station.Latitude) + " Degrees " + latitudeLetter + DegreesText(station.Longitude) +
         " Degrees " + longitudeLetter;
}

}  // namespace tarvek
