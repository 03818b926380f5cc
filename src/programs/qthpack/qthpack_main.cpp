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
#include "model/typed/command_line.h"
#include "model/typed/plain_text.h"

namespace tarvek {

namespace {

constexpr std::string_view Usage =
    "Usage: qthpack INPUT.csv OUTPUT.DAT             pack a prefix list into a prefix location file\n"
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
// The usage's first lines, which a wrong command line is answered with.
constexpr std::string_view Synopsis = Usage.substr(0, Usage.find("\n\n") + 1);

// Says what went wrong, on one line of standard error: status 1.
int Fail(const std::string& message) {
  std::cerr << "qthpack: " << MessageLine(message) << "\n";
  return 1;
}

// A file's name as a message names it.
std::string Shown(const std::string& path) { return PrintableLine(path, QuotedPathWidth); }

int Pack(const std::string& input, const std::string& output) {
  std::optional<FileIdentity> inputFile = InputIdentity(input);
  std::string reason;
  std::optional<std::vector<std::uint8_t>> bytes = ReadWholeFile(input, &reason);
  if (!bytes) return Fail("cannot read " + Shown(input) + ": " + reason);
  QthCsv csv = ParseQthCsv(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  if (csv.Error) {
    std::cerr << MessageLine(DescribeQthCsvError(input, *csv.Error)) << "\n";
    return 1;
  }
  if (std::optional<std::string> failure = WriteOutputFile(output, PackPrefixFile(csv.Records), inputFile)) {
    return Fail(*failure);
  }
  return 0;
}

// Prints the file as a prefix list on standard output, or writes it to the output file.
int Dump(const std::string& input, const std::optional<std::string>& output) {
  std::optional<FileIdentity> inputFile = InputIdentity(input);
  // "qthpack --dump QTH.DAT >> QTH.DAT" would append the listing to the file it lists.
  if (!output && inputFile && InputIdentity(STDOUT_FILENO) == inputFile) {
    return Fail("standard output is the input file " + Shown(input));
  }
  std::string reason;
  std::optional<std::vector<std::uint8_t>> bytes = ReadWholeFile(input, &reason);
  if (!bytes) return Fail("cannot read " + Shown(input) + ": " + reason);
  std::optional<std::vector<PrefixRecord>> records = UnpackPrefixFile(*bytes);
  if (!records) {
    return Fail(Shown(input) + " holds " + std::to_string(bytes->size()) + " bytes, not a whole number of " +
                std::to_string(PrefixRecordLength) + "-byte records");
  }
  std::string text = FormatQthCsv(*records);
  if (output) {
    std::span<const std::uint8_t> textBytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    if (std::optional<std::string> failure = WriteOutputFile(*output, textBytes, inputFile)) return Fail(*failure);
    return 0;
  }
  std::cout << text;
  std::cout.flush();
  if (!std::cout) return Fail("cannot write the listing");
  return 0;
}

}  // namespace

}  // namespace tarvek

// The entry point stands outside the namespace and takes its names.
using namespace tarvek;

int main(int argc, char** argv) {
  bool dump = false;
  const ProgramRules rules = {.Program = "qthpack",
                              .Usage = Usage,
                              .Options = {{"--dump", OptionValue::None}},
                              .Units = UnitChoice::None,
                              .TakesArguments = true};
  CommandLine line = ReadCommandLine({argv + 1, argv + argc}, nullptr, rules, [&dump](std::string_view, const auto&) {
    dump = true;
    return std::string();
  });
  const std::vector<std::string>& files = line.Arguments;
  if (line.Fault.empty() && !line.Help && !line.Version) {
    if (dump && (files.empty() || files.size() > 2)) {
      line.Fault = "--dump needs FILE.DAT, and takes one OUTPUT.csv at most";
    } else if (!dump && files.size() != 2) {
      line.Fault = "needs INPUT.csv and OUTPUT.DAT, or --dump FILE.DAT";
    }
  }
  if (int status = AnswerCommandLine(line, rules, stdout, stderr); status >= 0) {
    // A wrong command line is answered with the synopsis as well.
    if (!line.Fault.empty()) std::cerr << Synopsis;
    return status;
  }
  if (dump) return Dump(files[0], files.size() == 2 ? std::optional<std::string>(files[1]) : std::nullopt);
  return Pack(files[0], files[1]);
}
