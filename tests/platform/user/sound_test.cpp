// MessageBeep counts every beep and hands it to the host's player with its type.
#include <gtest/gtest.h>

#include <vector>

#include "user/sound.h"
#include "winuser.h"

namespace {

// Drives MessageBeep through a player callback that stores each type in a vector, and compares the
// beep counter before and after each call. The player is shared state and its lambda refers to
// locals of the test, so teardown clears it before those references can be used by a later beep.
class Sound : public ::testing::Test {
protected:
    void TearDown() override { user::sound::setPlayer(nullptr); }
};

TEST_F(Sound, EachBeepReachesThePlayerWithItsType) {
    std::vector<UINT> played;
    user::sound::setPlayer([&](UINT type) { played.push_back(type); });
    const struct {
        UINT type;
        UINT heard;
    } rows[] = {{0xFFFFFFFF, 0xFFFFFFFF},
                {MB_OK, MB_OK},
                {MB_ICONHAND, MB_ICONHAND},
                {MB_ICONQUESTION, MB_ICONQUESTION},
                {MB_ICONEXCLAMATION, MB_ICONEXCLAMATION},
                {MB_ICONASTERISK, MB_ICONASTERISK},
                // Not a beep type: the default sound, as the device plays it.
                {0x1234, MB_OK}};
    for (const auto& row : rows) {
        played.clear();
        // The count carries on from row to row, so each row measures from its own start.
        const auto before = user::sound::beepCount();
        EXPECT_EQ(MessageBeep(row.type), TRUE) << std::hex << row.type;
        EXPECT_EQ(played, std::vector<UINT>{row.heard}) << std::hex << row.type;
        EXPECT_EQ(user::sound::beepCount(), before + 1) << std::hex << row.type;
    }
}

TEST_F(Sound, WithoutAPlayerABeepIsOnlyCounted) {
    std::vector<UINT> played;
    user::sound::setPlayer([&](UINT type) { played.push_back(type); });
    user::sound::setPlayer(nullptr);
    const auto before = user::sound::beepCount();
    EXPECT_EQ(MessageBeep(MB_ICONHAND), TRUE) << "the beep is queued, not refused";
    // The cast turns -1 into 0xFFFFFFFF; together with the beep before it the count rises by two.
    MessageBeep(static_cast<UINT>(-1));
    EXPECT_EQ(user::sound::beepCount(), before + 2);
    EXPECT_TRUE(played.empty()) << "a removed player is not called";
}

} // namespace
