/*
 * Sorts the default queue into raw, driven or unknown from the text lpoptions prints. The text is
 * first split into a map of names and values, and the answer is then read from that map: options
 * that ask for raw jobs are looked at first, the printer's model only after them.
 */
#include "system/devices/print_queue.h"

#include <map>
#include <string>

namespace tarvek {

namespace {

// The options as lpoptions writes them: name, or name=value, where a value
// may be quoted with ' or " and may escape any character with a backslash.
std::map<std::string, std::string> ParseOptions(std::string_view text) {
  std::map<std::string, std::string> options;
  std::size_t i = 0;
  auto blank = [&](std::size_t at) { return text[at] == ' ' || text[at] == '\t' || text[at] == '\n'; };
  while (i < text.size()) {
    while (i < text.size() && blank(i)) ++i;
    std::string name;
    while (i < text.size() && !blank(i) && text[i] != '=') name.push_back(text[i++]);
    std::string value;
    if (i < text.size() && text[i] == '=') {
      ++i;
      char quote = 0;
      while (i < text.size() && (quote != 0 || !blank(i))) {
        char c = text[i++];
        // An escape counts inside either kind of quote too; a backslash that ends the text stands
        // for itself.
        if (c == '\\' && i < text.size()) {
          value.push_back(text[i++]);
        } else if (quote == 0 && (c == '\'' || c == '"')) {
          quote = c;
        } else if (c == quote) {
          quote = 0;
        } else {
          value.push_back(c);
        }
      }
    }
    // A name given twice keeps its last value; a value without a name is read past and dropped.
    if (!name.empty()) options[name] = value;
  }
  return options;
}

}  // namespace

QueueKind QueueKindFromOptions(std::string_view text) {
  std::map<std::string, std::string> options = ParseOptions(text);
  auto raw = options.find("raw");
  // A bare raw has an empty value and so counts as asked.
  bool rawAsked = raw != options.end() && raw->second != "false" && raw->second != "no" && raw->second != "off";
  auto format = options.find("document-format");
  if (rawAsked || (format != options.end() && format->second == "application/vnd.cups-raw")) {
    return QueueKind::Raw;
  }
  auto model = options.find("printer-make-and-model");
  if (model == options.end() || model->second.empty()) return QueueKind::Unknown;
  return model->second == "Local Raw Printer" ? QueueKind::Raw : QueueKind::WithDriver;
}

}  // namespace tarvek
