/*
 * Checks the restriction language that finds appointments, from its parser up to searches on a
 * real store. Most tests write appointments through the fixture, build a day's restriction and
 * compare the subjects or the number of items found. Others cover lookup by oid, a worker thread
 * searching during writes, and a thread that reads, lets another commit, and then saves. The
 * parser is also tested alone, with no store behind it.
 */
#include <thread>

#include "poom/restriction.h"
#include "poom_fixture.h"

namespace poomtest {
namespace {

using Found = std::vector<std::pair<std::u16string, poom::LocalSeconds>>;

TEST_F(StoreTest, DayRestrictionFindsOvernightMidnightAndAllDayItemsOnTheRightDays) {
    newAppointment(u"overnight", at(2024, 3, 4, 22), at(2024, 3, 5, 2))->Release();
    newAppointment(u"to midnight", at(2024, 3, 4, 21), at(2024, 3, 5, 0))->Release();
    newAppointment(u"holiday", at(2024, 3, 4, 9), at(2024, 3, 4, 10), true)->Release();
    newAppointment(u"morning", at(2024, 3, 4, 9), at(2024, 3, 4, 10))->Release();
    IPOutlookItemCollection* items = calendar(true);

    struct Row {
        poom::LocalSeconds day;
        std::vector<std::u16string> subjects;
    } rows[] = {
        {at(2024, 3, 3), {}},
        {at(2024, 3, 4), {u"holiday", u"morning", u"to midnight", u"overnight"}},
        // A timed item ending at midnight shows on the next day too; the all-day one does not.
        {at(2024, 3, 5), {u"to midnight", u"overnight"}},
        {at(2024, 3, 6), {}},
    };
    for (const Row& row : rows) {
        HRESULT first = S_OK;
        // first receives the result of the initial Find, kept apart from the items collected.
        Found found = findAll(items, dayRestriction(row.day), &first);
        std::vector<std::u16string> subjects;
        for (auto& [subject, start] : found)
            subjects.push_back(subject);
        // Order counts as well as content: on the 4th "to midnight", at 21:00, must come before
        // "overnight", at 22:00.
        EXPECT_EQ(subjects, row.subjects) << "day " << row.day / 86400;
        // A well-formed search that matches nothing gives a failure code, so success and a
        // non-empty list must go together.
        EXPECT_EQ(SUCCEEDED(first), !row.subjects.empty());
    }
    items->Release();
}

TEST_F(StoreTest, MalformedRestrictionsFailFindWithoutTouchingTheStore) {
    newAppointment(u"kept", at(2024, 3, 4, 9), at(2024, 3, 4, 10))->Release();
    IPOutlookItemCollection* items = calendar(true);
    // The faults are an empty text, a missing value, an open quote, an unknown property, a bad
    // date, a number for a text property, an open bracket, and AND or OR with nothing after it.
    for (const char16_t* text :
         {u"", u"[Start] <=", u"[Start] <= \"3/4/2024 9:00 AM", u"[Nope] = 1", u"[Start] <= \"not a date\"",
          u"[Subject] = 5", u"([Subject] = \"a\"", u"[Subject] = \"a\" AND",
          u"[Subject] = \"x'); DROP TABLE appointments; --\" OR"}) {
        HRESULT result = S_OK;
        findAll(items, text, &result);
        EXPECT_EQ(result, E_INVALIDARG) << std::string(text, text + std::char_traits<char16_t>::length(text));
    }
    // Quotes in a value are data, never SQL.
    EXPECT_TRUE(findAll(items, u"[Subject] = \"x'); DROP TABLE appointments; --\"").empty());
    // Matching ignores case, since the stored subject is "kept". Finding it also shows that the
    // table survived the searches above.
    EXPECT_EQ(findAll(items, u"[Subject] = \"KEPT\"").size(), 1u);
    items->Release();
}

TEST_F(StoreTest, NewAppointmentWithoutSubjectIsRemovedAgainAndFoundByOidOtherwise) {
    IAppointment* blank = newAppointment(u"", at(2024, 3, 4, 9), at(2024, 3, 4, 10));
    LONG oid = 0;
    blank->get_Oid(&oid);
    ASSERT_GT(oid, 0);
    IUnknown* again = nullptr;
    ASSERT_EQ(app->GetItemFromOid(oid, &again), S_OK);
    again->Release();
    EXPECT_EQ(blank->Delete(), S_OK);
    blank->Release();
    // The variable still holds the pointer released earlier, so the null check below proves that a
    // failed lookup clears it.
    EXPECT_EQ(app->GetItemFromOid(oid, &again), E_INVALIDARG);
    EXPECT_EQ(again, nullptr);
}

TEST_F(StoreTest, WorkerThreadSearchesWhileTheInterfaceThreadWrites) {
    IPOutlookItemCollection* items = calendar(true);
    std::u16string restriction = dayRestriction(at(2024, 3, 4));
    // The worker checks no results, because a search may run before the first appointment exists
    // and then rightly find nothing. What matters is that it runs alongside the writes and that
    // none of them is lost.
    std::thread worker([&] {
        // Its own connection: the store hands each thread one.
        for (int i = 0; i < 200; ++i) {
            IUnknown* item = nullptr;
            BSTR text = SysAllocString(restriction.c_str());
            if (SUCCEEDED(items->Find(text, &item)) && item)
                item->Release();
            SysFreeString(text);
        }
    });
    for (int i = 0; i < 50; ++i)
        newAppointment(u"busy", at(2024, 3, 4, 8), at(2024, 3, 4, 9))->Release();
    // The thread uses items and restriction by reference, so it must end before the collection is
    // released.
    worker.join();
    EXPECT_EQ(findAll(items, restriction).size(), 50u);
    items->Release();
}

TEST(RestrictionParse, AcceptsTheGrammarAndNamesTheFault) {
    struct Row {
        const char16_t* text;
        bool ok;
    } rows[] = {
        {u"[Start] <= \"1/2/2024 11:59 PM\" AND [End] >= \"1/2/2024 12:00 AM\"", true},
        {u"NOT ([Subject] <> \"a \"\"quoted\"\" b\" OR [Duration] > 30)", true},
        {u"[AllDayEvent] = True and [Sensitivity] != 2", true},
        {u"[Start] =< 3", false},
        {u"[Start] = 3 3", false},
        {u"[] = 1", false},
    };
    for (const Row& row : rows) {
        std::string error;
        auto parsed = poom::Restriction::parse(row.text, error);
        EXPECT_EQ(parsed.has_value(), row.ok) << error;
        if (!row.ok) {
            // The message has to say where parsing stopped, and the word "character" stands for
            // that position.
            EXPECT_NE(error.find("character"), std::string::npos);
        }
    }
    // Ten thousand open brackets must come back as an ordinary parse failure, not exhaust the
    // stack through nesting.
    std::u16string deep(10000, u'(');
    std::string error;
    EXPECT_FALSE(poom::Restriction::parse(deep, error).has_value());
}

} // namespace
// Reading one item must not leave this thread's connection on an old snapshot: what another
// connection commits afterwards is seen here, and this thread can still save.
TEST_F(StoreTest, AThreadThatReadAnItemSeesLaterCommitsAndCanSave) {
    IAppointment* first = newAppointment(u"first", at(2024, 3, 4, 9), at(2024, 3, 4, 10));
    LONG oid = 0;
    first->get_Oid(&oid);
    first->Release();
    IUnknown* read = nullptr;
    ASSERT_EQ(app->GetItemFromOid(oid, &read), S_OK);
    auto* appointment = static_cast<IAppointment*>(read);

    // Joining at once makes the order certain: this thread's read, then the other's commit, then
    // this thread's search and save.
    std::thread other([&] { newAppointment(u"second", at(2024, 3, 4, 11), at(2024, 3, 4, 12))->Release(); });
    other.join();

    IPOutlookItemCollection* items = calendar(true);
    EXPECT_EQ(findAll(items, dayRestriction(at(2024, 3, 4))).size(), 2u);
    items->Release();
    BSTR subject = SysAllocString(u"first, edited");
    // The object edited here was loaded before the other thread's commit, so Save must work from a
    // connection that has moved on since.
    appointment->put_Subject(subject);
    SysFreeString(subject);
    EXPECT_EQ(appointment->Save(), S_OK);
    appointment->Release();
}

} // namespace poomtest
