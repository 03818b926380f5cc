// trvmap: the great-circle map of the world from the station in TRVMAIN.CFG,
// with every prefix of QTH.DAT, as PDF, PNG or SVG, or on the printer.
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "model/country/country_file_path.h"
#include "model/geo/geo_position.h"
#include "model/list_rows/beam_entry.h"
#include "model/map_model/map_model.h"
#include "model/map_model/world.h"
#include "model/records/output_file.h"
#include "model/records/plain_file.h"
#include "model/records/prefix_file.h"
#include "model/records/station_file.h"
#include "model/records/station_text.h"
#include "model/typed/plain_text.h"
#include "model/typed/station_option.h"
#include "model/typed/utc_date.h"
#include "programs/trvmap/map_options.h"
#include "programs/trvmap/map_path.h"
#include "system/map_paper/map_file.h"
#include "system/map_paper/paper_size.h"
#include "system/print_job/print_child.h"

namespace tarvek {

namespace {

int Fail(const std::string& message) {
  std::cerr << "trvmap: " << MessageLine(message) << "\n";
  return 1;
}

// A usage fault: status 2, with the hint.
int FailUsage(const std::string& message) {
  std::cerr << "trvmap: " << MessageLine(message) << " (try --help)\n";
  return 2;
}

// A file's name as a message names it.
std::string Shown(const std::filesystem::path& path) { return PrintableLine(path.native(), QuotedPathWidth); }

// The whole run: the status trvmap ends with.
int RunTrvmap(int argc, char** argv) {
  MapOptions options;
  // --help and --version (0, or 1 when they cannot be written) or a usage fault (2).
  if (int status = ReadMapOptions({argv + 1, argv + argc}, std::getenv("TARVEK_UNITS"), options, stdout, stderr);
      status >= 0) {
    return status;
  }

  // The file's format first: a picture's size is for pictures only.
  bool writeFile = !options.Print || options.Output;
  std::filesystem::path output = options.Output.value_or("TRVMAP.PDF");
  std::optional<MapFormat> format = writeFile ? FormatOfFile(output) : MapFormat::Pdf;
  if (!format) {
    // A device has no ending of its own: it is written through a link that has one.
    std::string hint =
        output.has_extension() ? "" : "; for a device, give a link to it that ends so (ln -s /dev/stdout map.pdf)";
    return Fail(Shown(output) + ": the file's ending names no format (.pdf, .png or .svg)" + hint);
  }
  if (options.Size && *format == MapFormat::Pdf) {
    return FailUsage("--size draws a picture: give -o FILE.png or FILE.svg (a PDF takes --paper)");
  }

  // The station: --station, else TRVMAIN.CFG as a listing takes it (nothing
  // is created).
  GeoPosition centre;
  MapPageText text;
  if (options.Station) {
    StationOption station = ReadStationOption(*options.Station);
    if (!station.Position) return FailUsage(station.Error);
    centre = *station.Position;
    StationRecord record;
    record.Latitude = static_cast<float>(centre.Latitude);
    record.Longitude = static_cast<float>(-centre.Longitude);
    text.StationLine = "Centred on " + std::string(TrimBlanks(*options.Station, " \t"));
    text.LocatedAtLine = LocatedAtLine(record);
  } else {
    LoadedStation loaded = LoadStationFile(StationFileName);
    if (std::string refusal = StationRefusalText(loaded); !refusal.empty()) return Fail(refusal);
    const StationRecord& station = loaded.Reading.Record;
    centre = FromWestLongitude(station.Latitude, station.Longitude);
    text.StationLine = StationLine(station);
    text.LocatedAtLine = LocatedAtLine(station);
  }

  std::filesystem::path installed = ProgramDataDirectory();
  std::string error;
  std::filesystem::path worldFile = FindWorldFile(installed);
  std::optional<WorldData> world = LoadWorld(worldFile, error);
  if (!world) return Fail(Shown(worldFile) + ": " + error);

  auto now = UtcNow();
  std::optional<std::chrono::sys_seconds> moment;
  if (options.Night) moment = options.NightMoment.value_or(now);
  MapModel model = MakeMapModel(centre, *world, options.Unit, moment);

  std::filesystem::path prefixFile = FindDataFile(PrefixFileName, installed);
  std::vector<BeamEntry> rows;
  int read = ReadPrefixFile(prefixFile, [&](const PrefixRecord& record, std::int64_t number, std::int64_t count) {
    AddMapPlace(model, record.Prefix, record.Place, FromWestLongitude(record.Latitude, record.Longitude));
    if (options.Path) {
      BeamEntry& row = rows.emplace_back();
      FillBeamEntry(row, record, model.List);
      row.RecordNumber = number;
      row.RecordCount = count;
    }
    return true;
  });
  if (read != 0) return Fail(Shown(prefixFile) + ": " + ReadFailureText(read));

  MapOverlays overlays;
  overlays.Grid = options.Grid;
  if (options.Path) {
    PathPlaceFound found =
        FindPathPlace(*options.Path, rows, model.List, [&installed] { return FindCountryFile(installed); });
    if (!found.Place && found.Usage) return FailUsage(found.Error);
    if (!found.Place) return Fail(found.Error);
    MapModel one = model;
    one.Places.clear();
    AddMapPlace(one, *found.Place);
    overlays.Path = one.Places.front();
    overlays.PathCallsign = found.Callsign;
  }

  text.Date = UtcDayText(std::chrono::floor<std::chrono::days>(now));
  text.WorldSource = world->Source;
  text.PrefixSource = "QTH.DAT";
  PaperSize paper;
  if (options.Paper) {
    paper = *options.Paper;
  } else if (!options.Size) {
    SystemPaperChoice system = SystemPaper();
    if (!system.Error.empty()) return Fail(system.Error);
    paper = system.Paper;
  }

  // The file: written whole or not at all, through links, into FIFOs.
  MapFile file = options.Size
                     ? RenderMapPicture(*format, model, text, options.Size->Width, options.Size->Height, overlays)
                     : RenderMapFile(*format, model, text, paper, overlays);
  if (!file.Error.empty()) return Fail("the map cannot be drawn: " + file.Error);
  if (!file.Layout.TitleShown) {
    std::cerr << "trvmap: note: the picture has no room for the title block beside or above the disc; it is left out\n";
  }
  // The print queue first: a run that fails leaves the file at -o as it was.
  // A file at -o that could not be written is said before anything is printed.
  if (options.Print && writeFile) {
    if (std::optional<std::string> refusal = OutputFileRefusal(output, std::nullopt)) return Fail(*refusal);
  }
  if (options.Print) {
    // The printer always gets the PDF.
    MapFile pdf = *format == MapFormat::Pdf ? file : RenderMapFile(MapFormat::Pdf, model, text, paper, overlays);
    if (!pdf.Error.empty()) return Fail("the map cannot be drawn: " + pdf.Error);
    // The queue prints on the paper the map is laid out for.
    std::string printed = PrintWithLp(pdf.Bytes, "TARVEK map", {"-o", "media=" + PrintMediaName(paper)});
    if (!printed.empty()) return Fail("printing: " + printed);
  }
  if (writeFile) {
    if (std::optional<std::string> failure = WriteOutputFile(output, file.Bytes, std::nullopt)) return Fail(*failure);
  }
  return 0;
}

}  // namespace

}  // namespace tarvek

// The entry point stands outside the namespace and takes its names.
using namespace tarvek;

int main(int argc, char** argv) {
  int status = RunTrvmap(argc, argv);
  ReleaseDrawingCaches();
  return status;
}
