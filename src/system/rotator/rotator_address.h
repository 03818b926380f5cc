// A rotctld's address as ROTATOR.CFG writes it (host, host:port or
// [IPv6]:port), split into host and port, and the host looked up.
#pragma once

#include <netdb.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tarvek {

// The port a rotctld listens on when the address names none.
inline constexpr const char* RotctldDefaultPort = "4533";

struct RotctldAddress {
  std::string Host;  // a name, an IPv4 address, or an IPv6 address without its brackets
  std::string Port;  // 1 to 65535, RotctldDefaultPort where none was written
};

// The host and port of an address in the forms hamlib takes; none for any
// other form (hamlib prints its own complaint about those to the terminal).
std::optional<RotctldAddress> SplitRotctldAddress(std::string_view address);

struct AddressListFree {
  void operator()(addrinfo* list) const { freeaddrinfo(list); }
};
using AddressList = std::unique_ptr<addrinfo, AddressListFree>;

struct HostLookup {
  AddressList Addresses;  // empty on a fault
  std::string Fault;      // "Rotator: no such host ..." and the like; empty when found
};

// Looks the host up for a TCP connection to the port. Blocks for as long as
// the name service takes: the rotator's own thread calls it, never the screen's.
HostLookup LookUpRotctldHost(const RotctldAddress& address);

}  // namespace tarvek
