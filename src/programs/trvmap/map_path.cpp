#include "programs/trvmap/map_path.h"

namespace tarvek {

namespace {

std::string WithoutTrailingBlanks(const std::string& text) {
  std::size_t end = text.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

}  // namespace

PathPlaceFound FindPathPlace(const std::string& what, const std::vector<BeamEntry>& rows, const ListStation& station,
                             const std::function<std::filesystem::path()>& countryFile) {
  PathPlaceFound found;
  LookupQuery query = ReadLookupQuery(what);
  const std::string quoted = "\"" + query.Typed + "\"";
  if (query.Typed.empty()) {
    found.Error = "--path needs a prefix or a callsign";
    found.Usage = true;
    return found;
  }
  if (query.Refused || query.Sector) {
    found.Error = "--path takes a prefix or a callsign, not a bearing: " + quoted;
    found.Usage = true;
    return found;
  }
  LookupAnswer answer = StartLookupAnswer(query, station);
  std::optional<AnsweredPlace> exact;
  int exactCount = 0;
  for (const BeamEntry& row : rows) {
    OfferLookupRow(answer, row);
    if (WithoutTrailingBlanks(row.Prefix) == query.Typed) {
      ++exactCount;
      exact = AnsweredPlace{row.Prefix, row.Place, row.Position};
    }
  }
  // A stored prefix named whole is that one place, though others begin with it.
  if (exactCount == 1) {
    found.Place = exact;
    return found;
  }
  LookupEnd end = FinishLookupAnswer(answer, countryFile);
  if (end.Place) {
    found.Place = end.Place;
  } else if (answer.RowsShown > 1) {
    found.Error =
        "--path " + quoted + " names " + std::to_string(answer.RowsShown) + " prefixes; give one whole, or a callsign";
  } else if (end.Callsign && !end.Callsign->Line.empty()) {
    found.Error = "--path: " + end.Callsign->Line;
  } else {
    found.Error = "--path " + quoted + ": no stored prefix or callsign of that name";
  }
  return found;
}

}  // namespace tarvek
