// Fuzzes the text of ROTATOR.CFG through its parser and the check against
// hamlib's list of models (nothing is opened), under AddressSanitizer and
// UBSan.
//
// Input: the file's bytes.
//
// Invariants, for the parsed entry and for the checked one alike:
// - the result is no rotator, a ready entry or a fault, nothing else;
// - no rotator exactly when every line (after the byte-order marks the text
//   may begin with) is blank or a comment, and then there is no message;
// - else the entry stands on the first other line: a ready entry holds its
//   number, and a fault's message begins "ROTATOR.CFG line N: " with it;
// - a fault's message is one line of printable ASCII, not empty, at most 78
//   characters;
// - a ready parse holds the line's fields exactly: the model is the first
//   (1 to 999999999), the device the second or none, the serial speed the
//   third or 0, and no more fields and no further settings follow;
// - the check keeps what is no rotator, and keeps a ready entry as it is or
//   turns it into a fault of the same line;
// - the same text gives the same result again, and so does the text with a
//   byte-order mark before it, or with CR LF for each LF.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "system/rotator/rotator_config.h"

namespace tarvek {

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// The line number of the first line with a field (one that does not start a
// comment), with its fields; 0 when there is none.
struct Entry {
  int LineNumber = 0;
  std::vector<std::string_view> Fields;
};

Entry FirstEntry(std::string_view text) {
  while (text.starts_with(ByteOrderMark)) text.remove_prefix(ByteOrderMark.size());
  Entry entry;
  int lineNumber = 0;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++lineNumber;
    std::size_t at = 0;
    while (true) {
      while (at < line.size() && IsBlank(line[at])) ++at;
      if (at == line.size() || line[at] == '#') break;
      std::size_t stop = at;
      while (stop < line.size() && !IsBlank(line[stop])) ++stop;
      entry.Fields.push_back(line.substr(at, stop - at));
      at = stop;
    }
    if (!entry.Fields.empty()) {
      entry.LineNumber = lineNumber;
      return entry;
    }
  }
  return entry;
}

