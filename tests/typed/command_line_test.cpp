// The command line as every program reads it: options with their values in
// both forms, the shared options, what is wrong in one wording, and the
// answer that ends the program.
#include "model/typed/command_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "model/version/version.h"

namespace tarvek {

namespace {

// One option for each kind of value, so a changed kind shows up in the tables below. The unit,
// help and version options are not listed, yet the rows expect --km=1 to be refused as taking no
// value, not as unknown: the reader adds them itself, --km only because Units allows options.
const ProgramRules Rules = {
    .Program = "trvtest",
    .Usage = "usage: trvtest\n",
    .Options = {{"-o", OptionValue::Needed},
                {"--paper", OptionValue::Needed},
                {"--night", OptionValue::Optional},
                {"--print", OptionValue::None}},
    .Units = UnitChoice::OptionsAndEnvironment,
    .TakesArguments = true,
};

struct Read {
  CommandLine Line;
  std::string Taken;  // "name=value;" for each option taken, "name;" without a value
};

Read ReadWith(const std::vector<std::string>& arguments, const char* units = nullptr,
              const ProgramRules& rules = Rules) {
  Read read;
  // The callback gets the option's name and a value that may be absent. The log keeps an absent
  // value apart from an empty one: --paper alone leaves "--paper;", while --paper= leaves
  // "--paper=;".
  read.Line = ReadCommandLine(arguments, units, rules, [&read](std::string_view name, const auto& value) {
    read.Taken += std::string(name) + (value ? "=" + *value : "") + ";";
    // The returned text becomes the line's fault, and empty text means the value is taken. "bad"
    // is the one value refused here, which lets a row set a program's own fault beside those of
    // the reader.
    return value && *value == "bad" ? std::string(name) + " takes no \"bad\"" : std::string();
  });
  return read;
}

}  // namespace

// A bare -- is dropped and ends the options, so W6 -- --print - leaves W6, --print and - as
// arguments. A lone - is an argument even without a -- before it.
TEST(CommandLine, OptionsTakeTheirValuesAfterAnEqualsSignOrAsTheNextArgument) {
  struct Case {
    std::vector<std::string> arguments;
    std::string taken;
    std::vector<std::string> rest;
  };
  const Case cases[] = {
      {{"--paper", "letter"}, "--paper=letter;", {}},
      {{"--paper=letter"}, "--paper=letter;", {}},
      {{"--paper="}, "--paper=;", {}},
      {{"--paper", "--print"}, "--paper=--print;", {}},  // a value needed is the next argument, whatever it is
      {{"--paper"}, "--paper;", {}},                     // none left: the program says what it needs
      {{"-o", "map.png", "W6"}, "-o=map.png;", {"W6"}},
      {{"--night"}, "--night;", {}},
      {{"--night", "--print"}, "--night;--print;", {}},  // an optional value is no option
      {{"--night", "2026-12-21T18:00Z"}, "--night=2026-12-21T18:00Z;", {}},
      {{"--night=2026-12-21T18:00Z", "W6"}, "--night=2026-12-21T18:00Z;", {"W6"}},
      {{"W6", "--", "--print", "-"}, "", {"W6", "--print", "-"}},
      {{"-", "W6"}, "", {"-", "W6"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    Read read = ReadWith(c.arguments);
    // Holds for --paper without a value too: the reader passes the absence on to the callback and
    // reports nothing itself.
    EXPECT_EQ(read.Line.Fault, "");
    EXPECT_EQ(read.Taken, c.taken);
    EXPECT_EQ(read.Line.Arguments, c.rest);
  }
}

TEST(CommandLine, WhatIsWrongIsSaidInOneWording) {
  // Has no options of its own, takes no arguments and reads the unit from the environment alone,
  // so bogus and --km, both accepted under Rules, are faults here.
  const ProgramRules none = {.Program = "trvnone", .Usage = "", .Options = {}, .Units = UnitChoice::Environment};
  struct Case {
    std::vector<std::string> arguments;
    const ProgramRules* rules;
    std::string fault;
  };
  // Help and version admit no argument beside them: W6 is allowed under Rules, but becomes a fault
  // once -h follows it.
  const Case cases[] = {
      {{"--bogus"}, &Rules, "unknown option --bogus"},
      {{"--bogus=1"}, &Rules, "unknown option --bogus"},
      {{"--=x"}, &Rules, "unknown option --=x"},  // no name before the "="
      {{"--="}, &Rules, "unknown option --="},
      {{"-x"}, &Rules, "unknown option -x"},
      {{"-o=map.png"}, &Rules, "unknown option -o=map.png"},  // only a long option's "=" divides
      {{"--print=yes"}, &Rules, "--print takes no value"},
      {{"--km=1"}, &Rules, "--km takes no value"},
      {{"--help=1"}, &Rules, "--help takes no value"},
      {{"--paper", "bad", "--bogus"}, &Rules, "--paper takes no \"bad\""},  // the first fault is told
      {{"--bogus", "--paper", "bad"}, &Rules, "unknown option --bogus"},
      {{"bogus"}, &none, "unexpected argument 'bogus'"},
      {{"--help", "extra"}, &none, "unexpected argument 'extra'"},
      {{"--version", "extra"}, &none, "unexpected argument 'extra'"},
      {{"--version", "extra"}, &Rules, "unexpected argument 'extra'"},  // in a program that takes arguments too
      {{"W6", "-h"}, &Rules, "unexpected argument 'W6'"},
      {{"--km"}, &none, "unknown option --km"},  // a program without the unit options
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    EXPECT_EQ(ReadWith(c.arguments, nullptr, *c.rules).Line.Fault, c.fault);
  }
}

TEST(CommandLine, TheUnitComesFromAnOptionElseFromTarvekUnits) {
  struct Case {
    std::vector<std::string> arguments;
    const char* units;
    RangeUnit unit;
    // Kept apart from Fault, so a bad value in the environment does not count when --help or a
    // unit option makes it irrelevant. Unit stays Miles when this is set.
    std::string unitsFault;
  };
  const Case cases[] = {
      {{}, nullptr, RangeUnit::Miles, ""},
      {{}, "", RangeUnit::Miles, ""},
      {{}, "km", RangeUnit::Kilometres, ""},
      {{"--miles"}, "km", RangeUnit::Miles, ""},
      {{"--miles", "--km"}, nullptr, RangeUnit::Kilometres, ""},  // the last one wins
      {{"--km"}, "furlongs", RangeUnit::Kilometres, ""},
      {{}, "furlongs", RangeUnit::Miles, "TARVEK_UNITS takes km or miles, not \"furlongs\""},
      {{"--help"}, "furlongs", RangeUnit::Miles, ""},  // --help and --version answer whatever it holds
      {{"--version"}, "furlongs", RangeUnit::Miles, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.units ? c.units : "(unset)");
    CommandLine line = ReadWith(c.arguments, c.units).Line;
    EXPECT_EQ(line.Unit, c.unit);
    EXPECT_EQ(line.UnitsFault, c.unitsFault);
  }
  // A program that hands the unit on reads only the environment.
  const ProgramRules handsOn = {.Program = "trvnone", .Usage = "", .Options = {}, .Units = UnitChoice::Environment};
  EXPECT_EQ(ReadWith({}, "furlongs", handsOn).Line.UnitsFault, "TARVEK_UNITS takes km or miles, not \"furlongs\"");
  // Units is left out, so the program has no use for the unit and the same bad value raises no
  // fault.
  const ProgramRules noUnit = {.Program = "trvnone", .Usage = "", .Options = {}};
  EXPECT_EQ(ReadWith({}, "furlongs", noUnit).Line.UnitsFault, "");
}

// A fault outranks the help asked for: --help --bogus writes only the fault to err and leaves out
// empty.
TEST(CommandLine, TheAnswerThatEndsTheProgram) {
  struct Case {
    std::vector<std::string> arguments;
    const char* units;
    // -1 lets the program go on, 0 means the answer went to out, and 2 that a fault went to err;
    // 1, checked after the loop, is a failed write.
    int status;
    std::string out, err;
  };
  const std::string version = "trvtest (TARVEK) " + std::string(Version) + "\n";
  const Case cases[] = {
      {{"W6"}, nullptr, -1, "", ""},
      {{"--help"}, nullptr, 0, "usage: trvtest\n", ""},
      {{"-h", "W6"}, nullptr, 2, "", "trvtest: unexpected argument 'W6' (try --help)\n"},
      {{"--version"}, "furlongs", 0, version, ""},
      {{"--help", "--version"}, nullptr, 0, "usage: trvtest\n", ""},
      {{"--help", "--bogus"}, nullptr, 2, "", "trvtest: unknown option --bogus (try --help)\n"},
      {{}, "furlongs", 2, "", "trvtest: TARVEK_UNITS takes km or miles, not \"furlongs\"\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.empty() ? "(none)" : c.arguments.front());
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    ASSERT_TRUE(out && err);
    EXPECT_EQ(AnswerCommandLine(ReadWith(c.arguments, c.units).Line, Rules, out, err), c.status);
    auto text = [](std::FILE* file) {
      // C requires a repositioning between writing and reading the same stream; this one also
      // takes the reading back to the start.
      std::rewind(file);
      std::string all;
      for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) all += static_cast<char>(c);
      std::fclose(file);
      return all;
    };
    EXPECT_EQ(text(out), c.out);
    EXPECT_EQ(text(err), c.err);
  }
  // Help that cannot be written is no success.
  std::FILE* closed = std::fopen("/dev/full", "w");
  ASSERT_NE(closed, nullptr);
  // /dev/full can be opened but fails writes for lack of space. The short usage text can sit in
  // the stream's buffer, so the failure may show only at a flush, which has to come before the
  // status is chosen.
  EXPECT_EQ(AnswerCommandLine(ReadWith({"--help"}).Line, Rules, closed, stderr), 1);
  std::fclose(closed);
}

}  // namespace tarvek
