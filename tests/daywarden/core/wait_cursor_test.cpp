/*
 * Checks that a WaitCursor shows the wait cursor for its scope and then puts back the one it
 * found, even when guards are nested.
 */
#include "core/wait_cursor.h"

#include <gtest/gtest.h>

#include "winuser.h"

namespace {

TEST(WaitCursor, ShowsTheWaitCursorAndRestoresThePreviousOne) {
    const HCURSOR wait = LoadCursorW(nullptr, IDC_WAIT);
    const HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    ASSERT_NE(wait, nullptr);
    // The null round covers a start with no cursor, which must also be restored.
    for (HCURSOR before : {arrow, HCURSOR(nullptr)}) {
        SetCursor(before);
        {
            WaitCursor outer;
            EXPECT_EQ(GetCursor(), wait);
            {
                WaitCursor inner; // a refresh inside a view switch
                EXPECT_EQ(GetCursor(), wait);
            }
            EXPECT_EQ(GetCursor(), wait) << "the inner guard ends the outer one's wait";
        }
        EXPECT_EQ(GetCursor(), before);
    }
}

} // namespace
