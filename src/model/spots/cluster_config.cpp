/*
 * Reads where to find a cluster, from the configuration file or from a HOST:PORT text, and writes
 * such an address back as text. Both readers share the checks of host and port and answer with a
 * ClusterSetup: Ready with its Config, or Fault with a Message. A missing file, or one with no
 * entry, gives a default ClusterSetup instead of a fault. Within the file the path runs from lines
 * to fields to ParseEntry, and only the first line that has fields counts.
 */
#include "model/spots/cluster_config.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <vector>

#include "model/records/plain_file.h"

namespace tarvek {

namespace {

constexpr std::size_t LargestConfig = 64 * 1024;
constexpr std::size_t MessageWidth = 78;

// The carriage return counts as a blank, so lines ending in CR LF read like those ending in LF.
// The line feed is missing because the text is already split at it.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A '#' starts a comment only where a field would begin, so "host#1" stays one field. The fields
// are views into the line and must not outlive its text.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && IsBlank(line[at])) ++at;
    if (at == line.size() || line[at] == '#') break;
    std::size_t end = at;
    while (end < line.size() && !IsBlank(line[end])) ++end;
    fields.push_back(line.substr(at, end - at));
    at = end;
  }
  return fields;
}

std::string Shown(std::string_view text, std::size_t width) {
  std::string shown;
  for (char c : text) shown += (c < ' ' || c > '~') ? '?' : c;
  if (shown.size() > width) shown = shown.substr(0, width > 3 ? width - 3 : 0) + "...";
  return shown;
}

// Line number 0 stands for a fault of the file as a whole, and the message then names no line.
ClusterSetup Faulty(int lineNumber, const std::string& why, std::string_view field = {}) {
  ClusterSetup setup;
  setup.State = ClusterSetupState::Fault;
  std::string text =
      std::string(ClusterConfigName) + (lineNumber > 0 ? " line " + std::to_string(lineNumber) : "") + ": " + why;
  if (!field.empty()) {
    // The field gets what the text and two quotes leave of the 78: after 50 characters, 26 remain.
    // It gets at least 5, and the last cut below still holds the whole to the width.
    std::size_t room = text.size() + 2 < MessageWidth ? MessageWidth - text.size() - 2 : 5;
    text += "\"" + Shown(field, std::max<std::size_t>(room, 5)) + "\"";
  }
  setup.Message = Shown(text, MessageWidth);
  return setup;
}

// A host name of letters, digits, '-' and '.', its labels at most 63
// long and the whole at most 253; or a dotted IPv4 address.
bool IsHostName(std::string_view host) {
  if (host.empty() || host.size() > 253 || host.front() == '.' || host.front() == '-') return false;
  // Characters since the last dot. A dot right after another finds 0 and is refused, while a
  // single dot at the end passes.
  std::size_t label = 0;
  for (char c : host) {
    if (c == '.') {
      if (label == 0) return false;
      label = 0;
      continue;
    }
    if (!IsLetter(c) && !IsDigit(c) && c != '-') return false;
    if (++label > 63) return false;
  }
  // Digits and dots alone are an IPv4 address, and must be one.
  if (std::all_of(host.begin(), host.end(), [](char c) { return IsDigit(c) || c == '.'; })) {
    in_addr address{};
    return inet_pton(AF_INET, std::string(host).c_str(), &address) == 1;
  }
  return true;
}

bool IsIpv6(std::string_view host) {
  in6_addr address{};
  return host.size() < 64 && inet_pton(AF_INET6, std::string(host).c_str(), &address) == 1;
}

// The host as written: a name, an IPv4 address, or "[IPv6]". Its text
// without brackets, or empty when it is none of them.
std::string ReadHost(std::string_view field) {
  if (field.starts_with('[')) {
    // At least one character must stand between the brackets.
    if (field.size() < 3 || field.back() != ']') return {};
    std::string_view inner = field.substr(1, field.size() - 2);
    return IsIpv6(inner) ? std::string(inner) : std::string();
  }
  return IsHostName(field) ? std::string(field) : std::string();
}

bool ReadPort(std::string_view field, int& port) {
  // At most five digits means at most 99999, which fits an int, so from_chars needs no check of
  // its result. Leading zeros are accepted: "00080" is 80.
  if (field.empty() || field.size() > 5 || !std::all_of(field.begin(), field.end(), IsDigit)) return false;
  int value = 0;
  std::from_chars(field.data(), field.data() + field.size(), value);
  if (value < 1 || value > 65535) return false;
  port = value;
  return true;
}

