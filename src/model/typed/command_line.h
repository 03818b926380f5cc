// The command line as every program reads it: --help (-h), --version, the
// unit (--km, --miles, TARVEK_UNITS), the program's own options with their
// values, the arguments that are no option, and one wording for what is wrong.
#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/geo/range_unit.h"

namespace tarvek {

// Whether an option takes a value: never; always (after "=" or as the next
// argument, whatever it is); or maybe (after "=", or the next argument when
// that is no option).
enum class OptionValue { None, Needed, Optional };

struct OptionRule {
  std::string_view Name;  // "--format", "-o"
  OptionValue Value = OptionValue::None;
};

// What the unit is taken from: nothing; TARVEK_UNITS only (a program that
// takes no option for it but hands it on); --km and --miles, else TARVEK_UNITS.
enum class UnitChoice { None, Environment, OptionsAndEnvironment };

struct ProgramRules {
  std::string_view Program;  // "trvmap": the messages' first word
  std::string_view Usage;    // what --help writes
  std::vector<OptionRule> Options;
  UnitChoice Units = UnitChoice::None;
  bool TakesArguments = false;  // arguments that are no option (WHAT, FILE)
};

struct CommandLine {
  bool Help = false;
  bool Version = false;
  RangeUnit Unit = RangeUnit::Miles;
  std::vector<std::string> Arguments;  // the arguments that are no option, in order
  std::string Fault;                   // what is wrong on the command line; "" when nothing
  std::string UnitsFault;              // what is wrong with TARVEK_UNITS; "" when nothing
};

// Takes one of the program's own options with its value (none: it had none,
// or the next argument was missing): "" when it is right, else the fault.
using OptionTaker = std::function<std::string(std::string_view name, const std::optional<std::string>& value)>;

// Reads the arguments (without the program's name) in order, each option of
// the program's rules handed to take as it comes; the first fault stops the
// reading. "--name=value" and "--name value" are one; "--" ends the options;
// "-" alone is an argument. TARVEK_UNITS (null or empty when unset) is read
// only where no option chose the unit and neither --help nor --version was
// asked. The faults: "unknown option --x", "--x takes no value",
// "unexpected argument 'x'" (for a program that takes none, and beside
// --help or --version in any program), and take's; what the user gave
// appears in them printable and cut (PrintableLine).
CommandLine ReadCommandLine(const std::vector<std::string>& arguments, const char* unitsVariable,
                            const ProgramRules& rules, const OptionTaker& take = nullptr);

// The answer to a command line that ends the program: a fault written to err
// ("trvmap: unknown option --x (try --help)", TARVEK_UNITS's without the
// hint), status 2; else --help's usage or --version's "trvmap (TARVEK) 1.0"
// written to out, status 0 (1 when it could not be written). Returns -1 when
// the program is to run.
int AnswerCommandLine(const CommandLine& line, const ProgramRules& rules, std::FILE* out, std::FILE* err);

}  // namespace tarvek
