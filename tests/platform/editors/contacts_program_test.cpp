// The contacts program behind "addrbook.exe": it lists the store's contacts by the name they are
// filed as, opens one in the contact editor, and New adds one.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "crt/utf.h"
#include "editor_fixture.h"
#include "editors/contact_editor.h"
#include "editors/contacts_program.h"
#include "editors/field_text.h"
#include "host/automation.h"
#include "kernel/process.h"

using namespace editortest;
using editors::ContactEditor;
namespace automation = host::automation;

namespace {

// Each test fills the store through the app object, runs the program beside itself and reads the
// list out of the automation dump. When start runs the program, its thread writes exitCode, so a
// test may read that field only after closed has joined the thread, as closeProgram does.
class ContactsProgramTest : public EditorTest {
protected:
    // The contact is filed as last name, comma, first name: "Adam" and "Baker" give "Baker, Adam",
    // the string the tests search for. The reference is released before returning, so a test that
    // needs the contact again must load it by the returned id.
    LONG addContact(const char16_t* first, const char16_t* last, const char16_t* phone) {
        IUnknown* item = nullptr;
        EXPECT_EQ(app->CreateItem(olContactItem, &item), S_OK);
        auto* contact = static_cast<IContact*>(item);
        editors::writeText(contact, &IContact::put_FirstName, first);
        editors::writeText(contact, &IContact::put_LastName, last);
        editors::writeText(contact, &IContact::put_FileAs, std::u16string(last) + u", " + first);
        editors::writeText(contact, &IContact::put_BusinessTelephoneNumber, phone);
        EXPECT_EQ(contact->Save(), S_OK);
        LONG oid = 0;
        contact->get_Oid(&oid);
        contact->Release();
        return oid;
    }
    // The list's rows as the dump gives them, one a line.
    std::string listRows() {
        // The result runs from the list's id to the end of the dump, so anything dumped after the
        // list is included too. The space after the number keeps an id from matching a longer one
        // that begins with the same digits.
        std::string dump = automation::dump();
        auto at = dump.find("id=" + std::to_string(editors::kContactListId) + " ");
        return at == std::string::npos ? "" : dump.substr(at);
    }
    void startProgram() {
        start([this] { exitCode = editors::runContactsProgram(u""); });
    }
    // WM_CLOSE is posted because the window belongs to the program's thread; closed then waits for
    // that thread to end, which must happen before exitCode is compared.
    void closeProgram() {
        automation::idle();
        HWND window = FindWindowW(u"DaywardenContacts", nullptr);
        ASSERT_NE(window, nullptr);
        PostMessageW(window, WM_CLOSE, 0, 0);
        closed();
        EXPECT_EQ(exitCode, 0u);
    }
    // Starts at a value other than 0, so the success check cannot pass unless the program's return
    // value was stored.
    DWORD exitCode = 99;
};

TEST_F(ContactsProgramTest, StartsAsTheDevicesAddressBook) {
    EXPECT_TRUE(kernel::process::isBuiltIn(u"\\Windows\\AddrBook.exe"));
    addContact(u"Adam", u"Baker", u"555-0199");
    PROCESS_INFORMATION process{};
    // This program is a process and not the fixture's thread, so TearDown will not wait for it.
    // The test has to close the window, wait on the process handle and release both handles
    // itself.
    ASSERT_TRUE(CreateProcessW(u"addrbook.exe", nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               nullptr, &process));
    HWND window = nullptr;
    // Looks for the window up to 200 times, 10 ms apart, about two seconds; the assignment in the
    // condition ends the loop as soon as it is found.
    for (int i = 0; i < 200 && (window = FindWindowW(u"DaywardenContacts", nullptr)) == nullptr; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_NE(window, nullptr);
    EXPECT_NE(listRows().find("Baker, Adam"), std::string::npos) << listRows();
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 10000), WAIT_OBJECT_0);
    DWORD code = 99;
    EXPECT_TRUE(GetExitCodeProcess(process.hProcess, &code));
    EXPECT_EQ(code, 0u);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
}

