// trvmain's command line: --km and --miles (TARVEK_UNITS does the same,
// the option winning), --help and --version.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "model/geo/range_unit.h"

namespace tarvek {

struct TrvmainOptions {
  RangeUnit Unit = RangeUnit::Miles;
};

// Reads the arguments (without the program's name) and TARVEK_UNITS's value
// (null when unset) into options. Returns -1 when the program is to run;
// else the status to end with, once --help or --version has been written to
// out (0, or 1 when it could not be) or a fault to err as one line (2).
int ReadTrvmainOptions(const std::vector<std::string>& arguments, const char* unitsVariable, TrvmainOptions& options,
                       std::FILE* out, std::FILE* err);

}  // namespace tarvek
