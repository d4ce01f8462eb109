// The search for the alternative contacts program over the device's file system.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "crt/utf.h"
#include "dialogs/find_contacts_application.h"
#include "kernel/file_system.h"
#include "support/temp_device.h"

namespace {

namespace fs = std::filesystem;

class FindContactsApplicationTest : public support::DeviceTest {
protected:
    // Makes the missing folders on the way. The temporary stream closes at the end of its
    // statement, so the file is complete before a search runs.
    void place(const std::u16string& devicePath) {
        auto host = kernel::hostPath(devicePath.c_str());
        ASSERT_TRUE(host.has_value());
        fs::create_directories(host->parent_path());
        std::ofstream(*host) << "program";
    }
    // The tests also call this themselves between cases, so it must cope with folders that are not
    // there: remove_all and remove accept a missing path without an error.
    void TearDown() override {
        // Each case starts from the device's own folders.
        for (const char* folder : {"Apps", "Program Files", "My Documents", "Storage Card"}) {
            if (auto host = kernel::hostPath(crt::fromUtf8(folder).c_str())) {
                fs::remove_all(*host);
            }
        }
        if (auto root = kernel::hostPath(u"\\Peopledex.exe")) {
            fs::remove(*root);
        }
    }
};

TEST_F(FindContactsApplicationTest, FindsTheFirstCopyOutsideEveryDocumentsFolder) {
    const struct {
        const char* name;
        std::vector<std::u16string> files;
        std::u16string expected;
    } cases[] = {
        {"in a program folder",
         {u"\\My Documents\\Peopledex.exe", u"\\Program Files\\Peopledex\\Peopledex.exe"},
         u"\\Program Files\\Peopledex\\Peopledex.exe"},
        {"a folder named like the documents folder elsewhere",
         {u"\\Apps\\My Documents\\Peopledex.exe", u"\\Storage Card\\Peopledex.exe"},
         u"\\Storage Card\\Peopledex.exe"},
        {"letter case counts", {u"\\Apps\\peopledex.exe"}, u""},
        {"only in the documents folder", {u"\\My Documents\\Tools\\Peopledex.exe"}, u""},
        {"at the root", {u"\\Peopledex.exe"}, u"\\Peopledex.exe"},
        {"the first in the listing's order",
         {u"\\Program Files\\Peopledex.exe", u"\\Apps\\Peopledex.exe"},
         u"\\Apps\\Peopledex.exe"},
    };
    for (const auto& c : cases) {
        for (const auto& file : c.files) {
            place(file);
        }
        EXPECT_EQ(crt::toUtf8(findContactsApplication()), crt::toUtf8(c.expected)) << c.name;
        // Without this, leftovers would decide the next case: the copy in \Storage Card from the
        // second case would be found where the third expects nothing.
        TearDown();
    }
}

// Paths longer than any fixed buffer, and links that lead back to a parent folder, neither overflow
// nor loop: the deep copy is found, and the link is not walked.
TEST_F(FindContactsApplicationTest, DeepFoldersAndLinksToParentsEnd) {
    // Starts at 5 characters and grows by 61 a round, so it stops after 12 rounds at 737, well
    // beyond the 260 of MAX_PATH, while each added folder name is only 60 long.
    std::u16string deep = u"\\Apps";
    while (deep.size() < 700) {
        deep += u"\\" + std::u16string(60, u'd');
    }
    place(deep + u"\\Peopledex.exe");
    EXPECT_EQ(crt::toUtf8(findContactsApplication()), crt::toUtf8(deep + u"\\Peopledex.exe"));
    TearDown();

    // Despite its name, apps is \Apps\Sub. Link targets count from the folder that holds the link,
    // so "up" leads to \Apps and "root" to the device's root; following either would come back to
    // Sub without end.
    auto apps = kernel::hostPath(u"\\Apps\\Sub");
    ASSERT_TRUE(apps.has_value());
    fs::create_directories(*apps);
    fs::create_directory_symlink("..", *apps / "up");
    fs::create_directory_symlink("../..", *apps / "root");
    EXPECT_EQ(crt::toUtf8(findContactsApplication()), "");
    // This copy could also be reached through \Apps\Sub\root, but the plain path must come back.
    place(u"\\Storage Card\\Peopledex.exe");
    EXPECT_EQ(crt::toUtf8(findContactsApplication()), "\\Storage Card\\Peopledex.exe");
}

} // namespace
