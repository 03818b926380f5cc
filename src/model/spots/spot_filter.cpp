/*
 * Turns typed words into a SpotFilter, writes a filter back as text, and tests spots against it.
 * Each word is tried as a band, mode, continent, bearing and prefix in that order, and the first
 * kind that fits takes it, so the order of the tests decides what an ambiguous word means. The
 * first refusal ends the reading.
 */
#include "model/spots/spot_filter.h"

#include <algorithm>
#include <array>
#include <vector>

#include "model/typed/bearing_text.h"

namespace tarvek {

namespace {

constexpr std::array<std::string_view, 7> Continents = {"EU", "AS", "AF", "NA", "SA", "OC", "AN"};

// Changes ASCII letters only. Words go through here before they are compared, so "ja" and "JA"
// give the same filter.
std::string Capitals(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

bool IsPrefixText(std::string_view text) {
  return !text.empty() && text.size() <= 20 && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/';
  });
}

bool IsDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Holds the message to 78 characters: a longer one keeps its first 75 and gets "...". Ok stays
// false and Filter stays empty, so nothing half read gets out.
SpotFilterRead Refuse(std::string text) {
  SpotFilterRead read;
  read.Error = text.size() > 78 ? text.substr(0, 75) + "..." : text;
  return read;
}

// Makes a typed word fit to quote in an error: at most 20 bytes, with '?' for each byte outside
// printable ASCII.
std::string Shown(std::string_view word) {
  std::string shown(word.substr(0, 20));
  for (char& c : shown)
    if (c < ' ' || c > '~') c = '?';
  return shown;
}

}  // namespace

SpotFilterRead ReadSpotFilter(std::string_view text) {
  SpotFilterRead read;
  std::vector<std::string> words;
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    std::size_t end = at;
    while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
    // Blanks at the end of the text leave end equal to at, and no empty word is stored.
    if (end > at) words.push_back(Capitals(text.substr(at, end - at)));
    at = end;
  }
  SpotFilter& filter = read.Filter;
  for (const std::string& word : words) {
    // A band first: "40" is the 40 m band here, "040" the bearing.
    bool bandWord = !(IsDigits(word) && word.size() > 1 && word[0] == '0');
    // "040" skips ReadBand because of its leading zero and goes on to the later tests; a lone "0"
    // is still offered as a band.
    if (std::optional<Band> band = bandWord ? ReadBand(word) : std::nullopt) {
      // The same band twice is the band; another is said as bands are written.
      if (filter.SpotBand && *filter.SpotBand != *band) return Refuse("Only one band: " + std::string(BandName(*band)));
      filter.SpotBand = band;
      continue;
    }
    if (std::optional<SpotMode> mode = ReadMode(word)) {
      if (filter.Mode && *filter.Mode != *mode) return Refuse("Only one mode: " + Shown(word));
      filter.Mode = mode;
      continue;
    }
    // Tested before the prefix, so "SA" or "OC" typed alone names the continent and not calls that
    // begin with those letters.
    if (std::find(Continents.begin(), Continents.end(), word) != Continents.end()) {
      if (!filter.Continent.empty() && filter.Continent != word) return Refuse("Only one continent: " + Shown(word));
      filter.Continent = word;
      continue;
    }
    BearingText bearing = ReadBearingText(word);
    // Refused ends the reading with the help text; a word that is neither Refused nor a Sector may
    // still be a prefix.
    if (bearing.Kind == BearingTextKind::Refused) return Refuse(BearingTextHelp);
    if (bearing.Kind == BearingTextKind::Sector) {
      // A second sector is refused even when it equals the first, unlike a repeated band, mode,
      // continent or prefix.
      if (filter.Sector) return Refuse("Only one bearing or sector: " + Shown(word));
      filter.Sector = bearing.Sector;
      continue;
    }
    // The prefix comes last because almost any word of letters and digits would fit it.
    if (!IsPrefixText(word)) return Refuse("Not a band, mode, continent, bearing or prefix: \"" + Shown(word) + "\"");
    if (!filter.Prefix.empty() && filter.Prefix != word) return Refuse("Only one prefix: " + Shown(word));
    filter.Prefix = word;
  }
  // Reached when no word was refused, and so also for an empty text, which gives a filter that
  // passes every spot.
  read.Ok = true;
  return read;
}

std::string SpotFilterText(const SpotFilter& filter) {
  std::vector<std::string> parts;
  if (filter.Sector) {
    // Always as a sector, so that one bearing (20-20) is never read as a
    // beam's width or a band.
    std::string sector = filter.Sector->LongPath ? "L" : "";
    // A long-path sector from 80 to 100 comes out as "L80-100".
    sector += std::to_string(filter.Sector->First) + "-" + std::to_string(filter.Sector->Last);
    parts.push_back(sector);
  }
  if (!filter.Prefix.empty()) parts.push_back(filter.Prefix);
  if (filter.SpotBand) parts.emplace_back(BandName(*filter.SpotBand));
  if (filter.Mode) parts.emplace_back(ModeName(*filter.Mode));
  if (!filter.Continent.empty()) parts.push_back(filter.Continent);
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : " ") + part;
  return text;
}

bool SpotPasses(const SpotFilter& filter, const Spot& spot, const SpotAnswer& answer, const ListStation& station) {
  if (filter.SpotBand && spot.SpotBand != *filter.SpotBand) return false;
  if (filter.Mode && spot.Mode != *filter.Mode) return false;
  if (!filter.Continent.empty() && (!answer.HasCountry || answer.Continent != filter.Continent)) return false;
  // Either match is enough: with "JA", a call beginning with JA passes even without a country, and
  // another call passes if the prefix that answered for it begins with JA.
  if (!filter.Prefix.empty() && !spot.Call.starts_with(filter.Prefix) &&
      !(answer.HasCountry && answer.Prefix.starts_with(filter.Prefix)))
    return false;
  if (filter.Sector) {
    // Without a country, Position and Paths hold no computed place, so this test must come before
    // PlaceInSector.
    if (!answer.HasCountry) return false;
    if (!PlaceInSector(*filter.Sector, station, answer.Position, answer.Paths.ShortBearing)) return false;
  }
  return true;
}

}  // namespace tarvek
