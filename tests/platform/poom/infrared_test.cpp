// Beaming: items added to the infrared folder become files in the device's outbox.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "device/device.h"
#include "objstore/store.h"
#include "pimstore.h"
#include "poom/calendar_import.h"
#include "poom/local_time.h"
#include "poom/server.h"
#include "support/temp_device.h"
#include "support/temp_dir.h"
#include "windows.h"

namespace {

// Items are created through the COM application object, queued in the infrared folder and sent,
// and the tests then look at the files this leaves in the device's outbox. Both tests open a
// temporary device, register the server before creating the application, log on, and at the end
// release everything and detach the store while the device still exists. Files are read back as
// raw bytes with their line ends intact; one that cannot be opened reads as empty, so the content
// checks fail without a separate test.
std::string read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(InfraredTest, SendWritesEachQueuedItemIntoTheOutboxAndEmptiesTheFolder) {
    support::TempDevice device;
    ASSERT_TRUE(device.isOpen());
    poom::registerServer();
    IPOutlookApp* app = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp,
                               reinterpret_cast<void**>(&app)),
              S_OK);
    ASSERT_EQ(app->Logon(0), S_OK);

    // Reused for both items. Each reference passes to the typed pointer cast from it, which is
    // released at the end.
    IUnknown* made = nullptr;
    ASSERT_EQ(app->CreateItem(olAppointmentItem, &made), S_OK);
    auto* lunch = static_cast<IAppointment*>(made);
    // The colon and the ë test the file name: the colon becomes an underscore, the letter stays,
    // and the subject inside the file keeps both.
    BSTR subject = SysAllocString(u"Lunch: Zoë");
    lunch->put_Subject(subject);
    SysFreeString(subject);
    poom::LocalSeconds start = *poom::secondsFromCivil({2024, 5, 2, 12, 30, 0});
    lunch->put_Start(poom::dateFromSeconds(start));
    lunch->put_End(poom::dateFromSeconds(start + 3600));
    ASSERT_EQ(lunch->Save(), S_OK);
    ASSERT_EQ(app->CreateItem(olTaskItem, &made), S_OK);
    // Unlike the lunch, this task is never saved, so queuing has to work for an item that exists
    // only in memory.
    auto* chore = static_cast<ITask*>(made);
    subject = SysAllocString(u"Chore");
    chore->put_Subject(subject);
    SysFreeString(subject);
    chore->put_Importance(olImportanceHigh);

    IFolder* infrared = nullptr;
    ASSERT_EQ(app->GetDefaultFolder(olFolderInfrared, &infrared), S_OK);
    EXPECT_EQ(infrared->AddItemToInfraredFolder(olAppointmentItem, lunch), S_OK);
    EXPECT_EQ(infrared->AddItemToInfraredFolder(olTaskItem, chore), S_OK);
    // A null item is refused without disturbing the two already queued, which are still sent
    // below.
    EXPECT_EQ(infrared->AddItemToInfraredFolder(olTaskItem, nullptr), E_INVALIDARG);
    EXPECT_EQ(infrared->SendToInfrared(), S_OK);

    std::filesystem::path outbox = device::current()->outbox();
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(outbox))
        names.push_back(entry.path().filename().string());
    // A directory is listed in no particular order, so the names are sorted before they are
    // compared.
    std::sort(names.begin(), names.end());
    // The exact list also shows that no unfinished ".part" file stays behind.
    ASSERT_EQ(names, (std::vector<std::string>{"Chore.vcs", "Lunch_ Zoë.vcs"}));

    // What was beamed reads back as the same item.
    poom::ParsedCalendar beamed =
        poom::parseCalendar(read(outbox / "Lunch_ Zoë.vcs"), poom::TimeZonePolicy());
    ASSERT_EQ(beamed.items.size(), 1u);
    EXPECT_EQ(beamed.items[0].appointment.subject, u"Lunch: Zoë");
    EXPECT_EQ(beamed.items[0].appointment.start, start);
    EXPECT_EQ(beamed.items[0].appointment.end, start + 3600);
    poom::ParsedCalendar task = poom::parseCalendar(read(outbox / "Chore.vcs"), poom::TimeZonePolicy());
    ASSERT_EQ(task.items.size(), 1u);
    EXPECT_EQ(task.items[0].task.importance, olImportanceHigh);

    // The folder was emptied: sending again writes nothing more.
    EXPECT_EQ(infrared->SendToInfrared(), S_OK);
    // The empty braces make a default directory_iterator, which is the end of any listing, so the
    // distance is the number of entries.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(outbox), {}), 2);

    infrared->Release();
    chore->Release();
    lunch->Release();
    app->Logoff();
    app->Release();
    // The store is reached through static calls and not owned by any object here, so it has to be
    // let go explicitly before the device goes out of scope.
    objstore::Store::detach();
}

