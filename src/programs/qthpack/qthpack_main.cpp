// qthpack: packs the prefix list CSV into the prefix location file QTH.DAT, or dumps one back as CSV.
#include <cstdint>
#include <iostream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "model/data_text/qth_csv.h"
#include "model/data_text/qth_file.h"
#include "model/records/output_file.h"

namespace tarvek {

namespace {

constexpr std::string_view Usage =
    "usage: qthpack INPUT.csv OUTPUT.DAT             pack a prefix list into a prefix location file\n"
    "       qthpack --dump FILE.DAT [OUTPUT.csv]     print a prefix location file as a prefix list\n"
    "       qthpack --help                           show this text\n"
    "       qthpack --version                        show the version\n"
    "\n"
    "The prefix list starts with the header line prefix,place,latitude,longitude;\n"
    "each further line holds a prefix (up to 5 characters), a place (up to 45),\n"
    "and the latitude and longitude in decimal degrees, north and west positive.\n"
    "Places holding commas or quotes are written in double quotes.\n"
    "Packing replaces OUTPUT.DAT only when every line is right.\n"
    "A symbolic link is written through, a FIFO or a device written into;\n"
    "the input file itself is never written over.\n";

int Pack(const std::string& input, const std::string& output) {
  std::optional<FileIdentity> inputFile = InputIdentity(input);
  std::string reason;
  std::optional<std::vector<std::uint8_t>> bytes = ReadWholeFile(input, &reason);
  if (!bytes) {
    std::cerr << "qthpack: cannot read " << input << ": " << reason << "\n";
    return 1;
  }
  QthCsv csv = ParseQthCsv(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  if (csv.Error) {
    std::cerr << DescribeQthCsvError(input, *csv.Error) << "\n";
    return 1;
  }
  if (std::optional<std::string> failure = WriteOutputFile(output, PackPrefixFile(csv.Records), inputFile)) {
    std::cerr << "qthpack: " << *failure << "\n";
    return 1;
  }
  return 0;
}

// Prints the file as a prefix list on standard output, or writes it to the output file.
int Dump(const std::string& input, const std::optional<std::string>& output) {
  std::optional<FileIdentity> inputFile = InputIdentity(input);
  // "qthpack --dump QTH.DAT >> QTH.DAT" would append the listing to the file it lists.
  if (!output && inputFile && InputIdentity(STDOUT_FILENO) == inputFile) {
    std::cerr << "qthpack: standard output is the input file " << input << "\n";
    return 1;
  }
  std::string reason;
  std::optional<std::vector<std::uint8_t>> bytes = ReadWholeFile(input, &reason);
  if (!bytes) {
    std::cerr << "qthpack: cannot read " << input << ": " << reason << "\n";
    return 1;
  }
  std::optional<std::vector<PrefixRecord>> records = UnpackPrefixFile(*bytes);
  if (!records) {
    std::cerr << "qthpack: " << input << " holds " << bytes->size() << " bytes, not a whole number of "
              << PrefixRecordLength << "-byte records\n";
    return 1;
  }
  std::string text = FormatQthCsv(*records);
  if (output) {
    std::span<const std::uint8_t> textBytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    if (std::optional<std::string> failure = WriteOutputFile(*output, textBytes, inputFile)) {
      std::cerr << "qthpack: " << *failure << "\n";
      return 1;
    }
    return 0;
  }
  std::cout << text;
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "qthpack: cannot write the listing\n";
    return 1;
  }
  return 0;
}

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
  if (args.size() == 1 && args[0] == "--version") {
    std::cout << "qthpack (TARVEK) 1.0\n";
    return 0;
  }
  if (args.size() == 2 && args[0] == "--dump") return Dump(args[1], std::nullopt);
  if (args.size() == 3 && args[0] == "--dump" && !args[2].starts_with("-")) return Dump(args[1], args[2]);
  if (args.size() == 2 && !args[0].starts_with("-") && !args[1].starts_with("-")) return Pack(args[0], args[1]);
  std::cerr << Usage;
  return 2;
}
