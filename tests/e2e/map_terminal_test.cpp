// trvmain's map in a real terminal: M on the one-place page of W6 from
// Chicago, with the system clock set by faketime to the June solstice at
// 18:00 UTC. The screen is read back from tmux pixel by pixel (the upper
// half of a cell in its foreground, the lower in its background): land and
// sea where they are, day, night and the grey line where the Sun stands so,
// the last row, the page back exactly as it was after any key, and a resize.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "model/geo/azimuthal.h"
#include "model/geo/sun_position.h"
#include "screens/map_screen/map_cells.h"
#include "tests/rotator/rotator_processes.h"
#include "tests/support/fake_time.h"
#include "tests/support/program_session.h"

namespace tarvek {

namespace fs = std::filesystem;
using namespace std::chrono;

namespace {

const std::string Continue = ".....Press any key to continue.....";
const std::string FakeMoment = "2024-06-21 18:00:00";
const sys_seconds Moment = sys_days{year{2024} / June / 21} + hours{18};
const GeoPosition Chicago = FromWestLongitude(ChicagoLatitude, ChicagoWestLongitude);

// The terminal numbers its colours in ANSI order, the PC in its own: blue
// and red, cyan and brown change places (the table is its own inverse).
int PcColour(int ansi) {
  static constexpr std::array<int, 8> Order = {0, 4, 2, 6, 1, 5, 3, 7};
  return ansi < 0 ? -1 : Order[static_cast<std::size_t>(ansi % 8)] + (ansi >= 8 ? 8 : 0);
}

enum class Ground { Land, Sea, Other };
enum class Light { Day, Grey, Night, Other };

// A ring is a darker shade of the ground: green or dark grey over land,
// blue over sea (black over sea at night tells nothing).
Ground GroundOf(int pc) {
  if (pc == map_colors::LandDay || pc == map_colors::LandGrey || pc == map_colors::LandNight ||
      pc == map_colors::RingLandNight)
    return Ground::Land;
  if (pc == map_colors::SeaDay || pc == map_colors::SeaGrey || pc == map_colors::SeaNight) return Ground::Sea;
  return Ground::Other;
}

Light LightOf(int pc) {
  if (pc == map_colors::LandDay || pc == map_colors::SeaDay) return Light::Day;
  if (pc == map_colors::LandGrey || pc == map_colors::SeaGrey) return Light::Grey;
  if (pc == map_colors::LandNight || pc == map_colors::SeaNight) return Light::Night;
  return Light::Other;
}

// The map as the terminal shows it, and where its pixels lie on the globe.
struct ShownMap {
  CapturedScreen Screen;
  TerminalSize Size;
  MapDisc Disc;
  AzimuthalCentre Centre = PrepareAzimuthal(Chicago);

  ShownMap(const CapturedScreen& screen, int columns, int rows)
      : Screen(screen), Size{rows, columns}, Disc(DiscOf(Size)) {}

  int Width() const { return Size.Columns; }
  int Height() const { return 2 * (Size.Rows - 1); }

  // The PC colour of a pixel (from 0), -1 where its cell holds text.
  int Pixel(int x, int y) const {
    const CapturedCell& cell = Screen.At(y / 2 + 1, x + 1);
    if (cell.Glyph != U'\u2580') return -1;
    return PcColour(y % 2 == 0 ? cell.Foreground : cell.Background);
  }

  std::optional<GeoPosition> PlaceOf(int x, int y) const {
    return UnprojectAzimuthal(Centre,
                              {(x + 0.5 - Disc.CentreX) / Disc.Radius, (Disc.CentreY - (y + 0.5)) / Disc.Radius});
  }

