// Message boxes as the delete questions use them: the buttons of each type, the default button,
// taps, keys, the dump, and the layout.
#include <gtest/gtest.h>

#include "dialog_test_driver.h"
#include "message_log.h"
#include "user/message_box.h"
#include "user/sound.h"
#include "windows.h"
#include "winuser_shell.h"

using namespace dialog_driver;
using namespace user;

namespace {

// Opens real message boxes over an owner window. ask blocks in MessageBoxW while its callback
// finds the box and answers it.
class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        owner = testing_user::createOwner();
        testing_user::pump();
    }
    void TearDown() override {
        DestroyWindow(owner);
        testing_user::pump();
    }
    int ask(UINT type, const std::function<void(HWND box)>& person) {
        // No button has the id -1, so it cannot be mistaken for an answer.
        int result = -1;
        whileModal(
            [&] {
                result = MessageBoxW(owner, u"Delete all appointments in the recurring series?", u"Daywarden",
                                     type);
            },
            [&] {
                // Lets the box come up before it is looked for by class and title.
                idle();
                HWND box = FindWindowW(WC_DIALOG, u"Daywarden");
                // If the box is not found, person is not run, since the failed ASSERT returns from
                // this lambda.
                ASSERT_NE(box, nullptr);
                person(box);
            });
        return result;
    }
    HWND owner = nullptr;
};

TEST_F(MessageBoxTest, TheDumpShowsTextIconAndButtonsWithTheDefaultFocused) {
    std::string dump;
    // Starts as true, so that only a reading taken while the box is open can make it false.
    bool ownerEnabled = true;
    // The third of Yes, No and Cancel is the default, so Return has to give IDCANCEL.
    int result = ask(MB_YESNOCANCEL | MB_ICONWARNING | MB_DEFBUTTON3, [&](HWND box) {
        dump = dumpOf(box);
        ownerEnabled = IsWindowEnabled(owner) != FALSE;
        press(VK_RETURN);
    });
    EXPECT_EQ(result, IDCANCEL) << "Return answers with the default button";
    EXPECT_FALSE(ownerEnabled);
    // The owner is disabled while the box is open, which makes the box modal, and must accept
    // input again afterwards.
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_NE(dump.find("message box \"Daywarden\" icon=warning"), std::string::npos) << dump;
    EXPECT_NE(dump.find("text \"Delete all appointments in the recurring series?\""), std::string::npos);
    // The numbers in the dump are the button ids: IDYES is 6, IDNO is 7 and IDCANCEL is 2. "at"
    // directly after the label means that the button does not have the focus.
    EXPECT_NE(dump.find("button 6 \"Yes\" at"), std::string::npos) << dump;
    EXPECT_NE(dump.find("button 7 \"No\" at"), std::string::npos);
    EXPECT_NE(dump.find("button 2 \"Cancel\" focused at"), std::string::npos);
    EXPECT_EQ(FindWindowW(WC_DIALOG, u"Daywarden"), nullptr) << "the box is gone";
}

TEST_F(MessageBoxTest, TapsAndKeysGiveTheAnswers) {
    struct Case {
        const char* name;
        UINT type;
        std::function<void(HWND)> person;
        int expected;
    };
    auto tapButton = [](const char* label) {
        // Captures the pointer, not the text; the labels passed in are literals, which outlive the
        // cases. Their quotes are part of the search, so the label must match as a whole.
        return [label](HWND box) { tap(centreOf(dumpOf(box), label)); };
    };
    // Right moves the focus from Yes to No before Return. Escape needs a Cancel button or a lone
    // OK to answer with. MB_DEFBUTTON3 asks for index 2 where only 0 and 1 exist, so the first
    // button, Yes, becomes the default.
    const Case cases[] = {
        {"tap Yes", MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2, tapButton("\"Yes\""), IDYES},
        {"return on the second default", MB_YESNO | MB_DEFBUTTON2, [](HWND) { press(VK_RETURN); }, IDNO},
        {"right then return", MB_YESNO,
         [](HWND) {
             press(VK_RIGHT);
             press(VK_RETURN);
         },
         IDNO},
        {"escape is ignored without Cancel", MB_YESNO,
         [&](HWND box) {
             // The box has to survive this key, because the tap that follows needs it open to give
             // the answer.
             press(VK_ESCAPE);
             tap(centreOf(dumpOf(box), "\"No\""));
         },
         IDNO},
        {"escape cancels", MB_YESNOCANCEL, [](HWND) { press(VK_ESCAPE); }, IDCANCEL},
        {"escape answers a lone OK", MB_OK, [](HWND) { press(VK_ESCAPE); }, IDOK},
        {"a third default beyond two buttons falls back to the first", MB_YESNO | MB_DEFBUTTON3,
         [](HWND) { press(VK_RETURN); }, IDYES},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ask(c.type, c.person), c.expected) << c.name;
    }
}

