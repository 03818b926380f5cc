// Splitting one CSV line into fields and quoting a field for output (RFC 4180 quoting).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvek {

// The fields of one line, or the reason the line is not well-formed CSV.
struct CsvLine {
  std::vector<std::string> Fields;
  std::optional<std::string> Error;
};

// Splits a line (without its line ending) at commas. A field may be enclosed in
// double quotes, inside which commas are plain text and "" stands for one quote.
CsvLine SplitCsvLine(std::string_view line);

// The field as it must be written: enclosed in quotes, inner quotes doubled,
// when it holds a comma, a quote or a line break; otherwise unchanged.
std::string QuoteCsvField(std::string_view field);

}  // namespace tarvek
