/*
 * Turns one line of CSV text into fields, and writes a single field so that it reads back as the
 * same text. The splitter walks the line once with one index and stops at the first malformed
 * field, leaving the fields before it in the result beside the reason.
 */
#include "model/records/csv_line.h"

namespace tarvek {

CsvLine SplitCsvLine(std::string_view line) {
  CsvLine result;
  std::size_t at = 0;
  while (true) {
    std::string field;
    if (at < line.size() && line[at] == '"') {
      ++at;
      bool closed = false;
      while (at < line.size()) {
        if (line[at] == '"') {
          // The doubled quote is tested first, since its first half alone would look like the
          // closing quote.
          if (at + 1 < line.size() && line[at + 1] == '"') {
            field += '"';
            at += 2;
            continue;
          }
          ++at;
          closed = true;
          break;
        }
        field += line[at++];
      }
      if (!closed) {
        result.Error = "quoted field " + std::to_string(result.Fields.size() + 1) + " has no closing quote";
        return result;
      }
      if (at < line.size() && line[at] != ',') {
        result.Error = "text follows the closing quote of field " + std::to_string(result.Fields.size() + 1);
        return result;
      }
    } else {
      std::size_t end = line.find(',', at);
      if (end == std::string_view::npos) end = line.size();
      field.assign(line.substr(at, end - at));
      at = end;
      if (field.find('"') != std::string::npos) {
        result.Error =
            "field " + std::to_string(result.Fields.size() + 1) + " holds a quote but is not enclosed in quotes";
        return result;
      }
    }
    result.Fields.push_back(std::move(field));
    // The end is tested before the comma is skipped, so "a," goes round again and yields a second,
    // empty field.
    if (at >= line.size()) return result;
    ++at;  // the comma
  }
}

std::string QuoteCsvField(std::string_view field) {
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(field);
  std::string quoted = "\"";
  for (char c : field) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

}  // namespace tarvek
