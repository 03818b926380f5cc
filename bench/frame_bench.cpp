// Terminal traffic of what the user sees change: the bytes that take the
// screen listing from one full page to the next, and those of one highlight
// move in the main menu, as the terminal renderer produces them (the terminal
// backend writes exactly those bytes, one write per frame).
#include <benchmark/benchmark.h>

#include <array>
#include <string_view>

#include "bench/bench_console.h"
#include "bench/frame_backend.h"
#include "programs/trvmain/beam_list.h"
#include "programs/trvmain/main_menu.h"
#include "runtime/console/console_session.h"
#include "screens/listings/screen_list.h"

namespace tarvek {

namespace {

struct Place {
  std::string_view Prefix;
  std::string_view Name;
  double Latitude;   // north positive
  double Longitude;  // west positive
};

// Places with long names, as a real prefix list has them.
constexpr std::array<Place, 24> places = {{
    {"DL", "Federal Republic of Germany: Frankfurt/Main", 50.11, -8.68},
    {"G", "England: London and the Home Counties", 51.51, 0.13},
    {"F", "France: Paris and the Ile-de-France region", 48.86, -2.35},
    {"I", "Italy: Rome, Lazio and the Vatican vicinity", 41.9, -12.5},
    {"EA", "Spain: Madrid and the Castilian plateau", 40.42, 3.7},
    {"JA1", "Japan: Tokyo and the Kanto call area", 35.68, -139.69},
    {"VK6", "Australia: Perth, Western Australia", -31.95, -115.86},
    {"ZL1", "New Zealand: Auckland, North Island", -36.85, -174.76},
    {"PY1", "Brazil: Rio de Janeiro and Espirito Santo", -22.91, 43.17},
    {"LU", "Argentina: Buenos Aires and the Pampas", -34.6, 58.38},
    {"ZS6", "South Africa: Johannesburg and Gauteng", -26.2, -28.05},
    {"VU2", "India: New Delhi and the northern plains", 28.61, -77.21},
    {"UA9", "Asiatic Russia: Novosibirsk, West Siberia", 55.01, -82.93},
    {"BY1", "People's Republic of China: Beijing area", 39.9, -116.4},
    {"HL", "Republic of Korea: Seoul and Gyeonggi-do", 37.57, -126.98},
    {"VE3", "Canada: Toronto and southern Ontario", 43.65, 79.38},
    {"XE1", "Mexico: Mexico City and the central states", 19.43, 99.13},
    {"KH6", "Hawaii: Honolulu, Oahu and the outer islands", 21.31, 157.86},
    {"KL7", "Alaska: Anchorage and the Matanuska valley", 61.22, 149.9},
    {"CE", "Chile: Santiago and the central valley", -33.45, 70.67},
    {"SU", "Egypt: Cairo and the Nile delta", 30.04, -31.24},
    {"5Z", "Kenya: Nairobi and the central highlands", -1.29, -36.82},
    {"OH", "Finland: Helsinki and the southern coast", 60.17, -24.94},
    {"VP8", "Falkland Islands: Stanley, East Falkland", -51.7, 57.85},
}};

// Three full pages of the screen listing.
constexpr int ListingRecords = 3 * ScreenPageRows;

std::vector<PrefixRecord> ListingRecordsFile() {
  std::vector<PrefixRecord> records;
  for (int i = 0; i < ListingRecords; ++i) {
    const Place& place = places[static_cast<std::size_t>(i) % places.size()];
    records.push_back({std::string(place.Prefix), std::string(place.Name), place.Latitude, place.Longitude});
  }
  return records;
}

ColorMode ModeOf(const benchmark::State& state) {
  return state.range(0) == 0 ? ColorMode::Palette16 : ColorMode::TrueColor;
}

FrameBackend& StartFrameConsole(ColorMode mode, std::deque<std::string> keys) {
  auto backend = std::make_unique<FrameBackend>(mode, std::move(keys));
  FrameBackend& shown = *backend;
  ConsoleParts parts;
  parts.Backend = std::move(backend);
  StartConsole("BENCH", std::move(parts));
  return shown;
}

// The first listing row of a page shows this record's prefix from column 4.
bool PageStartsWith(const ScreenGrid& screen, const PrefixRecord& record) {
  return RowText(screen, 5).substr(3, record.Prefix.size()) == record.Prefix;
}

void BM_PageFrame(benchmark::State& state) {
  std::vector<PrefixRecord> records = ListingRecordsFile();
  BenchDirectory directory(records);
  std::size_t pageBytes = 0;
  std::size_t thirdPageBytes = 0;
  std::size_t glyphBytes = 0;
  for (auto _ : state) {
    // Enter at the explanation panel, then at each of the three pages' prompts.
    FrameBackend& backend = StartFrameConsole(ModeOf(state), {"\r", "\r", "\r", "\r"});
    BeamList(BeamChoice::ScreenList, RangeUnit::Miles);
    const std::vector<KeyWait>& waits = backend.Waits;
    if (waits.size() != 4 || !PageStartsWith(waits[1].Screen, records[0]) ||
        !PageStartsWith(waits[2].Screen, records[ScreenPageRows]) ||
        !PageStartsWith(waits[3].Screen, records[2 * ScreenPageRows])) {
      state.SkipWithError("the listing did not stop at three full pages");
      return;
    }
    pageBytes = waits[2].BytesSent - waits[1].BytesSent;
    thirdPageBytes = waits[3].BytesSent - waits[2].BytesSent;
    glyphBytes = VisibleGlyphBytes(waits[2].Screen);
    StopConsole(true);
  }
  state.counters["bytes_per_frame"] = static_cast<double>(pageBytes);
  state.counters["page3_bytes"] = static_cast<double>(thirdPageBytes);
  state.counters["glyph_bytes"] = static_cast<double>(glyphBytes);
  state.counters["ratio"] = static_cast<double>(pageBytes) / static_cast<double>(glyphBytes);
}

void BM_MenuMove(benchmark::State& state) {
  std::vector<PrefixRecord> records = ListingRecordsFile();
  BenchDirectory directory(records);
  std::size_t moveBytes = 0;
  std::size_t menuBytes = 0;
  for (auto _ : state) {
    // One Down, as a terminal sends it; the next wait ends the run.
    FrameBackend& backend = StartFrameConsole(ModeOf(state), {"\x1b[B"});
    try {
      MainMenu(RangeUnit::Miles);
    } catch (const ScriptEnd&) {
    }
    const std::vector<KeyWait>& waits = backend.Waits;
    // The bar has moved from the first item (row 10) to the second (row 11).
    if (waits.size() != 2 || waits[1].Screen.At(10, 39).Attribute == waits[0].Screen.At(10, 39).Attribute ||
        waits[1].Screen.At(11, 39).Attribute != waits[0].Screen.At(10, 39).Attribute) {
      state.SkipWithError("the menu's bar did not move once");
      return;
    }
    menuBytes = waits[0].BytesSent;
    moveBytes = waits[1].BytesSent - waits[0].BytesSent;
    StopConsole(true);
  }
  state.counters["bytes_per_frame"] = static_cast<double>(moveBytes);
  state.counters["menu_bytes"] = static_cast<double>(menuBytes);
}

}  // namespace

BENCHMARK(BM_PageFrame)->ArgName("truecolor")->Arg(0)->Arg(1);
BENCHMARK(BM_MenuMove)->ArgName("truecolor")->Arg(0)->Arg(1);

}  // namespace tarvek
