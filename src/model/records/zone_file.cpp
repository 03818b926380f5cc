/*
 * Turns a ZoneGrid into the bytes of a zone file and back. The header and the zones' names come
 * first, then the rows as pairs of run length and zone number. In memory a run is kept by its
 * first column instead of its length, so encoding takes differences and decoding adds the lengths
 * up. A row equal to the one above is a single 0 in the file and a second pair of bounds on the
 * same runs in memory. The decoder checks each value before storing it and names the reason when
 * it refuses.
 */
#include "model/records/zone_file.h"

namespace tarvek {

namespace {

constexpr char Magic[16] = "TARVEK ZONES 1\n";
// At most 0.01 degree fine, and zone numbers that fit the runs' 16 bits.
constexpr int MostColumns = 36000;
constexpr int MostRows = 18000;
// The decoder tests with >=, so a file may hold 1 to 4095 named zones.
constexpr std::size_t MostZones = 4096;

void PutU8(std::vector<std::uint8_t>& out, unsigned value) { out.push_back(static_cast<std::uint8_t>(value & 0xFF)); }

void PutU16(std::vector<std::uint8_t>& out, unsigned value) {
  PutU8(out, value);
  PutU8(out, value >> 8);
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  PutU16(out, value & 0xFFFF);
  PutU16(out, value >> 16);
}

// Reads little-endian numbers and texts, and says when the bytes run out.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool U8(unsigned& value) {
    if (at_ >= bytes_.size()) return false;
    value = bytes_[at_++];
    return true;
  }
  bool U16(unsigned& value) {
    if (bytes_.size() - at_ < 2) return false;
    value = bytes_[at_] | (bytes_[at_ + 1] << 8);
    at_ += 2;
    return true;
  }
  bool U32(std::uint32_t& value) {
    unsigned low = 0;
    unsigned high = 0;
    if (!U16(low) || !U16(high)) return false;
    value = low | (static_cast<std::uint32_t>(high) << 16);
    return true;
  }
  // Copies the bytes into out, unlike a view, so the text outlives the file's bytes.
  bool Text(std::size_t count, std::string& out) {
    if (bytes_.size() - at_ < count) return false;
    out.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(at_),
               bytes_.begin() + static_cast<std::ptrdiff_t>(at_ + count));
    at_ += count;
    return true;
  }
  bool AtEnd() const { return at_ == bytes_.size(); }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

// Plain ASCII ranges, so the answer does not depend on the locale.
bool IsNameCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' || c == '_' ||
         c == '+' || c == '-';
}

// Sets the reason and gives the empty result, so that a failed check can be answered in one
// return.
std::optional<ZoneGrid> Refuse(std::string& error, const char* reason) {
  error = reason;
  return std::nullopt;
}

}  // namespace

bool IsZoneName(std::string_view name) {
  // The test for empty comes first because front and back need a character. The limit of 64 also
  // lets a name's length fit the single byte the file has for it.
  if (name.empty() || name.size() > 64 || name.front() == '/' || name.back() == '/') return false;
  if (name.find("//") != std::string_view::npos) return false;
  for (char c : name) {
    if (!IsNameCharacter(c)) return false;
  }
  return true;
}

// Names must hold at least the sea's entry, and RowBegin and RowEnd one entry for each row;
// neither is checked here.
std::vector<std::uint8_t> EncodeZoneGrid(const ZoneGrid& grid) {
  std::vector<std::uint8_t> out(Magic, Magic + sizeof Magic);
  PutU16(out, static_cast<unsigned>(grid.Source.size()));
  out.insert(out.end(), grid.Source.begin(), grid.Source.end());
  PutU32(out, static_cast<std::uint32_t>(grid.StepDegrees * 1e6 + 0.5));
  PutU16(out, static_cast<unsigned>(grid.Columns));
  PutU16(out, static_cast<unsigned>(grid.Rows));
  // The sea's empty name is not written: Names of "", "A" and "B" give a count of 2.
  PutU16(out, static_cast<unsigned>(grid.Names.size() - 1));
  for (std::size_t zone = 1; zone < grid.Names.size(); ++zone) {
    PutU8(out, static_cast<unsigned>(grid.Names[zone].size()));
    out.insert(out.end(), grid.Names[zone].begin(), grid.Names[zone].end());
  }
  for (int row = 0; row < grid.Rows; ++row) {
    auto r = static_cast<std::size_t>(row);
    // Compares the bounds, not the runs, so rows count as repeated only when they share their
    // runs. The 0 can serve as the mark because a row written in full has at least one run.
    if (row > 0 && grid.RowBegin[r] == grid.RowBegin[r - 1] && grid.RowEnd[r] == grid.RowEnd[r - 1]) {
      PutU16(out, 0);
      continue;
    }
    PutU16(out, grid.RowEnd[r] - grid.RowBegin[r]);
    for (std::uint32_t run = grid.RowBegin[r]; run < grid.RowEnd[r]; ++run) {
      // A run ends where the next begins, and the last one at the grid's edge: with 10 columns and
      // runs starting at 0 and 4, the lengths are 4 and 6.
      unsigned next = run + 1 < grid.RowEnd[r] ? grid.RunColumn[run + 1] : static_cast<unsigned>(grid.Columns);
      PutU16(out, next - grid.RunColumn[run]);
      PutU16(out, grid.RunZone[run]);
    }
  }
  return out;
}

