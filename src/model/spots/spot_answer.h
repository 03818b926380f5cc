// Each spotted call answered as a callsign typed at "Choose a prefix" is:
// the country file read once, then the stored row of QTH.DAT of the call's
// country (its prefix or its call area), giving the place, both paths, and
// the range in the unit of the run.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/country/country_file.h"
#include "model/geo/great_circle.h"
#include "model/geo/long_path.h"
#include "model/geo/range_unit.h"
#include "model/list_rows/beam_entry.h"

namespace tarvek {

// What every spot of a run is answered with, prepared once.
struct SpotAnswerer {
  bool HaveCountryFile = false;
  CountryTable Table;
  std::string CountryFileLine;  // why there is no country file to answer with, when there is none
  ListStation Station;
  RangeUnit Unit = RangeUnit::Miles;
  // The rows of QTH.DAT that may answer for a call, by the entity of the
  // country file their prefix belongs to, each in file order: a call looks
  // only at its own country's.
  std::vector<std::vector<BeamEntry>> RowsOfEntity;
};

// The answerer from a country file already read (an unusable load: none;
// its Error then says why), the station and the rows of QTH.DAT.
SpotAnswerer PrepareSpotAnswerer(CountryFileLoad load, const ListStation& station, std::vector<BeamEntry> rows,
                                 RangeUnit unit);

struct SpotAnswer {
  bool HasCountry = false;
  std::string Prefix;     // the stored prefix that answered, or the country file's
  std::string Place;      // the stored place or the entity's name
  std::string Country;    // the entity, "(non-DXCC)" after one that is none
  std::string Continent;  // "EU", "OC", ...
  GeoPosition Position;
  BothPaths Paths;    // both ways round, in both units
  int Range = 0;      // the short path in the run's unit
  int LongRange = 0;  // the long path in the run's unit
  // What answered ("QTH.DAT call area W6", "CTY.DAT prefix DJ"), or, with no
  // country, why: "no country for AB1CD/MM", "no country file (CTY.DAT)".
  std::string Line;
};

// The answer for one spotted call. A call without a country is answered
// with HasCountry false and Line saying so: its spot keeps its row.
SpotAnswer AnswerSpotCall(const SpotAnswerer& answerer, std::string_view call);

}  // namespace tarvek
