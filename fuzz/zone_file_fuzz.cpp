// Fuzzes the time zones' file ZONES.DAT (a file in the current directory
// wins over the installed one, so its bytes come from outside) and its text
// form, under AddressSanitizer and UBSan.
//
// Input: the bytes of a zone file, or (when they start with "TARVEK zones")
// the text zonepack packs.
//
// Invariants:
// - decoding never crashes or reads out of bounds; a refused file gives a
//   reason of printable ASCII;
// - an accepted grid covers the globe, every row's runs start at column 0,
//   rise strictly and name a zone the file holds, and every name is one that
//   may stand for a zone (no control byte reaches the terminal);
// - the zone at any position (poles, the date line, NaN, beyond 180) is ""
//   for no place, a name of the grid or a nautical Etc/GMT zone;
// - an accepted grid (or text) encoded decodes to the very same grid.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "model/data_text/zone_text.h"
#include "model/records/zone_file.h"
#include "model/time_zone/zone_lookup.h"

namespace tarvek {

namespace {

bool Printable(std::string_view text) {
  for (char c : text) {
    if (c < 0x20 || c > 0x7E) return false;
  }
  return true;
}

void CheckGrid(const ZoneGrid& grid) {
  Require(grid.Columns > 0 && grid.Rows > 0 && grid.RowBegin.size() == static_cast<std::size_t>(grid.Rows) &&
              grid.RowEnd.size() == grid.RowBegin.size(),
          "the grid has its rows");
  for (std::size_t zone = 1; zone < grid.Names.size(); ++zone) {
    Require(IsZoneName(grid.Names[zone]), "every name may stand for a zone", [&] { return Quoted(grid.Names[zone]); });
  }
  for (std::size_t row = 0; row < grid.RowBegin.size(); ++row) {
    std::uint32_t begin = grid.RowBegin[row];
    std::uint32_t end = grid.RowEnd[row];
    Require(begin < end && end <= grid.RunColumn.size() && grid.RunColumn[begin] == 0, "a row starts at column 0");
    for (std::uint32_t run = begin; run < end; ++run) {
      Require(grid.RunZone[run] < grid.Names.size(), "a run names a zone of the file");
      Require(grid.RunColumn[run] < grid.Columns, "a run lies within the row");
      if (run > begin) Require(grid.RunColumn[run] > grid.RunColumn[run - 1], "the runs rise");
    }
  }
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (GeoPosition place : {GeoPosition{90, 0}, GeoPosition{-90, 180}, GeoPosition{0, -180}, GeoPosition{45.5, 540},
                            GeoPosition{-33.3, 151.2}, GeoPosition{nan, 0}, GeoPosition{0, nan}, GeoPosition{91, 0}}) {
    std::string_view zone = ZoneAt(grid, place);
    bool known = zone.empty() || zone.starts_with("Etc/GMT");
    for (std::size_t n = 1; !known && n < grid.Names.size(); ++n) known = zone == grid.Names[n];
    Require(known, "the zone at a position is one of the grid's, nautical, or none", [&] { return Quoted(zone); });
  }
  std::string error;
  std::optional<ZoneGrid> again = DecodeZoneGrid(EncodeZoneGrid(grid), error);
  Require(again && *again == grid, "the grid encoded decodes to itself", [&] { return error; });
}

}  // namespace

}  // namespace tarvek

// The entry point stands outside the namespace and takes its names.
using namespace tarvek;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string error;
  if (bytes.starts_with("TARVEK zones")) {
    std::optional<ZoneGrid> grid = ParseZoneText(bytes, error);
    if (grid) {
      CheckGrid(*grid);
    } else {
      Require(Printable(error) && error.starts_with("zones.txt:"), "a refused text names its line",
              [&] { return Quoted(error); });
    }
    return 0;
  }
  std::optional<ZoneGrid> grid = DecodeZoneGrid(std::span(data, size), error);
  if (grid) {
    CheckGrid(*grid);
  } else {
    Require(Printable(error) && !error.empty(), "a refusal is one printable line", [&] { return Quoted(error); });
  }
  return 0;
}
