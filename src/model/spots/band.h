// The amateur bands by the IARU's edges, named as operators say them
// ("20m", "70cm"), and the mode of a spot from its comment or from the
// segment of the band its frequency lies in.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tarvek {

enum class Band { B160m, B80m, B60m, B40m, B30m, B20m, B17m, B15m, B12m, B10m, B6m, B4m, B2m, B70cm, Other };

inline constexpr int BandCount = 15;  // with Other

// The band a frequency (tenths of a kHz) lies in, its edges included:
// 160 m is 1800 to 2000 kHz; anything outside every band is Other.
Band BandOfFrequency(std::int64_t tenths);

// "160m" ... "70cm", "other".
std::string_view BandName(Band band);

// A band as typed: "20m", "20M", "20" (the metres alone), "70cm", "70"
// being no band (only "70cm" is). Nothing when it names none.
std::optional<Band> ReadBand(std::string_view text);

// The band after this one in BandName's order, Other last and then round.
Band NextBand(Band band);

enum class SpotMode { Unknown, CW, SSB, FT8, FT4, RTTY, PSK, JT65, FM, AM, Digital };

// "CW", "SSB", "FT8", ..., "DIGI" for another digital mode, "" for Unknown.
std::string_view ModeName(SpotMode mode);

// A mode as typed: "CW", "ft8", "SSB" (also "USB", "LSB"), "RTTY", ...
std::optional<SpotMode> ReadMode(std::string_view text);

// The mode a comment names as a word of its own (case aside): "CW 599",
// "ft8 -12 dB", "USB", "PSK31"; Unknown when it names none.
SpotMode ModeOfComment(std::string_view comment);

// The mode a frequency's segment of its band is used for: the FT8 and FT4
// dial frequencies (within 3 kHz above), CW at the bottom of a band, the
// digital segment, then phone; Unknown outside the bands.
SpotMode ModeOfFrequency(std::int64_t tenths);

}  // namespace tarvek
