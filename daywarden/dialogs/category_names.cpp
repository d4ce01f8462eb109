/*
 * Reads the category names out of a device database and packs chosen names into one filter string.
 * The reader walks the records in the database's sort order and the joiner keeps the order it is
 * handed.
 */
#include "dialogs/category_names.h"

#include <windbase.h>
#include <windows.h>

#include "core/owned_handle.h"

namespace {

// The categories database is sorted on its first property, the name (a string).
constexpr CEPROPID CategoryNameSort = 0x4001001F;

using DatabaseHandle = OwnedHandle<CloseHandle>;

} // namespace

bool readCategoryNames(std::vector<std::u16string>& names) {
    CEGUID volume;
    CREATE_SYSTEMGUID(&volume);
    CEOID oid = 0;
    WCHAR name[] = u"\\Categories Database";
    DatabaseHandle database(CeOpenDatabaseEx(&volume, &oid, name, CategoryNameSort, 0, nullptr));
    if (!database.valid()) {
        return false;
    }
    DWORD index = 0;
    // The first seek goes to the beginning and each later one moves one record on; a record id of
    // 0 ends the walk. The database is opened without auto-increment, so reading a record does not
    // move the position, and a record skipped by continue is still stepped over here.
    for (CEOID record = CeSeekDatabase(database.get(), CEDB_SEEK_BEGINNING, 0, &index); record != 0;
         record = CeSeekDatabase(database.get(), CEDB_SEEK_CURRENT, 1, &index)) {
        WORD count = 0;
        LPBYTE buffer = nullptr;
        DWORD size = 0;
        // CEDB_ALLOWREALLOC lets the call allocate the buffer itself, which is why the buffer
        // starts null for each record. The name must be copied out before LocalFree, since the
        // string pointer leads into that buffer.
        if (CeReadRecordPropsEx(database.get(), CEDB_ALLOWREALLOC, &count, nullptr, &buffer, &size,
                                nullptr) == 0) {
            continue;
        }
        auto* values = reinterpret_cast<CEPROPVAL*>(buffer);
        // The low word of a property id is its type, so a first property that is not a string is
        // passed over.
        if (buffer != nullptr && count > 0 && (values[0].propid & 0xFFFF) == CEVT_LPWSTR &&
            values[0].val.lpwstr != nullptr) {
            names.emplace_back(values[0].val.lpwstr);
        }
        LocalFree(buffer);
    }
    return true;
}

std::u16string joinFilterText(const std::vector<std::u16string>& names) {
    std::u16string text;
    for (const auto& name : names) {
        text += name;
        text += u',';
    }
    // Each name brought its own comma, so "Work,Home," loses the last one; pop_back must not run
    // on an empty string.
    if (!text.empty()) {
        text.pop_back();
    }
    return text;
}
