/*
 * Sends the rotator to a bearing and blocks until it arrives, reports a fault or stops moving. One
 * session is polled about three times a second, and the times of the last movement and of the
 * first report marked Sent decide when to give up.
 */
#include "programs/trvbeam/rotator_turn.h"

#include <cmath>
#include <optional>
#include <thread>

#include "system/rotator/rotator_line.h"
#include "system/rotator/rotator_session.h"

namespace tarvek {

TurnResult TurnRotatorAndWait(const RotatorConfig& config, int bearing) {
  RotatorSession session(config);
  session.Turn(bearing);
  std::optional<double> lastPosition;
  auto stillSince = std::chrono::steady_clock::now();
  std::optional<std::chrono::steady_clock::time_point> sentAt;
  while (true) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    RotatorReport report = session.Poll();
    switch (report.Step) {
      case RotatorStep::Arrived: return {true, RotatorReportLine(report)};
      case RotatorStep::Fault: return {false, report.Message};
      case RotatorStep::Idle:
      case RotatorStep::Turning: break;
    }
    // A rotator that has stopped short of the bearing (its own end stop, a
    // jam) would be waited for for ever: it counts as stopped.
    auto now = std::chrono::steady_clock::now();
    // The comparison is with the last position kept, not the last one read, so slow movement adds
    // up: at 0.2 degrees a poll, the third poll counts as movement.
    if (report.Position && (!lastPosition || std::fabs(*report.Position - *lastPosition) >= 0.5)) {
      lastPosition = report.Position;
      stillSince = now;
    }
    if (report.Sent && !sentAt) sentAt = now;
    // Without a position, stillness cannot be judged, so this limit runs from the first report
    // marked Sent.
    if (sentAt && !lastPosition && now - *sentAt >= RotatorStallLimit) {
      return {false, "Rotator: took " + std::to_string(report.Bearing) + " degrees but does not say where it stands"};
    }
    if (report.Sent && lastPosition && now - stillSince >= RotatorStallLimit) {
      return {false, "Rotator: stopped at " + std::to_string(report.PositionBearing.value_or(0)) +
                         " degrees, short of " + std::to_string(report.Bearing)};
    }
  }
}

}  // namespace tarvek
