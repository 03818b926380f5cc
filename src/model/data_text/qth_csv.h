// The prefix list as CSV text: reading it into checked prefix records and writing it back.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/records/prefix_file.h"

namespace tarvek {

// The first line of every prefix list.
inline constexpr std::string_view QthCsvHeader = "prefix,place,latitude,longitude";

// Why a prefix list was refused: the line (counted from 1) and the reason.
struct QthCsvError {
  int Line = 0;
  std::string Reason;
};

// The records of a prefix list in file order, texts without padding, or the first fault.
struct QthCsv {
  std::vector<PrefixRecord> Records;
  std::optional<QthCsvError> Error;
};

// Reads a whole prefix list: the header line, then one record a line. Lines may end
// in LF or CR LF; a UTF-8 byte-order mark before the header, a header in capitals or
// with blanks around its names, and blank lines at the end are taken as spreadsheets
// and editors write them. Every field is checked; the first fault stops the reading.
QthCsv ParseQthCsv(std::string_view text);

// Writes records as a prefix list: the header, then one LF-ended line a record,
// trailing blanks of the texts dropped, places quoted when needed.
std::string FormatQthCsv(const std::vector<PrefixRecord>& records);

// Reads a decimal number of degrees such as "-33.87"; no exponent, no blanks.
std::optional<double> ParseDegrees(std::string_view text);

// The shortest plain decimal text that reads back as the same double ("41.9", "-175").
std::string FormatDegrees(double degrees);

// "where:line: reason", the form in which refusals are shown.
std::string DescribeQthCsvError(std::string_view where, const QthCsvError& error);

}  // namespace tarvek
