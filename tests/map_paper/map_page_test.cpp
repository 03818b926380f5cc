// The printed map read back as a reader would: its PDF by poppler (pages,
// size, the labels' boxes), its PNG by cairo (land, water, night at points).
#include "system/map_paper/map_file.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <numbers>
#include <regex>
#include <sstream>

#include "model/geo/sun_position.h"
#include "model/map_model/world.h"
#include "model/records/prefix_file.h"
#include "tests/support/run_command.h"
#include "tests/support/sun_meridian.h"
#include "tests/support/supplied_world.h"
#include "tests/support/temp_directory.h"

namespace tarvek {

using namespace std::chrono;

namespace {

// Once every test has drawn, what cairo and fontconfig keep for the process
// is let go, so that the leak checker finds none of it.
struct DrawingCachesReleasedAtExit {
  ~DrawingCachesReleasedAtExit() { ReleaseDrawingCaches(); }
} drawingCachesReleasedAtExit;

MapModel ModelWithSuppliedPrefixes(const GeoPosition& station, std::optional<sys_seconds> moment = std::nullopt) {
  MapModel model = MakeMapModel(station, SuppliedWorld(), RangeUnit::Miles, moment);
  ReadPrefixFile(TARVEK_QTH_DAT, [&](const PrefixRecord& record, std::int64_t, std::int64_t) {
    AddMapPlace(model, record.Prefix, record.Place, FromWestLongitude(record.Latitude, record.Longitude));
    return true;
  });
  return model;
}

MapPageText Texts() {
  return {"Op W9XYZ Chicago IL USA", "Located at  41.93 Degrees N 87.82 Degrees W", "2026-12-25", "GSHHG 2.3.7 crude",
          "QTH.DAT"};
}

std::filesystem::path Write(const TempDirectory& place, const std::string& name, const MapFile& file) {
  EXPECT_EQ(file.Error, "");
  return place.Write(name, std::string(file.Bytes.begin(), file.Bytes.end()));
}

// A word of pdftotext -bbox: its text and its box in points from the page's top left.
struct Word {
  std::string Text;
  double X0, Y0, X1, Y1;
};

std::vector<Word> Words(const std::filesystem::path& pdf) {
  int status = -1;
  std::string html = RunCommand({"pdftotext", "-bbox", pdf.string(), "-"}, CommandOutput::OutOnly, &status);
  EXPECT_EQ(status, 0) << html;
  std::vector<Word> words;
  std::regex word(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), word); it != std::sregex_iterator(); ++it) {
    words.push_back({(*it)[5], std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4])});
  }
  return words;
}

std::string PdfInfo(const std::filesystem::path& pdf, const std::string& field) {
  std::string info = RunCommand({"pdfinfo", pdf.string()}, CommandOutput::OutOnly);
  std::istringstream lines(info);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(field + ":", 0) == 0) return line.substr(line.find_first_not_of(' ', field.size() + 1));
  }
  return "";
}

}  // namespace

TEST(MapPage, OnePageOfThePaperAsked) {
  TempDirectory place("tarvek-mappage-");
  MapModel model = ModelWithSuppliedPrefixes({41.93, -87.82});
  for (const char* name : {"a4", "letter"}) {
    SCOPED_TRACE(name);
    PaperSize paper = *PaperNamed(name);
    std::filesystem::path pdf =
        Write(place, std::string(name) + ".pdf", RenderMapFile(MapFormat::Pdf, model, Texts(), paper));
    EXPECT_EQ(PdfInfo(pdf, "Pages"), "1");
    EXPECT_EQ(PdfInfo(pdf, "Page size").substr(0, 3), std::string(name) == "a4" ? "595" : "612");
  }
  // An SVG of the same drawing.
  MapFile svg = RenderMapFile(MapFormat::Svg, model, Texts(), *PaperNamed("a4"));
  std::string text(svg.Bytes.begin(), svg.Bytes.end());
  EXPECT_NE(text.find("<svg"), std::string::npos);
  EXPECT_EQ(FormatOfFile("x.PDF"), MapFormat::Pdf);
  EXPECT_EQ(FormatOfFile("x.png"), MapFormat::Png);
  EXPECT_EQ(FormatOfFile("x.svg"), MapFormat::Svg);
  EXPECT_FALSE(FormatOfFile("x.jpg"));
}

