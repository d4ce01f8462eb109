// The resource loaders over the test suite's own resources (test_resources.rc): strings, icons,
// bitmaps, accelerators with the keys as the stylus-less user presses them, menus and raw data.
#include <gtest/gtest.h>

#include <cstring>

#include "message_log.h"
#include "test_resource_ids.h"
#include "user/input.h"
#include "user/resource_module.h"
#include "windows.h"

using namespace testing_user;

namespace {

HINSTANCE instance() {
    return user::resources::executableInstance();
}

TEST(LoadString, CopiesTruncatesAndReportsMissingStrings) {
    // The capacity counts the terminating zero but the result does not: 4 gives the three letters
    // "Day", and 1 gives only the zero. Strings are stored in blocks of sixteen ids, so an id can
    // be missing inside a block or along with its whole block.
    struct Case {
        UINT id;
        int capacity;
        int result;
        std::u16string text;
    } cases[] = {
        {IDS_TITLE, 64, 9, u"Daywarden"},
        {IDS_TIP, 64, 9, u"Week view"},
        {IDS_QUOTED, 64, 12, u"Say \"hi\" \u00e9t\u00e9"},
        {IDS_TITLE, 4, 3, u"Day"}, // room for three and the terminating zero
        {IDS_TITLE, 1, 0, u""},
        {2, 64, 0, u""},    // in a block that exists
        {4000, 64, 0, u""}, // in a block that does not
    };
    for (const Case& c : cases) {
        WCHAR buffer[64];
        // Filled with a visible character, so that even an empty result has to be written by the
        // call.
        std::fill(std::begin(buffer), std::end(buffer), u'#');
        EXPECT_EQ(LoadStringW(instance(), c.id, buffer, c.capacity), c.result) << c.id << "/" << c.capacity;
        EXPECT_EQ(std::u16string(buffer), c.text) << c.id << "/" << c.capacity;
    }
    WCHAR buffer[8];
    // Room for eight leaves seven letters of the nine.
    EXPECT_EQ(LoadStringW(nullptr, IDS_TITLE, buffer, 8), 7) << "a null instance is the executable";
    // A handle that belongs to no module finds nothing.
    EXPECT_EQ(LoadStringW(reinterpret_cast<HINSTANCE>(0x1000), IDS_TITLE, buffer, 8), 0);
}

TEST(LoadString, WithoutABufferHandsOutTheStringItself) {
    const WCHAR* text = nullptr;
    // With a capacity of 0 the buffer argument is taken as the address of a pointer to fill in,
    // which is why it is cast.
    int length = LoadStringW(instance(), IDS_TIP, reinterpret_cast<LPWSTR>(&text), 0);
    ASSERT_EQ(length, 9);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::u16string(text, 9), u"Week view");
    EXPECT_EQ(text[9], 0) << "the string reads as a C string";
    const WCHAR* again = nullptr;
    LoadStringW(instance(), IDS_TIP, reinterpret_cast<LPWSTR>(&again), 0);
    // The same address twice shows that the caller gets the resource itself and has nothing to
    // free.
    EXPECT_EQ(again, text) << "the same read-only string, not a copy";

    // Starts out non-null, so the call must clear the pointer itself when the string is missing.
    const WCHAR* missing = u"x";
    EXPECT_EQ(LoadStringW(instance(), 2, reinterpret_cast<LPWSTR>(&missing), 0), 0);
    EXPECT_EQ(missing, nullptr);
}

