// worldpack: packs the map's land and shorelines (data/world/) into WORLD.DAT.
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "model/data_text/qth_file.h"
#include "model/data_text/world_text.h"
#include "model/records/output_file.h"
#include "model/records/world_file.h"

namespace tarvek {

namespace {

constexpr std::string_view Usage =
    "Usage: worldpack LAND.txt SHORES.txt OUTPUT.DAT   pack the map's land and shorelines\n"
    "       worldpack --help                           show this text\n"
    "\n"
    "LAND.txt and SHORES.txt are the texts data/refresh_world.py takes from GSHHG.\n";

}  // namespace

}  // namespace tarvek

// The entry point stands outside the namespace and takes its names.
using namespace tarvek;

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << Usage;
    return 0;
  }
  if (args.size() != 3) {
    std::cerr << Usage;
    return 2;
  }
  std::string texts[2];
  for (int i = 0; i < 2; ++i) {
    std::optional<std::vector<std::uint8_t>> bytes = ReadWholeFile(args[static_cast<std::size_t>(i)]);
    if (!bytes) {
      std::cerr << "worldpack: cannot read " << args[static_cast<std::size_t>(i)] << "\n";
      return 1;
    }
    texts[i].assign(bytes->begin(), bytes->end());
  }
  std::string error;
  std::optional<WorldData> world = ParseWorldText(texts[0], texts[1], error);
  if (!world) {
    std::cerr << "worldpack: " << error << "\n";
    return 1;
  }
  std::vector<std::uint8_t> packed = EncodeWorld(*world);
  if (std::optional<std::string> failure = WriteOutputFile(args[2], packed, std::nullopt)) {
    std::cerr << "worldpack: " << *failure << "\n";
    return 1;
  }
  return 0;
}
