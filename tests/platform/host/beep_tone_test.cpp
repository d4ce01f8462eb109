// The beeps' tones: short, at the pitch of their type, each icon type told apart by ear, and
// without a click at either end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "host/beep_tone.h"
#include "winuser.h"

namespace {

constexpr int kRate = 44100;

TEST(BeepTone, EachTypeIsAShortToneAtItsPitchThatStartsAndEndsQuietly) {
    const struct {
        const char* name;
        UINT type;
    } types[] = {{"simple", 0xFFFFFFFF},
                 {"MB_OK", MB_OK},
                 {"MB_ICONHAND", MB_ICONHAND},
                 {"MB_ICONQUESTION", MB_ICONQUESTION},
                 {"MB_ICONEXCLAMATION", MB_ICONEXCLAMATION},
                 {"MB_ICONASTERISK", MB_ICONASTERISK}};
    std::set<int> pitches;
    for (const auto& row : types) {
        host::BeepTone tone = host::beepTone(row.type);
        EXPECT_GE(tone.milliseconds, 100) << row.name;
        EXPECT_LE(tone.milliseconds, 150) << row.name;
        pitches.insert(tone.hertz);

        auto samples = host::beepSamples(tone, kRate);
        // A tone of 100 ms needs 44100 * 100 / 1000 = 4410 samples. ASSERT ends the test on a
        // mismatch, so front() and back() below see a buffer that is not empty.
        ASSERT_EQ(samples.size(), static_cast<std::size_t>(kRate * tone.milliseconds / 1000)) << row.name;
        int crossings = 0;
        int loudest = 0;
        for (std::size_t i = 1; i < samples.size(); ++i) {
            // Zero counts as positive, so a fall or rise that passes through an exact zero is
            // still one crossing.
            crossings += (samples[i - 1] < 0) != (samples[i] < 0) ? 1 : 0;
            loudest = std::max(loudest, std::abs(static_cast<int>(samples[i])));
        }
        // A tone crosses zero twice per period: 200 crossings in 0.1 s give 200 / 2 / 0.1 = 1000
        // Hz. One crossing more or less shifts that by 5 Hz, so the next check needs a margin.
        double heard = crossings / 2.0 / (tone.milliseconds / 1000.0);
        EXPECT_NEAR(heard, tone.hertz, tone.hertz * 0.02) << row.name;
        EXPECT_GT(loudest, 4000) << row.name << " is loud enough to hear";
        EXPECT_LT(loudest, 32767) << row.name << " does not clip";
        // A sample's step at the ends is far below the tone's own: no click.
        EXPECT_LT(std::abs(samples.front()), 200) << row.name;
        EXPECT_LT(std::abs(samples.back()), 200) << row.name;
    }
    EXPECT_EQ(pitches.size(), std::size(types)) << "every type has a pitch of its own";
}

// 0x1234 is none of the types listed in the first test, so it has to fall back to the pitch and
// length of MB_OK.
TEST(BeepTone, AnUnknownTypeSoundsAsTheDefaultBeep) {
    EXPECT_EQ(host::beepTone(0x1234).hertz, host::beepTone(MB_OK).hertz);
    EXPECT_EQ(host::beepTone(0x1234).milliseconds, host::beepTone(MB_OK).milliseconds);
}

TEST(BeepTone, TheSamplesFollowTheRate) {
    host::BeepTone tone{1000, 100};
    // 8000 * 100 / 1000 = 800: the rate changes the number of samples, not the length of the tone.
    EXPECT_EQ(host::beepSamples(tone, 8000).size(), 800u);
    EXPECT_EQ(host::beepSamples(tone, 48000).size(), 4800u);
}

} // namespace
