/*
 * Brings up a store for each test and fills it through the object model, while the day queries
 * read it back through the program's session. SetUp works from the bottom up: device, locale,
 * server, store, COM, logon, session; each step relies on those before it. Items are passed around
 * by oid, and looking one up fetches it from the store again. The adding helpers record a failure
 * and return 0 instead of ending the test, so a caller that needs the item has to check the oid.
 */
#include "support/program/store_test.h"

#include <windbase.h>
#include <windows.h>

#include "core/dates.h"
#include "device/device.h"
#include "objstore/store.h"
#include "poom/category_list.h"
#include "poom/server.h"
#include "support/program/store_items.h"

namespace support {

namespace {

// A new item with its subject; fails the test when the store makes none.
template <typename Interface>
ComPtr<Interface> newItem(IPOutlookApp* app, int type, REFIID iid, const char16_t* subject) {
    ComPtr<Interface> item = createItem<Interface>(app, type, iid);
    if (!item) {
        // A fatal assertion needs a function returning void, so this records the failure and
        // leaves the caller to handle the empty pointer.
        ADD_FAILURE() << "the store made no item of type " << type;
        return {};
    }
    setSubject(item.get(), subject);
    return item;
}

// Saves the new item; its oid, 0 when it was not saved.
template <typename Item> LONG saved(Item* item) {
    EXPECT_TRUE(SUCCEEDED(item->Save()));
    // Starts at 0 so that an oid that was never filled in is noticed below.
    LONG oid = 0;
    item->get_Oid(&oid);
    EXPECT_NE(oid, 0);
    return oid;
}

} // namespace

void setDeviceLocale(const char16_t* locale) {
    HKEY key = nullptr;
    ASSERT_EQ(
        RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"System\\Locale", 0, nullptr, 0, 0, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    const std::u16string value = locale;
    // REG_SZ data counts its terminating null: "en_US" is six characters, 12 bytes.
    for (const char16_t* name : {u"User", u"System"})
        EXPECT_EQ(RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                 static_cast<DWORD>((value.size() + 1) * sizeof(char16_t))),
                  ERROR_SUCCESS);
    RegCloseKey(key);
}

StoreTest::StoreTest(const SYSTEMTIME& clock, std::string storeFile, Reminders reminders)
    : device(clock), storeFile_(std::move(storeFile)), reminders_(reminders) {}

void StoreTest::SetUp() {
    ASSERT_TRUE(device.isOpen());
    setDeviceLocale(u"en_US");
    // The store's item tables are created with the store, so the server registers first.
    poom::registerServer();
    // The test's own file is attached only when no store is attached already and there is no
    // current device.
    if (!objstore::Store::isAttached() && !device::current()) {
        std::string error;
        ASSERT_TRUE(objstore::Store::attach(device.path() / storeFile_, error)) << error;
    }
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    ASSERT_TRUE(SUCCEEDED(
        CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp, app.putVoid())));
    ASSERT_TRUE(SUCCEEDED(app->Logon(0)));
    ASSERT_TRUE(session.open(nullptr));
}

void StoreTest::TearDown() {
    if (app)
        app->Logoff();
    // The interface must be released before CoUninitialize, since the object behind it may not
    // outlive COM on this thread.
    app.reset();
    CoUninitialize();
    objstore::Store::detach();
}

LONG StoreTest::addAppointment(const AppointmentFields& fields) {
    ComPtr<IAppointment> created =
        newItem<IAppointment>(app.get(), olAppointmentItem, IID_IAppointment, fields.subject);
    if (!created)
        return 0;
    if (fields.allDay) {
        setAllDay(created.get(), fields.start);
    } else {
        created->put_Start(toOleDate(fields.start));
        created->put_Duration(fields.minutes);
    }
    setCategories(created.get(), fields.categories);
    // Three cases meet here. An explicit true or false is written as given; an unset one is
    // written as false under OnlyWhenAsked; under AsTheStoreSets nothing is written and the
    // store's own choice stays.
    if (fields.reminder || reminders_ == Reminders::OnlyWhenAsked)
        created->put_ReminderSet(fields.reminder.value_or(false) ? VARIANT_TRUE : VARIANT_FALSE);
    if (fields.isPrivate)
        created->put_Sensitivity(olPrivate);
    if (fields.note) {
        const BYTE ink[] = {1, 2, 3, 4};
        created->put_BodyInk(sizeof ink, ink);
    }
    return saved(created.get());
}

