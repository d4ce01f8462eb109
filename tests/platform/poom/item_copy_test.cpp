// Copy gives a new, unsaved item with the original's fields: saving it adds an item beside the
// original, without the original's UID, so the two never replace each other on the next import.
#include "poom/calendar_import.h"
#include "poom/item_store.h"
#include "poom_fixture.h"

namespace poomtest {
namespace {

class ItemCopyTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        const char* text =
            "BEGIN:VCALENDAR\nVERSION:2.0\n"
            "BEGIN:VEVENT\nUID:a@test\nSUMMARY:Series\nDTSTART:20270105T080000\nDURATION:PT30M\n"
            "CLASS:PRIVATE\nRRULE:FREQ=DAILY\nEND:VEVENT\n"
            "BEGIN:VTODO\nUID:t@test\nSUMMARY:Todo\nCLASS:PRIVATE\nEND:VTODO\nEND:VCALENDAR\n"
            "BEGIN:VCARD\nVERSION:3.0\nUID:c@test\nN:Doe;Jo;;;\nFN:Jo Doe\nCLASS:PRIVATE\nEND:VCARD\n";
        poom::ImportResult r = poom::importText(text, "items.ics", *poom::TimeZonePolicy::named("UTC"));
        ASSERT_FALSE(r.refused) << r.message;
    }
    IUnknown* item(poom::ItemKind kind, const char* uid) {
        auto oid = poom::items::findByUid(*objstore::Store::connection(), kind, uid);
        EXPECT_TRUE(oid) << uid;
        IUnknown* found = nullptr;
        EXPECT_EQ(app->GetItemFromOid(static_cast<LONG>(oid.value_or(0)), &found), S_OK) << uid;
        return found;
    }
    static std::int64_t count(const char* query) {
        sql::Statement q(objstore::Store::connection()->handle(), query);
        return q.step() == sql::Statement::Step::Row ? q.integer(0) : -1;
    }
};

// Each kind through its own interface: the copy has no oid until saved, keeps the sensitivity and
// the ink, and adds a row without a UID.
template <class Interface> void checkCopy(Interface* original, const char* table) {
    ASSERT_NE(original, nullptr);
    const BYTE ink[] = {4, 2};
    ASSERT_EQ(original->put_BodyInk(2, ink), S_OK);
    Interface* copy = nullptr;
    ASSERT_EQ(original->Copy(&copy), S_OK) << table;
    EXPECT_EQ(original->Copy(nullptr), E_POINTER) << table;
    LONG oid = -1, sensitivity = -1;
    EXPECT_EQ(copy->get_Oid(&oid), S_OK);
    EXPECT_EQ(oid, 0) << table;
    EXPECT_EQ(copy->get_Sensitivity(&sensitivity), S_OK);
    EXPECT_EQ(sensitivity, 2) << table; // olPrivate, from CLASS:PRIVATE
    int bytes = 0;
    BYTE* copied = nullptr;
    ASSERT_EQ(copy->get_BodyInk(&bytes, &copied), S_OK);
    EXPECT_EQ(std::vector<BYTE>(copied, copied + bytes), std::vector<BYTE>({4, 2})) << table;
    LocalFree(copied);
    IPOutlookApp* app = nullptr;
    EXPECT_EQ(copy->get_Application(&app), S_OK);
    EXPECT_NE(app, nullptr) << table;
    if (app)
        app->Release();
    ASSERT_EQ(copy->Save(), S_OK) << table;
    EXPECT_EQ(copy->get_Oid(&oid), S_OK);
    EXPECT_GT(oid, 0) << table;
    copy->Release();
    original->Release();
}

TEST_F(ItemCopyTest, ACopySavesAsANewItemWithoutTheUid) {
    checkCopy(static_cast<IAppointment*>(item(poom::ItemKind::Appointment, "a@test")), "appointments");
    checkCopy(static_cast<ITask*>(item(poom::ItemKind::Task, "t@test")), "tasks");
    checkCopy(static_cast<IContact*>(item(poom::ItemKind::Contact, "c@test")), "contacts");
    for (const char* table : {"appointments", "tasks", "contacts"}) {
        std::string rows = std::string("SELECT count(*) FROM ") + table;
        EXPECT_EQ(count(rows.c_str()), 2) << table;
        EXPECT_EQ(count((rows + " WHERE uid IS NULL").c_str()), 1) << table;
    }
}

// A copy of an appointment whose pattern is being edited takes the pattern as it stands.
TEST_F(ItemCopyTest, ACopyOfAnAppointmentTakesThePatternBeingEdited) {
    auto* original = static_cast<IAppointment*>(item(poom::ItemKind::Appointment, "a@test"));
    ASSERT_NE(original, nullptr);
    IRecurrencePattern* pattern = nullptr;
    ASSERT_EQ(original->GetRecurrencePattern(&pattern), S_OK);
    ASSERT_EQ(pattern->put_Interval(3), S_OK);
    pattern->Release();
    IAppointment* copy = nullptr;
    ASSERT_EQ(original->Copy(&copy), S_OK);
    ASSERT_EQ(copy->Save(), S_OK);
    LONG oid = 0;
    copy->get_Oid(&oid);
    copy->Release();
    original->Release();
    sql::Statement rule(objstore::Store::connection()->handle(),
                        "SELECT rule FROM appointments WHERE oid = ?");
    rule.bind(1, std::int64_t{oid});
    ASSERT_EQ(rule.step(), sql::Statement::Step::Row);
    EXPECT_NE(rule.utf8(0).find("INTERVAL=3"), std::string::npos) << rule.utf8(0);
}

} // namespace
} // namespace poomtest