// The colour at (x, y) of an icon drawn over white.
class IconCanvas {
public:
    // Prepares a white square bitmap in a memory DC; where an icon is transparent, the white stays
    // visible.
    explicit IconCanvas(int size) : size_(size) {
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateCompatibleBitmap(dc_, size, size);
        old_ = SelectObject(dc_, bitmap_);
        RECT r{0, 0, size, size};
        FillRect(dc_, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
    ~IconCanvas() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    // A width and height of 0 without DI_DEFAULTSIZE draw the icon at its own size.
    void draw(HICON icon) { DrawIconEx(dc_, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL); }
    COLORREF at(int x, int y) { return GetPixel(dc_, x, y); }

private:
    int size_;
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
};

TEST(LoadImage, IconsKeepTheirTransparencyAtEverySize) {
    struct Case {
        int width, height;
        UINT flags;
        int expected; // pixels square
    } cases[] = {{0, 0, 0, 4}, {16, 16, 0, 16}, {0, 0, LR_DEFAULTSIZE, 32}};
    for (const Case& c : cases) {
        HICON icon = static_cast<HICON>(
            LoadImageW(instance(), MAKEINTRESOURCEW(IDI_SQUARE), IMAGE_ICON, c.width, c.height, c.flags));
        ASSERT_NE(icon, nullptr) << c.width;
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP bm{};
        GetObjectW(info.hbmColor, sizeof bm, &bm);
        EXPECT_EQ(bm.bmWidth, c.expected);
        EXPECT_EQ(bm.bmHeight, c.expected);
        // GetIconInfo hands out copies of both bitmaps, which the caller has to delete; the icon
        // remains usable.
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        IconCanvas canvas(32);
        canvas.draw(icon);
        // The picture is a grid of four by four cells. At 16 pixels a cell is 4 wide, so (4, 0) is
        // the first pixel of the second cell and (15, 15) the last pixel of the last.
        const int cell = c.expected / 4;
        EXPECT_EQ(canvas.at(0, 0), RGB(255, 255, 255)) << "transparent corner, size " << c.expected;
        EXPECT_EQ(canvas.at(cell, 0), RGB(255, 0, 0));
        EXPECT_EQ(canvas.at(c.expected - 1, c.expected - 1), RGB(0, 0, 255));
        EXPECT_TRUE(DestroyIcon(icon));
    }
    HICON big = LoadIconW(instance(), MAKEINTRESOURCEW(IDI_SQUARE));
    ASSERT_NE(big, nullptr);
    IconCanvas canvas(32);
    canvas.draw(big);
    // At any smaller size this pixel would still be the white of the canvas.
    EXPECT_EQ(canvas.at(31, 31), RGB(0, 0, 255)) << "LoadIconW gives the 32-pixel icon";
    DestroyIcon(big);
}

TEST(LoadImage, BitmapsAtTheirOwnSizeOrStretched) {
    HBITMAP own = LoadBitmapW(instance(), MAKEINTRESOURCEW(IDB_STRIP));
    ASSERT_NE(own, nullptr);
    BITMAP bm{};
    GetObjectW(own, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 3);
    EXPECT_EQ(bm.bmHeight, 2);

    // Stretches the bitmap of 3 by 2 to twice its size in both directions.
    HBITMAP wide =
        static_cast<HBITMAP>(LoadImageW(instance(), MAKEINTRESOURCEW(IDB_STRIP), IMAGE_BITMAP, 6, 4, 0));
    ASSERT_NE(wide, nullptr);
    GetObjectW(wide, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 6);
    EXPECT_EQ(bm.bmHeight, 4);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, wide);
    // Columns 0 and 1 both come from the first source column; x = 2 is the first pixel of the
    // second.
    EXPECT_EQ(GetPixel(dc, 1, 3), RGB(0, 0, 0)) << "the black column, twice as wide";
    EXPECT_EQ(GetPixel(dc, 2, 0), RGB(0, 255, 0));
    // The bitmap has to leave the DC before it can be deleted below.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(own);
    DeleteObject(wide);
}

TEST(LoadImage, MissingResourcesAndKindsFailWithAReason) {
    // Clears an error left by earlier calls, so that the code read below comes from this one.
    SetLastError(0);
    EXPECT_EQ(LoadImageW(instance(), MAKEINTRESOURCEW(999), IMAGE_ICON, 16, 16, 0), nullptr);
    EXPECT_EQ(GetLastError(), 1814u) << "no such name";
    EXPECT_EQ(LoadBitmapW(instance(), MAKEINTRESOURCEW(IDI_SQUARE)), nullptr) << "an icon is not a bitmap";
    // The id exists as an icon, but the kind asked for decides where it is looked up.
    EXPECT_EQ(LoadImageW(instance(), MAKEINTRESOURCEW(IDI_SQUARE), IMAGE_CURSOR, 0, 0, 0), nullptr);
}

TEST(FindResource, RawDataByNameInAnyCase) {
    // Resource names are compared without regard to case.
    HRSRC found = FindResourceW(instance(), u"menubar", RT_RCDATA);
    ASSERT_NE(found, nullptr);
    // The numbers are stored with the low byte first: 0xFE, 0xFF is the word for -2, and 0x78 to
    // 0x12 is 0x12345678.
    const auto* bytes = static_cast<const std::uint8_t*>(LockResource(LoadResource(instance(), found)));
    // Words, then the L-written values as double words, then L"ab" as UTF-16 and "cd" as bytes.
    const std::uint8_t expected[] = {103, 0,    2,    0,    0xFE, 0xFF, 0x70, 0x01, 1, 0,   0,
                                     0,   0x78, 0x56, 0x34, 0x12, 'a',  0,    'b',  0, 'c', 'd'};
    // Four words, two double words, two UTF-16 letters and two bytes make 8 + 8 + 4 + 2 = 22, with
    // no terminating zeros. The sizes must agree before the bytes are compared.
    ASSERT_EQ(SizeofResource(instance(), found), sizeof expected);
    EXPECT_EQ(std::memcmp(bytes, expected, sizeof expected), 0);
    // A name of "#" and decimal digits means the same resource as the number itself.
    EXPECT_EQ(FindResourceW(instance(), u"#103", RT_MENU),
              FindResourceW(instance(), MAKEINTRESOURCEW(103), RT_MENU));
    // A type of which the module has no resource at all, and a name its raw data does not hold.
    EXPECT_EQ(FindResourceW(instance(), u"menubar", MAKEINTRESOURCEW(240)), nullptr);
    // The error tells a type the module lacks altogether from a name missing within a type that it
    // has.
    EXPECT_EQ(GetLastError(), 1813u) << "no resource of that type";
    EXPECT_EQ(FindResourceW(instance(), u"nosuchdata", RT_RCDATA), nullptr);
    EXPECT_EQ(GetLastError(), 1814u) << "no resource of that name";
}

// The accelerator filter of a message loop: what the main frame's filter does.
class AcceleratorTest : public ::testing::Test {
protected:
    void SetUp() override {
        messageLog().clear();
        window = CreateWindowExW(0, logClass(), u"a", WS_VISIBLE, 0, 26, 240, 294, nullptr, nullptr, nullptr,
                                 nullptr);
        table = LoadAcceleratorsW(instance(), MAKEINTRESOURCEW(IDR_ACCELERATORS));
        ASSERT_NE(table, nullptr);
        // Keyboard input goes to the foreground window, so the simulated keys reach this one.
        SetForegroundWindow(window);
    }
    void TearDown() override {
        DestroyAcceleratorTable(table);
        DestroyWindow(window);
        pump();
    }
    // Offers each message to the accelerator table first. One that it takes is neither translated
    // nor dispatched, so the key gives a command but no WM_CHAR.
    void loop() {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (!TranslateAcceleratorW(window, table, &msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
    }
    // Keeps the whole wParam, because its high word tells where a command came from: 1 for an
    // accelerator.
    std::vector<WPARAM> commands() {
        std::vector<WPARAM> out;
        for (const auto& m : messageLog()) {
            if (m.window == window && m.message == WM_COMMAND) {
                out.push_back(m.wParam);
            }
        }
        return out;
    }
    HWND window = nullptr;
    HACCEL table = nullptr;
};

TEST_F(AcceleratorTest, CtrlQBecomesTheQuitCommandEvenWhenTheKeysAreUpBeforeTheLoopRuns) {
    user::input::keyDown(VK_CONTROL);
    user::input::keyDown('Q');
    user::input::keyUp('Q');
    // Ctrl is already up when the loop reads the first message, so the match must use the key
    // state that belongs to the message, not the state at that moment.
    user::input::keyUp(VK_CONTROL);
    loop();
    EXPECT_EQ(commands(), std::vector<WPARAM>{MAKEWPARAM(ID_QUIT, 1)});
    EXPECT_TRUE(messagesOf(window, {WM_CHAR}).empty()) << "a translated key makes no character";
}

// Of the five attempts two match: F1 without Ctrl and the small letter a. Q alone, Ctrl with F1
// and the capital A give no command.
TEST_F(AcceleratorTest, ModifiersMustMatchAndCharactersMatchTheirOwnEntries) {
    user::input::keyDown('Q'); // no Ctrl: not the accelerator
    user::input::keyUp('Q');
    user::input::keyDown(VK_CONTROL);
    user::input::keyDown(VK_F1); // F1 has no Ctrl in the table
    user::input::keyUp(VK_F1);
    user::input::keyUp(VK_CONTROL);
    user::input::keyDown(VK_F1);
    user::input::keyUp(VK_F1);
    user::input::character(u'A'); // the ASCII entry is "a" only
    user::input::character(u'a');
    loop();
    EXPECT_EQ(commands(), (std::vector<WPARAM>{MAKEWPARAM(ID_HELP, 1), MAKEWPARAM(ID_LETTER, 1)}));
    // A handle that is no table gives 0, even with no message to look at.
    EXPECT_EQ(TranslateAcceleratorW(window, reinterpret_cast<HACCEL>(0x10), nullptr), 0);
}

TEST(CreateAcceleratorTable, RefusesEmptyTablesAndDoubleDestruction) {
    ACCEL entries[] = {{FVIRTKEY | FCONTROL, 'N', 1}};
    // A count of 0 makes no table, although the array has an entry.
    EXPECT_EQ(CreateAcceleratorTableW(entries, 0), nullptr);
    HACCEL table = CreateAcceleratorTableW(entries, 1);
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(DestroyAcceleratorTable(table));
    // The first call ended the handle, so the second has nothing to destroy and says so.
    EXPECT_FALSE(DestroyAcceleratorTable(table));
}

TEST(LoadMenu, BuildsPopupsItemsSeparatorsAndStates) {
    HMENU menu = LoadMenuW(instance(), MAKEINTRESOURCEW(IDR_MENU));
    ASSERT_NE(menu, nullptr);
    // The top level holds the Tools pop-up and, after it, a checked plain item.
    ASSERT_EQ(GetMenuItemCount(menu), 2);
    EXPECT_TRUE(GetMenuState(menu, 1, MF_BYPOSITION) & MF_CHECKED);
    EXPECT_EQ(GetMenuItemID(menu, 1), static_cast<UINT>(ID_HELP));
    HMENU tools = GetSubMenu(menu, 0);
    ASSERT_NE(tools, nullptr);
    WCHAR text[32];
    GetMenuStringW(menu, 0, text, 32, MF_BYPOSITION);
    EXPECT_EQ(std::u16string(text), u"Tools");
    // The separator counts as an item and takes position 1, between Options and Quit.
    ASSERT_EQ(GetMenuItemCount(tools), 3);
    EXPECT_EQ(GetMenuItemID(tools, 0), static_cast<UINT>(ID_OPTIONS));
    EXPECT_TRUE(GetMenuState(tools, 1, MF_BYPOSITION) & MF_SEPARATOR);
    // Looks the item up by its command id instead of its position.
    EXPECT_TRUE(GetMenuState(tools, ID_QUIT, MF_BYCOMMAND) & MF_GRAYED);
    GetMenuStringW(tools, ID_OPTIONS, text, 32, MF_BYCOMMAND);
    EXPECT_EQ(std::u16string(text), u"Options...");
    // Destroys the Tools pop-up as well, so that handle is no longer valid after this.
    EXPECT_TRUE(DestroyMenu(menu));
    // The id names an accelerator table, and a resource of another type is not taken for a menu.
    EXPECT_EQ(LoadMenuW(instance(), MAKEINTRESOURCEW(IDR_ACCELERATORS)), nullptr);
}

} // namespace
