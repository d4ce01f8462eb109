// The item menus' add-ins: shared objects of the device file system registered under the Calendar
// add-ins key, shown as menu entries in key order and called with the item.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "agenda_test_fixture.h"
#include "kernel/file_system.h"
#include "support/files.h"
#include "views/item_menu.h"

namespace fs = std::filesystem;

namespace {

// An add-in that writes its five arguments to `record`: whether the owner is a window, the kind,
// the count, the first oid and whether the reserved pointer is null.
void buildAddIn(const fs::path& target, const fs::path& record) {
    support::buildSharedObject(
        "#include <stdio.h>\n"
        "long CePimCommand(void* owner, int kind, unsigned count, unsigned* oids,\n"
        "                  void* reserved) {\n"
        "    FILE* f = fopen(\"" +
            record.string() +
            "\", \"w\");\n"
            "    fprintf(f, \"%d %d %u %u %d\", owner != 0, kind, count, oids[0], reserved == 0);\n"
            "    fclose(f);\n"
            "    return 0;\n"
            "}\n",
        target);
}

void registerAddIn(const std::u16string& name, const char16_t* menu, const char16_t* library) {
    const std::u16string path = std::u16string(CalendarAddInsKey) + u"\\" + name;
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, 0, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    for (auto [value, text] : {std::pair{u"Menu", menu}, std::pair{u"DLL", library}})
        RegSetValueExW(key, value, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                       static_cast<DWORD>((std::char_traits<char16_t>::length(text) + 1) * sizeof(char16_t)));
    RegCloseKey(key);
}

TEST_F(AgendaViewTest, RegisteredAddInsAreShownInOrderAndCalledWithTheItem) {
    const fs::path windows = *kernel::hostPath(u"\\Windows");
    const fs::path firstRecord = device.path() / "first.txt";
    const fs::path secondRecord = device.path() / "second.txt";
    buildAddIn(windows / "first.dll", firstRecord);
    buildAddIn(windows / "second.dll", secondRecord);
    registerAddIn(u"A", u"Send to First", u"\\Windows\\first.dll");
    registerAddIn(u"B", u"Broken", u"\\Windows\\missing.dll"); // shown, but loads nothing
    registerAddIn(u"C", u"Send to Second", u"second.dll");     // a bare name, found in \Windows
    const LONG oid = addAppointment({.subject = u"Review", .start = day(0, 11)});
    addTask(u"Call Bob");
    showView(day(0));

    const POINT row = rowCentre(view->appointmentWindow(), 0);
    const std::string menu = holdAndChoose(row, ID_ITEM_ADDIN_FIRST + 2);
    const std::size_t first = menu.find("item 1950 \"Send to First\"");
    const std::size_t broken = menu.find("item 1951 \"Broken\"");
    const std::size_t second = menu.find("item 1952 \"Send to Second\"");
    ASSERT_NE(first, std::string::npos) << menu;
    ASSERT_NE(broken, std::string::npos) << menu;
    ASSERT_NE(second, std::string::npos) << menu;
    EXPECT_LT(menu.find("New Appointment..."), first);
    EXPECT_LT(second, menu.find("Move Appointment By")) << "the add-ins stand above the moves";
    EXPECT_EQ(support::readFile(secondRecord), "1 1 1 " + std::to_string(oid) + " 1");
    EXPECT_FALSE(fs::exists(firstRecord)) << "only the chosen add-in is called";

    // A library that does not load leaves the menu and the store as they were.
    holdAndChoose(row, ID_ITEM_ADDIN_FIRST + 1);
    EXPECT_FALSE(fs::exists(firstRecord));
    EXPECT_EQ(dayTexts(day(0)).size(), 1u);

    // The task menu reads the Tasks key, where nothing is registered.
    const std::string taskMenu = holdAndChoose(rowCentre(view->taskWindow(), 0), 0);
    EXPECT_NE(taskMenu.find("New Task..."), std::string::npos) << taskMenu;
    EXPECT_EQ(taskMenu.find("Send to"), std::string::npos) << taskMenu;
}

} // namespace
