/*
 * Turns a resolved callsign into the text shown for it: lines held to a fixed width, or uncut
 * phrases for messages. DescribeResolution and ResolutionReason share their wording through
 * ResolutionWords and FileDate, so the line and the longer reason agree. Where a line has parts
 * that must survive, their length is taken off the width first and only the rest passes through
 * Fit.
 */
#include "model/answer/callsign_text.h"

#include <algorithm>

#include "model/typed/plain_text.h"

namespace tarvek {

namespace {

constexpr std::string_view Ellipsis = "...";

std::string FileDate(std::string_view version) {
  bool isDate =
      version.size() == 8 && std::all_of(version.begin(), version.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (isDate) {
    return " (CTY.DAT " + std::string(version.substr(0, 4)) + "-" + std::string(version.substr(4, 2)) + "-" +
           std::string(version.substr(6, 2)) + ")";
  }
  if (version.empty()) return " (CTY.DAT, undated)";
  return " (CTY.DAT " + Printable(version.substr(0, 12)) + ")";
}

// The dots count towards the width. A line that is too long needs a width of at least 3, as the
// unsigned subtraction would wrap below that.
std::string Fit(std::string line, std::size_t width) {
  if (line.size() <= width) return line;
  line.resize(width - Ellipsis.size());
  return line + std::string(Ellipsis);
}

std::string Place(const CallsignResult& result) {
  return Printable(result.EntityName) + (result.Dxcc ? "" : " (non-DXCC)");
}

}  // namespace

namespace {

// What DescribeResolution says after the call, without the file's date.
std::string ResolutionWords(const CallsignResult& result) {
  switch (result.How) {
    case CallResolution::ExactCall: return Place(result) + ", exact call " + result.Matched;
    case CallResolution::LongestPrefix: return Place(result) + ", by prefix " + result.Matched;
    case CallResolution::LocationPrefix: return Place(result) + ", by location prefix " + result.Matched;
    case CallResolution::CallAreaDigit:
      return Place(result) + ", as " + result.Searched + " by prefix " + result.Matched;
    case CallResolution::MaritimeMobile: return "maritime mobile, no country";
    case CallResolution::AeronauticalMobile: return "aeronautical mobile, no country";
    case CallResolution::NoMatch: break;
  }
  return "no country found";
}

}  // namespace

std::string DescribeResolution(const CallsignResult& result, std::string_view version) {
  std::string call = result.Call.empty() ? std::string("No callsign") : Printable(result.Call);
  std::string why = ResolutionWords(result);
  std::string tail = FileDate(version);
  // A call of more than half the line is cut first, so that the reason
  // stays; else the end of the line gives way.
  std::size_t room = ResolutionLineWidth - tail.size();
  constexpr std::size_t ShortestCall = 12;
  if (call.size() + 2 + why.size() > room && call.size() > room / 2) {
    // The comparison comes before the subtraction so that the unsigned room cannot wrap. With a
    // 21-character date, room is 57: a 40-character call with "no country found" (16) gets 57 - 16
    // - 2 = 39, and the line fills the room exactly.
    std::size_t callRoom = room > why.size() + 2 + ShortestCall ? room - why.size() - 2 : ShortestCall;
    call = Fit(call, std::min(call.size(), callRoom));
  }
  return Fit(call + ": " + why, room) + tail;
}

std::string ResolutionReason(const CallsignResult& result, std::string_view version) {
  return ResolutionWords(result) + FileDate(version);
}

std::string DescribeStoredAnswer(const CallsignResult& result, StoredRowWay way, std::string_view storedPrefix,
                                 std::string_view version) {
  std::string head = Printable(result.Call) + ": " + Place(result);
  std::string how = way == StoredRowWay::CallArea ? ", QTH.DAT call area " : ", QTH.DAT prefix ";
  how += Printable(storedPrefix);
  std::string tail = FileDate(version);
  // Only the call and country give way. For prefix W6 and a 21-character date, 78 - 19 - 21 leaves
  // 38 characters for them.
  return Fit(head, ResolutionLineWidth - how.size() - tail.size()) + how + tail;
}

std::string AnsweredByText(const CallsignResult& result, StoredRowWay way, std::string_view storedPrefix) {
  // The stored row is tested before result.How, since the country file's entry did not supply the
  // position then.
  if (way == StoredRowWay::CallArea) return "QTH.DAT call area " + Printable(storedPrefix);
  if (way == StoredRowWay::Prefix) return "QTH.DAT prefix " + Printable(storedPrefix);
  std::string matched = Printable(result.Matched);
  // The words "exact call" already say what the '=' mark means.
  if (!matched.empty() && matched.front() == '=') matched.erase(0, 1);
  switch (result.How) {
    case CallResolution::ExactCall: return "CTY.DAT exact call " + matched;
    case CallResolution::LongestPrefix: return "CTY.DAT prefix " + matched;
    case CallResolution::LocationPrefix: return "CTY.DAT location prefix " + matched;
    case CallResolution::CallAreaDigit: return "CTY.DAT prefix " + matched + " for " + Printable(result.Searched);
    case CallResolution::MaritimeMobile:
    case CallResolution::AeronauticalMobile:
    case CallResolution::NoMatch: break;
  }
  return "";
}

std::string CountryText(const CallsignResult& result) { return Place(result); }

std::string DescribeMissingCountryFile() { return "No country file (CTY.DAT) was found."; }

std::string DescribeUnusableCountryFile(std::string_view reason) {
  return Fit("The country file was found but not used: " + Printable(reason) + ".", ResolutionLineWidth);
}

}  // namespace tarvek
