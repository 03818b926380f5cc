// Tones and the melody on the speaker; each sound waits for the one before it.
#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime/console/console.h"
#include "runtime/console/console_errors.h"
#include "runtime/console/console_state.h"

namespace tarvek {

namespace {

// Converts ticks to seconds: 91 ticks last 5 seconds.
constexpr double TicksPerSecond = 18.2;

// Queues one sound, then waits until the speaker is ready. The wait runs in slices of at most 10
// ms, so that keys are buffered and the speaker is asked again often enough to move its samples
// on.
void Play(const Sound& sound) {
  ConsoleState& c = Console();
  CheckEvents();
  c.Backend->Present(c.Grid, c.Cursor);
  try {
    c.Sound->Start(sound, c.Backend->NowMs());
    for (int left = c.Sound->MillisecondsUntilReady(c.Backend->NowMs()); left > 0;
         left = c.Sound->MillisecondsUntilReady(c.Backend->NowMs())) {
      PumpInput(std::min(left, 10));
    }
  } catch (const BreakRequested&) {
    // Without this the queued sound would play on while the break travels up.
    c.Sound->Stop();
    throw;
  }
}

}  // namespace

void PlayTone(int frequency, double ticks) {
  // The negated comparison also refuses NaN.
  if (!(ticks >= 0) || !std::isfinite(ticks) || ticks > 65535) Fail("Illegal function call", "PlayTone");
  Play(Sound{static_cast<double>(std::max(frequency, 0)), ticks / TicksPerSecond});
}

void PlayMelody(std::string_view melody) {
  std::vector<Sound> sounds;
  if (!ParseMelody(melody, sounds)) Fail("Illegal function call", "PlayMelody");
  for (const Sound& sound : sounds) Play(sound);
}

}  // namespace tarvek
