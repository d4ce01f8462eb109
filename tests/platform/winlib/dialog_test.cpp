// Dialog and property-sheet objects: the object reached from the dialog's first message, answers
// through DWL_MSGRESULT, EndDialog's result, PSN_ notifications routed to the page object.
#include <cstring>
#include <vector>

#include "winlib/dialog.h"
#include "winlib/property_sheet.h"
#include "winlib/thunk_pool.h"
#include "winlib_fixture.h"

using namespace winlib_test;

namespace {

// A template without controls: the header, then no menu, the default class and an empty title.
struct EmptyTemplate {
    // The header goes in as 16-bit words, 18 bytes making 9 of them, because the fields after it
    // are words too. Its zeros include the control count, so no control entries need to follow the
    // title.
    EmptyTemplate(const char16_t* title = u"") {
        DLGTEMPLATE header{WS_POPUP | WS_CAPTION | DS_MODALFRAME, 0, 0, 0, 0, 100, 80};
        words.resize(sizeof header / 2);
        std::memcpy(words.data(), &header, sizeof header);
        words.push_back(0); // menu
        words.push_back(0); // class
        for (const char16_t* c = title; *c != 0; ++c) {
            words.push_back(static_cast<WORD>(*c));
        }
        // Ends the title; for an empty one it is the only word written.
        words.push_back(0);
    }
    // Points into `words`, so the template has to outlive whatever uses the pointer.
    LPCDLGTEMPLATEW get() const { return reinterpret_cast<LPCDLGTEMPLATEW>(words.data()); }
    std::vector<WORD> words;
};

// A dialog that closes itself: its first message posts IDOK, the handler for that sends the dialog
// a PSN_APPLY and keeps the answer, then ends the loop. No input from outside is needed.
class Box : public winlib::DialogBase {
public:
    bool processMessage(winlib::Message& m) override {
        static constexpr winlib::MessageMap map{
            winlib::on(WM_INITDIALOG, &Box::onInit),
            winlib::onCommand(IDOK, &Box::onOk),
            winlib::onNotify(PSN_APPLY, &Box::onApply),
        };
        return map.dispatch(*this, m);
    }
    void onFinalMessage(HWND) override { ++finals; }

    HWND atInit = nullptr;
    LPARAM initParam = 0;
    LRESULT notifyAnswer = 0;
    int finals = 0;

private:
    LRESULT onInit(UINT, WPARAM, LPARAM lParam) {
        atInit = window();
        initParam = lParam;
        // Posted rather than sent, so the command is handled by the modal loop after WM_INITDIALOG
        // has returned.
        PostMessageW(window(), WM_COMMAND, MAKEWPARAM(IDOK, 0), 0);
        return TRUE;
    }
    LRESULT onOk(WORD, WORD, HWND) {
        NMHDR header{window(), 0, PSN_APPLY};
        notifyAnswer = SendMessageW(window(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header));
        // Gives 101 where a plain OK would give 1, so the test can tell that this value came
        // through.
        end(IDOK + 100);
        return 0;
    }
    // A value other than TRUE, so the sender cannot confuse it with a dialog procedure's plain
    // "handled".
    LRESULT onApply(int, NMHDR*) { return PSNRET_INVALID_NOCHANGEPAGE; }
};

class DialogTest : public WinlibTest {};

TEST_F(DialogTest, AModalDialogReachesItsObjectAndEndsWithItsResult) {
    // Compared with the count at the end instead of with zero, so slots held elsewhere do not
    // disturb the check.
    std::size_t slotsBefore = winlib::detail::ThunkPool::instance().inUse();
    EmptyTemplate dialog(u"Daywarden");
    Box box;
    EXPECT_EQ(box.runModal(dialog.get(), nullptr, 1234), IDOK + 100);
    EXPECT_NE(box.atInit, nullptr);
    EXPECT_EQ(box.initParam, 1234);
    EXPECT_EQ(box.notifyAnswer, PSNRET_INVALID_NOCHANGEPAGE)
        << "a handled WM_NOTIFY answers through DWL_MSGRESULT";
    EXPECT_EQ(box.finals, 1);
    EXPECT_EQ(box.window(), nullptr);
    // `atInit` still holds the old handle, which is how the test can ask about a window the object
    // has already let go of.
    EXPECT_FALSE(IsWindow(box.atInit));
    EXPECT_EQ(winlib::detail::ThunkPool::instance().inUse(), slotsBefore);
}

// A page that counts its creation and its PSN_APPLY. Only the one built with `pressesOk` closes
// the sheet.
class Page : public winlib::PropertyPage {
public:
    explicit Page(LPCDLGTEMPLATEW dialogTemplate, bool pressesOk)
        : winlib::PropertyPage(dialogTemplate), pressesOk_(pressesOk) {}
    bool processMessage(winlib::Message& m) override {
        static constexpr winlib::MessageMap map{
            winlib::on(WM_INITDIALOG, &Page::onInit),
            winlib::onNotify(PSN_APPLY, &Page::onApply),
        };
        return map.dispatch(*this, m);
    }
    bool onPageCreate() override {
        ++creates;
        return true;
    }
    int creates = 0;
    int applies = 0;
    bool ownApply = false;

private:
    LRESULT onInit(UINT, WPARAM, LPARAM) {
        if (pressesOk_) {
            // Posted to the sheet, so OK is pressed once the loop runs and not while the page is
            // still being initialised.
            PostMessageW(sheet(), PSM_PRESSBUTTON, PSBTN_OK, 0);
        }
        return TRUE;
    }
    LRESULT onApply(int, NMHDR* header) {
        ++applies;
        // Asked inside the handler, while the notification's header is still there to look at.
        ownApply = isOwnNotification(header);
        return PSNRET_NOERROR;
    }
    bool pressesOk_;
};

class Sheet : public winlib::PropertySheetWindow {
public:
    Sheet() : winlib::PropertySheetWindow(u"Daywarden", PSH_NOAPPLYNOW) {}
    // Noted while the window exists; after run() window() is null again.
    void onInitialized() override { attached = window(); }
    HWND attached = nullptr;
};

TEST_F(DialogTest, ASheetAttachesItselfAndRoutesNotificationsToThePagesThatWereCreated) {
    std::size_t slotsBefore = winlib::detail::ThunkPool::instance().inUse();
    EmptyTemplate first(u"General");
    EmptyTemplate second(u"Categories");
    Page general(first.get(), true);
    Page categories(second.get(), false);
    Sheet sheet;
    // The first page added is the one shown at the start, so it has to be the one that presses OK;
    // otherwise run() would wait for input.
    sheet.addPage(general);
    sheet.addPage(categories);
    sheet.run(nullptr);

    EXPECT_NE(sheet.attached, nullptr);
    EXPECT_EQ(general.creates, 1);
    EXPECT_EQ(general.applies, 1);
    EXPECT_TRUE(general.ownApply);
    EXPECT_EQ(categories.applies, 0) << "a page never shown is never created and never applied";
    EXPECT_EQ(sheet.window(), nullptr);
    EXPECT_EQ(winlib::detail::ThunkPool::instance().inUse(), slotsBefore);
}

} // namespace
