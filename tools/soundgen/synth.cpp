#include "synth.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kPeak = 0.85;  // headroom below full scale

// A soft square: the first odd harmonics only, which keeps 11025 Hz output free of aliasing.
double SoftSquare(double phase) {
  return std::sin(phase) + std::sin(3 * phase) / 3 + std::sin(5 * phase) / 5 * 0.6;
}

// Linear fade-in and fade-out over the given times, in seconds.
void Fade(std::vector<double>& s, int rate, double in, double out) {
  const int n = static_cast<int>(s.size());
  const int fi = std::max(1, static_cast<int>(in * rate)),
            fo = std::max(1, static_cast<int>(out * rate));
  for (int i = 0; i < n; ++i) {
    double g = 1.0;
    if (i < fi) g = static_cast<double>(i) / fi;
    if (n - 1 - i < fo) g = std::min(g, static_cast<double>(n - 1 - i) / fo);
    s[i] *= g;
  }
}

void Normalise(std::vector<double>& s) {
  double peak = 0;
  for (double v : s) peak = std::max(peak, std::abs(v));
  if (peak > 0)
    for (double& v : s) v *= kPeak / peak;
}

std::vector<double> Blank(int rate, double seconds) {
  return std::vector<double>(static_cast<std::size_t>(std::lround(rate * seconds)), 0.0);
}

}  // namespace

Sound LifeLostSound() {
  const int rate = 11025;
  auto s = Blank(rate, 0.7);
  double phase = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    // Falls two octaves, with a slow wobble that makes it sound deflated rather than alarmed.
    const double freq = 330 * std::pow(0.25, t / 0.7) * (1 + 0.06 * std::sin(kTwoPi * 9 * t));
    phase += kTwoPi * freq / rate;
    s[i] = SoftSquare(phase) * (1 - 0.35 * t / 0.7);
  }
  Fade(s, rate, 0.005, 0.08);
  Normalise(s);
  return {rate, std::move(s)};
}

Sound AppleEatenSound() {
  const int rate = 22050;
  auto s = Blank(rate, 0.13);
  // Two quick steps up a fifth; each note has its own short attack, so the second one starts
  // without a jump in the waveform.
  const double notes[] = {880, 1320};
  const double starts[] = {0.0, 0.05};
  for (int n = 0; n < 2; ++n)
    for (std::size_t i = 0; i < s.size(); ++i) {
      const double t = static_cast<double>(i) / rate - starts[n];
      if (t < 0) continue;
      const double attack = std::min(1.0, t / 0.002);
      const double p = kTwoPi * notes[n] * t;
      s[i] += (std::sin(p) + 0.25 * std::sin(2 * p)) * attack * std::exp(-t * (n == 0 ? 40 : 22));
    }
  Fade(s, rate, 0.002, 0.02);
  Normalise(s);
  return {rate, std::move(s)};
}

Sound LevelCompleteSound() {
  const int rate = 11025;
  auto s = Blank(rate, 0.8);
  // C, E, G and the high C, each note ringing on under the next; the last one held.
  const double notes[] = {523.25, 659.25, 783.99, 1046.5};
  const double starts[] = {0.0, 0.11, 0.22, 0.33};
  for (int n = 0; n < 4; ++n) {
    const double decay = n == 3 ? 3.5 : 9.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
      const double t = static_cast<double>(i) / rate - starts[n];
      if (t < 0) continue;
      const double attack = std::min(1.0, t / 0.004);
      const double p = kTwoPi * notes[n] * t;
      s[i] += (std::sin(p) + 0.3 * std::sin(2 * p) + 0.1 * std::sin(3 * p)) * attack *
              std::exp(-t * decay);
    }
  }
  Fade(s, rate, 0.003, 0.1);
  Normalise(s);
  return {rate, std::move(s)};
}