TEST_F(ContactsProgramTest, ListsTheContactsAndOpensOneInTheEditor) {
    // Young is added before Baker, so the order check below fails if the list merely keeps the
    // order of insertion.
    addContact(u"Zoe", u"Young", u"555-0100");
    LONG oid = addContact(u"Adam", u"Baker", u"555-0199");
    startProgram();
    std::string rows = listRows();
    auto baker = rows.find("Baker, Adam");
    auto young = rows.find("Young, Zoe");
    ASSERT_NE(baker, std::string::npos) << rows;
    ASSERT_NE(young, std::string::npos) << rows;
    EXPECT_LT(baker, young) << "sorted by name";

    // The first row is Baker: a tap opens him in the editor.
    RECT list = rectOf(editors::kContactListId);
    // A point 8 pixels below the list's top edge falls in the first row, which the sort has given
    // to Baker.
    automation::tap(list.left + 40, list.top + 8);
    EXPECT_EQ(textOf(ContactEditor::kLastName), "Baker");
    EXPECT_EQ(textOf(ContactEditor::kWorkPhone), "555-0199");
    // Only the last name is edited, yet the list must then show "Bakerman, Adam": the filed name
    // has to follow the edit, although addContact had set it explicitly.
    replaceText(ContactEditor::kLastName, u"Bakerman");
    replaceText(ContactEditor::kEmail, u"adam@example.org");
    tapOk();
    // Back in the list, which shows the new name.
    EXPECT_NE(listRows().find("Bakerman, Adam"), std::string::npos) << listRows();
    closeProgram();

    IUnknown* found = nullptr;
    // The ASSERT inside the lambda leaves only the lambda, so found is checked again on the test's
    // own thread. Loading by the original id shows that the editor changed the existing contact.
    onFreshThread([&] { ASSERT_EQ(app->GetItemFromOid(oid, &found), S_OK); });
    ASSERT_NE(found, nullptr);
    auto* contact = static_cast<IContact*>(found);
    EXPECT_EQ(editors::readText(contact, &IContact::get_LastName), u"Bakerman");
    EXPECT_EQ(editors::readText(contact, &IContact::get_Email1Address), u"adam@example.org");
    contact->Release();
}

TEST_F(ContactsProgramTest, AContactAddedElsewhereAppearsInTheList) {
    startProgram();
    EXPECT_EQ(listRows().find("Carter"), std::string::npos);
    // The contact is saved while the window is already open and no input follows, so the row can
    // appear only if the program reacts to the store's change.
    onFreshThread([&] { addContact(u"Jo", u"Carter", u"555-0142"); });
    std::string rows;
    // The refresh is asynchronous, so the list is read up to 100 times with 10 ms pauses before
    // the test gives up.
    for (int i = 0; i < 100 && rows.find("Carter, Jo") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        rows = listRows();
    }
    EXPECT_NE(rows.find("Carter, Jo"), std::string::npos) << rows;
    closeProgram();
}

TEST_F(ContactsProgramTest, NewAddsAContactAndCancelAddsNone) {
    startProgram();
    // New is the menu bar's one button.
    automation::tap(20, 320 - 13);
    automation::key("Escape");
    EXPECT_EQ(listRows().find("Smith"), std::string::npos);
    // The same button again, at y = 320 - 13 = 307; this time the editor is filled in and
    // accepted.
    automation::tap(20, 320 - 13);
    replaceText(ContactEditor::kFirstName, u"Ann");
    replaceText(ContactEditor::kLastName, u"Smith");
    replaceText(ContactEditor::kMobilePhone, u"555-0123");
    tapOk();
    std::string rows = listRows();
    EXPECT_NE(rows.find("Smith, Ann"), std::string::npos) << rows;
    closeProgram();

    onFreshThread([&] {
        IFolder* folder = nullptr;
        ASSERT_EQ(app->GetDefaultFolder(olFolderContacts, &folder), S_OK);
        IPOutlookItemCollection* items = nullptr;
        ASSERT_EQ(folder->get_Items(&items), S_OK);
        int count = 0;
        items->get_Count(&count);
        // One item covers both halves of the test: had Escape saved its contact as well, the count
        // would be 2.
        EXPECT_EQ(count, 1);
        items->Release();
        folder->Release();
    });
}

} // namespace