// Every label that stands on the page stands at its prefix's bearing from the
// centre, within two degrees (its box begins a point to the right of the
// dot, and the list rounds its bearing to the degree, so the places nearer
// than 60 points are left out of the check), and as far from the centre as
// the range says.
TEST(MapPage, LabelsStandAtTheirBearingAndRange) {
  TempDirectory place("tarvek-mappage-");
  MapModel model = ModelWithSuppliedPrefixes({41.93, -87.82});
  MapFile file = RenderMapFile(MapFormat::Pdf, model, Texts(), *PaperNamed("a4"));
  std::filesystem::path pdf = Write(place, "map.pdf", file);
  const MapPageLayout& layout = file.Layout;
  EXPECT_EQ(layout.Labelled + layout.LeftOut, static_cast<int>(model.Places.size()));
  std::map<std::string, std::vector<Word>> byText;
  for (const Word& word : Words(pdf)) byText[word.Text].push_back(word);
  int checked = 0;
  for (const MapPlace& mapPlace : model.Places) {
    auto found = byText.find(mapPlace.Prefix);
    if (found == byText.end() || found->second.size() != 1) continue;  // left out, or a word of the title too
    const Word& word = found->second.front();
    double x = word.X0 - layout.CentreX;
    double y = layout.CentreY - (word.Y0 + word.Y1) / 2;
    double distance = std::hypot(x, y);
    double expected = std::hypot(mapPlace.Point.X, mapPlace.Point.Y) * layout.Radius;
    EXPECT_NEAR(distance, expected, 3) << mapPlace.Prefix;
    if (expected < 60) continue;
    double bearing = std::atan2(x, y) * 180 / std::numbers::pi;
    EXPECT_NEAR(std::remainder(bearing - mapPlace.Beam.Bearing, 360.0), 0, 2) << mapPlace.Prefix;
    ++checked;
  }
  EXPECT_GT(checked, 150);

  // No label stands on another or on a ring's figure. Poppler's boxes run
  // from the font's ascent to its descent; the ink of capitals and digits
  // (all a prefix or a figure holds) stands on the baseline and reaches the
  // capital height, in DejaVu Sans 0.236 and 0.729 of the size above the
  // box's foot, the size being the box's height over 1.164. The boxes are
  // shrunk by a tenth of a point for the rounding of poppler's figures.
  std::vector<Word> labels, figures;
  for (Word word : Words(pdf)) {
    if (word.Y0 < layout.CentreY - layout.Radius) continue;  // the title block
    double size = (word.Y1 - word.Y0) / 1.164;
    double baseline = word.Y1 - 0.236 * size;
    word.Y0 = baseline - 0.729 * size;
    word.Y1 = baseline;
    bool ringFigure =
        word.Text == "mi" || word.Text == "2500" || word.Text == "5000" || word.Text == "7500" || word.Text == "10000";
    (ringFigure ? figures : labels).push_back(word);
  }
  auto overlap = [](const Word& a, const Word& b) {
    return a.X0 + 0.1 < b.X1 && b.X0 + 0.1 < a.X1 && a.Y0 + 0.1 < b.Y1 && b.Y0 + 0.1 < a.Y1;
  };
  for (std::size_t i = 0; i < labels.size(); ++i) {
    for (const Word& figure : figures)
      EXPECT_FALSE(overlap(labels[i], figure)) << labels[i].Text << " on a ring's figure";
    for (std::size_t j = i + 1; j < labels.size(); ++j) {
      EXPECT_FALSE(overlap(labels[i], labels[j])) << labels[i].Text << " on " << labels[j].Text;
    }
  }
  // The picture leaves out the labels the PDF does.
  EXPECT_EQ(RenderMapFile(MapFormat::Png, model, Texts(), *PaperNamed("a4")).Layout.LeftOut, layout.LeftOut);
}

