// The time zone tests' fixtures (written by make_zone_places.js from the npm
// package geo-tz) and the built ZONES.DAT, read once.
#pragma once

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/records/zone_file.h"
#include "model/time_zone/zone_lookup.h"

namespace tarvek {

// A named place of zone_places.csv: every zone geo-tz answers there, and a moment.
struct ZonePlace {
  std::string Name;
  GeoPosition Position;
  std::vector<std::string> Zones;
  std::chrono::sys_seconds Moment;
};

// A place of zone_sample.csv and its one zone.
struct ZoneSample {
  GeoPosition Position;
  std::string Zone;
};

inline std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, separator)) parts.push_back(part);
  return parts;
}

// "2024-03-31T00:59:59Z" as a moment.
inline std::chrono::sys_seconds MomentOf(const std::string& text) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  std::sscanf(text.c_str(), "%d-%d-%dT%d:%d:%dZ", &y, &mo, &d, &h, &mi, &s);
  using namespace std::chrono;
  return sys_days{year{y} / month{static_cast<unsigned>(mo)} / day{static_cast<unsigned>(d)}} + hours{h} + minutes{mi} +
         seconds{s};
}

inline std::vector<ZonePlace> ReadZonePlaces() {
  std::ifstream in(TARVEK_ZONE_FIXTURES "/zone_places.csv");
  std::vector<ZonePlace> places;
  std::string line;
  std::getline(in, line);  // the header
  while (std::getline(in, line)) {
    // "name",latitude,longitude,zones,moment: the name is quoted and holds commas.
    std::size_t close = line.find('"', 1);
    std::vector<std::string> fields = Split(line.substr(close + 2), ',');
    places.push_back({line.substr(1, close - 1),
                      {std::stod(fields[0]), std::stod(fields[1])},
                      Split(fields[2], '|'),
                      MomentOf(fields[3])});
  }
  return places;
}

inline std::vector<ZoneSample> ReadZoneSample() {
  std::ifstream in(TARVEK_ZONE_FIXTURES "/zone_sample.csv");
  std::vector<ZoneSample> samples;
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::vector<std::string> fields = Split(line, ',');
    samples.push_back({{std::stod(fields[0]), std::stod(fields[1])}, fields[2]});
  }
  return samples;
}

// The built ZONES.DAT, read once for the whole test program.
inline const ZoneGrid& BuiltZoneGrid() {
  static const ZoneGrid grid = [] {
    std::string error;
    std::optional<ZoneGrid> read = LoadZoneGrid(TARVEK_ZONES_DAT, error);
    if (!read) throw std::runtime_error(std::string(TARVEK_ZONES_DAT) + ": " + error);
    return *read;
  }();
  return grid;
}

}  // namespace tarvek
