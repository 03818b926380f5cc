// Square-wave samples for the speaker's tones and rests: 16-bit mono PCM whose
// phase runs on from tone to tone, with short fades where sound starts and stops.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/console/speaker.h"

namespace tarvek {

inline constexpr int SquareWaveRate = 48000;
// A fade at the edges of a sounding stretch, so that it starts and stops without a click.
inline constexpr double FadeSeconds = 0.0015;

// Where a run of sounds has got to; one per stream of samples.
struct SquareWave {
  int SampleRate = SquareWaveRate;
  double Amplitude = 6000;           // of the full wave, out of 32767
  double Phase = 0;                  // cycles into the current tone, 0 to 1
  double CarriedSamples = 0;         // the fraction of a sample owed to the next sound
  bool Sounding = false;             // the last samples are of a tone not yet faded out
  std::int64_t SoundingSamples = 0;  // samples since that tone's stretch began
};

// Samples in a fade at the wave's rate.
int FadeSamples(const SquareWave& wave);

// The number of samples of a sound of that length that starts now. Fractions
// of a sample are carried on, so that the counts of a run add up to its length.
std::int64_t TakeSampleCount(SquareWave& wave, double seconds);

// Appends count samples of a tone, or of silence for a frequency that cannot
// sound (0, or at or above half the sample rate). A tone that starts a stretch
// fades in; silence fades out the tone before it first, whose last samples
// must still be at the end of samples.
void AppendSamples(SquareWave& wave, double frequencyHz, std::int64_t count, std::vector<std::int16_t>& samples);

// Fades out the tone that ends at the end of samples; nothing when none sounds.
void FadeOut(SquareWave& wave, std::vector<std::int16_t>& samples);

// Appends a whole sound. The last tone of a run stays unfaded until FadeOut or
// a rest, so that a tone that follows goes on without a break.
void RenderSound(const Sound& sound, SquareWave& wave, std::vector<std::int16_t>& samples);

}  // namespace tarvek
