/*
 * Reads a program's arguments into a CommandLine and turns that into an exit status.
 * ReadCommandLine goes through them once, settling the shared options itself and handing the
 * program's own to take; it only records faults and prints nothing. AnswerCommandLine then writes
 * the fault, the usage or the version, and its -1 tells the caller to go on.
 */
#include "model/typed/command_line.h"

#include <string>

#include "model/typed/plain_text.h"
#include "model/typed/unit_setting.h"
#include "model/version/version.h"

namespace tarvek {

namespace {

const OptionRule* RuleNamed(const ProgramRules& rules, std::string_view name) {
  // The pointer returned leads into rules.Options, so it is good only while that vector stays
  // unchanged.
  for (const OptionRule& rule : rules.Options) {
    if (rule.Name == name) return &rule;
  }
  return nullptr;
}

// Writes text whole to out: false when it could not be (a closed or full output).
bool WriteAll(std::string_view text, std::FILE* out) {
  // A full disk may show only when the buffer is written out, so the flush counts as part of the
  // write.
  return std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::fflush(out) == 0 && !std::ferror(out);
}

}  // namespace

CommandLine ReadCommandLine(const std::vector<std::string>& arguments, const char* unitsVariable,
                            const ProgramRules& rules, const OptionTaker& take) {
  CommandLine line;
  bool unitGiven = false;
  bool optionsEnd = false;
  for (std::size_t i = 0; i < arguments.size() && line.Fault.empty(); ++i) {
    std::string argument = arguments[i];
    if (optionsEnd || argument.empty() || argument[0] != '-' || argument == "-") {
      if (rules.TakesArguments) {
        line.Arguments.push_back(argument);
      } else {
        line.Fault = "unexpected argument '" + PrintableLine(argument) + "'";
      }
      continue;
    }
    if (argument == "--") {
      optionsEnd = true;
      continue;
    }
    // --name=value is --name value.
    std::optional<std::string> value;
    // Only the first '=' splits: "--a=b=c" has the value "b=c", and "--a=" an empty value, which
    // is not the same as none. A short option is not split, so "-o=x" is looked up whole.
    if (std::size_t equals = argument.find('='); argument.starts_with("--") && equals != std::string::npos) {
      value = argument.substr(equals + 1);
      argument.resize(equals);
    }
    const OptionRule* rule = RuleNamed(rules, argument);
    bool unitOption = rules.Units == UnitChoice::OptionsAndEnvironment && UnitOption(argument);
    // These names are settled before the program's rules are used, so a rule of the same name
    // never reaches take. Where none of them matches, rule is not null in the branches below.
    bool shared = argument == "--help" || argument == "-h" || argument == "--version" || unitOption;
    if (rule == nullptr && !shared) {
      // "--=x" names no option: it is told whole.
      line.Fault = "unknown option " + PrintableLine(argument == "--" ? arguments[i] : argument);
    } else if (value && (shared || rule->Value == OptionValue::None)) {
      line.Fault = argument + " takes no value";
    } else if (argument == "--help" || argument == "-h") {
      line.Help = true;
    } else if (argument == "--version") {
      line.Version = true;
    } else if (unitOption) {
      // The last unit option given wins.
      line.Unit = *UnitOption(argument);
      unitGiven = true;
    } else {
      bool hasNext = i + 1 < arguments.size();
      if (!value && hasNext && rule->Value == OptionValue::Needed) {
        // Moving i on keeps the value from being read again as an argument; a needed value is
        // taken even when it begins with '-'.
        value = arguments[++i];
      } else if (!value && hasNext && rule->Value == OptionValue::Optional && !arguments[i + 1].starts_with("-")) {
        value = arguments[++i];
      }
      if (take) line.Fault = take(argument, value);
    }
  }
  // --help and --version take no argument, in a program that takes some as
  // in one that takes none.
  if (line.Fault.empty() && (line.Help || line.Version) && !line.Arguments.empty()) {
    line.Fault = "unexpected argument '" + PrintableLine(line.Arguments.front()) + "'";
  }
  // --help and --version answer whatever the environment holds.
  if (line.Fault.empty() && !unitGiven && !line.Help && !line.Version && rules.Units != UnitChoice::None) {
    // A bad variable goes into UnitsFault, apart from Fault, so that its message comes without the
    // --help hint.
    line.UnitsFault = ReadUnitsVariable(unitsVariable, line.Unit);
  }
  return line;
}

int AnswerCommandLine(const CommandLine& line, const ProgramRules& rules, std::FILE* out, std::FILE* err) {
  std::string program(rules.Program);
  // The fault comes first: with "--help --bad" the usage is not written and the status is 2.
  if (!line.Fault.empty()) {
    std::fprintf(err, "%s: %s (try --help)\n", program.c_str(), MessageLine(line.Fault).c_str());
    return 2;
  }
  if (line.Help) return WriteAll(rules.Usage, out) ? 0 : 1;
  if (line.Version) return WriteAll(program + " (TARVEK) " + std::string(Version) + "\n", out) ? 0 : 1;
  if (!line.UnitsFault.empty()) {
    std::fprintf(err, "%s: %s\n", program.c_str(), MessageLine(line.UnitsFault).c_str());
    return 2;
  }
  return -1;
}

}  // namespace tarvek
