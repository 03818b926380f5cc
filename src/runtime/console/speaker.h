// The speaker: sounds queued one after another, and a silent speaker that keeps their time.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace tarvek {

// One tone or rest (frequency 0) of a length in seconds.
struct Sound {
  double FrequencyHz = 0;
  double Seconds = 0;
};

class Speaker {
 public:
  virtual ~Speaker() = default;
  // Queues a sound to start when the ones queued before it have ended.
  virtual void Start(const Sound& sound, std::int64_t nowMs) = 0;
  // Milliseconds until the caller may go on (0: now). A speaker that plays
  // while this is asked moves its samples on here.
  virtual int MillisecondsUntilReady(std::int64_t nowMs) = 0;
  // Drops everything queued and falls silent.
  virtual void Stop() = 0;
};

// Plays nothing but takes as long as the sounds would: each call waits until
// the sound before it has ended, so screens keep the same pace without sound.
class SilentSpeaker : public Speaker {
 public:
  void Start(const Sound& sound, std::int64_t nowMs) override;
  int MillisecondsUntilReady(std::int64_t nowMs) override;
  void Stop() override;

 private:
  double endMs_ = 0;
};

// The sounds of a melody in the PC's music language: T tempo, L length,
// O octave, N note (0 a rest), A-G with # + - and lengths and dots, P pause,
// < and >, MN ML MS. Returns false on anything else.
bool ParseMelody(std::string_view melody, std::vector<Sound>& sounds);

// The frequency of note n (1-84) of the PC's scale; note 1 is the C of 65.4 Hz.
double NoteFrequency(int note);

}  // namespace tarvek
