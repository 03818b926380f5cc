// worldpack: packs the map's land, shorelines and borders (data/world/) into WORLD.DAT.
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
    "Usage: worldpack LAND.txt SHORES.txt [BORDERS.txt] OUTPUT.DAT\n"
    "                   pack the map's land, shorelines and country borders\n"
    "       worldpack --help   show this text\n"
    "\n"
    "LAND.txt, SHORES.txt and BORDERS.txt are the texts data/refresh_world.py takes\n"
    "from GSHHG; without BORDERS.txt the map has no borders.\n";

}  // namespace

}  // namespace tarvek

// The entry point stands outside the namespace and takes its names.
using namespace tarvek;

// Exit status is 0 for the help text or a finished pack, 2 for a wrong number of arguments, and 1
// when reading, parsing or writing fails. The output is written last, so a bad input ends the run
// before WriteOutputFile is called.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // Help is recognised only as the sole argument; beside others, "--help" counts as a file name.
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << Usage;
    return 0;
  }
  if (args.size() != 3 && args.size() != 4) {
    std::cerr << Usage;
    return 2;
  }
  // The last argument is the output, the rest are inputs: 4 arguments give 3 texts, with borders
  // at texts[2]; 3 arguments give 2, and texts[2] does not exist.
  const std::size_t inputs = args.size() - 1;
  std::vector<std::string> texts(inputs);
  for (std::size_t i = 0; i < inputs; ++i) {
    std::optional<std::vector<std::uint8_t>> bytes = ReadWholeFile(args[i]);
    if (!bytes) {
      std::cerr << "worldpack: cannot read " << args[i] << "\n";
      return 1;
    }
    texts[i].assign(bytes->begin(), bytes->end());
  }
  std::string error;
  std::optional<WorldData> world =
      inputs == 3 ? ParseWorldText(texts[0], texts[1], texts[2], error) : ParseWorldText(texts[0], texts[1], error);
  if (!world) {
    std::cerr << "worldpack: " << error << "\n";
    return 1;
  }
  std::vector<std::uint8_t> packed = EncodeWorld(*world);
  // The optional holds the failure's message, so entering this branch means the write failed; an
  // empty one is success.
  if (std::optional<std::string> failure = WriteOutputFile(args.back(), packed, std::nullopt)) {
    std::cerr << "worldpack: " << *failure << "\n";
    return 1;
  }
  return 0;
}
