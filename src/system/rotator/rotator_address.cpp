/*
 * Splits a written rotctld address by its form alone, then, in a separate step, has the system
 * resolve the host. CheckRotatorModel needs only the first step, so a config can be checked
 * without a name lookup. A refused form comes back as an empty optional, a failed lookup as one
 * line in Fault with an empty list.
 */
#include "system/rotator/rotator_address.h"

#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "system/rotator/rotator_config.h"

namespace tarvek {

namespace {

// At most five digits keeps the sum well inside an int. Leading zeros pass, so "00080" counts as
// 80, while "0" and "65536" are refused.
bool IsPort(std::string_view port) {
  if (port.empty() || port.size() > 5) return false;
  if (!std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
  int number = 0;
  for (char c : port) number = number * 10 + (c - '0');
  return number >= 1 && number <= 65535;
}

}  // namespace

std::optional<RotctldAddress> SplitRotctldAddress(std::string_view address) {
  RotctldAddress split;
  std::string_view host = address;
  std::string_view port;
  bool hasPort = false;
  if (address.starts_with('[')) {
    std::size_t close = address.find(']');
    if (close == std::string_view::npos || close == 1) return std::nullopt;
    host = address.substr(1, close - 1);
    for (char c : host) {
      if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') return std::nullopt;
    }
    std::string_view rest = address.substr(close + 1);
    if (!rest.empty()) {
      if (!rest.starts_with(':')) return std::nullopt;
      port = rest.substr(1);
      hasPort = true;
    }
  } else {
    // The first colon splits, so an IPv6 address without brackets fails: "fe80::1" leaves ":1" as
    // its port, and "::1" leaves an empty host.
    std::size_t colon = address.find(':');
    if (colon != std::string_view::npos) {
      host = address.substr(0, colon);
      port = address.substr(colon + 1);
      hasPort = true;
    }
    if (host.empty()) return std::nullopt;
    for (char c : host) {
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '_') return std::nullopt;
    }
  }
  // A colon with nothing after it is refused rather than given the default port.
  if (hasPort && !IsPort(port)) return std::nullopt;
  split.Host = std::string(host);
  split.Port = hasPort ? std::string(port) : RotctldDefaultPort;
  return split;
}

HostLookup LookUpRotctldHost(const RotctldAddress& address) {
  HostLookup lookup;
  addrinfo wanted{};
  wanted.ai_family = AF_UNSPEC;
  wanted.ai_socktype = SOCK_STREAM;
  wanted.ai_flags = AI_NUMERICSERV;
  addrinfo* found = nullptr;
  errno = 0;
  int code = getaddrinfo(address.Host.c_str(), address.Port.c_str(), &wanted, &found);
  lookup.Addresses.reset(found);
  if (code == 0) return lookup;
  lookup.Addresses.reset();
  std::string host = ShownRotatorText(address.Host, 28);
  switch (code) {
    case EAI_NONAME:
#ifdef EAI_NODATA
    case EAI_NODATA:
#endif
#ifdef EAI_ADDRFAMILY
    case EAI_ADDRFAMILY:
#endif
      // The prefix takes 22 columns, so 56 for the host fills the 78 exactly; the other messages
      // cut it to 28 to leave room for a reason.
      lookup.Fault = "Rotator: no such host " + ShownRotatorText(address.Host, 56);
      break;
    case EAI_AGAIN: lookup.Fault = "Rotator: cannot look up " + host + ": no name server answers"; break;
    case EAI_SYSTEM: lookup.Fault = "Rotator: cannot look up " + host + " (" + std::strerror(errno) + ")"; break;
    default: lookup.Fault = "Rotator: cannot look up " + host + " (" + gai_strerror(code) + ")"; break;
  }
  lookup.Fault = ShownRotatorText(lookup.Fault, RotatorMessageWidth);
  return lookup;
}

}  // namespace tarvek