std::optional<ZoneGrid> DecodeZoneGrid(std::span<const std::uint8_t> bytes, std::string& error) {
  Reader in(bytes);
  std::string magic;
  // The length is given because the mark includes its closing zero, where a plain conversion would
  // stop.
  if (!in.Text(sizeof Magic, magic) || magic != std::string(Magic, sizeof Magic)) {
    return Refuse(error, "it is no zone file");
  }
  ZoneGrid grid;
  unsigned sourceLength = 0;
  std::uint32_t step = 0;
  unsigned columns = 0;
  unsigned rows = 0;
  unsigned zones = 0;
  if (!in.U16(sourceLength) || !in.Text(sourceLength, grid.Source) || !in.U32(step) || !in.U16(columns) ||
      !in.U16(rows) || !in.U16(zones)) {
    return Refuse(error, "it ends within its header");
  }
  // In millionths of a degree the cells must add up to exactly 360 by 180 degrees: a step of
  // 250000 needs 1440 columns and 720 rows. The products are taken in 64 bits because 32 could
  // overflow.
  if (columns == 0 || columns > MostColumns || rows == 0 || rows > MostRows || step == 0 ||
      static_cast<std::uint64_t>(step) * columns != 360000000ULL ||
      static_cast<std::uint64_t>(step) * rows != 180000000ULL) {
    return Refuse(error, "its grid does not cover the globe");
  }
  if (zones == 0 || zones >= MostZones) return Refuse(error, "it holds no fitting number of zones");
  grid.StepDegrees = step / 1e6;
  grid.Columns = static_cast<int>(columns);
  grid.Rows = static_cast<int>(rows);
  // The sea takes place 0, so the numbers in the runs index Names directly.
  grid.Names.emplace_back();
  for (unsigned zone = 0; zone < zones; ++zone) {
    unsigned length = 0;
    std::string name;
    if (!in.U8(length) || !in.Text(length, name)) return Refuse(error, "it ends within its zones' names");
    if (!IsZoneName(name)) return Refuse(error, "it holds a zone name that is none");
    grid.Names.push_back(std::move(name));
  }
  grid.RowBegin.reserve(rows);
  grid.RowEnd.reserve(rows);
  for (unsigned row = 0; row < rows; ++row) {
    unsigned count = 0;
    if (!in.U16(count)) return Refuse(error, "it ends within its rows");
    if (count == 0) {
      // The row above again.
      if (row == 0) return Refuse(error, "its first row repeats none");
      // Takes the bounds of the row above, which may itself be a repeat, so a chain of equal rows
      // shares one set of runs.
      grid.RowBegin.push_back(grid.RowBegin.back());
      grid.RowEnd.push_back(grid.RowEnd.back());
      continue;
    }
    grid.RowBegin.push_back(static_cast<std::uint32_t>(grid.RunColumn.size()));
    unsigned column = 0;
    for (unsigned run = 0; run < count; ++run) {
      unsigned length = 0;
      unsigned zone = 0;
      if (!in.U16(length) || !in.U16(zone)) return Refuse(error, "it ends within its rows");
      // With empty runs refused, the first columns rise strictly within a row.
      if (length == 0 || column + length > columns) return Refuse(error, "a row's runs do not fill it");
      // Names are numbered from 1, so a number equal to zones is still valid, and 0 is the sea.
      if (zone > zones) return Refuse(error, "a run names a zone the file does not hold");
      grid.RunColumn.push_back(static_cast<std::uint16_t>(column));
      grid.RunZone.push_back(static_cast<std::uint16_t>(zone));
      column += length;
    }
    // Runs that are too long were refused above; this catches a row that ends early.
    if (column != columns) return Refuse(error, "a row's runs do not fill it");
    grid.RowEnd.push_back(static_cast<std::uint32_t>(grid.RunColumn.size()));
  }
  if (!in.AtEnd()) return Refuse(error, "it goes on after its last row");
  // On success error stays as the caller passed it, so only the return value tells the outcome.
  return grid;
}

}  // namespace tarvek
