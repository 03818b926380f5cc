/*
 * Renders tones and rests as samples, one sound after another. RenderSound turns a length into a
 * whole number of samples and appends them, while the SquareWave passed along keeps the phase, the
 * rounding remainder and the fade state between calls. Sounds therefore have to be rendered in
 * playing order with the same wave, and a run that ends on a tone needs FadeOut after it.
 */
#include "system/devices/square_wave.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarvek {

namespace {

// A raised-cosine fade: step 0 is the sample nearest silence.
double FadeGain(int step, int fadeSamples) {
  return 0.5 * (1.0 - std::cos(std::numbers::pi * (step + 0.5) / fadeSamples));
}

// The integral of a square wave of amplitude 1 from phase 0 to x (x >= 0).
double SquareIntegral(double x) {
  // Whole cycles cancel out, so only the fraction counts: 0.75 gives 0.25, half a cycle up less a
  // quarter down.
  double r = x - std::floor(x);
  return r < 0.5 ? r : 1.0 - r;
}

bool Audible(const SquareWave& wave, double frequencyHz) {
  // A frequency above 0 also keeps AppendSamples from dividing by a step of zero.
  return frequencyHz > 0 && frequencyHz < wave.SampleRate / 2.0;
}

}  // namespace

int FadeSamples(const SquareWave& wave) {
  return std::max(1, static_cast<int>(std::lround(FadeSeconds * wave.SampleRate)));
}

std::int64_t TakeSampleCount(SquareWave& wave, double seconds) {
  double length = seconds > 0 && std::isfinite(seconds) ? seconds : 0.0;
  double exact = length * wave.SampleRate + wave.CarriedSamples;
  double count = std::max(std::floor(exact + 0.5), 0.0);
  // Stays within half a sample either way: two sounds of 100.4 samples give 100, carrying 0.4,
  // then 101, carrying -0.2.
  wave.CarriedSamples = exact - count;
  return static_cast<std::int64_t>(count);
}

void AppendSamples(SquareWave& wave, double frequencyHz, std::int64_t count, std::vector<std::int16_t>& samples) {
  if (count <= 0) return;
  if (!Audible(wave, frequencyHz)) {
    FadeOut(wave, samples);
    samples.insert(samples.end(), static_cast<std::size_t>(count), 0);
    return;
  }
  if (!wave.Sounding) {
    wave.Sounding = true;
    wave.SoundingSamples = 0;
    wave.Phase = 0;
  }
  const int fade = FadeSamples(wave);
  const double step = frequencyHz / wave.SampleRate;
  samples.reserve(samples.size() + static_cast<std::size_t>(count));
  for (std::int64_t i = 0; i < count; ++i) {
    // Each sample is the wave's mean over the sample's time, so that an edge
    // between two samples falls where it should instead of on a sample.
    double level = (SquareIntegral(wave.Phase + step) - SquareIntegral(wave.Phase)) / step;
    if (wave.SoundingSamples < fade) level *= FadeGain(static_cast<int>(wave.SoundingSamples), fade);
    samples.push_back(static_cast<std::int16_t>(std::lround(level * wave.Amplitude)));
    wave.Phase += step;
    wave.Phase -= std::floor(wave.Phase);
    ++wave.SoundingSamples;
  }
}

void FadeOut(SquareWave& wave, std::vector<std::int16_t>& samples) {
  if (!wave.Sounding) return;
  const int fade = FadeSamples(wave);
  // A stretch shorter than the fade is faded only back to its own start, so that earlier samples
  // keep their level.
  std::int64_t length = std::min<std::int64_t>({fade, wave.SoundingSamples, static_cast<std::int64_t>(samples.size())});
  for (std::int64_t k = 0; k < length; ++k) {
    std::int16_t& sample = samples[samples.size() - 1 - static_cast<std::size_t>(k)];
    sample = static_cast<std::int16_t>(std::lround(sample * FadeGain(static_cast<int>(k), fade)));
  }
  wave.Sounding = false;
  wave.SoundingSamples = 0;
  wave.Phase = 0;
}

void RenderSound(const Sound& sound, SquareWave& wave, std::vector<std::int16_t>& samples) {
  AppendSamples(wave, sound.FrequencyHz, TakeSampleCount(wave, sound.Seconds), samples);
}

}  // namespace tarvek