  // The ground at a place: its own pixel, or where a ring, a path or a
  // letter covers it, the nearest pixel round it that shows ground.
  Ground GroundAt(const GeoPosition& place) const {
    MapPixel at = PixelOf(Disc, ProjectAzimuthal(Centre, place));
    for (auto [dx, dy] : {std::pair{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
      Ground ground = GroundOf(Pixel(at.X + dx, at.Y + dy));
      if (ground != Ground::Other) return ground;
    }
    return Ground::Other;
  }
};

struct KnownGround {
  const char* Name;
  GeoPosition Place;
  Ground Expected;
  int FromRows = 0;  // checked on terminals of this many rows and more
};

const std::vector<KnownGround> WellInside = {
    {"the Sahara", {24, 10}, Ground::Land},
    {"Australia", {-22, 140}, Ground::Land},
    // From Chicago Greenland is some two pixels across at 80x25.
    {"Greenland", {75, -40}, Ground::Land},
    {"Brazil", {-10, -55}, Ground::Land},
    {"Antarctica", {-82, 60}, Ground::Land},
    {"the Pacific", {0, -165}, Ground::Sea},
    {"the South Pacific", {-40, -130}, Ground::Sea},
    {"the Atlantic", {25, -35}, Ground::Sea},
    {"the Indian Ocean", {-25, 75}, Ground::Sea},
};

void ExpectGroundWhereItIs(const ShownMap& map) {
  for (const KnownGround& known : WellInside) {
    if (map.Size.Rows < known.FromRows) continue;
    EXPECT_EQ(map.GroundAt(known.Place), known.Expected) << known.Name << "\n" << map.Screen.Dump();
  }
}

// Whether a range ring crosses the pixel (a darker shade of the ground,
// which by day looks like the night's).
bool NearARing(const ShownMap& map, int x, int y) {
  double distance = std::hypot(x + 0.5 - map.Disc.CentreX, y + 0.5 - map.Disc.CentreY);
  for (const MapRing& ring : RangeRingsFor(RangeUnit::Miles, map.Disc.Radius)) {
    if (std::fabs(distance - ring.Distance * map.Disc.Radius) < 1) return true;
  }
  return false;
}

// Every pixel of land or sea shows the light of the Sun's height there, day
// from the sunrise and sunset of the sun times (a margin of half a degree
// either side of their -0.833 and of -6, for the pixel's width and the
// minute the clock has run on), the rings' pixels left out; the grey line
// is there.
void ExpectLightWhereTheSunStands(const ShownMap& map) {
  GeoPosition subsolar = SubsolarPoint(Moment);
  int wrong = 0;
  int grey = 0;
  std::string first;
  for (int y = 0; y < map.Height(); ++y) {
    for (int x = 0; x < map.Width(); ++x) {
      Light light = LightOf(map.Pixel(x, y));
      std::optional<GeoPosition> place = map.PlaceOf(x, y);
      if (light == Light::Other || !place || NearARing(map, x, y)) continue;
      double altitude = SunAltitude(*place, subsolar);
      grey += light == Light::Grey;
      const double sunrise = SunriseAltitude;
      bool right = (altitude > sunrise + 0.5 && light == Light::Day) || (altitude < -6.5 && light == Light::Night) ||
                   (altitude > -5.5 && altitude < sunrise - 0.5 && light == Light::Grey) ||
                   (std::fabs(altitude - sunrise) <= 0.5 && light != Light::Night) ||
                   (std::fabs(altitude + 6) <= 0.5 && light != Light::Day);
      if (!right && wrong++ == 0) {
        first = "pixel " + std::to_string(x) + "," + std::to_string(y) + " at sun altitude " + std::to_string(altitude);
      }
    }
  }
  EXPECT_EQ(wrong, 0) << first << "\n" << map.Screen.Dump();
  EXPECT_GT(grey, 0) << "the grey line is drawn\n" << map.Screen.Dump();
}

bool ShowsColour(const ShownMap& map, int pc) {
  for (int y = 0; y < map.Height(); ++y) {
    for (int x = 0; x < map.Width(); ++x) {
      if (map.Pixel(x, y) == pc) return true;
    }
  }
  return false;
}

class MapTerminal : public TerminalTest<> {
 protected:
  void SetUp() override {
    TerminalTest::SetUp();
    if (FakeTimeLibrary().empty()) GTEST_FAIL() << "faketime is needed for the map's clock";
    place.PutPrefixes();
    place.PutStation();
    place.PutWorld();
  }

  TerminalOptions Options(int columns = 80, int rows = 25, std::vector<std::string> more = {}) {
    std::vector<std::string> environment = {"LD_PRELOAD=" + FakeTimeLibrary(), "FAKETIME=@" + FakeMoment,
                                            "FAKETIME_DONT_FAKE_MONOTONIC=1"};
    // A program built with AddressSanitizer wants its runtime loaded first;
    // libfaketime before it is fine.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    environment.push_back(std::string("ASAN_OPTIONS=") + (sanitizer ? std::string(sanitizer) + ":" : "") +
                          "verify_asan_link_order=0");
    environment.insert(environment.end(), more.begin(), more.end());
    return {environment, columns, rows};
  }

  // Starts trvmain and looks up W6, the one stored prefix that begins so.
  CapturedScreen LookUpW6(ProgramSession& tmux, Launch way = Launch::UnderBash) {
    tmux.Start("trvmain", {.Way = way});
    tmux.WaitForText(Continue);
    tmux.Keys({"Space"});
    tmux.WaitForText("Choose a prefix");
    tmux.Keys({"Down", "Down", "Enter"});
    tmux.WaitForText("Enter a prefix");
    tmux.Type("w6", true);
    tmux.WaitFor([](const CapturedScreen& s) { return s.Contains(Continue) && s.Contains("M shows the map"); });
    return tmux.Settled();
  }

  CapturedScreen WaitForMap(ProgramSession& tmux, int rows) {
    return tmux.WaitFor([rows](const CapturedScreen& s) {
      return static_cast<int>(s.Rows.size()) == rows && s.TextAt(rows, 1, 2) == "W6" &&
             s.Contains("any other key returns");
    });
  }

  ProgramPlace place;
};

}  // namespace

TEST_F(MapTerminal, MShowsTheWorldFromTheStationAndAnyKeyBringsThePageBack) {
  ProgramSession tmux(place, Options());
  CapturedScreen page = LookUpW6(tmux);
  tmux.Type("m");
  ShownMap map(WaitForMap(tmux, 25), 80, 25);
  ASSERT_TRUE(map.Screen.Contains("any other key returns")) << map.Screen.Dump();

  // The place's name cut with an ellipsis where the figures leave no room for it whole.
  EXPECT_TRUE(
      map.Screen.Rows[24].starts_with("W6 United State...: 262° 1733 mi, LP 82° 23149 mi; G grid, any other "
                                      "key returns"))
      << map.Screen.Rows[24];
  // The station at the centre, N at the top of the rim, both paths.
  MapPixel centre = PixelOf(map.Disc, {});
  EXPECT_EQ(map.Pixel(centre.X, centre.Y), map_colors::Station);
  EXPECT_EQ(map.Screen.TextAt(2, 41, 1), "N") << map.Screen.Dump();
  EXPECT_TRUE(ShowsColour(map, map_colors::ShortPath));
  EXPECT_TRUE(ShowsColour(map, map_colors::LongPath));
  EXPECT_TRUE(map.Screen.Contains("W6"));
  ExpectGroundWhereItIs(map);
  ExpectLightWhereTheSunStands(map);

  tmux.Keys({"Space"});
  CapturedScreen back = tmux.WaitFor([](const CapturedScreen& s) { return s.Contains("M shows the map"); });
  back = tmux.Settled();
  EXPECT_TRUE(SameCells(page, back)) << "before:\n" << page.Dump() << "after:\n" << back.Dump();

  tmux.Keys({"Space"});
  tmux.WaitFor([](const CapturedScreen& s) { return s.Contains("Choose a prefix") && !s.Contains("Short path"); });
  tmux.Keys({"Escape"});
  tmux.WaitForText("Do you wish to exit? (Y/N)");
  tmux.Type("y");
  tmux.ExpectGivenBack("status=0\n");
}

// The map is drawn again for the terminal's new size; below 80x25 the
// notice stands until the terminal is large enough; Ctrl+C at the map is
// the break report.
TEST_F(MapTerminal, AResizeDrawsTheMapAgainAndCtrlCIsABreak) {
  ProgramSession tmux(place, Options());
  LookUpW6(tmux);
  tmux.Type("m");
  WaitForMap(tmux, 25);

  tmux.Resize(160, 50);
  ShownMap large(WaitForMap(tmux, 50), 160, 50);
  ASSERT_TRUE(large.Screen.Contains("any other key returns")) << large.Screen.Dump();
  MapPixel centre = PixelOf(large.Disc, {});
  EXPECT_EQ(large.Pixel(centre.X, centre.Y), map_colors::Station);
  ExpectGroundWhereItIs(large);
  ExpectLightWhereTheSunStands(large);

  tmux.Resize(60, 20);
  CapturedScreen small = tmux.WaitFor([](const CapturedScreen& s) { return !s.Contains("any other key returns"); });
  EXPECT_FALSE(small.Contains("any other key returns")) << small.Dump();
  tmux.Resize(80, 25);
  ShownMap again(WaitForMap(tmux, 25), 80, 25);
  ExpectGroundWhereItIs(again);

  tmux.Keys({"C-c"});
  CapturedScreen report = tmux.WaitForText("Hit any key to return to system");
  EXPECT_TRUE(report.Contains("*Break*")) << report.Dump();
  tmux.Type("x");
  tmux.ExpectGivenBack("status=130\n");
}

// Without colours land and sea are told apart by shades: Brazil in the
// afternoon is a medium shade, Australia at night a light one, the sea
// blank.
TEST_F(MapTerminal, OnAMonochromeDisplayLandIsShaded) {
  ProgramSession tmux(place, Options(80, 25, {"NO_COLOR=1"}));
  LookUpW6(tmux);
  tmux.Type("m");
  ShownMap map(WaitForMap(tmux, 25), 80, 25);
  auto glyphAt = [&](const GeoPosition& place) {
    MapPixel at = PixelOf(map.Disc, ProjectAzimuthal(map.Centre, place));
    return map.Screen.At(at.Y / 2 + 1, at.X + 1).Glyph;
  };
  EXPECT_EQ(glyphAt({-22, 140}), U'\u2591') << map.Screen.Dump();
  EXPECT_EQ(glyphAt({-10, -55}), U'\u2592') << map.Screen.Dump();
  EXPECT_EQ(glyphAt({-40, -130}), U' ') << map.Screen.Dump();
  tmux.Keys({"C-c"});
  tmux.WaitForText("Hit any key to return to system");
  tmux.Type("x");
  tmux.ExpectGivenBack("status=130\n");
}

// Stopped with Ctrl+Z, the terminal resized meanwhile, fg: the map is drawn
// anew for the new size. A paste at the map: its first key returns, the rest
// is dropped, and the page waits as before.
TEST_F(MapTerminal, AfterCtrlZAResizeAndFgTheMapIsDrawnAnewAndAPasteReturnsOnce) {
  ProgramSession tmux(place, Options());
  LookUpW6(tmux, Launch::FromShell);
  tmux.Type("m");
  WaitForMap(tmux, 25);
  tmux.Keys({"C-z"});
  tmux.WaitForText("Stopped");
  tmux.Resize(120, 40);
  tmux.Type("fg", true);
  ShownMap resumed(WaitForMap(tmux, 40), 120, 40);
  ASSERT_TRUE(resumed.Screen.Contains("any other key returns")) << resumed.Screen.Dump();
  EXPECT_FALSE(resumed.Screen.Contains("Stopped")) << resumed.Screen.Dump();
  ExpectGroundWhereItIs(resumed);

  tmux.Type("xyz");
  CapturedScreen page = tmux.WaitFor([](const CapturedScreen& s) { return s.Contains("M shows the map"); });
  page = tmux.Settled();
  EXPECT_TRUE(page.Contains("M shows the map")) << "the page still waits\n" << page.Dump();
  tmux.Keys({"Space"});
  tmux.WaitFor([](const CapturedScreen& s) { return s.Contains("Choose a prefix") && !s.Contains("Short path"); });
  tmux.Keys({"Escape"});
  tmux.WaitForText("Do you wish to exit? (Y/N)");
  tmux.Type("y");
  tmux.ExpectGivenBack("status=0\n");
}

// The antenna on the map: ROTATOR.CFG names a real rotctld (hamlib's dummy,
// which starts at 0 and turns some 6 degrees a second), with a beam of 40
// degrees. The map draws the beam from the station at 0 and says so on the
// last row; L turns the rotator to the long path, 82 degrees, and the beam
// follows it: found on the screen at the heading the row gives while it
// turns, and at 82 once it stands; G shows the Maidenhead fields, and EM,
// the field south of the station's, is named below it.
TEST_F(MapTerminal, TheBeamStandsWhereTheRotatorPointsAndFollowsItsTurn) {
  RotctldDaemon daemon;
  ASSERT_TRUE(daemon.Running());
  place.WriteWork("ROTATOR.CFG", "2 " + daemon.Address() + " beamwidth=40\n");
  ProgramSession tmux(place, Options(160, 50));
  LookUpW6(tmux);
  tmux.Type("m");
  auto headingOf = [](const CapturedScreen& s) -> std::optional<int> {
    std::size_t at = s.Rows.back().find("antenna ");
    if (at == std::string::npos) return std::nullopt;
    std::string rest = s.Rows.back().substr(at + 8);
    if (rest.empty() || !std::isdigit(static_cast<unsigned char>(rest[0]))) return std::nullopt;
    return std::stoi(rest);
  };
  auto onMap = [](const CapturedScreen& s) { return s.Rows.size() == 50 && s.Contains("any other key returns"); };
  ShownMap before(tmux.WaitFor([&](const CapturedScreen& s) { return onMap(s) && headingOf(s) == 0; }), 160, 50);
  ASSERT_EQ(headingOf(before.Screen), 0) << before.Screen.Dump();
  EXPECT_NE(before.Screen.Rows.back().find("R and L turn"), std::string::npos) << before.Screen.Rows.back();

  // The share of points along a bearing, from a third of the way out to
  // the rim, that lie on (or beside) a pixel of that colour.
  auto along = [](const ShownMap& map, double bearing, int colour) {
    int probes = 0;
    int found = 0;
    for (double distance = 0.3; distance <= 0.95; distance += 0.05) {
      MapPixel at = PixelOf(map.Disc, PointAt(bearing, distance));
      bool seen = false;
      for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) seen = seen || map.Pixel(at.X + dx, at.Y + dy) == colour;
      }
      ++probes;
      found += seen;
    }
    return static_cast<double>(found) / probes;
  };
  EXPECT_GE(along(before, 0, map_colors::Beam), 0.9) << before.Screen.Dump();
  EXPECT_GE(along(before, 20, map_colors::BeamEdge), 0.9) << before.Screen.Dump();
  EXPECT_GE(along(before, 340, map_colors::BeamEdge), 0.9) << before.Screen.Dump();
  EXPECT_LE(along(before, 82, map_colors::Beam), 0.1);

