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
#include <set>
#include <sstream>

#include "model/geo/sun_position.h"
#include "model/map_model/grid_squares.h"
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

struct PagePointForTest {
  double X, Y;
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

// Checks that every label read back from the PDF stands at its prefix's
// bearing from the centre, within two degrees (its box begins a little to
// the right of the dot, or left of it or under it by the rim, and the list rounds its bearing to the degree, so the
// places nearer than 60 points are left out), and as far from the centre as
// the range says; the count of labels checked at their bearing.
int LabelsAtTheirBearing(const std::filesystem::path& pdf, const MapModel& model, const MapPageLayout& layout) {
  std::map<std::string, std::vector<Word>> byText;
  for (const Word& word : Words(pdf)) byText[word.Text].push_back(word);
  int checked = 0;
  for (const MapPlace& mapPlace : model.Places) {
    auto found = byText.find(mapPlace.Prefix);
    if (found == byText.end() || found->second.size() != 1) continue;  // left out, or a word of the title too
    const Word& word = found->second.front();
    // The label stands right of its dot, or left of it, or under it where
    // the right would leave the disc: the side of its box nearest the dot.
    double dotX = layout.CentreX + mapPlace.Point.X * layout.Radius;
    double dotY = layout.CentreY - mapPlace.Point.Y * layout.Radius;
    const std::pair<double, double> sides[] = {
        {word.X0, (word.Y0 + word.Y1) / 2}, {word.X1, (word.Y0 + word.Y1) / 2}, {(word.X0 + word.X1) / 2, word.Y0}};
    auto [sideX, sideY] = *std::min_element(std::begin(sides), std::end(sides), [&](const auto& a, const auto& b) {
      return std::hypot(a.first - dotX, a.second - dotY) < std::hypot(b.first - dotX, b.second - dotY);
    });
    double x = sideX - layout.CentreX;
    double y = layout.CentreY - sideY;
    double distance = std::hypot(x, y);
    double expected = std::hypot(mapPlace.Point.X, mapPlace.Point.Y) * layout.Radius;
    EXPECT_NEAR(distance, expected, 3 * layout.Scale) << mapPlace.Prefix;
    if (expected < 60) continue;
    double bearing = std::atan2(x, y) * 180 / std::numbers::pi;
    EXPECT_NEAR(std::remainder(bearing - mapPlace.Beam.Bearing, 360.0), 0, 2) << mapPlace.Prefix;
    ++checked;
  }
  return checked;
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
  EXPECT_GT(LabelsAtTheirBearing(pdf, model, layout), 150);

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
  // And a longitude beyond 180, near or far.
  AddMapPlace(model, "X3", "A degree over", {10, 181});
  AddMapPlace(model, "X4", "Once round", {10, 540});
  AddMapPlace(model, "X5", "Far west", {10, -1e308});
  MapFile file = RenderMapFile(MapFormat::Pdf, model, Texts(), *PaperNamed("a4"));
  EXPECT_EQ(file.Layout.Drawn, 1);
  std::string text = RunCommand({"pdftotext", Write(place, "map.pdf", file).string(), "-"}, CommandOutput::OutOnly);
  EXPECT_NE(text.find("1 prefix, a dot with its prefix beside it; 6 prefixes without a position on the globe not "
                      "drawn."),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("X1"), std::string::npos) << text;
  for (std::size_t i = 2; i < model.Places.size(); ++i) {
    const MapPlace& beyond = model.Places[i];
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
// ground at its own centre (before, the ground of 1016 pixels was pasted
// over a disc of 1015.15, up to a pixel right of its coasts).
TEST(MapPage, TheGroundStandsUnderItsOwnCoasts) {
  TempDirectory place("tarvek-mappage-");
  // As cairo turns a colour into the picture's bytes: to 16 bits, then the high 8.
  auto byte = [](double v) { return static_cast<int>(v * 65535 + 0.5) >> 8; };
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

namespace {

// Whether a pixel of the PNG at page point (x, y) within reach pixels
// round it shows the borders' purple: red well above green (land and sea,
// the lines and the labels all have green at least as strong as red).
bool BorderPixelNear(cairo_surface_t* image, double pixelsPerPoint, double x, double y, int reach) {
  int cx = static_cast<int>(x * pixelsPerPoint);
  int cy = static_cast<int>(y * pixelsPerPoint);
  unsigned char* data = cairo_image_surface_get_data(image);
  for (int py = cy - reach; py <= cy + reach; ++py) {
    for (int px = cx - reach; px <= cx + reach; ++px) {
      auto pixel = *reinterpret_cast<std::uint32_t*>(data + py * cairo_image_surface_get_stride(image) + px * 4);
      int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF;
      if (r > g + 15) return true;
    }
  }
  return false;
}

PagePointForTest PageOf(const MapPageLayout& layout, const MapModel& model, const GeoPosition& place) {
  MapPoint point = ProjectAzimuthal(model.Centre, place);
  return {layout.CentreX + point.X * layout.Radius, layout.CentreY - point.Y * layout.Radius};
}

}  // namespace

// Every paper libpaper knows is one page of its size, its labels at their
// bearing; a larger paper shows more labels, each smaller against the disc.
TEST(MapPage, EveryPaperAtItsSizeWithItsLabelsAtTheirBearing) {
  TempDirectory place("tarvek-mappage-");
  MapModel model = ModelWithSuppliedPrefixes({41.93, -87.82});
  struct Paper {
    const char* Name;
    const char* Size;
  };
  const Paper papers[] = {{"a3", "841.89 x 1190.55"}, {"a2", "1190.55 x 1683.78"}, {"A1", "1683.78 x 2383.94"},
                          {"tabloid", "792 x 1224"},  {"ledger", "1224 x 792"},    {"legal", "612 x 1008"},
                          {"a5", "419.528 x 595.276"}};
  MapPageLayout a4 = RenderMapFile(MapFormat::Pdf, model, Texts(), *PaperNamed("a4")).Layout;
  for (const Paper& paper : papers) {
    SCOPED_TRACE(paper.Name);
    std::optional<PaperSize> size = PaperNamed(paper.Name);
    ASSERT_TRUE(size);
    MapFile file = RenderMapFile(MapFormat::Pdf, model, Texts(), *size);
    std::filesystem::path pdf = Write(place, "paper.pdf", file);
    EXPECT_EQ(PdfInfo(pdf, "Pages"), "1");
    EXPECT_EQ(PdfInfo(pdf, "Page size").substr(0, std::string(paper.Size).size()), paper.Size);
    EXPECT_GT(LabelsAtTheirBearing(pdf, model, file.Layout), 120);
    // Wide paper has its title block beside the disc, upright paper above.
    EXPECT_EQ(file.Layout.TitleBeside, size->Width > size->Height);
    if (file.Layout.Radius > a4.Radius * 1.4) {
      EXPECT_GT(file.Layout.Labelled, a4.Labelled + 20) << "more labels";
      EXPECT_LT(file.Layout.Scale / file.Layout.Radius, 0.85 / a4.Radius) << "smaller against the disc";
    }
  }
  // The rings every 2500 miles on A4 and Letter, every 1000 (2000 km) where
  // those stand half an inch apart.
  EXPECT_EQ(a4.RingStep, 2500);
  EXPECT_EQ(RenderMapFile(MapFormat::Pdf, model, Texts(), *PaperNamed("letter")).Layout.RingStep, 2500);
  MapFile a2 = RenderMapFile(MapFormat::Pdf, model, Texts(), *PaperNamed("a2"));
  EXPECT_EQ(a2.Layout.RingStep, 1000);
  int figures = 0;
  for (const Word& word : Words(Write(place, "a2.pdf", a2))) figures += word.Text == "mi";
  EXPECT_EQ(figures, 12) << "a figure on each ring from 1000 to 12000 miles";
  MapModel km = model;
  km.Unit = RangeUnit::Kilometres;
  EXPECT_EQ(RenderMapFile(MapFormat::Pdf, km, Texts(), *PaperNamed("a2")).Layout.RingStep, 2000);
  EXPECT_EQ(RenderMapFile(MapFormat::Pdf, km, Texts(), *PaperNamed("a4")).Layout.RingStep, 5000);
  EXPECT_FALSE(PaperNamed("a13"));
  EXPECT_NE(PaperTooSmall(*PaperNamed("a10")), "");
  EXPECT_EQ(PaperTooSmall(*PaperNamed("a6")), "");
  EXPECT_EQ(PrintMediaName(*PaperNamed("tabloid")), "Tabloid");
}

// A picture has exactly the pixels asked; a wide one has the disc fitted to
// its height with the title block beside it; its labels stand at their
// bearing (read back from the same picture as a PDF).
TEST(MapPage, PicturesOfThePixelsAsked) {
  TempDirectory place("tarvek-mappage-");
  MapModel model = ModelWithSuppliedPrefixes({41.93, -87.82});
  struct Size {
    int Width, Height;
  };
  for (Size size : {Size{1920, 1080}, Size{1280, 720}, Size{1080, 1920}}) {
    SCOPED_TRACE(std::to_string(size.Width) + "x" + std::to_string(size.Height));
    MapFile png = RenderMapPicture(MapFormat::Png, model, Texts(), size.Width, size.Height);
    std::filesystem::path path = Write(place, "picture.png", png);
    cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(image), size.Width);
    EXPECT_EQ(cairo_image_surface_get_height(image), size.Height);
    cairo_surface_destroy(image);
    const MapPageLayout& layout = png.Layout;
    double heightPoints = size.Height * 72 / ScreenPixelsPerInch;
    if (size.Width > size.Height) {
      EXPECT_TRUE(layout.TitleBeside);
      // The disc and its bearing scale fill the height within the margins.
      EXPECT_NEAR(2 * (layout.Radius + 18 * layout.Scale), heightPoints - 72, 1);
      EXPECT_LT(layout.TitleX + layout.TitleWidth, layout.CentreX - layout.Radius);
    } else {
      EXPECT_FALSE(layout.TitleBeside);
    }
    MapFile pdf = RenderMapPicture(MapFormat::Pdf, model, Texts(), size.Width, size.Height);
    EXPECT_GT(LabelsAtTheirBearing(Write(place, "picture.pdf", pdf), model, pdf.Layout), 100);
    MapFile svg = RenderMapPicture(MapFormat::Svg, model, Texts(), size.Width, size.Height);
    std::string text(svg.Bytes.begin(), svg.Bytes.end());
    EXPECT_NE(
        text.find("width=\"" + std::to_string(size.Width) + "px\" height=\"" + std::to_string(size.Height) + "px\""),
        std::string::npos)
        << text.substr(0, 300);
  }
}

// The borders on the picture: a border pixel where France and Germany meet
// on the Rhine, none in the open Atlantic, from two stations, on A4 and on
// a screen's picture.
TEST(MapPage, BordersOnThePicture) {
  TempDirectory place("tarvek-mappage-");
  const GeoPosition rhine{48.60, 7.80};     // between Strasbourg and Kehl
  const GeoPosition atlantic{32.0, -40.0};  // the mid-Atlantic
  for (GeoPosition station : {GeoPosition{41.93, -87.82}, GeoPosition{40.42, -3.70}}) {
    MapModel model = MakeMapModel(station, SuppliedWorld(), RangeUnit::Miles, std::nullopt);
    for (bool screen : {false, true}) {
      SCOPED_TRACE(std::to_string(station.Latitude) + (screen ? " 1920x1080" : " a4"));
      MapFile file = screen ? RenderMapPicture(MapFormat::Png, model, Texts(), 1920, 1080)
                            : RenderMapFile(MapFormat::Png, model, Texts(), *PaperNamed("a4"));
      double scale = (screen ? ScreenPixelsPerInch : PictureDotsPerInch) / 72;
      std::filesystem::path png = Write(place, "borders.png", file);
      cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
      ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
      PagePointForTest at = PageOf(file.Layout, model, rhine);
      EXPECT_TRUE(BorderPixelNear(image, scale, at.X, at.Y, 3)) << "France and Germany";
      at = PageOf(file.Layout, model, atlantic);
      EXPECT_FALSE(BorderPixelNear(image, scale, at.X, at.Y, 12)) << "the Atlantic";
      cairo_surface_destroy(image);
    }
  }
  // The title block names the borders' source.
  MapModel model = MakeMapModel({41.93, -87.82}, SuppliedWorld(), RangeUnit::Miles, std::nullopt);
  std::string text = RunCommand(
      {"pdftotext", Write(place, "map.pdf", RenderMapFile(MapFormat::Pdf, model, Texts(), *PaperNamed("a4"))).string(),
       "-"},
      CommandOutput::OutOnly);
  EXPECT_NE(text.find("borders: WDBII from GSHHG 2.3.7 low"), std::string::npos) << text;
}

// One place's two paths: the short one drawn over the land on the way to
// it, the line of the title block with both bearings and ranges, the
// place's label standing whatever lies near it.
TEST(MapPage, APathToOnePlace) {
  TempDirectory place("tarvek-mappage-");
  MapModel model = ModelWithSuppliedPrefixes({41.93, -87.82});
  MapOverlays overlays;
  for (const MapPlace& one : model.Places) {
    if (one.Prefix == "W6") overlays.Path = one;
  }
  ASSERT_TRUE(overlays.Path);
  MapFile pdf = RenderMapFile(MapFormat::Pdf, model, Texts(), *PaperNamed("a4"), overlays);
  std::string text = RunCommand({"pdftotext", Write(place, "path.pdf", pdf).string(), "-"}, CommandOutput::OutOnly);
  EXPECT_NE(text.find("Short path (orange) to W6 "), std::string::npos) << text;
  EXPECT_NE(text.find(": 262\u00b0 1733 mi; long path (red, dashed) 82\u00b0 23149 mi."), std::string::npos) << text;
  MapFile png = RenderMapFile(MapFormat::Png, model, Texts(), *PaperNamed("a4"), overlays);
  cairo_surface_t* image = cairo_image_surface_create_from_png(Write(place, "path.png", png).c_str());
  ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
  // Half way along the short path, and half way along the long path's
  // first leg (dashed: the brightest red of the pixels along a stretch).
  Color middle = PixelAt(image, png.Layout, {overlays.Path->Point.X / 2, overlays.Path->Point.Y / 2});
  EXPECT_GT(middle.R, 200);
  EXPECT_LT(middle.B, 90);
  cairo_surface_destroy(image);
  // The station itself has no direction: ringed and said so, no lines.
  AddMapPlace(model, "HOME", "The station", {41.93, -87.82});
  overlays.Path = model.Places.back();
  text = RunCommand(
      {"pdftotext",
       Write(place, "home.pdf", RenderMapFile(MapFormat::Pdf, model, Texts(), *PaperNamed("a4"), overlays)).string(),
       "-"},
      CommandOutput::OutOnly);
  EXPECT_NE(text.find("HOME The station (ringed): the station itself, no direction."), std::string::npos) << text;
}

// The Maidenhead grid: the fields' letters at their centres, the squares'
// lines on A2 round the station and on A4 only where the projection
// stretches them.
TEST(MapPage, TheMaidenheadGrid) {
  TempDirectory place("tarvek-mappage-");
  MapModel model = ModelWithSuppliedPrefixes({41.93, -87.82});
  MapOverlays overlays;
  overlays.Grid = true;
  MapFile a2 = RenderMapFile(MapFormat::Pdf, model, Texts(), *PaperNamed("a2"), overlays);
  MapFile a4 = RenderMapFile(MapFormat::Pdf, model, Texts(), *PaperNamed("a4"), overlays);
  EXPECT_GT(a2.Layout.GridSquares, 20000);
  EXPECT_LT(a4.Layout.GridSquares, a2.Layout.GridSquares / 4);
  EXPECT_GT(a2.Layout.FieldsNamed, 150);
  // DL, the field of Baja California (120 to 100 W, 20 to 30 N), at its centre
  // (Chicago's own, EN, stands clear of the station's mark: tested below).
  std::vector<Word> words = Words(Write(place, "grid.pdf", a2));
  PagePointForTest centre = PageOf(a2.Layout, model, {25, -110});
  bool found = false;
  for (const Word& word : words) {
    if (word.Text == "DL" && std::fabs((word.X0 + word.X1) / 2 - centre.X) < 3 &&
        std::fabs((word.Y0 + word.Y1) / 2 - centre.Y) < 3)
      found = true;
  }
  EXPECT_TRUE(found) << "DL at " << centre.X << "," << centre.Y;
  std::string text = RunCommand({"pdftotext", Write(place, "grid.pdf", a2).string(), "-"}, CommandOutput::OutOnly);
  EXPECT_NE(text.find("the squares of 2 by 1 degrees where the paper has room."), std::string::npos) << text;
  // Every square of a grid with no limit, and none with one beyond the disc.
  EXPECT_GT(MaidenheadGridOf(model, 0).Squares, 30000);
  EXPECT_EQ(MaidenheadGridOf(model, 1).Squares, 0);
  EXPECT_EQ(MaidenheadGridOf(model, 1).FieldNames.size(), 324u);
}

// The rings' figures stand where no place's dot is: from Chicago the dots of
// SM and LY stood on "5000 mi" where the ring crosses the north-east.
TEST(MapPage, RingFiguresStandClearOfTheDots) {
  TempDirectory place("tarvek-mappage-");
  MapModel model = ModelWithSuppliedPrefixes({41.93, -87.82});
  for (const char* paper : {"a4", "letter", "a2"}) {
    SCOPED_TRACE(paper);
    MapFile file = RenderMapFile(MapFormat::Pdf, model, Texts(), *PaperNamed(paper));
    const MapPageLayout& layout = file.Layout;
    std::vector<Word> words = Words(Write(place, "rings.pdf", file));
    int figures = 0;
    for (std::size_t i = 0; i + 1 < words.size(); ++i) {
      const Word& figure = words[i];
      bool inDisc = std::hypot((figure.X0 + figure.X1) / 2 - layout.CentreX,
                               (figure.Y0 + figure.Y1) / 2 - layout.CentreY) < layout.Radius;
      if (!inDisc || words[i + 1].Text != "mi" || figure.Text.find_first_not_of("0123456789") != std::string::npos ||
          std::stoi(figure.Text) % layout.RingStep != 0)
        continue;
      ++figures;
      const Word& unit = words[i + 1];
      for (const MapPlace& place : model.Places) {
        double x = layout.CentreX + place.Point.X * layout.Radius;
        double y = layout.CentreY - place.Point.Y * layout.Radius;
        for (const Word& word : {figure, unit}) {
          EXPECT_FALSE(x > word.X0 - 0.8 && x < word.X1 + 0.8 && y > word.Y0 - 0.8 && y < word.Y1 + 0.8)
              << place.Prefix << " on " << figure.Text << " " << word.Text;
        }
      }
    }
    EXPECT_GE(figures, 4);
  }
}

// On the small papers the title block's explanation is in one type size:
// its lines were each shrunk to fit on their own, five sizes on A5 and A6.
TEST(MapPage, TheTitleBlockIsInThreeSizesOnEveryPaper) {
  TempDirectory place("tarvek-mappage-");
  MapModel model = ModelWithSuppliedPrefixes({41.93, -87.82}, sys_days{year{2024} / June / 21} + hours{12});
  for (const char* paper : {"a6", "a5", "a4", "letter"}) {
    SCOPED_TRACE(paper);
    MapFile file = RenderMapFile(MapFormat::Pdf, model, Texts(), *PaperNamed(paper));
    const MapPageLayout& layout = file.Layout;
    std::set<long> heights;
    for (const Word& word : Words(Write(place, "title.pdf", file))) {
      if (word.Y1 > layout.CentreY - layout.Radius - 18 * layout.Scale) continue;  // the title block only
      heights.insert(std::lround((word.Y1 - word.Y0) * 100));
    }
    // The station's line, its position's, and the explanation's.
    EXPECT_EQ(heights.size(), 3u);
    // The explanation says which north the bearings are from, on every paper.
    std::string text =
        RunCommand({"pdftotext", "-raw", (place.Path() / "title.pdf").string(), "-"}, CommandOutput::OutOnly);
    std::replace(text.begin(), text.end(), '\n', ' ');
    EXPECT_NE(text.find("bearings in degrees east of true north."), std::string::npos) << text;
  }
}

// However full QTH.DAT is by the rim, no prefix stands over the bearing
// scale: each label lies inside the disc, or is left out and counted.
TEST(MapPage, LabelsNeverStandOverTheBearingScale) {
  TempDirectory place("tarvek-mappage-");
  MapModel model = MakeMapModel({41.93, -87.82}, SuppliedWorld(), RangeUnit::Miles, std::nullopt);
  for (int i = 0; i < 3000; ++i) {
    double bearing = i * 0.12;
    double distance = 0.95 + 0.049 * ((i * 37) % 100) / 100.0;
    std::optional<GeoPosition> at = UnprojectAzimuthal(model.Centre, PointAt(bearing, distance));
    ASSERT_TRUE(at.has_value());
    AddMapPlace(model, "R" + std::to_string(i), "By the rim", *at);
  }
  MapFile file = RenderMapFile(MapFormat::Pdf, model, Texts(), *PaperNamed("a4"));
  const MapPageLayout& layout = file.Layout;
  int labels = 0;
  for (const Word& word : Words(Write(place, "rim.pdf", file))) {
    if (word.Text.size() < 2 || word.Text[0] != 'R' ||
        word.Text.find_first_not_of("0123456789", 1) != std::string::npos)
      continue;
    ++labels;
    for (double x : {word.X0, word.X1}) {
      for (double y : {word.Y0, word.Y1}) {
        EXPECT_LE(std::hypot(x - layout.CentreX, y - layout.CentreY), layout.Radius + 0.5) << word.Text;
      }
    }
  }
  EXPECT_GT(labels, 100);
  EXPECT_EQ(labels, layout.Labelled);
  EXPECT_EQ(layout.Labelled + layout.LeftOut, 3000);
}

}  // namespace tarvek

namespace tarvek {

// Small and odd pictures: the disc fitted to the shorter side (with its
// bearing scale at least seven tenths of it); the title block beside or
// above the disc only where it leaves the disc four fifths of that, each of
// its words then inside the picture and clear of the disc and its scale;
// else no title block at all.
TEST(MapPage, SmallAndOddPicturesKeepTheDiscWholeAndTheTitleClearOfIt) {
  TempDirectory place("tarvek-mappage-");
  MapModel model = ModelWithSuppliedPrefixes({41.93, -87.82});
  struct Case {
    int Width, Height;
    bool Title;
  };
  const Case cases[] = {{240, 240, false}, {320, 240, false},  {640, 480, false}, {8192, 240, true},
                        {240, 8192, true}, {480, 800, true},   {1024, 768, true}, {1920, 1080, true},
                        {1280, 720, true}, {1080, 1920, true}, {2000, 600, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.Width) + "x" + std::to_string(c.Height));
    MapFile pdf = RenderMapPicture(MapFormat::Pdf, model, Texts(), c.Width, c.Height);
    const MapPageLayout& layout = pdf.Layout;
    double width = c.Width * 72 / ScreenPixelsPerInch;
    double height = c.Height * 72 / ScreenPixelsPerInch;
    double scaleRoom = 18 * layout.Scale;
    EXPECT_GE(2 * (layout.Radius + scaleRoom), 0.7 * std::min(width, height));
    EXPECT_EQ(layout.TitleShown, c.Title);
    int titleWords = 0;
    for (const Word& word : Words(Write(place, "picture.pdf", pdf))) {
      if (word.Text != "W9XYZ" && word.Text != "Located" && word.Text != "Azimuthal" && word.Text != "Drawn") continue;
      ++titleWords;
      EXPECT_GE(word.X0, 0) << word.Text;
      EXPECT_GE(word.Y0, 0) << word.Text;
      EXPECT_LE(word.X1, width) << word.Text;
      EXPECT_LE(word.Y1, height) << word.Text;
      bool clear = layout.TitleBeside ? word.X1 < layout.CentreX - layout.Radius - scaleRoom
                                      : word.Y1 < layout.CentreY - layout.Radius - scaleRoom;
      EXPECT_TRUE(clear) << word.Text << " over the disc";
    }
    EXPECT_EQ(titleWords > 0, c.Title);
  }
}

}  // namespace tarvek

namespace tarvek {

// The station's own field is named clear of the station's mark and ring
// (from Chicago EN stood under the red mark), close below it where the
// field's centre lies under the mark.
TEST(MapPage, TheStationsFieldIsNamedClearOfItsMark) {
  TempDirectory place("tarvek-mappage-");
  MapOverlays overlays;
  overlays.Grid = true;
  for (GeoPosition station : {GeoPosition{41.93, -87.82}, GeoPosition{45.0, -90.0}}) {
    MapModel model = ModelWithSuppliedPrefixes(station);
    for (const char* paper : {"a4", "a2"}) {
      SCOPED_TRACE(std::string(paper) + " from " + std::to_string(station.Latitude));
      MapFile file = RenderMapFile(MapFormat::Pdf, model, Texts(), *PaperNamed(paper), overlays);
      const MapPageLayout& layout = file.Layout;
      double reach = 5.1 * layout.Scale;
      int named = 0;
      for (const Word& word : Words(Write(place, "field.pdf", file))) {
        if (word.Text != "EN") continue;
        ++named;
        bool overMark = word.X0 < layout.CentreX + reach && layout.CentreX - reach < word.X1 &&
                        word.Y0 < layout.CentreY + reach && layout.CentreY - reach < word.Y1;
        EXPECT_FALSE(overMark) << word.X0 << "," << word.Y0 << " against " << layout.CentreX << "," << layout.CentreY;
        EXPECT_LT(std::hypot((word.X0 + word.X1) / 2 - layout.CentreX, (word.Y0 + word.Y1) / 2 - layout.CentreY),
                  40 * layout.Scale);
      }
      EXPECT_EQ(named, 1);
    }
  }
}

}  // namespace tarvek

namespace tarvek {

// A paper's PNG has the paper's size at 150 dots an inch, rounded: Letter
// 1275 by 1650 (its height came out 1651), A4 1240 by 1754.
TEST(MapPage, APapersPictureHasItsSizeRounded) {
  TempDirectory place("tarvek-mappage-");
  MapModel model = MakeMapModel({41.93, -87.82}, SuppliedWorld(), RangeUnit::Miles, std::nullopt);
  struct Case {
    const char* Paper;
    int Width, Height;
  };
  for (const Case& c : {Case{"letter", 1275, 1650}, Case{"a4", 1240, 1754}}) {
    SCOPED_TRACE(c.Paper);
    std::filesystem::path path =
        Write(place, "paper.png", RenderMapFile(MapFormat::Png, model, Texts(), *PaperNamed(c.Paper)));
    cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(image), c.Width);
    EXPECT_EQ(cairo_image_surface_get_height(image), c.Height);
    cairo_surface_destroy(image);
  }
}

}  // namespace tarvek
