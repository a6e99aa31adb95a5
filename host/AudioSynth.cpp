#include "host/AudioSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace host {
namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
constexpr float kRate = static_cast<float>(AudioSynth::kSampleRate);

// A small generator of white noise in [-1, 1]; seeded by the clip's name so every run of the
// game makes the same sounds.
class Noise {
 public:
  explicit Noise(std::string_view seedText) {
    uint32_t h = 2166136261u;  // FNV-1a
    for (char c : seedText)
      h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    state_ = h ? h : 1;
  }
  float next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_) / 2147483648.f - 1;
  }
  float uniform(float lo, float hi) { return lo + (hi - lo) * (next() + 1) / 2; }

 private:
  uint32_t state_;
};

// A one-pole low-pass filter; `cutoff` in Hz.
class LowPass {
 public:
  explicit LowPass(float cutoff) : k_(1 - std::exp(-kTwoPi * cutoff / kRate)) {}
  float operator()(float x) { return y_ += k_ * (x - y_); }

 private:
  float k_;
  float y_ = 0;
};

float secondsAt(size_t i) {
  return static_cast<float>(i) / kRate;
}

// A whole number of cycles of `hz` over `seconds`, so that a loop joins up (at least one).
float fitted(float hz, float seconds) {
  return std::max(1.f, std::round(hz * seconds)) / seconds;
}

void normalise(std::vector<float>& s, float peak) {
  float top = 0;
  for (float v : s)
    top = std::max(top, std::fabs(v));
  if (top <= 0) return;
  for (float& v : s)
    v *= peak / top;
}

// Fades a one-shot's last few milliseconds, so a sound cut short by its clip length ends
// without a click.
void fadeTail(std::vector<float>& s) {
  size_t fade = std::min(s.size(), static_cast<size_t>(0.005f * kRate));
  for (size_t i = 0; i < fade; ++i)
    s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
}

// Adds a struck tone: a sine with a little of its octave, a 4 ms attack and an exponential
// decay with time constant `decay`.
void strike(std::vector<float>& s, float at, float hz, float amplitude, float decay) {
  size_t first = static_cast<size_t>(at * kRate);
  for (size_t i = first; i < s.size(); ++i) {
    float t = secondsAt(i - first);
    float envelope = std::min(1.f, t / 0.004f) * std::exp(-t / decay);
    if (envelope < 1e-4f && t > 0.01f) break;
    float phase = kTwoPi * hz * t;
    s[i] += amplitude * envelope * (std::sin(phase) + 0.3f * std::sin(2 * phase));
  }
}

// Looping noise: made `fade` samples longer than the loop, and the extra tail is blended into
// the head so the end meets the start.
template <class Sample>
void loopedNoise(std::vector<float>& s, Sample sample) {
  size_t n = s.size();
  size_t fade = std::min(n / 2, static_cast<size_t>(0.2f * kRate));
  std::vector<float> raw(n + fade);
  for (size_t i = 0; i < raw.size(); ++i)
    raw[i] = sample(i);
  for (size_t i = 0; i < n; ++i)
    s[i] = raw[i];
  for (size_t i = 0; i < fade; ++i) {
    float w = static_cast<float>(i) / static_cast<float>(fade);
    s[i] = raw[i] * w + raw[n + i] * (1 - w);
  }
}

// The propeller engine: a low drone with its second and third harmonics and a slow beat.
// Its harmonics are weighted so the wave crosses zero exactly twice per cycle: the pitch a
// listener hears is the rate of those crossings.
void engineDrone(std::vector<float>& s, float length) {
  float hz = fitted(AudioSynth::kEngineHz, length);
  float beatHz = fitted(6, length);
  for (size_t i = 0; i < s.size(); ++i) {
    float t = secondsAt(i);
    float phase = kTwoPi * hz * t;
    float beat = 0.85f + 0.15f * std::sin(kTwoPi * beatHz * t);
    s[i] =
        0.5f * beat * (std::sin(phase) + 0.3f * std::sin(2 * phase) + 0.1f * std::sin(3 * phase));
  }
}

void wind(std::vector<float>& s, float length, Noise& noise) {
  LowPass low(350), band(1400);
  float gustHz = fitted(0.5f, length);
  loopedNoise(s, [&](size_t i) {
    float white = noise.next();
    float rumble = low(white);
    float hiss = band(white) - rumble;
    float gust = 0.6f + 0.4f * (0.5f + 0.5f * std::sin(kTwoPi * gustHz * secondsAt(i)));
    return gust * (rumble * 2.5f + hiss * 0.4f);
  });
  normalise(s, 0.5f);
}

void blast(std::vector<float>& s, Noise& noise) {
  LowPass low(900), lower(200);
  for (size_t i = 0; i < s.size(); ++i) {
    float t = secondsAt(i);
    float attack = std::min(1.f, t / 0.003f);
    float white = noise.next();
    float roar = (low(white) + 2 * lower(white)) * std::exp(-t / 0.6f);
    float thumpHz = 30 + 45 * std::exp(-t / 0.15f);
    float thump = std::sin(kTwoPi * thumpHz * t) * std::exp(-t / 0.35f);
    s[i] = attack * (roar + 0.5f * thump);
  }
  normalise(s, 0.9f);
}

