// Turning the station's rotator without holding the screen: Turn starts a
// turn and Poll tells, at once, what the rotator has reported so far. The
// rotator is opened at the first Turn and worked by a thread of the
// session's own; a call that gets no answer in time is given up, never
// waited for.
//
// A page calls Turn when R is pressed, then Poll between its waits for a key
// (every 200 to 500 ms is right) for as long as Step is Turning, and shows
// RotatorReportLine(report). Arrived and Fault need no more polls; a fault
// is reported once, and the next Turn opens the rotator afresh.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "system/rotator/rotator_config.h"

namespace tarvek {

enum class RotatorStep {
  Idle,     // nothing asked yet
  Turning,  // a bearing was asked for and is being sent, or the rotator is on its way
  Arrived,  // the rotator stands still within RotatorArrivalTolerance of the bearing
  Fault,    // Message says what went wrong
};

// How near the bearing a rotator that has stopped counts as there.
inline constexpr double RotatorArrivalTolerance = 2.0;
// How long opening the rotator, sending it a bearing or asking where it
// stands may take before the session gives up on the answer.
inline constexpr std::chrono::milliseconds RotatorOpenLimit{3000};
inline constexpr std::chrono::milliseconds RotatorRequestLimit{2000};
// How often Poll asks the turning rotator where it stands.
inline constexpr std::chrono::milliseconds RotatorReadInterval{400};

struct RotatorReport {
  RotatorStep Step = RotatorStep::Idle;
  int Bearing = 0;        // the bearing of the last Turn, 0..359
  std::string Name;       // the rotator as messages name it: its device, host:port or model
  bool Opening = false;   // the rotator is being opened, before the bearing is sent
  bool Sent = false;      // the rotator has taken that bearing
  double Azimuth = 0;     // the bearing in the rotator's own range, the offset taken off, once Sent
  double MinAzimuth = 0;  // the rotator's range, once it is open
  double MaxAzimuth = 0;
  std::optional<double> Position;      // where the rotator last said it stands, in its own terms
  std::optional<int> PositionBearing;  // where the antenna points then: a bearing 0..359, the offset added
  std::string Message;                 // Fault: one line of at most RotatorMessageWidth characters
};

class RotatorSession {
 public:
  explicit RotatorSession(RotatorConfig config);
  // Returns at once: a call still waiting on the rotator is left to end by
  // itself (within hamlib's timeout, or the system's for a connect), and then
  // the rotator is closed.
  ~RotatorSession();
  RotatorSession(const RotatorSession&) = delete;
  RotatorSession& operator=(const RotatorSession&) = delete;

  // Starts a turn to bearing (degrees east of north, any whole number; taken
  // to 0..359). Returns at once. A newer Turn replaces one not yet sent.
  void Turn(int bearing);

  // Asks where the rotator stands now, opening it first where it is not
  // open (as a map that shows the antenna does once a second); returns at
  // once. The answer comes as Position in a later Poll, the Step unchanged,
  // or as a Fault. Nothing is asked while a turn waits to be sent.
  void Watch();

  // What the rotator has reported; returns at once. While turning, it also
  // asks the rotator for its position every RotatorReadInterval.
  RotatorReport Poll();

  struct Link;  // what the session and its thread share

 private:
  bool Start();    // a new link and its thread; false (and a fault in last_) when no thread can be had
  void Abandon();  // ends the link: the thread is joined when idle, else left to end by itself

  RotatorConfig config_;
  std::shared_ptr<Link> link_;
  std::thread worker_;
  RotatorReport last_;  // the last report, kept when the link is given up
};

}  // namespace tarvek
