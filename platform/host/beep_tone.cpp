/*
 * Maps a beep type to a pitch and a length, then renders that tone as a sine with a linear fade at
 * both ends.
 */
#include "host/beep_tone.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "user/sound.h"
#include "winuser.h"

namespace host {
namespace {

// A quarter of full scale: heard, but not startling through headphones.
constexpr double kAmplitude = 0.25 * 32767;
constexpr int kFadeMilliseconds = 5;

} // namespace

BeepTone beepTone(UINT type) {
    switch (type) {
    case user::sound::kSimpleBeep:
        return {1000, 100};
    case MB_ICONHAND:
        return {440, 150};
    case MB_ICONQUESTION:
        return {660, 130};
    case MB_ICONEXCLAMATION:
        return {587, 150};
    case MB_ICONASTERISK:
        return {1175, 120};
    case MB_OK:
    default:
        return {880, 120};
    }
}

std::vector<std::int16_t> beepSamples(BeepTone tone, int rate) {
    // Widened before multiplying so that a long tone does not overflow: 44100 per second for 120
    // ms gives 5292 samples.
    const auto count = static_cast<std::size_t>(static_cast<long long>(rate) * tone.milliseconds / 1000);
    // At least one sample, so the divisions below never divide by zero.
    const double fade = std::max(1.0, rate * kFadeMilliseconds / 1000.0);
    std::vector<std::int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        // The smallest factor wins, so a tone shorter than its two fades stays below full
        // amplitude.
        const double edge = std::min({1.0, (i + 1) / fade, static_cast<double>(count - i) / fade});
        const double value = kAmplitude * edge * std::sin(2 * std::numbers::pi * tone.hertz * t);
        samples[i] = static_cast<std::int16_t>(std::lround(value));
    }
    return samples;
}

} // namespace host