void splash(std::vector<float>& s, Noise& noise) {
  LowPass low(3000), under(400);
  for (size_t i = 0; i < s.size(); ++i) {
    float t = secondsAt(i);
    float white = noise.next();
    float band = low(white) - under(white);
    s[i] = std::min(1.f, t / 0.02f) * std::exp(-t / 0.35f) * band;
  }
  // Bubbles: short rising blips after the impact.
  for (int b = 0; b < 8; ++b) {
    float at = noise.uniform(0.05f, 0.7f);
    float hz = noise.uniform(500, 900);
    size_t first = static_cast<size_t>(at * kRate);
    for (size_t i = first; i < s.size() && secondsAt(i - first) < 0.04f; ++i) {
      float t = secondsAt(i - first);
      s[i] += 0.15f * std::sin(kTwoPi * hz * (1 + 8 * t) * t) * std::sin(kTwoPi * 12.5f * t);
    }
  }
  normalise(s, 0.7f);
}

void fire(std::vector<float>& s, Noise& noise) {
  LowPass low(250);
  float crackle = 0;
  loopedNoise(s, [&](size_t) {
    if (noise.next() > 0.9993f) crackle = noise.uniform(0.5f, 1);
    crackle *= 0.995f;
    return low(noise.next()) * 2 + crackle * noise.next();
  });
  normalise(s, 0.4f);
}

void click(std::vector<float>& s, Noise& noise) {
  for (size_t i = 0; i < s.size(); ++i) {
    float t = secondsAt(i);
    s[i] = std::exp(-t / 0.003f) * (0.6f * noise.next() + std::sin(kTwoPi * 2000 * t));
  }
  normalise(s, 0.4f);
}

struct Note {
  float at, hz, decay;
};

template <size_t N>
void melody(std::vector<float>& s, const std::array<Note, N>& notes, float peak) {
  for (const Note& n : notes)
    strike(s, n.at, n.hz, 1, n.decay);
  normalise(s, peak);
}

void neutralTone(std::vector<float>& s) {
  size_t n = std::min(s.size(), static_cast<size_t>(0.15f * kRate));
  for (size_t i = 0; i < n; ++i) {
    float hann = 0.5f - 0.5f * std::cos(kTwoPi * static_cast<float>(i) / static_cast<float>(n));
    s[i] = 0.2f * hann * std::sin(kTwoPi * 440 * secondsAt(i));
  }
}

enum class Kind {
  Engine,
  Wind,
  Blast,
  Splash,
  Fire,
  Checkpoint,
  TargetHit,
  Completed,
  Failed,
  Click
};

struct Named {
  std::string_view name;
  Kind kind;
};

constexpr std::array kNames{
    Named{"Engine", Kind::Engine},
    Named{"Wind", Kind::Wind},
    Named{"Blast", Kind::Blast},
    Named{"Splash", Kind::Splash},
    Named{"Fire", Kind::Fire},
    Named{"Checkpoint", Kind::Checkpoint},
    Named{"TargetHit", Kind::TargetHit},
    Named{"MissionCompleted", Kind::Completed},
    Named{"MissionFailed", Kind::Failed},
    Named{"Click", Kind::Click},
};

const Named* find(std::string_view name) {
  for (const Named& n : kNames)
    if (n.name == name) return &n;
  return nullptr;
}

}  // namespace

bool AudioSynth::knows(std::string_view name) {
  return find(name) != nullptr;
}

SynthesisedClip AudioSynth::synthesise(std::string_view name, float length) {
  SynthesisedClip clip;
  clip.name = std::string(name);
  clip.length = length;
  float seconds = std::isfinite(length) ? std::clamp(length, 0.f, 30.f) : 0.f;
  clip.samples.assign(static_cast<size_t>(std::lround(seconds * kRate)), 0.f);
  const Named* named = find(name);
  clip.known = named != nullptr;
  if (clip.samples.empty()) return clip;
  seconds = static_cast<float>(clip.samples.size()) / kRate;

  std::vector<float>& s = clip.samples;
  Noise noise(name);
  if (!named) {
    neutralTone(s);
    return clip;
  }
  switch (named->kind) {
    case Kind::Engine:
      engineDrone(s, seconds);
      return clip;  // loops: no fade at the end
    case Kind::Wind:
      wind(s, seconds, noise);
      return clip;
    case Kind::Fire:
      fire(s, noise);
      return clip;
    case Kind::Blast:
      blast(s, noise);
      break;
    case Kind::Splash:
      splash(s, noise);
      break;
    case Kind::Checkpoint:
      melody(s, std::array{Note{0, 880, 0.35f}, Note{0.09f, 1318.5f, 0.45f}}, 0.5f);
      break;
    case Kind::TargetHit:
      melody(s,
             std::array{Note{0, 1046.5f, 0.2f}, Note{0.05f, 1318.5f, 0.2f}, Note{0.1f, 1568, 0.3f}},
             0.5f);
      break;
    case Kind::Completed:
      melody(s,
             std::array{Note{0, 523.25f, 0.3f}, Note{0.15f, 659.25f, 0.3f},
                        Note{0.3f, 783.99f, 0.3f}, Note{0.45f, 1046.5f, 0.8f}},
             0.55f);
      break;
    case Kind::Failed:
      melody(
          s,
          std::array{Note{0, 392, 0.35f}, Note{0.25f, 311.13f, 0.35f}, Note{0.5f, 261.63f, 0.9f}},
          0.55f);
      break;
    case Kind::Click:
      click(s, noise);
      break;
  }
  fadeTail(s);
  return clip;
}

}  // namespace host
