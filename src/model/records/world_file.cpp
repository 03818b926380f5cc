/*
 * Turns a WorldData into the bytes of a world file and back. EncodeWorld appends every field to
 * one byte vector, low byte first, and DecodeWorld takes the same fields in the same order through
 * a Reader that keeps the position. That order is the file format, so a change on one side needs
 * the same change on the other. Each grid row is stored as run lengths that alternate between
 * water and land, and is unpacked into one bit a node. The decoder gives up at the first thing
 * that does not fit, and bytes left over at the end count as damage too.
 */
#include "model/records/world_file.h"

#include <cstring>

namespace tarvek {

namespace {

// The first layout ended with the shorelines; the second adds the borders.
constexpr char Magic[16] = "TARVEK WORLD 2\n";
// Both marks are 15 characters and the closing zero, 16 bytes in all, so the decoder can read the
// mark before it knows the layout.
constexpr char FirstMagic[16] = "TARVEK WORLD 1\n";
// The grid is at most 0.01 degree fine: 36001 x 18001 nodes.
constexpr int MostColumns = 36001;
constexpr int MostRows = 18001;

// Keeps the low 16 bits, low byte first: 300 (0x012C) goes out as 2C 01.
void PutU16(std::vector<std::uint8_t>& out, unsigned value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  PutU16(out, value & 0xFFFF);
  PutU16(out, value >> 16);
}

// Reads little-endian numbers and texts, and says when the bytes run out.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool U16(unsigned& value) {
    // at_ never passes the size, so this difference cannot wrap below zero.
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
  // The span handed out points into the caller's bytes and lasts only as long as they do.
  bool Bytes(std::size_t count, std::span<const std::uint8_t>& out) {
    // Compared with what is left, not as at_ + count, which a huge count could wrap round.
    if (bytes_.size() - at_ < count) return false;
    out = bytes_.subspan(at_, count);
    at_ += count;
    return true;
  }
  bool AtEnd() const { return at_ == bytes_.size(); }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

// Writes the number of lines, then each line's number of points and the points, longitude first. A
// negative value keeps its two's complement bits: -18000 goes out as 47536.
void PutLines(std::vector<std::uint8_t>& out, const std::vector<ShoreLine>& lines) {
  PutU32(out, static_cast<std::uint32_t>(lines.size()));
  for (const ShoreLine& line : lines) {
    PutU32(out, static_cast<std::uint32_t>(line.size()));
    for (const ShorePoint& point : line) {
      PutU16(out, static_cast<std::uint16_t>(point.Longitude));
      PutU16(out, static_cast<std::uint16_t>(point.Latitude));
    }
  }
}

// Lines of points as PutLines wrote them; false when the bytes run out or a
// point lies off the globe.
bool GetLines(Reader& in, std::size_t size, std::vector<ShoreLine>& lines) {
  std::uint32_t count = 0;
  if (!in.U32(count)) return false;
  for (std::uint32_t s = 0; s < count; ++s) {
    std::uint32_t points = 0;
    // A point takes four bytes, so a line cannot have more points than the file has bytes. This
    // bounds the count before reserve allocates for it.
    if (!in.U32(points) || points > size) return false;
    ShoreLine line;
    line.reserve(points);
    for (std::uint32_t p = 0; p < points; ++p) {
      unsigned longitude = 0;
      unsigned latitude = 0;
      if (!in.U16(longitude) || !in.U16(latitude)) return false;
      // The narrowing to 16 signed bits brings the sign back: 47536 becomes -18000 again.
      ShorePoint point{static_cast<std::int16_t>(longitude), static_cast<std::int16_t>(latitude)};
      if (point.Longitude < -18000 || point.Longitude > 18000 || point.Latitude < -9000 || point.Latitude > 9000)
        return false;
      line.push_back(point);
    }
    lines.push_back(std::move(line));
  }
  return true;
}

}  // namespace

// LandNode reads LandBits without a check, so the bits must cover Rows times Columns nodes.
std::vector<std::uint8_t> EncodeWorld(const WorldData& world) {
  std::vector<std::uint8_t> out(Magic, Magic + sizeof Magic);
  PutU16(out, static_cast<unsigned>(world.Source.size()));
  out.insert(out.end(), world.Source.begin(), world.Source.end());
  // The step is stored in millionths of a degree, rounded to the nearest: 0.25 becomes 250000.
  PutU32(out, static_cast<std::uint32_t>(world.StepDegrees * 1e6 + 0.5));
  PutU16(out, static_cast<unsigned>(world.Columns));
  PutU16(out, static_cast<unsigned>(world.Rows));
  for (int row = 0; row < world.Rows; ++row) {
    // Runs of water and land, water first; a run longer than 65535 nodes
    // is split by a run of 0 of the other kind.
    std::vector<unsigned> runs;
    // Each row starts as water, so one that begins with land gets an empty first run: land, land,
    // water is stored as 0, 2, 1.
    bool land = false;
    unsigned length = 0;
    for (int column = 0; column < world.Columns; ++column) {
      bool node = world.LandNode(row, column);
      if (node != land || length == 0xFFFF) {
        runs.push_back(length);
        // The kind is unchanged here, so only the full length forced the cut. The empty run keeps
        // the alternation: 70000 nodes of land at a row's start become 0, 65535, 0, 4465.
        if (node == land) runs.push_back(0);
        land = node;
        length = 0;
      }
      ++length;
    }
    runs.push_back(length);
    PutU32(out, static_cast<std::uint32_t>(runs.size()));
    for (unsigned run : runs) PutU16(out, run);
  }
  PutLines(out, world.Shores);
  PutU16(out, static_cast<unsigned>(world.BorderSource.size()));
  out.insert(out.end(), world.BorderSource.begin(), world.BorderSource.end());
  PutLines(out, world.Borders);
  return out;
}

std::optional<WorldData> DecodeWorld(std::span<const std::uint8_t> bytes, std::string& error) {
  Reader in(bytes);
  WorldData world;
  std::span<const std::uint8_t> magic;
  // Bytes comes first, so the comparisons run only when all 16 bytes are there.
  if (!in.Bytes(sizeof Magic, magic) || (std::memcmp(magic.data(), Magic, sizeof Magic) != 0 &&
                                         std::memcmp(magic.data(), FirstMagic, sizeof FirstMagic) != 0)) {
    error = "it is no world file";
    return std::nullopt;
  }
  bool withBorders = std::memcmp(magic.data(), Magic, sizeof Magic) == 0;
  // Set in advance for every plain return below; only the success at the end clears it.
  error = "it is cut short or damaged";
  unsigned sourceLength = 0;
  std::span<const std::uint8_t> source;
  std::uint32_t step = 0;
  unsigned columns = 0;
  unsigned rows = 0;
  if (!in.U16(sourceLength) || !in.Bytes(sourceLength, source) || !in.U32(step) || !in.U16(columns) || !in.U16(rows)) {
    return std::nullopt;
  }
  // Checked before LandBits is sized: the largest grid has 648054001 nodes, about 81 MB of bits.
  if (columns < 2 || rows < 2 || columns > MostColumns || rows > MostRows || step == 0) return std::nullopt;
  world.Source.assign(source.begin(), source.end());
  world.StepDegrees = step / 1e6;
  world.Columns = static_cast<int>(columns);
  world.Rows = static_cast<int>(rows);
  std::size_t nodes = static_cast<std::size_t>(columns) * rows;
  // Rounded up to whole bytes, so 10 nodes take 2. All nodes begin as water, and only land runs
  // set bits.
  world.LandBits.assign((nodes + 7) / 8, 0);
  std::size_t index = 0;
  for (unsigned row = 0; row < rows; ++row) {
    std::uint32_t count = 0;
    if (!in.U32(count)) return std::nullopt;
    std::size_t filled = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
      unsigned run = 0;
      // The run is checked before any bit is set, so it cannot spill into the next row or past the
      // end of LandBits.
      if (!in.U16(run) || filled + run > columns) return std::nullopt;
      // Runs at odd places are land, since the first is water. index counts nodes over the whole
      // grid, so a row may begin in the middle of a byte.
      if (i % 2 == 1) {
        for (unsigned n = 0; n < run; ++n)
          world.LandBits[(index + n) / 8] |= static_cast<std::uint8_t>(1 << ((index + n) % 8));
      }
      index += run;
      filled += run;
    }
    // A row that falls short would shift all the rows after it.
    if (filled != columns) return std::nullopt;
  }
  if (!GetLines(in, bytes.size(), world.Shores)) return std::nullopt;
  // A file of the first layout ends after the shorelines, and its border fields stay empty.
  if (withBorders) {
    unsigned borderSourceLength = 0;
    std::span<const std::uint8_t> borderSource;
    if (!in.U16(borderSourceLength) || !in.Bytes(borderSourceLength, borderSource)) return std::nullopt;
    world.BorderSource.assign(borderSource.begin(), borderSource.end());
    if (!GetLines(in, bytes.size(), world.Borders)) return std::nullopt;
  }
  if (!in.AtEnd()) return std::nullopt;
  error.clear();
  return world;
}

}  // namespace tarvek
