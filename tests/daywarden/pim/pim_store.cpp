#include "pim_store.h"

#include <windows.h>

#include "core/dates.h"
#include "objstore/store.h"
#include "objstore/store_location.h"
#include "pim/bstr.h"
#include "poom/server.h"

namespace {

void setLocale(const char16_t* name, const std::u16string& value) {
    HKEY key = nullptr;
    ASSERT_EQ(
        RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"System\\Locale", 0, nullptr, 0, 0, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(char16_t)));
    RegCloseKey(key);
}

} // namespace

PimStoreTest::PimStoreTest() : device(support::makeTime(2024, 3, 13, 10, 0)) {}

void PimStoreTest::SetUp() {
    ASSERT_TRUE(device.isOpen());
    setLocale(u"User", u"en_US");
    setLocale(u"System", u"en_US");
    // The store's item tables are created with the store, so the server registers first.
    poom::registerServer();
    if (!objstore::Store::isAttached() && objstore::defaultStorePath().empty()) {
        std::string error;
        ASSERT_TRUE(objstore::Store::attach(device.path() / "pim-test-store.db", error)) << error;
    }
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    ASSERT_TRUE(SUCCEEDED(
        CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp, app.putVoid())));
    ASSERT_TRUE(SUCCEEDED(app->Logon(0)));
    ASSERT_TRUE(session.open(nullptr));
}

void PimStoreTest::TearDown() {
    if (app)
        app->Logoff();
    app.reset();
    CoUninitialize();
    objstore::Store::detach();
}

SYSTEMTIME PimStoreTest::day(int offset, WORD hour, WORD minute) {
    SYSTEMTIME date = support::makeTime(2024, 3, 13, hour, minute);
    addDays(date, offset);
    return date;
}

DATE PimStoreTest::wholeDay(int offset) {
    return toOleDate(day(offset));
}

LONG PimStoreTest::addAppointment(const AppointmentSpec& spec) {
    ComPtr<IUnknown> item;
    EXPECT_TRUE(SUCCEEDED(app->CreateItem(olAppointmentItem, item.put())));
    ComPtr<IAppointment> created = queryInterface<IAppointment>(item.get(), IID_IAppointment);
    if (!created) {
        ADD_FAILURE() << "no appointment created";
        return 0;
    }
    Bstr subject(spec.subject);
    created->put_Subject(subject.get());
    if (spec.allDay) {
        created->put_AllDayEvent(VARIANT_TRUE);
        SYSTEMTIME midnight = spec.start;
        clearTimeOfDay(midnight);
        created->put_Start(toOleDate(midnight));
        addDays(midnight, 1);
        created->put_End(toOleDate(midnight));
    } else {
        created->put_Start(toOleDate(spec.start));
        created->put_Duration(spec.minutes);
    }
    if (spec.categories != nullptr) {
        Bstr categories(spec.categories);
        created->put_Categories(categories.get());
    }
    created->put_ReminderSet(spec.reminder ? VARIANT_TRUE : VARIANT_FALSE);
    created->put_Sensitivity(spec.isPrivate ? olPrivate : olNormal);
    if (spec.note) {
        const BYTE ink[] = {1, 2, 3, 4};
        created->put_BodyInk(sizeof ink, ink);
    }
    EXPECT_TRUE(SUCCEEDED(created->Save()));
    LONG oid = 0;
    created->get_Oid(&oid);
    EXPECT_NE(oid, 0);
    return oid;
}

void PimStoreTest::makeDaily(LONG oid, LONG count) {
    ComPtr<IAppointment> series = appointment(oid);
    ASSERT_TRUE(series);
    ComPtr<IRecurrencePattern> pattern;
    ASSERT_TRUE(SUCCEEDED(series->GetRecurrencePattern(pattern.put())));
    pattern->put_RecurrenceType(olRecursDaily);
    pattern->put_Interval(1);
    pattern->put_Occurrences(count);
    ASSERT_TRUE(SUCCEEDED(series->Save()));
}

ComPtr<IAppointment> PimStoreTest::appointment(LONG oid) {
    ComPtr<IUnknown> item;
    if (FAILED(app->GetItemFromOid(oid, item.put())))
        return {};
    return queryInterface<IAppointment>(item.get(), IID_IAppointment);
}

ComPtr<IAppointment> PimStoreTest::occurrence(LONG oid, const SYSTEMTIME& start) {
    ComPtr<IAppointment> series = appointment(oid);
    ComPtr<IRecurrencePattern> pattern;
    if (!series || FAILED(series->GetRecurrencePattern(pattern.put())))
        return {};
    ComPtr<IAppointment> result;
    if (FAILED(pattern->GetOccurrence(toOleDate(start), result.put())))
        return {};
    return result;
}

LONG PimStoreTest::addTask(const TaskSpec& spec) {
    ComPtr<IUnknown> item;
    EXPECT_TRUE(SUCCEEDED(app->CreateItem(olTaskItem, item.put())));
    ComPtr<ITask> created = queryInterface<ITask>(item.get(), IID_ITask);
    if (!created) {
        ADD_FAILURE() << "no task created";
        return 0;
    }
    Bstr subject(spec.subject);
    created->put_Subject(subject.get());
    if (spec.start)
        created->put_StartDate(toOleDate(*spec.start));
    if (spec.due)
        created->put_DueDate(toOleDate(*spec.due));
    created->put_Complete(spec.complete ? VARIANT_TRUE : VARIANT_FALSE);
    created->put_Importance(spec.importance);
    if (spec.categories != nullptr) {
        Bstr categories(spec.categories);
        created->put_Categories(categories.get());
    }
    EXPECT_TRUE(SUCCEEDED(created->Save()));
    LONG oid = 0;
    created->get_Oid(&oid);
    EXPECT_NE(oid, 0);
    return oid;
}

ComPtr<ITask> PimStoreTest::task(LONG oid) {
    ComPtr<IUnknown> item;
    if (FAILED(app->GetItemFromOid(oid, item.put())))
        return {};
    return queryInterface<ITask>(item.get(), IID_ITask);
}

bool PimStoreTest::exists(LONG oid) {
    ComPtr<IUnknown> item;
    return SUCCEEDED(app->GetItemFromOid(oid, item.put()));
}

std::vector<AppointmentEntry> PimStoreTest::queryDay(const SYSTEMTIME& date) {
    EntryList<AppointmentEntry> entries;
    session.queryDay(date, entries);
    std::vector<AppointmentEntry> result;
    for (std::size_t i = 0; i < entries.size(); ++i)
        result.push_back(*entries[i]);
    return result;
}

std::vector<std::u16string> PimStoreTest::dayTexts(const SYSTEMTIME& date) {
    std::vector<std::u16string> texts;
    for (const AppointmentEntry& entry : queryDay(date))
        texts.push_back(entry.text);
    return texts;
}

std::vector<TaskEntry> PimStoreTest::queryTasks(DATE selectedDay) {
    EntryList<TaskEntry> entries;
    EXPECT_TRUE(session.queryTasks(selectedDay, entries));
    std::vector<TaskEntry> result;
    for (std::size_t i = 0; i < entries.size(); ++i)
        result.push_back(*entries[i]);
    return result;
}

std::vector<std::u16string> PimStoreTest::taskSubjects(DATE selectedDay) {
    std::vector<std::u16string> subjects;
    for (const TaskEntry& entry : queryTasks(selectedDay))
        subjects.push_back(entry.subject);
    return subjects;
}