// The value of a field of one to nine digits; -1 for any other field.
long DigitsValue(std::string_view field) {
  if (field.empty() || field.size() > 9) return -1;
  long value = 0;
  for (char c : field) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::string Described(const RotatorSetup& setup) {
  const char* states[] = {"None", "Ready", "Fault"};
  auto state = static_cast<std::size_t>(setup.State);
  return std::string(state < 3 ? states[state] : "?") + " model " + std::to_string(setup.Config.Model) + " device " +
         Quoted(setup.Config.Device) + " speed " + std::to_string(setup.Config.SerialSpeed) + " line " +
         std::to_string(setup.Config.LineNumber) + " settings " + std::to_string(setup.Config.Settings.size()) +
         " message " + Quoted(setup.Message);
}

bool Same(const RotatorSetup& a, const RotatorSetup& b) {
  if (a.State != b.State || a.Message != b.Message) return false;
  if (a.State != RotatorSetupState::Ready) return true;
  return a.Config.Model == b.Config.Model && a.Config.Device == b.Config.Device &&
         a.Config.SerialSpeed == b.Config.SerialSpeed && a.Config.LineNumber == b.Config.LineNumber &&
         a.Config.Settings == b.Config.Settings;
}

// What holds for any result of the text whose first entry is entry.
void CheckResult(const RotatorSetup& setup, const Entry& entry, std::string_view text) {
  auto about = [&] { return Quoted(text) + " gives " + Described(setup); };
  Require(setup.State == RotatorSetupState::None || setup.State == RotatorSetupState::Ready ||
              setup.State == RotatorSetupState::Fault,
          "the result is no rotator, a ready entry or a fault", about);
  Require((setup.State == RotatorSetupState::None) == (entry.LineNumber == 0),
          "no rotator exactly when every line is blank or a comment", about);
  if (setup.State == RotatorSetupState::None) {
    Require(setup.Message.empty(), "no rotator has no message", about);
    return;
  }
  if (setup.State == RotatorSetupState::Ready) {
    Require(setup.Message.empty(), "a ready entry has no message", about);
    Require(setup.Config.LineNumber == entry.LineNumber, "a ready entry holds the number of its line", about);
    return;
  }
  const std::string& message = setup.Message;
  Require(!message.empty() && message.size() <= RotatorMessageWidth, "a fault's message is 1 to 78 characters", about);
  for (char c : message) Require(c >= ' ' && c <= '~', "a fault's message is printable ASCII", about);
  std::string named = std::string(RotatorConfigName) + " line " + std::to_string(entry.LineNumber) + ": ";
  Require(message.starts_with(named), "a fault names the entry's line", about);
}

void CheckReadyParse(const RotatorSetup& parsed, const Entry& entry, std::string_view text) {
  auto about = [&] { return Quoted(text) + " gives " + Described(parsed); };
  const RotatorConfig& config = parsed.Config;
  const std::vector<std::string_view>& fields = entry.Fields;
  Require(fields.size() <= 3, "a ready entry has at most three fields", about);
  long model = DigitsValue(fields[0]);
  Require(model >= 1 && config.Model == model, "the model is the first field, 1 to 999999999", about);
  Require(config.Device == (fields.size() > 1 ? fields[1] : std::string_view()), "the device is the second field",
          about);
  long speed = fields.size() > 2 ? DigitsValue(fields[2]) : 0;
  Require((fields.size() <= 2 || speed >= 1) && config.SerialSpeed == speed, "the serial speed is the third field",
          about);
  Require(config.Settings.empty(), "ROTATOR.CFG sets no further settings", about);
}

std::string WithCrLf(std::string_view text) {
  std::string crlf;
  for (char c : text) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  return crlf;
}

void CheckSameAs(const RotatorSetup& setup, const RotatorSetup& other, const char* invariant, std::string_view text,
                 std::string_view otherText) {
  Require(Same(setup, other), invariant, [&] {
    return Quoted(text) + " gives " + Described(setup) + "\n  " + Quoted(otherText) + " gives " + Described(other);
  });
}

}  // namespace

}  // namespace tarvek

// The entry point stands outside the namespace and takes its names.
using namespace tarvek;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  Entry entry = FirstEntry(text);

  RotatorSetup parsed = ParseRotatorConfig(text);
  CheckResult(parsed, entry, text);
  if (parsed.State == RotatorSetupState::Ready) CheckReadyParse(parsed, entry, text);

  RotatorSetup checked = RotatorSetupOfText(text);
  CheckResult(checked, entry, text);
  CheckSameAs(checked, CheckRotatorModel(parsed), "the checked text is the parse, checked", text, text);
  if (parsed.State != RotatorSetupState::Fault && checked.State != RotatorSetupState::Fault) {
    CheckSameAs(checked, parsed, "the check keeps what it does not refuse", text, text);
  }
  Require(parsed.State != RotatorSetupState::Fault || Same(checked, parsed), "the check keeps a fault of the parse",
          [&] { return Quoted(text) + " parses to " + Described(parsed) + ", checked " + Described(checked); });

  CheckSameAs(ParseRotatorConfig(text), parsed, "the same text parses the same again", text, text);
  CheckSameAs(RotatorSetupOfText(text), checked, "the same text checks the same again", text, text);

  std::string marked = std::string(ByteOrderMark) + std::string(text);
  CheckSameAs(ParseRotatorConfig(marked), parsed, "a byte-order mark before the text changes nothing", marked, text);
  CheckSameAs(RotatorSetupOfText(marked), checked, "a byte-order mark before the text changes nothing (checked)",
              marked, text);

  std::string crlf = WithCrLf(text);
  CheckSameAs(ParseRotatorConfig(crlf), parsed, "CR LF for each LF changes nothing", crlf, text);
  CheckSameAs(RotatorSetupOfText(crlf), checked, "CR LF for each LF changes nothing (checked)", crlf, text);
  return 0;
}
