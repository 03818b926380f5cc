#include "screens/spots_page/spots_map.h"

#include <algorithm>
#include <optional>

#include "model/geo/azimuthal.h"
#include "model/map_model/map_model.h"
#include "model/map_model/world.h"
#include "model/records/world_file.h"
#include "model/spots/spot_filter.h"
#include "model/typed/utc_date.h"
#include "runtime/console/console.h"
#include "screens/map_screen/map_cells.h"
#include "screens/spots_page/spots_rows.h"

namespace tarvek {

namespace {

// The newest spots' calls that the map names at most.
constexpr int LabelledSpots = 12;

// Gives the page back however the map is left (a key, Ctrl+C, a signal).
struct PictureShown {
  ~PictureShown() { EndPicture(); }
};

int ToNextMinute() { return MillisecondsToNextMinute(UtcNowMilliseconds()); }

}  // namespace

int BandColor(Band band) {
  // Colours apart from the ground's (greens, blues, cyan, brown), the rings'
  // grey and the paths' yellow and light red where the bands are many.
  switch (band) {
    case Band::B160m: return 8;   // dark grey
    case Band::B80m: return 5;    // magenta
    case Band::B60m: return 4;    // red
    case Band::B40m: return 13;   // light magenta
    case Band::B30m: return 0;    // black
    case Band::B20m: return 11;   // light cyan
    case Band::B17m: return 4;    // red
    case Band::B15m: return 15;   // white
    case Band::B12m: return 0;    // black
    case Band::B10m: return 5;    // magenta
    case Band::B6m: return 13;    // light magenta
    case Band::B4m: return 8;     // dark grey
    case Band::B2m: return 11;    // light cyan
    case Band::B70cm: return 15;  // white
    case Band::Other: return 7;   // grey
  }
  return 7;
}

std::vector<MapDot> MapDotsOf(const SpotsBoard& board) {
  std::vector<MapDot> dots;
  dots.reserve(board.Shown.size());
  for (std::size_t index : board.Shown) {
    const BoardSpot& spot = board.Spots[index];
    if (!spot.Answer.HasCountry) continue;
    dots.push_back({ShownField(spot.Line.Call), spot.Line.SpotBand, spot.Answer.Position});
  }
  return dots;
}

void DrawMapDots(CellPicture& picture, const GeoPosition& station, const std::vector<MapDot>& dots, int labels,
                 bool monochrome) {
  if (picture.Rows < 2 || picture.Columns < 1) return;
  MapDisc disc = DiscOf({picture.Rows, picture.Columns});
  AzimuthalCentre centre = PrepareAzimuthal(station);
  struct Placed {
    int Row = 0;
    int Column = 0;
  };
  std::vector<Placed> cells;
  cells.reserve(dots.size());
  // The oldest first, so that the newest dot of a cell is the one seen.
  for (auto dot = dots.rbegin(); dot != dots.rend(); ++dot) {
    MapPixel pixel = PixelOf(disc, ProjectAzimuthal(centre, dot->Position));
    int row = pixel.Y / 2 + 1;
    int column = pixel.X + 1;
    if (pixel.X < 0 || pixel.Y < 0 || row >= picture.Rows || column > picture.Columns) continue;
    Cell& cell = picture.At(row, column);
    int colour = BandColor(dot->SpotBand);
    if (monochrome) {
      cell = Cell{254, 0x0F};  // a small square
    } else {
      // The cell's two pixels stand in its half-block glyph's two colours.
      int top = cell.Character == 223 ? AttributeForeground(cell.Attribute) : AttributeFullBackground(cell.Attribute);
      int bottom = AttributeFullBackground(cell.Attribute);
      if (pixel.Y % 2 == 0) top = colour;
      else bottom = colour;
      cell = Cell{223, MakeFullColorAttribute(top, bottom)};
    }
  }
  // The newest calls beside their dots, right of them (or left where the
  // rim is near), on black, each where no label stands yet.
  std::vector<std::vector<bool>> taken(static_cast<std::size_t>(picture.Rows),
                                       std::vector<bool>(static_cast<std::size_t>(picture.Columns) + 2, false));
  int written = 0;
  for (const MapDot& dot : dots) {
    if (written >= labels) break;
    MapPixel pixel = PixelOf(disc, ProjectAzimuthal(centre, dot.Position));
    int row = pixel.Y / 2 + 1;
    int column = pixel.X + 1;
    if (pixel.X < 0 || pixel.Y < 0 || row >= picture.Rows || column > picture.Columns) continue;
    int width = static_cast<int>(dot.Call.size());
    int first = column + 1;
    if (first + width - 1 > picture.Columns) first = column - width;
    if (first < 1 || width == 0) continue;
    bool free = true;
    // A blank cell either side keeps two labels apart.
    for (int c = std::max(first - 1, 1); c <= std::min(first + width, picture.Columns); ++c) {
      if (taken[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(c)]) free = false;
    }
    if (!free) continue;
    for (int i = 0; i < width; ++i) {
      int c = first + i;
      taken[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(c)] = true;
      picture.At(row, c) =
          Cell{static_cast<std::uint8_t>(dot.Call[static_cast<std::size_t>(i)]),
               monochrome ? std::uint16_t{0x0F}
                          : MakeFullColorAttribute(BandColor(dot.SpotBand) == 0 ? 15 : BandColor(dot.SpotBand), 0)};
    }
    ++written;
  }
}

int LabelColor(Band band) {
  // On black the dark colours are brightened, black itself made white.
  int colour = BandColor(band);
  if (colour == 0) return 15;
  if (colour == 8) return 7;
  return colour < 8 ? colour + 8 : colour;
}

std::string ShowSpotsMap(const SpotsBoard& board, const GeoPosition& station, RangeUnit unit) {
  std::string error;
  std::optional<WorldData> world = LoadWorld(FindWorldFile(InstalledDataDirectory()), error);
  if (!world) return std::string(WorldFileName) + ": " + error;
  bool monochrome = ConsoleIsMonochrome();
  std::vector<MapDot> dots = MapDotsOf(board);
  const BoardSpot* selected = SelectedSpot(board);
  std::string filter = SpotFilterText(board.Filter);
  std::string head = std::to_string(dots.size()) + (dots.size() == 1 ? " spot" : " spots") + ", " +
                     (filter.empty() ? std::string("no filter") : "filter " + filter) + "; ";
  PictureShown shown;
  while (true) {
    MapModel model = MakeMapModel(station, *world, unit, UtcNow());
    // The selected spot's place with its paths; with none (or one with no
    // country) the station itself, which has none.
    if (selected != nullptr && selected->Answer.HasCountry) {
      AddMapPlace(model, ShownField(selected->Line.Call), selected->Answer.Place, selected->Answer.Position);
    } else {
      AddMapPlace(model, "", "", station);
    }
    TerminalSize size = TerminalCells();
    int room = std::max(size.Columns - static_cast<int>(head.size()), 0);
    std::string status = head + MapStatusLine(model, model.Places.back(), room);
    if (selected == nullptr || !selected->Answer.HasCountry) status = head + "any key returns";
    CellPicture picture = DrawMapCells(model, model.Places.back(), size, status, monochrome);
    DrawMapDots(picture, station, dots, LabelledSpots, monochrome);
    ShowPicture(std::move(picture));
    bool resized = false;
    if (!WaitForKeyOrResize(ToNextMinute(), resized).empty()) {
      DiscardTypedKeys();
      return "";
    }
  }
}

}  // namespace tarvek
