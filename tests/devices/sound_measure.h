// Measuring rendered samples as a listener would hear them: where the wave
// crosses zero, its frequency, the stretches that sound, and WAV files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/console/speaker.h"
#include "system/devices/square_wave.h"

namespace tarvek {

using Samples = std::vector<std::int16_t>;

// Positions (in samples, between two samples) where the wave changes sign in [begin, end).
std::vector<double> ZeroCrossings(const Samples& samples, std::size_t begin, std::size_t end);

// The frequency from the first to the last zero crossing in [begin, end); 0 with fewer than two.
double MeasuredFrequency(const Samples& samples, std::size_t begin, std::size_t end, int sampleRate);

// Runs of sound [Begin, End) separated by at least minSilence zero samples.
struct Stretch {
  std::size_t Begin = 0;
  std::size_t End = 0;
};
std::vector<Stretch> SoundingStretches(const Samples& samples, std::size_t minSilence);

// The longest run of samples quieter than level inside [begin, end).
std::size_t LongestQuietRun(const Samples& samples, std::size_t begin, std::size_t end, int level);

struct WavFile {
  int SampleRate = 0;
  int Channels = 0;
  int BitsPerSample = 0;
  Samples Data;
};
// Reads a PCM WAV file; false when it is not one.
bool ReadWav(const std::string& path, WavFile& wav);

// The start tone: 600 to 2000 Hz in steps of 100, each for f / 2000 clock ticks.
std::vector<Sound> StartToneSounds();
inline constexpr double StartToneSeconds = 9.75 / 18.2;

// Renders a run of sounds on a fresh wave and fades out its end; bounds gets
// where each sound begins, and the end.
Samples RenderRun(const std::vector<Sound>& sounds, std::vector<std::size_t>* bounds = nullptr);

}  // namespace tarvek