  tmux.Type("l");
  CapturedScreen turning = tmux.WaitFor(
      [&](const CapturedScreen& s) {
        std::optional<int> heading = headingOf(s);
        return onMap(s) && heading && *heading >= 20 && *heading <= 70 &&
               s.Rows.back().find(" to 82") != std::string::npos;
      },
      std::chrono::seconds(30));
  std::optional<int> midway = headingOf(turning);
  ASSERT_TRUE(midway && *midway >= 20 && *midway <= 70) << turning.Dump();
  ShownMap during(turning, 160, 50);
  EXPECT_GE(along(during, *midway, map_colors::Beam), 0.8) << *midway << "\n" << turning.Dump();

  ShownMap after(tmux.WaitFor(
                     [&](const CapturedScreen& s) {
                       return onMap(s) && headingOf(s) == 82 && s.Rows.back().find(" to 82") == std::string::npos;
                     },
                     std::chrono::seconds(30)),
                 160, 50);
  ASSERT_EQ(headingOf(after.Screen), 82) << after.Screen.Dump();
  EXPECT_GE(along(after, 82, map_colors::Beam), 0.9) << after.Screen.Dump();
  EXPECT_LE(along(after, 0, map_colors::Beam), 0.1) << after.Screen.Dump();
  std::optional<double> azimuth = ReadBackAzimuth(daemon.Address());
  ASSERT_TRUE(azimuth.has_value());
  EXPECT_NEAR(*azimuth, 82, 0.01);

