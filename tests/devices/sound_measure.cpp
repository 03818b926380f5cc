/*
 * Turns 16-bit samples into numbers that tests can compare, renders runs of sounds to measure, and
 * reads WAV files back into the same sample form. The measuring functions only read the samples,
 * and the frequency is derived from the zero crossings. Ranges are half-open and must lie within
 * the samples, as no index is checked here.
 */
#include "tests/devices/sound_measure.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace tarvek {

std::vector<double> ZeroCrossings(const Samples& samples, std::size_t begin, std::size_t end) {
  std::vector<double> crossings;
  std::size_t last = end;  // the last sample that was not zero
  for (std::size_t i = begin; i < end; ++i) {
    if (samples[i] == 0) continue;
    if (last != end && (samples[last] > 0) != (samples[i] > 0)) {
      // Linear between the two samples of opposite sign.
      double a = samples[last];
      double b = samples[i];
      // a and b differ in sign, so a - b is never zero. With 3 at index 10 and -1 at index 11 the
      // crossing is 10 + 1 * 3 / 4 = 10.75; zeros in between only widen the span.
      crossings.push_back(static_cast<double>(last) + (static_cast<double>(i - last)) * a / (a - b));
    }
    last = i;
  }
  return crossings;
}

double MeasuredFrequency(const Samples& samples, std::size_t begin, std::size_t end, int sampleRate) {
  std::vector<double> crossings = ZeroCrossings(samples, begin, end);
  if (crossings.size() < 2) return 0;
  double halfCycles = static_cast<double>(crossings.size() - 1);
  // Five crossings enclose four half cycles, so two cycles; spread over 96 samples at 48000 Hz
  // they give 2 / 0.002 = 1000 Hz.
  return halfCycles / 2 / ((crossings.back() - crossings.front()) / sampleRate);
}

std::vector<Stretch> SoundingStretches(const Samples& samples, std::size_t minSilence) {
  std::vector<Stretch> stretches;
  std::size_t i = 0;
  while (i < samples.size()) {
    while (i < samples.size() && samples[i] == 0) ++i;
    if (i == samples.size()) break;
    Stretch stretch{i, i};
    std::size_t zeros = 0;
    // End moves only on a nonzero sample, so closing zeros stay outside the stretch while shorter
    // gaps stay inside. minSilence must be at least 1, or i would not advance.
    for (; i < samples.size() && zeros < minSilence; ++i) {
      if (samples[i] == 0) {
        ++zeros;
      } else {
        zeros = 0;
        stretch.End = i + 1;
      }
    }
    stretches.push_back(stretch);
  }
  return stretches;
}

std::size_t LongestQuietRun(const Samples& samples, std::size_t begin, std::size_t end, int level) {
  std::size_t longest = 0;
  std::size_t run = 0;
  for (std::size_t i = begin; i < end; ++i) {
    run = std::abs(samples[i]) < level ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest;
}

std::vector<Sound> StartToneSounds() {
  std::vector<Sound> sounds;
  for (int f = 600; f <= 2000; f += 100) sounds.push_back({static_cast<double>(f), f / 2000.0 / 18.2});
  return sounds;
}

Samples RenderRun(const std::vector<Sound>& sounds, std::vector<std::size_t>* bounds) {
  // One wave serves the whole run, so its state carries over from sound to sound.
  SquareWave wave;
  Samples samples;
  // Sound i spans bounds[i] to bounds[i + 1], which takes one entry more than there are sounds.
  if (bounds) bounds->assign(1, 0);
  for (const Sound& sound : sounds) {
    RenderSound(sound, wave, samples);
    if (bounds) bounds->push_back(samples.size());
  }
  FadeOut(wave, samples);
  return samples;
}

namespace {

// Starts at the highest byte: 80 BB in hex becomes 0xBB80, or 48000. The caller checks the range.
std::uint32_t Little(const std::string& bytes, std::size_t at, int count) {
  std::uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i)
    value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  return value;
}

}  // namespace

bool ReadWav(const std::string& path, WavFile& wav) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return false;
  bool haveFormat = false;
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    std::string id = bytes.substr(at, 4);
    std::size_t size = Little(bytes, at + 4, 4);
    std::size_t body = at + 8;
    if (id == "fmt " && body + 16 <= bytes.size()) {
      if (Little(bytes, body, 2) != 1) return false;  // PCM only
      wav.Channels = static_cast<int>(Little(bytes, body + 2, 2));
      wav.SampleRate = static_cast<int>(Little(bytes, body + 4, 4));
      wav.BitsPerSample = static_cast<int>(Little(bytes, body + 14, 2));
      haveFormat = true;
    } else if (id == "data" && haveFormat && wav.BitsPerSample == 16) {
      // A size beyond the end of the file is cut to the bytes present, then to whole samples: 9
      // bytes give 4.
      std::size_t length = std::min(size, bytes.size() - body) / 2 * 2;
      wav.Data.resize(length / 2);
      for (std::size_t i = 0; i < wav.Data.size(); ++i) {
        wav.Data[i] = static_cast<std::int16_t>(Little(bytes, body + 2 * i, 2));
      }
      return true;
    }
    // RIFF chunks are padded to an even length, and the pad byte is not counted in size.
    at = body + size + (size & 1);
  }
  return false;
}

}  // namespace tarvek
