/*
 * Keeps a process-wide table of pointers to resource records and searches it by type and name.
 * Registration appends under a lock, and lookups walk the table under the same lock in
 * registration order, so the first of two equal records wins. Records are not copied: the arrays
 * handed in must outlive every lookup and every pointer returned.
 */
#include "user/resource_module.h"

#include <mutex>
#include <vector>

#include "user/resource_errors.h"
#include "winbase.h"
#include "winuser.h"

namespace user::resources {
namespace {

// Registrations run before main, from static objects of the generated files: construct on first use.
struct Table {
    std::mutex lock;
    std::vector<const Record*> records;
};

Table& table() {
    static Table t;
    return t;
}

// Only a to z are folded; other letters must match exactly.
char16_t upper(char16_t c) {
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 0x20) : c;
}

bool matches(std::uint16_t id, const char16_t* name, LPCWSTR wanted) {
    if (IS_INTRESOURCE(wanted)) {
        // A numbered request matches only a record without a name, because a named record carries
        // 0 as its number.
        return name == nullptr && id == static_cast<std::uint16_t>(reinterpret_cast<ULONG_PTR>(wanted));
    }
    const char16_t* w = wanted;
    // A name "#123" stands for the number 123, as on the platform.
    if (*w == u'#') {
        unsigned n = 0;
        for (++w; *w >= u'0' && *w <= u'9'; ++w) {
            n = n * 10 + static_cast<unsigned>(*w - u'0');
        }
        return *w == 0 && name == nullptr && id == n;
    }
    if (name == nullptr) {
        return false;
    }
    for (; *w != 0 && *name != 0; ++w, ++name) {
        // Only the wanted name is folded, as records hold upper-case names: "icon1" finds "ICON1".
        if (upper(*w) != *name) {
            return false;
        }
    }
    return *w == 0 && *name == 0;
}

} // namespace

void registerRecords(std::span<const Record> records) {
    Table& t = table();
    std::lock_guard guard(t.lock);
    for (const Record& r : records) {
        t.records.push_back(&r);
    }
}

HINSTANCE executableInstance() {
    static int anchor;
    // The address of a private static serves as a unique, non-null handle.
    return reinterpret_cast<HINSTANCE>(&anchor);
}

const Record* find(HINSTANCE instance, LPCWSTR type, LPCWSTR name) {
    if (instance != nullptr && instance != executableInstance()) {
        SetLastError(kResourceDataNotFound);
        return nullptr;
    }
    // Null would otherwise pass as the number 0 and could match a record.
    if (type == nullptr || name == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    Table& t = table();
    std::lock_guard guard(t.lock);
    bool typeSeen = false;
    for (const Record* r : t.records) {
        if (!matches(r->typeId, r->typeName, type)) {
            continue;
        }
        typeSeen = true;
        if (matches(r->nameId, r->nameName, name)) {
            return r;
        }
    }
    // Remembering whether the type matched at all decides which of the two errors the caller sees.
    SetLastError(typeSeen ? kResourceNameNotFound : kResourceTypeNotFound);
    return nullptr;
}

std::span<const std::uint8_t> bytes(const Record& record) {
    return std::span<const std::uint8_t>(record.data, record.size);
}

} // namespace user::resources