  tmux.Type("g");
  EXPECT_FALSE(after.Screen.Contains("EM"));
  CapturedScreen fields = tmux.WaitFor([](const CapturedScreen& s) { return s.Contains("EM"); });
  EXPECT_TRUE(fields.Contains("EM")) << fields.Dump();
  EXPECT_TRUE(onMap(fields)) << "G keeps the map";

  tmux.Keys({"Space"});
  CapturedScreen page = tmux.WaitFor([](const CapturedScreen& s) { return s.Contains("; M the map"); });
  EXPECT_FALSE(page.Contains("any other key returns")) << page.Dump();
  tmux.Keys({"C-c"});
  tmux.WaitForText("Hit any key to return to system");
  tmux.Type("x");
  tmux.ExpectGivenBack("status=130\n");
}

}  // namespace tarvek

namespace tarvek {

// A rotator that cannot be reached is said on the last row in the place
// page's words (cut to the row), not as a bare "no answer".
TEST_F(MapTerminal, ARotatorsFaultIsSaidAsThePlacePageSaysIt) {
  // A loopback port nothing listens on: bound for a moment, then let go.
  int probe = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(probe, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  socklen_t length = sizeof address;
  ASSERT_EQ(::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length), 0);
  int port = ntohs(address.sin_port);
  ::close(probe);
  place.WriteWork("ROTATOR.CFG", "2 127.0.0.1:" + std::to_string(port) + "\n");
  ProgramSession tmux(place, Options(160, 50));
  LookUpW6(tmux);
  tmux.Type("m");
  CapturedScreen map = tmux.WaitFor([](const CapturedScreen& s) {
    return s.Rows.size() == 50 && s.Contains("any other key returns") &&
           s.Rows.back().find("Rotator: ") != std::string::npos;
  });
  const std::string& row = map.Rows.back();
  EXPECT_NE(row.find("127.0.0.1:" + std::to_string(port)), std::string::npos) << row;
  EXPECT_EQ(row.find("no answer"), std::string::npos) << row;
}

}  // namespace tarvek