// Wants at least one letter and one digit and stores the call in capitals: "n0call-2" becomes
// "N0CALL-2". When it returns false, call is unchanged.
bool ReadCall(std::string_view field, std::string& call) {
  if (field.empty() || field.size() > 20) return false;
  if (!std::all_of(field.begin(), field.end(),
                   [](char c) { return IsLetter(c) || IsDigit(c) || c == '/' || c == '-'; }))
    return false;
  if (!std::any_of(field.begin(), field.end(), IsDigit) || !std::any_of(field.begin(), field.end(), IsLetter))
    return false;
  call.assign(field);
  for (char& c : call)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return true;
}

ClusterSetup ParseEntry(int lineNumber, const std::vector<std::string_view>& fields) {
  if (fields.size() < 2) return Faulty(lineNumber, "needs HOST PORT [CALL], e.g. dxc.example.org 7300 N0CALL");
  if (fields.size() > 3) return Faulty(lineNumber, "takes HOST PORT [CALL], nothing after: ", fields[3]);
  ClusterSetup setup;
  ClusterConfig& config = setup.Config;
  config.LineNumber = lineNumber;
  config.Host = ReadHost(fields[0]);
  if (config.Host.empty()) {
    // ReadHost refuses a bare IPv6 address because of its colons; it is recognised here only to
    // show the user the bracketed form.
    if (IsIpv6(fields[0]))
      return Faulty(lineNumber, "an IPv6 address goes in brackets: ", "[" + std::string(fields[0]) + "]");
    return Faulty(lineNumber, "no host name or address: ", fields[0]);
  }
  if (!ReadPort(fields[1], config.Port)) return Faulty(lineNumber, "the port is 1 to 65535, not ", fields[1]);
  // Without a third field, Call keeps its default. Faulty builds a new setup, so a half-read
  // Config does not leave with a fault.
  if (fields.size() == 3 && !ReadCall(fields[2], config.Call)) return Faulty(lineNumber, "no callsign: ", fields[2]);
  setup.State = ClusterSetupState::Ready;
  return setup;
}

}  // namespace

ClusterSetup ParseClusterConfig(std::string_view text) {
  // The UTF-8 byte order mark, which would otherwise become part of the first field.
  constexpr std::string_view mark = "\xEF\xBB\xBF";
  while (text.starts_with(mark)) text.remove_prefix(mark.size());
  int lineNumber = 0;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    // On a last line without a line feed, end is npos and substr takes all that is left.
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Blank and comment lines count too, so the number in a message matches the line in an editor.
    ++lineNumber;
    std::vector<std::string_view> fields = Fields(line);
    if (!fields.empty()) return ParseEntry(lineNumber, fields);
  }
  return ClusterSetup{};
}

ClusterSetup ReadClusterConfig(const std::filesystem::path& directory) {
  std::vector<std::uint8_t> bytes;
  // Asks for one byte beyond the limit, so that a file that is too large can be told from one that
  // just fits.
  int error = ReadFileStart(directory / ClusterConfigName, LargestConfig + 1, bytes);
  if (error == ENOENT) return ClusterSetup{};
  if (error != 0) return Faulty(0, ReadFailureText(error));
  if (bytes.size() > LargestConfig) return Faulty(0, "it is larger than 64 KiB; it needs one line");
  return ParseClusterConfig(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

ClusterSetup ReadClusterAddress(std::string_view text) {
  // The last colon divides host and port, since an IPv6 host has colons of its own: "[::1]:7300"
  // gives "[::1]" and "7300". Without brackets, "::1:7300" leaves the host "::1", which ReadHost
  // refuses.
  std::size_t colon = text.rfind(':');
  std::string_view host = colon == std::string_view::npos ? text : text.substr(0, colon);
  std::string_view port = colon == std::string_view::npos ? std::string_view() : text.substr(colon + 1);
  ClusterSetup setup;
  // Starts as a fault and turns Ready only after all checks. On a fault, Config may already hold
  // the host, so callers must go by State.
  setup.State = ClusterSetupState::Fault;
  ClusterConfig& config = setup.Config;
  config.Host = ReadHost(host);
  if (colon == std::string_view::npos || config.Host.empty() || !ReadPort(port, config.Port)) {
    setup.Message = "--cluster takes HOST:PORT or [IPv6]:PORT, not \"" + Shown(text, 40) + "\"";
    return setup;
  }
  setup.State = ClusterSetupState::Ready;
  return setup;
}

std::string ClusterAddressText(const ClusterConfig& config) {
  // ReadHost lets a colon through only in an IPv6 address, whose brackets it removes. They are put
  // back here, so the text can be read by ReadClusterAddress again.
  bool ipv6 = config.Host.find(':') != std::string::npos;
  return (ipv6 ? "[" + config.Host + "]" : config.Host) + ":" + std::to_string(config.Port);
}

}  // namespace tarvek
