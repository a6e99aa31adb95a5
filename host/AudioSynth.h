#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace host {

/// The samples of one clip as the mixer plays them: mono, `AudioSynth::kSampleRate` samples a
/// second, as long as the clip says (a looping clip's end joins its start without a click).
struct SynthesisedClip {
  std::string name;
  float length = 0;  // seconds, as the scene gave it
  std::vector<float> samples;
  bool known = false;  // false: the name has no sound of its own and got the neutral tone
};

/// Makes the game's sounds from their clip names; the game ships no sound files. The same name
/// and length always give the same samples (noise comes from a generator seeded by the name).
class AudioSynth {
 public:
  static constexpr int kSampleRate = 48000;
  /// The base frequency of the engine drone at pitch 1, in Hz, before it is fitted to a whole
  /// number of cycles per loop.
  static constexpr float kEngineHz = 70;

  /// The sound for the clip `name` lasting `length` seconds (clamped to [0, 30]). Unknown names
  /// get a short neutral tone and `known` = false.
  static SynthesisedClip synthesise(std::string_view name, float length);
  /// Whether `name` has a sound of its own.
  static bool knows(std::string_view name);
};

}  // namespace host
