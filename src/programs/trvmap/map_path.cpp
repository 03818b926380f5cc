/*
 * Resolves the text given to --path to one place, or says why there is none. The rows go through
 * the lookup's three steps, start, offer and finish, while exact matches are counted beside it. A
 * single exact match settles the matter; otherwise the end of the lookup decides.
 */
#include "programs/trvmap/map_path.h"

#include "model/typed/plain_text.h"

namespace tarvek {

PathPlaceFound FindPathPlace(const std::string& what, const std::vector<BeamEntry>& rows, const ListStation& station,
                             const std::function<std::filesystem::path()>& countryFile) {
  PathPlaceFound found;
  LookupQuery query = ReadLookupQuery(what);
  const std::string quoted = "\"" + PrintableLine(query.Typed) + "\"";
  if (query.Typed.empty()) {
    found.Error = "--path needs a prefix or a callsign";
    found.Usage = true;
    return found;
  }
  // Refused before any row is read, and marked as a usage fault so that the program ends with
  // status 2 instead of 1.
  if (query.Refused || query.Sector) {
    found.Error = "--path takes a prefix or a callsign, not a bearing: " + quoted;
    found.Usage = true;
    return found;
  }
  LookupAnswer answer = StartLookupAnswer(query, station);
  std::optional<ListPlace> exact;
  int exactCount = 0;
  for (const BeamEntry& row : rows) {
    OfferLookupRow(answer, row);
    // Stored prefixes can carry trailing blanks, which would spoil the comparison. The loop does
    // not stop at a match, because a second one cancels the shortcut below.
    if (TrimTrailingBlanks(row.Prefix) == query.Typed) {
      ++exactCount;
      exact = PlaceOfRow(row);
    }
  }
  // A stored prefix named whole is that one place, though others begin with it.
  if (exactCount == 1) {
    found.Place = exact;
    return found;
  }
  // Reached with no exact match or with several.
  LookupEnd end = FinishLookupAnswer(answer, countryFile);
  if (end.Place) {
    found.Place = end.Place;
    // Set only when the place came from a callsign, so an empty Callsign marks a stored prefix.
    if (end.Callsign) found.Callsign = query.Typed;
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