void StoreTest::makeDaily(LONG oid, LONG count) {
    ComPtr<IAppointment> series = appointment(oid);
    ASSERT_TRUE(series) << "no appointment " << oid;
    ASSERT_TRUE(setDaily(series.get(), count));
    // The pattern set above reaches the store only with this save.
    ASSERT_TRUE(SUCCEEDED(series->Save()));
}

ComPtr<IAppointment> StoreTest::appointment(LONG oid) {
    ComPtr<IUnknown> item;
    // An unknown oid gives an empty pointer without failing the test, so callers can assert with a
    // message of their own.
    if (FAILED(app->GetItemFromOid(oid, item.put())))
        return {};
    return queryInterface<IAppointment>(item.get(), IID_IAppointment);
}

LONG StoreTest::addTask(const TaskFields& fields) {
    ComPtr<ITask> created = newItem<ITask>(app.get(), olTaskItem, IID_ITask, fields.subject);
    if (!created)
        return 0;
    // A date left unset is not written at all, so the task keeps what a new item has.
    if (fields.start)
        created->put_StartDate(toOleDate(*fields.start));
    if (fields.due)
        created->put_DueDate(toOleDate(*fields.due));
    created->put_Complete(fields.complete ? VARIANT_TRUE : VARIANT_FALSE);
    created->put_Importance(fields.importance);
    setCategories(created.get(), fields.categories);
    return saved(created.get());
}

ComPtr<ITask> StoreTest::task(LONG oid) {
    ComPtr<IUnknown> item;
    if (FAILED(app->GetItemFromOid(oid, item.put())))
        return {};
    return queryInterface<ITask>(item.get(), IID_ITask);
}

bool StoreTest::exists(LONG oid) {
    ComPtr<IUnknown> item;
    return SUCCEEDED(app->GetItemFromOid(oid, item.put()));
}

void StoreTest::addCategories(const std::vector<std::u16string>& names) {
    ASSERT_NE(poom::categories::database(), 0u);
    CEGUID volume;
    CREATE_SYSTEMGUID(&volume);
    CEOID oid = 0;
    WCHAR name[] = u"\\Categories Database";
    // With an oid of 0 the database is opened by its name. The name is a local array because the
    // call takes a writable string.
    HANDLE database = CeOpenDatabaseEx(&volume, &oid, name, poom::categories::nameProperty, 0, nullptr);
    ASSERT_NE(database, INVALID_HANDLE_VALUE);
    for (const auto& category : names) {
        // The property value holds a writable pointer, so it gets a copy that lives until the
        // record is written.
        std::u16string text = category;
        CEPROPVAL value{};
        value.propid = poom::categories::nameProperty;
        value.val.lpwstr = text.data();
        // Record oid 0 makes a new record for each name; a result of 0 means that the write
        // failed.
        EXPECT_NE(CeWriteRecordProps(database, 0, 1, &value), 0u)
            << "category " << std::string(category.begin(), category.end());
    }
    CloseHandle(database);
}

std::vector<AppointmentEntry> StoreTest::queryDay(const SYSTEMTIME& date) {
    EntryList<AppointmentEntry> entries;
    session.queryDay(date, entries);
    std::vector<AppointmentEntry> result;
    // The entries are copied out because the list ends with this function.
    for (std::size_t i = 0; i < entries.size(); ++i)
        result.push_back(*entries[i]);
    return result;
}

std::vector<std::u16string> StoreTest::dayTexts(const SYSTEMTIME& date) {
    std::vector<std::u16string> texts;
    for (const AppointmentEntry& entry : queryDay(date))
        texts.push_back(entry.text);
    return texts;
}

} // namespace support