// The title block counts the places drawn; one without a position on the
// globe is not drawn and is said apart.
TEST(MapPage, TheCountIsOfThePlacesDrawn) {
  TempDirectory place("tarvek-mappage-");
  MapModel model = MakeMapModel({41.93, -87.82}, SuppliedWorld(), RangeUnit::Miles, std::nullopt);
  AddMapPlace(model, "W6", "Los Angeles", {34.05, -118.24});
  AddMapPlace(model, "XX", "Nowhere", {std::numeric_limits<double>::quiet_NaN(), 0});
  // Beyond a pole, and far beyond it, is no position either.
  AddMapPlace(model, "X1", "Beyond the pole", {91, 0});
  AddMapPlace(model, "X2", "Far beyond", {1e308, 0});
  MapFile file = RenderMapFile(MapFormat::Pdf, model, Texts(), *PaperNamed("a4"));
  EXPECT_EQ(file.Layout.Drawn, 1);
  std::string text = RunCommand({"pdftotext", Write(place, "map.pdf", file).string(), "-"}, CommandOutput::OutOnly);
  EXPECT_NE(text.find("1 prefix, a dot with its prefix beside it; 3 prefixes without a position on the globe not "
                      "drawn."),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("X1"), std::string::npos) << text;
  for (const MapPlace& beyond : {model.Places[2], model.Places[3]}) {
    EXPECT_EQ(PathKindOf(model, beyond), PathKind::NoAnswer);
    EXPECT_EQ(beyond.Beam, (BearingAndRange{0, 0}));
  }
}

namespace {

// The colour of the PNG's pixel at a map point, as red, green and blue.
struct Color {
  int R, G, B;
};

// The middle one, by brightness, of the pixels round a map point (5 by 5):
// a coastline, a grid line or a label drawn through it does not count.
Color PixelAt(cairo_surface_t* image, const MapPageLayout& layout, MapPoint point) {
  double scale = PictureDotsPerInch / 72;
  int cx = static_cast<int>((layout.CentreX + point.X * layout.Radius) * scale);
  int cy = static_cast<int>((layout.CentreY - point.Y * layout.Radius) * scale);
  unsigned char* data = cairo_image_surface_get_data(image);
  std::vector<Color> around;
  for (int y = cy - 2; y <= cy + 2; ++y) {
    for (int x = cx - 2; x <= cx + 2; ++x) {
      auto pixel = *reinterpret_cast<std::uint32_t*>(data + y * cairo_image_surface_get_stride(image) + x * 4);
      around.push_back({static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>((pixel >> 8) & 0xFF),
                        static_cast<int>(pixel & 0xFF)});
    }
  }
  std::nth_element(around.begin(), around.begin() + 12, around.end(),
                   [](Color a, Color b) { return a.R + a.G + a.B < b.R + b.G + b.B; });
  return around[12];
}

bool Greener(Color c) { return c.G > c.B; }  // land: green more than blue; sea the other way

}  // namespace

// Land and water where they are on the picture, from stations round the globe.
TEST(MapPage, LandAndWaterOnThePicture) {
  TempDirectory place("tarvek-mappage-");
  struct Point {
    const char* Name;
    GeoPosition Position;
    bool Land;
  };
  const Point points[] = {
      {"the Sahara", {23, 13}, true},
      {"Australia", {-25, 134}, true},
      {"Greenland", {75, -40}, true},
      {"Antarctica", {-80, 0}, true},
      {"the Pacific", {0, -150}, false},
      {"the Atlantic", {30, -40}, false},
      {"the Indian Ocean", {-20, 80}, false},
      {"the Caspian Sea", {42, 51}, false},
      {"Madrid's antipode", {-40.42, 176.30}, true},
  };
  for (const GeoPosition& station :
       {GeoPosition{41.93, -87.82}, GeoPosition{-33.87, 151.21}, GeoPosition{40.42, -3.70}, GeoPosition{90, 0}}) {
    MapModel model = MakeMapModel(station, SuppliedWorld(), RangeUnit::Miles, std::nullopt);
    MapFile file = RenderMapFile(MapFormat::Png, model, Texts(), *PaperNamed("a4"));
    std::filesystem::path png = Write(place, "map.png", file);
    cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
    ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
    for (const Point& point : points) {
      SCOPED_TRACE(std::to_string(station.Latitude) + ": " + point.Name);
      Color color = PixelAt(image, file.Layout, ProjectAzimuthal(model.Centre, point.Position));
      EXPECT_EQ(Greener(color), point.Land) << color.R << "," << color.G << "," << color.B;
    }
    cairo_surface_destroy(image);
  }
}

