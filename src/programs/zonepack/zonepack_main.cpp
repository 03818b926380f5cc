// zonepack: packs the time zones' grid (data/zones/zones.txt) into ZONES.DAT.
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "model/data_text/qth_file.h"
#include "model/data_text/zone_text.h"
#include "model/records/output_file.h"
#include "model/records/zone_file.h"

namespace tarvek {

namespace {

constexpr std::string_view Usage =
    "Usage: zonepack ZONES.txt OUTPUT.DAT   pack the time zones' grid\n"
    "       zonepack --help                 show this text\n"
    "\n"
    "ZONES.txt is the text data/refresh_zones.js takes from the zones' boundaries.\n";

}  // namespace

}  // namespace tarvek

// The entry point stands outside the namespace and takes its names.
using namespace tarvek;

// Exit status is 0 for the help text or a written grid, 2 for a wrong number of arguments, and 1
// when a step fails. Each step runs only if the one before it succeeded, so an unreadable or
// malformed text never reaches WriteOutputFile.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << Usage;
    return 0;
  }
  if (args.size() != 2) {
    std::cerr << Usage;
    return 2;
  }
  std::optional<std::vector<std::uint8_t>> bytes = ReadWholeFile(args[0]);
  if (!bytes) {
    std::cerr << "zonepack: cannot read " << args[0] << "\n";
    return 1;
  }
  std::string error;
  // The view borrows the bytes just read instead of copying them; bytes lives until main returns,
  // so the view stays valid through parsing and encoding.
  std::optional<ZoneGrid> grid =
      ParseZoneText(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), error, args[0]);
  if (!grid) {
    std::cerr << "zonepack: " << error << "\n";
    return 1;
  }
  // A value here is the failure's message; empty means the file was written.
  if (std::optional<std::string> failure = WriteOutputFile(args[1], EncodeZoneGrid(*grid), std::nullopt)) {
    std::cerr << "zonepack: " << *failure << "\n";
    return 1;
  }
  return 0;
}
