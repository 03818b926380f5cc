// The one place trvmap's --path names, found as the lookup page finds it: a
// stored prefix named whole, the one stored prefix that begins with the
// text, or a callsign through the country file.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/answer/lookup_answer.h"
#include "model/geo/great_circle.h"
#include "model/list_rows/beam_entry.h"
#include "model/list_rows/list_place.h"

namespace tarvek {

struct PathPlaceFound {
  std::optional<ListPlace> Place;
  std::string Callsign;  // the callsign as given where the place is its country's (the country file's)
  std::string Error;     // when there is no one place: why ("W names 11 places; ...")
  bool Usage = false;    // the text can name no place at all (a bearing, nothing)
};

// rows are QTH.DAT's in file order, computed from station; countryFile is
// asked for the country file only when the text is answered as a callsign.
PathPlaceFound FindPathPlace(const std::string& what, const std::vector<BeamEntry>& rows, const ListStation& station,
                             const std::function<std::filesystem::path()>& countryFile);

}  // namespace tarvek
