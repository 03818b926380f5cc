// Fuzzes the prefix list's CSV reader and the way back from a packed QTH.DAT to CSV,
// as qthpack packs and dumps, under AddressSanitizer and UBSan.
//
// Input: the bytes of a prefix list file.
//
// Invariants:
// - reading never crashes or reads out of bounds; a refused list gives no records, names a
//   line of the text (1 to the number of lines it has) and a reason without control bytes
//   (it is shown on the user's terminal);
// - an accepted list packs (PackPrefixFile) into 66 bytes a record, which unpack
//   (UnpackPrefixFile) to the same rows: prefix and place without their padding, latitude
//   and longitude bit for bit;
// - the dump of those records (FormatQthCsv) reads again to the same rows, and formatting
//   them again gives the very same text: the dump is a fixed point;
// - the dump as a spreadsheet saves it (a byte-order mark, the header in capitals, CR LF
//   line ends, blank last lines) reads to the same rows as well.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "model/data_text/qth_csv.h"
#include "model/data_text/qth_file.h"
#include "model/records/prefix_file.h"
#include "model/records/record_fields.h"

namespace tarvek {

namespace {

bool SameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

bool SameRow(const PrefixRecord& a, const PrefixRecord& b) {
  return a.Prefix == b.Prefix && a.Place == b.Place && SameBits(a.Latitude, b.Latitude) &&
         SameBits(a.Longitude, b.Longitude);
}

std::string RowText(const PrefixRecord& row) {
  char numbers[96];
  std::snprintf(numbers, sizeof numbers, " %a (%.17g) %a (%.17g)", row.Latitude, row.Latitude, row.Longitude,
                row.Longitude);
  return Quoted(row.Prefix) + " " + Quoted(row.Place) + numbers;
}

// Ends the run unless the rows are the expected ones, one for one.
void RequireSameRows(const std::vector<PrefixRecord>& expected, const std::vector<PrefixRecord>& rows,
                     const char* invariant, std::string_view input) {
  Require(rows.size() == expected.size(), invariant, [&] {
    return std::to_string(rows.size()) + " rows, not " + std::to_string(expected.size()) + "; input " + Quoted(input);
  });
  for (std::size_t i = 0; i < rows.size(); ++i) {
    Require(SameRow(expected[i], rows[i]), invariant, [&] {
      return "row " + std::to_string(i + 1) + ": " + RowText(rows[i]) + ", not " + RowText(expected[i]) + "; input " +
             Quoted(input);
    });
  }
}

// Reads text that must be accepted.
std::vector<PrefixRecord> ReadAccepted(std::string_view text, const char* invariant, std::string_view input) {
  QthCsv csv = ParseQthCsv(text);
  Require(!csv.Error, invariant, [&] {
    return "line " + std::to_string(csv.Error->Line) + ": " + Quoted(csv.Error->Reason) + "; text " + Quoted(text) +
           "; input " + Quoted(input);
  });
  return csv.Records;
}

void CheckRefusal(const QthCsv& csv, std::string_view input) {
  const QthCsvError& error = *csv.Error;
  Require(csv.Records.empty(), "a refused list gives no records", [&] { return Quoted(input); });
  std::size_t lines = 1;
  for (char c : input) lines += c == '\n';
  Require(error.Line >= 1 && static_cast<std::size_t>(error.Line) <= lines, "a refusal names a line of the text", [&] {
    return "line " + std::to_string(error.Line) + " of " + std::to_string(lines) + "; input " + Quoted(input);
  });
  bool plain = !error.Reason.empty();
  for (char c : error.Reason) {
    auto byte = static_cast<unsigned char>(c);
    plain = plain && byte >= 0x20 && byte != 0x7F;
  }
  Require(plain, "a refusal's reason is a text without control bytes",
          [&] { return Quoted(error.Reason) + "; input " + Quoted(input); });
}

// The list as a spreadsheet saves it.
std::string AsSpreadsheetSaves(const std::string& dump) {
  std::string text = "\xEF\xBB\xBFPREFIX,PLACE,LATITUDE,LONGITUDE";
  for (char c : std::string_view(dump).substr(dump.find('\n')))
    text += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return text + " \r\n\r\n";
}

}  // namespace

}  // namespace tarvek

// The entry point stands outside the namespace and takes its names.
using namespace tarvek;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  QthCsv csv = ParseQthCsv(input);
  if (csv.Error) {
    CheckRefusal(csv, input);
    return 0;
  }

  std::vector<std::uint8_t> packed = PackPrefixFile(csv.Records);
  Require(packed.size() == csv.Records.size() * PrefixRecordLength, "a list packs into 66 bytes a record",
          [&] { return std::to_string(packed.size()) + " bytes; input " + Quoted(input); });
  std::optional<std::vector<PrefixRecord>> unpacked = UnpackPrefixFile(packed);
  Require(unpacked.has_value(), "the packed file unpacks", [&] { return Quoted(input); });
  std::vector<PrefixRecord> stored;
  for (const PrefixRecord& record : *unpacked) {
    Require(record.Prefix.size() == PrefixWidth && record.Place.size() == PlaceWidth,
            "unpacked texts keep their widths", [&] { return RowText(record) + "; input " + Quoted(input); });
    stored.push_back(
        {TrimTrailingBlanks(record.Prefix), TrimTrailingBlanks(record.Place), record.Latitude, record.Longitude});
  }
  RequireSameRows(csv.Records, stored, "the packed file holds the rows read", input);

  std::string dump = FormatQthCsv(*unpacked);
  std::vector<PrefixRecord> again = ReadAccepted(dump, "the dump of the packed file is accepted", input);
  RequireSameRows(csv.Records, again, "the dump reads to the rows read", input);
  std::string redone = FormatQthCsv(again);
  Require(redone == dump, "the dump is a fixed point",
          [&] { return "dump " + Quoted(dump) + ", again " + Quoted(redone) + "; input " + Quoted(input); });

  std::string saved = AsSpreadsheetSaves(dump);
  RequireSameRows(csv.Records, ReadAccepted(saved, "the dump as a spreadsheet saves it is accepted", input),
                  "the dump as a spreadsheet saves it reads to the rows read", input);
  return 0;
}
