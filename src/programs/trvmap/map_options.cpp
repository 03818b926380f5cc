/*
 * Turns trvmap's command line into a MapOptions. ReadCommandLine works by the Rules table and
 * passes trvmap's own options to TakeMapOption, which stores the value or returns a text saying
 * what is wrong. ReadMapOptions then tests the combinations that no single option can judge, and
 * AnswerCommandLine makes the status out of the outcome. The texts of --station and --path are
 * stored as typed and are read later, by the main program.
 */
#include "programs/trvmap/map_options.h"

#include <charconv>

#include "model/typed/command_line.h"
#include "model/typed/plain_text.h"
#include "model/typed/utc_date.h"

namespace tarvek {

namespace {

constexpr const char* Usage =
    "Usage: trvmap [-o FILE] [--paper NAME | --size WxH] [--print] [--station POS]\n"
    "              [--path WHAT] [--grid] [--km|--miles] [--night [WHEN]]\n"
    "       trvmap --help | --version\n"
    "\n"
    "Draws the great-circle map of the world from the station in TRVMAIN.CFG (an\n"
    "azimuthal equidistant projection centred on it) with every prefix of QTH.DAT.\n"
    "\n"
    "  -o FILE, --output FILE\n"
    "                 write the map to FILE: PDF, PNG or SVG by its ending\n"
    "                 (default TRVMAP.PDF in the current directory)\n"
    "  --paper NAME   any paper libpaper knows: a4, letter, a3, a2, a1, tabloid,\n"
    "                 ledger, legal... (default: the system's paper, /etc/papersize)\n"
    "  --size WxH     a picture of W by H pixels (PNG or SVG), 1920x1080 for a screen\n"
    "  --print        send the map (PDF) to the default print queue with lp;\n"
    "                 with -o it is written to FILE as well\n"
    "  --station POS  centre the map on POS instead of TRVMAIN.CFG's station:\n"
    "                 LAT,LON as trvsetup takes them (41.93,87.82 or 41.93N,87.82W)\n"
    "                 or a grid locator (EN61, JO62qm)\n"
    "  --path WHAT    draw the short and the long path to one place: a prefix of\n"
    "                 QTH.DAT or a callsign (through the country file)\n"
    "  --grid         draw the Maidenhead grid: the fields lettered, and the squares\n"
    "                 where the paper has room\n"
    "  --km, --miles  range rings in km, or in statute miles (default;\n"
    "                 TARVEK_UNITS=km or miles sets it too)\n"
    "  --night [WHEN] draw night and the grey line for WHEN (UTC, as\n"
    "                 YYYY-MM-DDTHH:MMZ) or now\n"
    "  --help         show this text\n"
    "  --version      show the version\n";

// Each name here needs a branch in TakeMapOption: one without it would fall through to the empty
// return there and be accepted with no effect. The two spellings of the output option are separate
// entries that share a branch.
const ProgramRules Rules = {
    .Program = "trvmap",
    .Usage = Usage,
    .Options = {{"-o", OptionValue::Needed},
                {"--output", OptionValue::Needed},
                {"--paper", OptionValue::Needed},
                {"--size", OptionValue::Needed},
                {"--print", OptionValue::None},
                {"--station", OptionValue::Needed},
                {"--path", OptionValue::Needed},
                {"--grid", OptionValue::None},
                {"--night", OptionValue::Optional}},
    .Units = UnitChoice::OptionsAndEnvironment,
    .TakesArguments = false,
};

// "WIDTHxHEIGHT" in pixels, each side within the pictures' limits.
std::optional<PictureSize> ReadPictureSize(const std::string& text) {
  // The first x or X divides the text: "1920x1080" gives by = 4 and the sides "1920" and "1080". A
  // second x stays in the height, where the digit test refuses it.
  std::size_t by = text.find_first_of("xX");
  if (by == std::string::npos) return std::nullopt;
  PictureSize size;
  auto side = [](std::string_view digits, int& value) {
    // Digits alone are let through, so a sign, a blank or a decimal point is refused. Five of them
    // make at most 99999, which fits an int, so the from_chars result needs no check. Leading
    // zeros count towards the five: "01920" reads as 1920, but "001920" is refused.
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string_view::npos)
      return false;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value >= SmallestPictureSide && value <= LargestPictureSide;
  };
  std::string_view whole = text;
  // With the x at either end one side is empty and is refused; substr may start exactly at the end
  // of the text, so "1920x" does not throw.
  if (!side(whole.substr(0, by), size.Width) || !side(whole.substr(by + 1), size.Height)) return std::nullopt;
  return size;
}

// One of trvmap's own options into options: "" or what is wrong.
std::string TakeMapOption(std::string_view name, const std::optional<std::string>& value, MapOptions& options) {
  if (name == "-o" || name == "--output") {
    // Value is an optional even for options marked Needed, so each such branch tests it before
    // taking it.
    if (!value) return std::string(name) + " needs a file";
    options.Output = *value;
  } else if (name == "--paper") {
    if (!value) return "--paper needs a paper's name (a4, letter, a3, a2, tabloid...)";
    // Stored before it is tested, so options can be half filled after a fault. A caller may use
    // them only when ReadMapOptions returns -1.
    options.Paper = PaperNamed(*value);
    if (!options.Paper)
      return "--paper takes a paper libpaper knows (a4, letter, a3, a2, a1, tabloid, ledger, legal; paperconf -a "
             "lists them), not \"" +
             PrintableLine(*value) + "\"";
    // PaperTooSmall answers with an empty text when the paper will do; otherwise its text
    // completes the message.
    if (std::string small = PaperTooSmall(*options.Paper); !small.empty()) return "--paper " + small;
  } else if (name == "--size") {
    if (!value) return "--size needs WIDTHxHEIGHT in pixels (1920x1080)";
    options.Size = ReadPictureSize(*value);
    if (!options.Size)
      return "--size takes WIDTHxHEIGHT in pixels, each side " + std::to_string(SmallestPictureSide) + " to " +
             std::to_string(LargestPictureSide) + " (1920x1080), not \"" + PrintableLine(*value) + "\"";
  } else if (name == "--station") {
    if (!value) return "--station needs LAT,LON or a grid locator";
    options.Station = *value;
  } else if (name == "--path") {
    if (!value) return "--path needs a prefix or a callsign";
    options.Path = *value;
  } else if (name == "--grid") {
    options.Grid = true;
  } else if (name == "--print") {
    options.Print = true;
  } else if (name == "--night") {
    // The moment is optional: without one, now.
    options.Night = true;
    if (value) {
      // A moment that cannot be read is a fault and is not replaced by the present time, so a
      // mistyped date does not quietly draw another night.
      options.NightMoment = ParseUtcMinute(*value);
      if (!options.NightMoment)
        return "--night takes a moment as YYYY-MM-DDTHH:MMZ, not \"" + PrintableLine(*value) + "\"";
    }
  }
  // An empty text means the option was accepted.
  return "";
}

}  // namespace

int ReadMapOptions(const std::vector<std::string>& arguments, const char* unitsVariable, MapOptions& options,
                   std::FILE* out, std::FILE* err) {
  // The callback holds options by reference and fills them during this call, so the checks below
  // already see the values.
  CommandLine line = ReadCommandLine(
      arguments, unitsVariable, Rules,
      [&options](std::string_view name, const auto& value) { return TakeMapOption(name, value, options); });
  options.Unit = line.Unit;
  // What goes together is known once every option is read.
  if (line.Fault.empty() && options.Size && options.Paper)
    line.Fault = "--size and --paper do not go together: a picture has no paper";
  // An earlier fault is kept: --size with both --paper and --print reports the paper. A size
  // together with a PDF file name is not caught here but in RunTrvmap, once the file's ending has
  // been read.
  if (line.Fault.empty() && options.Size && options.Print)
    line.Fault = "--size draws a picture (PNG or SVG); --print takes --paper";
  // A fault set by the checks above is reported here in the same way as one found by the reader.
  return AnswerCommandLine(line, Rules, out, err);
}

}  // namespace tarvek
