// The About box: its name line and the two ways it closes.
#include "dialog_test_fixture.h"
#include "dialogs/about_box.h"
#include "res/resource.h"

namespace {

using AboutBoxTest = DialogTest;

// Runs the box once for each button and expects the button's id as the result of run.
TEST_F(AboutBoxTest, ShowsTheProgramsNameAndClosesWithDoneOrCancel) {
    for (int button : {IDOK, IDCANCEL}) {
        std::u16string name;
        // The second function acts on the box while run is still inside its modal loop.
        INT_PTR result = whileModal([] { return AboutBox().run(nullptr); },
                                    [&] {
                                        HWND box = shownDialog();
                                        ASSERT_NE(box, nullptr);
                                        WCHAR text[64] = {};
                                        GetDlgItemTextW(box, IDC_PROGRAM_NAME, text, 64);
                                        name = text;
                                        // Posted rather than sent, so this function returns before
                                        // the box handles the button and closes.
                                        PostMessageW(box, WM_COMMAND, button, 0);
                                    });
        EXPECT_EQ(result, button);
        EXPECT_EQ(name, u"Daywarden (string 1)") << "string 1, whatever the template holds";
    }
}

} // namespace
