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
#include "model/typed/station_option.h"
#include "model/typed/utc_date.h"
#include "programs/trvmap/map_options.h"
#include "programs/trvmap/map_path.h"
#include "system/map_paper/map_file.h"
#include "system/map_paper/paper_size.h"
#include "system/print_job/print_child.h"

namespace tarvek {

namespace {

constexpr const char* Usage =
    "usage: trvmap [-o FILE] [--paper NAME | --size WxH] [--print] [--station POS]\n"
    "              [--path WHAT] [--grid] [--km|--miles] [--night [YYYY-MM-DDTHH:MMZ]]\n"
    "       trvmap --help | --version\n"
    "\n"
    "Draws the great-circle map of the world from the station in TRVMAIN.CFG (an\n"
    "azimuthal equidistant projection centred on it) with every prefix of QTH.DAT.\n"
    "\n"
    "  -o FILE        write the map to FILE: PDF, PNG or SVG by its ending\n"
    "                 (default TRVMAP.PDF in the current directory)\n"
    "  --paper NAME   any paper libpaper knows: a4, letter, a3, a2, a1, tabloid,\n"
    "                 ledger, legal... (default: the system's paper, /etc/papersize)\n"
    "  --size WxH     a picture of W by H pixels (PNG or SVG), 1920x1080 for a screen\n"
    "  --print        send the map (PDF) to the default print queue with lp;\n"
    "                 with -o it is written to FILE as well\n"
    "  --station POS  centre the map on POS instead of TRVMAIN.CFG's station:\n"
    "                 LAT,LON as trvsetup takes them (41.93,87.82 or 41.93N,87.82W)\n"
    "                 or a grid locator (EN61, JO62qm)\n"
    "  --path WHAT    draw the short and the long path to one place: a prefix of\n"
    "                 QTH.DAT or a callsign (through the country file)\n"
    "  --grid         draw the Maidenhead grid: the fields lettered, and the squares\n"
    "                 where the paper has room\n"
    "  --km, --miles  range rings in km, or in statute miles (default;\n"
    "                 TARVEK_UNITS=km or miles sets it too)\n"
    "  --night [WHEN] draw night and the grey line for WHEN (UTC) or now\n"
    "  --help         show this text\n"
    "  --version      show the version\n";

int Fail(const std::string& message) {
  std::cerr << "trvmap: " << message << "\n";
  return 1;
}

std::string TrimmedOption(const std::string& text) {
  std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The whole run: the status trvmap ends with.
int RunTrvmap(int argc, char** argv) {
  MapOptions options;
  std::string problem =
      ParseMapOptions(std::vector<std::string>(argv + 1, argv + argc), std::getenv("TARVEK_UNITS"), options);
  if (!problem.empty()) {
    std::cerr << "trvmap: " << problem << " (try --help)\n";
    return 2;
  }
  if (options.Help) {
    std::cout << Usage;
    return 0;
  }
  if (options.Version) {
    std::cout << "trvmap (TARVEK) 1.0\n";
    return 0;
  }

  // The file's format first: a picture's size is for pictures only.
  bool writeFile = !options.Print || options.Output;
  std::filesystem::path output = options.Output.value_or("TRVMAP.PDF");
  std::optional<MapFormat> format = writeFile ? FormatOfFile(output) : MapFormat::Pdf;
  if (!format) return Fail(output.string() + ": the file's ending names no format (.pdf, .png or .svg)");
  if (options.Size && *format == MapFormat::Pdf) {
    std::cerr << "trvmap: --size draws a picture: give -o FILE.png or FILE.svg (a PDF takes --paper) (try --help)\n";
    return 2;
  }

  // The station: --station, else TRVMAIN.CFG as a listing takes it (nothing
  // is created).
  GeoPosition centre;
  MapPageText text;
  if (options.Station) {
    StationOption station = ReadStationOption(*options.Station);
    if (!station.Position) {
      std::cerr << "trvmap: " << station.Error << " (try --help)\n";
      return 2;
    }
    centre = *station.Position;
    StationRecord record;
    record.Latitude = static_cast<float>(centre.Latitude);
    record.Longitude = static_cast<float>(-centre.Longitude);
    text.StationLine = "Centred on " + TrimmedOption(*options.Station);
    text.LocatedAtLine = LocatedAtLine(record);
  } else {
    StationFileLook look = LookAtStationFile(StationFileName);
    if (std::string refusal = StationFileRefusal(look); !refusal.empty()) return Fail(refusal);
    const StationRecord& station = look.Reading.Record;
    centre = FromWestLongitude(station.Latitude, station.Longitude);
    text.StationLine = StationLine(station);
    text.LocatedAtLine = LocatedAtLine(station);
  }

  std::filesystem::path installed = ProgramDataDirectory();
  std::string error;
  std::filesystem::path worldFile = FindWorldFile(installed);
  std::optional<WorldData> world = LoadWorld(worldFile, error);
  if (!world) return Fail(worldFile.string() + ": " + error);

  auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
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
  if (read != 0) return Fail(prefixFile.string() + ": " + ReadFailureText(read));

  MapOverlays overlays;
  overlays.Grid = options.Grid;
  if (options.Path) {
    PathPlaceFound found =
        FindPathPlace(*options.Path, rows, model.List, [&installed] { return FindCountryFile(installed); });
    if (!found.Place && found.Usage) {
      std::cerr << "trvmap: " << found.Error << " (try --help)\n";
      return 2;
    }
    if (!found.Place) return Fail(found.Error);
    MapModel one = model;
    one.Places.clear();
    AddMapPlace(one, found.Place->Prefix, found.Place->Place, found.Place->Position);
    overlays.Path = one.Places.front();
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
  // The print queue first: a run that fails leaves the file at -o as it was.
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
