/*
 * Words the rotator's line from the bearings on offer or from a RotatorReport. The report's Step
 * picks the text; within Turning, Opening is tested before Sent, so a link opened afresh in
 * mid-turn shows as opening.
 */
#include "system/rotator/rotator_line.h"

#include <cmath>
#include <cstdio>

namespace tarvek {

namespace {

std::string SentAs(const RotatorReport& report) {
  std::string text = "Rotator: sent " + std::to_string(report.Bearing) + " degrees";
  // Compared in whole degrees: 272.6 for bearing 273 adds nothing, while -87 gives "sent 273
  // degrees (as -87)".
  long azimuth = std::lround(report.Azimuth);
  // A rotator that counts its own way is shown the number it was given.
  if (azimuth != report.Bearing) text += " (as " + std::to_string(azimuth) + ")";
  return text;
}

}  // namespace

std::string RotatorOfferLine(int shortPathBearing, std::optional<int> longPathBearing) {
  std::string line = "R turns the rotator to " + std::to_string(shortPathBearing) + " degrees";
  if (longPathBearing) line += ", L to the long path, " + std::to_string(*longPathBearing);
  return line;
}

std::string RotatorReportLine(const RotatorReport& report) {
  std::string line;
  switch (report.Step) {
    case RotatorStep::Idle: return "";
    case RotatorStep::Fault: return ShownRotatorText(report.Message, RotatorMessageWidth);
    case RotatorStep::Turning:
      if (report.Opening) {
        line = "Rotator: opening " + report.Name + " for " + std::to_string(report.Bearing) + " degrees";
        break;
      }
      if (!report.Sent) return "Rotator: sending " + std::to_string(report.Bearing) + " degrees";
      line = SentAs(report);
      // Each Turn starts from a fresh report, so this part is missing until the first reading
      // comes in.
      if (report.PositionBearing) line += ", now at " + std::to_string(*report.PositionBearing);
      break;
    case RotatorStep::Arrived:
      line = SentAs(report) + ", stands at " + std::to_string(report.PositionBearing.value_or(report.Bearing));
      break;
  }
  // The device name can make the line too long, so the finished text is cut once more.
  return ShownRotatorText(line, RotatorMessageWidth);
}

}  // namespace tarvek
