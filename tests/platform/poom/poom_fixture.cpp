/*
 * Gives each test a store file of its own and the calendar searches the tests share. SetUp
 * attaches the store before it creates the application object and logs on, and TearDown undoes
 * this in reverse. A search combines three helpers: calendar opens the collection sorted by start,
 * dayRestriction writes the filter text for one day, and findAll walks the matches. The COM
 * pointers that newAppointment and calendar return belong to the caller, who must release them
 * before TearDown.
 */
#include "poom_fixture.h"

namespace poomtest {

void StoreTest::SetUp() {
    poom::registerServer();
    std::string error;
    ASSERT_TRUE(objstore::Store::attach(dir.path() / "store.db", error)) << error;
    ASSERT_EQ(CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp,
                               reinterpret_cast<void**>(&app)),
              S_OK);
    ASSERT_EQ(app->Logon(0), S_OK);
}

void StoreTest::TearDown() {
    // The framework calls TearDown even when SetUp stopped early, and app is still null if the
    // store could not be attached.
    if (app) {
        app->Logoff();
        app->Release();
    }
    objstore::Store::detach();
}

IAppointment* StoreTest::newAppointment(const char16_t* subject, poom::LocalSeconds start,
                                        poom::LocalSeconds end, bool allDay) {
    IUnknown* item = nullptr;
    EXPECT_EQ(app->CreateItem(olAppointmentItem, &item), S_OK);
    auto* appointment = static_cast<IAppointment*>(item);
    BSTR text = SysAllocString(subject);
    appointment->put_Subject(text);
    SysFreeString(text);
    appointment->put_Start(poom::dateFromSeconds(start));
    appointment->put_End(poom::dateFromSeconds(end));
    if (allDay)
        appointment->put_AllDayEvent(VARIANT_TRUE);
    EXPECT_EQ(appointment->Save(), S_OK);
    return appointment;
}

std::u16string StoreTest::dayRestriction(poom::LocalSeconds day) {
    SYSTEMTIME date = poom::systemTimeFromSeconds(day);
    WCHAR dateText[32], last[16], first[16];
    GetDateFormatW(LOCALE_SYSTEM_DEFAULT, DATE_SHORTDATE, &date, nullptr, dateText, 32);
    SYSTEMTIME t = date;
    t.wHour = 23;
    t.wMinute = 59;
    GetTimeFormatW(LOCALE_SYSTEM_DEFAULT, TIME_NOSECONDS, &t, nullptr, last, 16);
    t.wHour = 0;
    t.wMinute = 0;
    GetTimeFormatW(LOCALE_SYSTEM_DEFAULT, TIME_NOSECONDS, &t, nullptr, first, 16);
    // Both bounds are inclusive, so an item matches every day it touches. One from 23:00 on the
    // 4th to 00:00 on the 5th is found on both days.
    return u"[Start] <= \"" + std::u16string(dateText) + u" " + last + u"\" AND [End] >= \"" + dateText +
           u" " + first + u"\"";
}

IPOutlookItemCollection* StoreTest::calendar(bool includeRecurrences) {
    IFolder* folder = nullptr;
    EXPECT_EQ(app->GetDefaultFolder(olFolderCalendar, &folder), S_OK);
    IPOutlookItemCollection* items = nullptr;
    EXPECT_EQ(folder->get_Items(&items), S_OK);
    // The collection holds its own reference, so the folder can go before the items are used.
    folder->Release();
    BSTR sort = SysAllocString(u"[Start]");
    items->Sort(sort, VARIANT_FALSE);
    SysFreeString(sort);
    items->put_IncludeRecurrences(includeRecurrences ? VARIANT_TRUE : VARIANT_FALSE);
    return items;
}

std::u16string subjectOf(IUnknown* item) {
    BSTR subject = nullptr;
    static_cast<IAppointment*>(item)->get_Subject(&subject);
    std::u16string text(subject, SysStringLen(subject));
    SysFreeString(subject);
    return text;
}

std::vector<std::pair<std::u16string, poom::LocalSeconds>>
StoreTest::findAll(IPOutlookItemCollection* items, const std::u16string& restriction, HRESULT* first) {
    std::vector<std::pair<std::u16string, poom::LocalSeconds>> found;
    BSTR text = SysAllocString(restriction.c_str());
    IUnknown* item = nullptr;
    HRESULT result = items->Find(text, &item);
    SysFreeString(text);
    // Reports the result of Find alone; what the later FindNext calls return is not passed on.
    if (first)
        *first = result;
    while (SUCCEEDED(result) && item) {
        DATE start = 0;
        static_cast<IAppointment*>(item)->get_Start(&start);
        found.emplace_back(subjectOf(item), *poom::secondsFromDate(start));
        item->Release();
        // Cleared so that a FindNext that sets no item ends the loop instead of repeating a
        // released pointer.
        item = nullptr;
        result = items->FindNext(&item);
    }
    return found;
}

} // namespace poomtest