// With a moment, day is light, night dark and the grey line between, at the
// equinoxes and solstices, 00:00 and 12:00 UTC.
TEST(MapPage, NightAndTheGreyLineOnThePicture) {
  TempDirectory place("tarvek-mappage-");
  const sys_seconds moments[] = {sys_days{year{2024} / March / 20} + hours{12}, sys_days{year{2024} / June / 20},
                                 sys_days{year{2024} / September / 22} + hours{12},
                                 sys_days{year{2024} / December / 21}};
  for (sys_seconds moment : moments) {
    MapModel model = MakeMapModel({41.93, -87.82}, SuppliedWorld(), RangeUnit::Miles, moment);
    MapFile file = RenderMapFile(MapFormat::Png, model, Texts(), *PaperNamed("a4"));
    std::filesystem::path png = Write(place, "night.png", file);
    cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
    ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
    GeoPosition sun = SubsolarPoint(moment);
    auto along = [&](double arc) { return AlongSunMeridian(sun, arc); };
    auto brightness = [&](double arc) {
      Color c = PixelAt(image, file.Layout, ProjectAzimuthal(model.Centre, along(arc)));
      return c.R + c.G + c.B;
    };
    SCOPED_TRACE(moment.time_since_epoch().count());
    // The same ground may lie under the three, so each step darkens: sea
    // and land alike are lighter by day than in the grey line, and there
    // lighter than by night.
    int day = brightness(60), grey = brightness(93), night = brightness(130);
    EXPECT_GT(day, grey + 60);
    EXPECT_GT(grey, night + 40);
    cairo_surface_destroy(image);
  }
}

// The ground is registered with the coastlines and dots drawn over it: each
// pixel of the picture that shows land or sea by day unmixed shows the
// ground at its own centre (before, the raster of 1016 pixels was pasted
// over a disc of 1015.15, the ground up to a pixel right of its coasts).
TEST(MapPage, TheGroundStandsUnderItsOwnCoasts) {
  TempDirectory place("tarvek-mappage-");
  auto byte = [](double v) { return static_cast<int>(std::lround(v * 255)); };
  const Color sea{byte(0.68), byte(0.82), byte(0.92)};
  const Color land{byte(0.76), byte(0.88), byte(0.62)};
  for (const GeoPosition& station : {GeoPosition{41.93, -87.82}, GeoPosition{-33.87, 151.21}}) {
    MapModel model = MakeMapModel(station, SuppliedWorld(), RangeUnit::Miles, std::nullopt);
    MapFile file = RenderMapFile(MapFormat::Png, model, Texts(), *PaperNamed("a4"));
    cairo_surface_t* image = cairo_image_surface_create_from_png(Write(place, "map.png", file).c_str());
    ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
    const MapPageLayout& layout = file.Layout;
    const double scale = PictureDotsPerInch / 72;
    unsigned char* data = cairo_image_surface_get_data(image);
    int stride = cairo_image_surface_get_stride(image);
    int ground = 0, misplaced = 0;
    for (int y = 0; y < cairo_image_surface_get_height(image); ++y) {
      for (int x = 0; x < cairo_image_surface_get_width(image); ++x) {
        MapPoint point{((x + 0.5) / scale - layout.CentreX) / layout.Radius,
                       (layout.CentreY - (y + 0.5) / scale) / layout.Radius};
        if (std::hypot(point.X, point.Y) > 0.99) continue;
        auto pixel = *reinterpret_cast<std::uint32_t*>(data + y * stride + x * 4);
        Color c{static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>((pixel >> 8) & 0xFF),
                static_cast<int>(pixel & 0xFF)};
        bool isSea = c.R == sea.R && c.G == sea.G && c.B == sea.B;
        bool isLand = c.R == land.R && c.G == land.G && c.B == land.B;
        if (!isSea && !isLand) continue;
        ++ground;
        if (isLand != (SurfaceAt(model, point).Ground == GroundKind::Land)) ++misplaced;
      }
    }
    EXPECT_GT(ground, 500000) << station.Latitude;
    EXPECT_EQ(misplaced, 0) << station.Latitude << ": of " << ground;
    cairo_surface_destroy(image);
  }
}

}  // namespace tarvek