// Links planted in the outbox never take the beamed text off the device: an outbox that is a link
// to a host folder is refused, and a link under the passing name is replaced, not followed.
TEST(InfraredTest, LinksInTheOutboxAreNotFollowedOffTheDevice) {
    support::TempDevice device;
    ASSERT_TRUE(device.isOpen());
    support::TempDir outside;
    poom::registerServer();
    IPOutlookApp* app = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp,
                               reinterpret_cast<void**>(&app)),
              S_OK);
    ASSERT_EQ(app->Logon(0), S_OK);
    // Sends one new task whose subject decides the file name, "Chore" giving Chore.vcs, and
    // returns what SendToInfrared said. It uses EXPECT throughout because ASSERT returns without a
    // value, which a lambda with a result does not allow.
    auto beam = [&](const char16_t* text) {
        IUnknown* made = nullptr;
        EXPECT_EQ(app->CreateItem(olTaskItem, &made), S_OK);
        auto* task = static_cast<ITask*>(made);
        BSTR subject = SysAllocString(text);
        task->put_Subject(subject);
        SysFreeString(subject);
        IFolder* infrared = nullptr;
        EXPECT_EQ(app->GetDefaultFolder(olFolderInfrared, &infrared), S_OK);
        EXPECT_EQ(infrared->AddItemToInfraredFolder(olTaskItem, task), S_OK);
        HRESULT sent = infrared->SendToInfrared();
        infrared->Release();
        task->Release();
        return sent;
    };
    const std::filesystem::path outbox = device::current()->outbox();
    const std::filesystem::path victim = outside.path() / "victim.txt";
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // anything is beamed.
    std::ofstream(victim) << "keep me";

    std::filesystem::create_directories(outbox);
    // The text is first written under the name with ".part". This link leads to an existing file,
    // which would be overwritten if followed; the next one leads to a missing file, which would be
    // created.
    std::filesystem::create_symlink(victim, outbox / "Chore.vcs.part");
    std::filesystem::create_symlink(outside.path() / "absent.vcs", outbox / "Other.vcs.part");
    EXPECT_EQ(beam(u"Chore"), S_OK);
    EXPECT_EQ(beam(u"Other"), S_OK);
    EXPECT_EQ(read(victim), "keep me");
    EXPECT_FALSE(std::filesystem::exists(outside.path() / "absent.vcs"));
    EXPECT_NE(read(outbox / "Chore.vcs").find("BEGIN:VTODO"), std::string::npos);
    // Had the link merely been renamed to the final name, reading through it could still look
    // right; this check rules that out.
    EXPECT_FALSE(std::filesystem::is_symlink(outbox / "Chore.vcs"));
    EXPECT_NE(read(outbox / "Other.vcs").find("BEGIN:VTODO"), std::string::npos);

    // Now the folder itself is swapped for a link. remove_all deletes links without touching their
    // targets.
    std::filesystem::remove_all(outbox);
    std::filesystem::create_directory_symlink(outside.path(), outbox);
    EXPECT_EQ(beam(u"Escape"), E_FAIL);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(outside.path()), {}), 1); // the victim alone

    app->Logoff();
    app->Release();
    objstore::Store::detach();
}

} // namespace