TEST_F(MessageBoxTest, ATapThatLeavesTheButtonChoosesNothing) {
    int result = ask(MB_OKCANCEL, [](HWND box) {
        std::string dump = dumpOf(box);
        POINT ok = centreOf(dump, "\"OK\"");
        // The idle calls between the stylus events let the box handle the press, the move and the
        // release one after the other.
        idle();
        user::input::stylusDown(ok);
        idle();
        // Forty pixels up is outside the button, so the release must not count as a click on OK.
        user::input::stylusMove(POINT{ok.x, ok.y - 40});
        idle();
        user::input::stylusUp(POINT{ok.x, ok.y - 40});
        idle();
        // The first dump still serves, as the box has not moved. IDCANCEL as the result shows that
        // the release did not already end the box with IDOK.
        tap(centreOf(dump, "\"Cancel\""));
    });
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(MessageBoxTest, ABoxWithAnIconSoundsItsBeepAsItOpens) {
    std::vector<UINT> played;
    // The player holds a reference to the local list, so it has to be taken out again before the
    // test returns.
    user::sound::setPlayer([&](UINT type) { played.push_back(type); });
    ask(MB_YESNO | MB_ICONWARNING, [](HWND) { press(VK_RETURN); });
    ask(MB_OK | MB_ICONINFORMATION, [](HWND) { press(VK_RETURN); });
    ask(MB_OKCANCEL, [](HWND) { press(VK_RETURN); });
    user::sound::setPlayer(nullptr);
    // MB_ICONWARNING has the same value as MB_ICONEXCLAMATION, and MB_ICONINFORMATION the same as
    // MB_ICONASTERISK. Three boxes give two sounds, in the order in which they opened.
    EXPECT_EQ(played, (std::vector<UINT>{MB_ICONEXCLAMATION, MB_ICONASTERISK}))
        << "a box without an icon is silent";
}

TEST(MessageBoxLayout, ButtonsAreCentredUnderTheTextAndTheBoxOnTheWorkArea) {
    const RECT work{0, 26, 240, 320};
    // A text 26 high, an icon, and two buttons 50 wide each.
    MessageBoxLayout l = layoutMessageBox(26, true, {50, 50}, work);
    ASSERT_EQ(l.buttons.size(), 2u);
    int total = 50 + kMessageBoxButtonGap + 50;
    // The buttons and the gap between them are centred as one group, in coordinates relative to
    // the box.
    EXPECT_EQ(l.buttons[0].left, (kMessageBoxWidth - total) / 2);
    EXPECT_EQ(l.buttons[1].left, l.buttons[0].right + kMessageBoxButtonGap);
    EXPECT_GE(l.buttons[0].top, l.icon.bottom) << "below the icon, which is taller than the text";
    EXPECT_GE(l.text.left, l.icon.right);
    EXPECT_EQ(l.window.right - l.window.left, kMessageBoxWidth);
    EXPECT_EQ(l.window.left, (240 - kMessageBoxWidth) / 2);
    int height = l.window.bottom - l.window.top;
    // The work area is 320 - 26 = 294 high; half of what the box leaves free is added to its top
    // at 26.
    EXPECT_EQ(l.window.top, 26 + (294 - height) / 2);

    MessageBoxLayout tall = layoutMessageBox(80, false, {50}, work);
    // Without an icon its rectangle is empty and the text moves to the left margin.
    EXPECT_TRUE(IsRectEmpty(&tall.icon));
    EXPECT_EQ(tall.text.left, kMessageBoxMargin);
    EXPECT_GE(tall.buttons[0].top, tall.text.bottom) << "a long text pushes the buttons down";
    // An icon costs the text its own width and one more margin.
    EXPECT_EQ(messageBoxTextWidth(false) - messageBoxTextWidth(true), kMessageBoxIcon + kMessageBoxMargin);
}

TEST(MessageBoxLayout, TypesGiveTheirButtonsAndDefaults) {
    auto ids = [](UINT type) {
        std::vector<int> out;
        // The ids are compared in sequence, so this also fixes the order of the buttons from left
        // to right.
        for (auto& b : messageBoxButtons(type)) {
            out.push_back(b.id);
        }
        return out;
    };
    EXPECT_EQ(ids(MB_OK), (std::vector<int>{IDOK}));
    // The icon bits share the type value with the button bits and must not change the buttons.
    EXPECT_EQ(ids(MB_YESNO | MB_ICONWARNING), (std::vector<int>{IDYES, IDNO}));
    EXPECT_EQ(ids(MB_YESNOCANCEL), (std::vector<int>{IDYES, IDNO, IDCANCEL}));
    EXPECT_EQ(ids(MB_RETRYCANCEL), (std::vector<int>{IDRETRY, IDCANCEL}));
    // The result is an index from zero: the second button is 1, and a third one asked of two
    // buttons gives 0.
    EXPECT_EQ(messageBoxDefault(MB_DEFBUTTON2, 2), 1u);
    EXPECT_EQ(messageBoxDefault(MB_DEFBUTTON3, 3), 2u);
    EXPECT_EQ(messageBoxDefault(MB_DEFBUTTON3, 2), 0u);
}

} // namespace
