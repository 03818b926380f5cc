/*
 * Turns trvbeam's arguments into a BeamOptions, or into one line that says what is wrong.
 * ReadBeamCommandLine runs the shared reader over the Rules table, and the reader hands options to
 * TakeBeamOption, which checks each value by itself. Rules that span several options are tested
 * only after the whole line is read. Both public functions go through that one path:
 * ParseBeamOptions returns the fault as text, ReadBeamOptions turns it into an exit status.
 */
#include "programs/trvbeam/beam_options.h"

#include "model/typed/command_line.h"
#include "model/typed/plain_text.h"
#include "model/typed/utc_date.h"

namespace tarvek {

namespace {

// Kept by hand beside Rules and TakeBeamOption: an option added or changed there has to be changed
// in this text too.
constexpr const char* Usage =
    "Usage: trvbeam [OPTIONS] [WHAT ...]\n"
    "       trvbeam --turn WHAT | --turn-long WHAT\n"
    "       trvbeam --spots [--cluster HOST:PORT | -] [--in SECTOR] [--band BAND]\n"
    "                       [--filter WORDS] [--count N] [--format FORM] [--km]\n"
    "       trvbeam --help | --version\n"
    "\n"
    "Bearings and ranges from the station to the places WHAT names, one line a place:\n"
    "a prefix beginning (W6), a callsign (W6ABC, F/DJ1ABC), a bearing (270: the\n"
    "prefixes within 30 degrees of it), a sector (250-290) or either after L for the\n"
    "long path (L90). No WHAT: every prefix of QTH.DAT.\n"
    "\n"
    "  --station POS   LAT,LON as trvsetup takes them (41.93,87.82 or 41.93N,87.82W)\n"
    "                  or a grid locator (EN61); default: TRVMAIN.CFG\n"
    "  --format FORM   text (default), csv or json\n"
    "  --km, --miles   ranges in kilometres, or statute miles (default; TARVEK_UNITS)\n"
    "  --sun           sunrise and sunset (UTC) at the place and the station today\n"
    "  --date DAY      ... on DAY, YYYY-MM-DD\n"
    "  --local         the time zone, the local time and its offset from UTC at the\n"
    "                  place and the station now (with --sun, the local sun times)\n"
    "  --turn WHAT     turn the rotator of ROTATOR.CFG to the one place WHAT names,\n"
    "                  or to the bearing it is (270)\n"
    "  --turn-long WHAT  the same, to its long path\n"
    "  --spots         spots of the DX cluster node of CLUSTER.CFG as they come, each\n"
    "                  with its bearing and range; \"-\": spot lines on standard input\n"
    "  --cluster HOST:PORT  that node instead ([IPv6]:PORT)\n"
    "  --in SECTOR     only spots in a bearing (270) or sector (250-290, L90)\n"
    "  --band BAND     only spots on a band (20m, 40)\n"
    "  --filter TEXT   only spots the words pass: a prefix, mode, continent (JA CW AS)\n"
    "  --count N       stop after N spots\n"
    "\n"
    "Exit status: 0 all answered, 1 some WHAT found nothing, 2 usage, station or\n"
    "QTH.DAT fault or the answer not written, 3 rotator fault, 4 the node refused\n"
    "the login.\n";

// An option listed here also needs a branch in TakeBeamOption, because a name without one falls
// through to "" there and is accepted without effect. The units options have no entry: Units asks
// the shared reader for them, and the choice comes back in CommandLine's Unit.
const ProgramRules Rules = {
    .Program = "trvbeam",
    .Usage = Usage,
    .Options = {{"--station", OptionValue::Needed},
                {"--format", OptionValue::Needed},
                {"--date", OptionValue::Needed},
                {"--turn", OptionValue::Needed},
                {"--turn-long", OptionValue::Needed},
                {"--sun", OptionValue::None},
                {"--local", OptionValue::None},
                {"--spots", OptionValue::None},
                {"--cluster", OptionValue::Needed},
                {"--in", OptionValue::Needed},
                {"--band", OptionValue::Needed},
                {"--filter", OptionValue::Needed},
                {"--count", OptionValue::Needed}},
    .Units = UnitChoice::OptionsAndEnvironment,
    .TakesArguments = true,
};

// The match is exact and in lower case, so "CSV" gives nullopt and the caller reports it.
std::optional<AnswerFormat> FormatNamed(std::string_view name) {
  if (name == "text") return AnswerFormat::Text;
  if (name == "csv") return AnswerFormat::Csv;
  if (name == "json") return AnswerFormat::Json;
  return std::nullopt;
}

// One of trvbeam's own options into options: "" or what is wrong.
std::string TakeBeamOption(std::string_view name, const std::optional<std::string>& value, BeamOptions& options) {
  std::string option(name);
  if (name == "--station") {
    if (!value) return "--station needs a position (LAT,LON as trvsetup takes them) or a grid locator";
    options.Station = *value;
  } else if (name == "--format") {
    std::optional<AnswerFormat> format = value ? FormatNamed(*value) : std::nullopt;
    // A missing value and an unknown name both end here; only the unknown name is quoted back, put
    // through PrintableLine first.
    if (!format)
      return "--format takes text, csv or json" + (value ? ", not \"" + PrintableLine(*value) + "\"" : std::string());
    options.Format = *format;
  } else if (name == "--date") {
    options.Date = value ? ParseDay(*value) : std::nullopt;
    if (!options.Date)
      return "--date takes a day as YYYY-MM-DD" + (value ? ", not \"" + PrintableLine(*value) + "\"" : std::string());
    // A day alone asks for the sun times, so --date works without --sun. It also means --spots
    // with --date is refused by the later check on Sun.
    options.Sun = true;
  } else if (name == "--turn" || name == "--turn-long") {
    if (!value) return option + " needs what to turn to (a prefix, a callsign or a bearing)";
    // The WHAT as the lookup's prompt takes it: blanks alone are none.
    if (TrimBlanks(*value).empty())
      return option + "'s WHAT is empty: name what to turn to (a prefix, a callsign or a bearing)";
    // Both spellings share the one Turn slot, so a second of either kind is refused, even the same
    // one repeated.
    if (options.Turn) return "only one --turn or --turn-long at a time";
    // Stored as typed; the trimming above only tests for blanks.
    options.Turn = *value;
    options.TurnLong = name == "--turn-long";
  } else if (name == "--sun") {
    options.Sun = true;
  } else if (name == "--local") {
    options.Local = true;
  } else if (name == "--spots") {
    options.Spots = true;
  } else if (name == "--cluster" || name == "--in" || name == "--band" || name == "--filter") {
    if (!value) return option + " needs a value (see --help)";
    // The four members have the same type, so the conditional yields the member itself and the
    // assignment below lands in options. Given twice, the later value wins.
    std::optional<std::string>& slot = name == "--cluster" ? options.Cluster
                                       : name == "--in"    ? options.In
                                       : name == "--band"  ? options.BandText
                                                           : options.Filter;
    slot = *value;
  } else if (name == "--count") {
    // At most 12 digits, so the largest value, 999999999999, fits a long long and std::stoll
    // cannot throw for range. A sign, a blank or a decimal point is refused here as well.
    bool digits =
        value && !value->empty() && value->size() <= 12 && value->find_first_not_of("0123456789") == std::string::npos;
    // The digits test must stand first, since it keeps std::stoll from an absent or non-numeric
    // value. "0" and "000" pass it and are refused by the comparison with 1.
    if (!digits || std::stoll(*value) < 1)
      return "--count takes a number of spots, 1 or more" +
             (value ? ", not \"" + PrintableLine(*value) + "\"" : std::string());
    options.Count = std::stoll(*value);
  }
  return "";
}

// Options can be partly filled when a fault comes back, so a caller should use them only when
// there is none.
CommandLine ReadBeamCommandLine(const std::vector<std::string>& arguments, const char* unitsVariable,
                                BeamOptions& options) {
  CommandLine line = ReadCommandLine(
      arguments, unitsVariable, Rules,
      [&options](std::string_view name, const auto& value) { return TakeBeamOption(name, value, options); });
  options.Whats = line.Arguments;
  options.Unit = line.Unit;
  // Each check from here on runs only while Fault is empty, so the first fault found is the one
  // reported. "--turn W6 F" stops here: Turn holds W6 and F is left over as a WHAT.
  if (line.Fault.empty() && options.Turn && !options.Whats.empty()) {
    line.Fault = "--turn takes the one place it names, and no other WHAT";
  }
  // These count by being given, not by their content: a Filter that holds "" still needs --spots.
  // Testing after the whole line is read makes the order free, so "--count 5 --spots" is as good
  // as "--spots --count 5".
  bool spotOption = options.Cluster || options.In || options.BandText || options.Filter || options.Count;
  if (line.Fault.empty() && spotOption && !options.Spots)
    line.Fault = "--cluster, --in, --band, --filter and --count go with --spots";
  // Turn is set by --turn-long too, so that is refused along with --turn.
  if (line.Fault.empty() && options.Spots && (options.Turn || options.Sun))
    line.Fault = "--spots takes neither --turn nor --sun";
  return line;
}

}  // namespace

std::string ParseBeamOptions(const std::vector<std::string>& arguments, const char* unitsVariable,
                             BeamOptions& options) {
  CommandLine line = ReadBeamCommandLine(arguments, unitsVariable, options);
  // A fault in the arguments goes ahead of one in the units variable, which is reported only when
  // the arguments are right.
  return line.Fault.empty() ? line.UnitsFault : line.Fault;
}

int ReadBeamOptions(const std::vector<std::string>& arguments, const char* unitsVariable, BeamOptions& options,
                    std::FILE* out, std::FILE* err) {
  return AnswerCommandLine(ReadBeamCommandLine(arguments, unitsVariable, options), Rules, out, err);
}

}  // namespace tarvek
