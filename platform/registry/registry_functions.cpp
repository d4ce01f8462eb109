// The registry functions of winreg.h over the attached store.
#include <algorithm>
#include <cstring>

#include "registry/attached_store.h"
#include "registry/key_path.h"
#include "winreg.h"

using registry::AttachedStore;
using registry::KeyId;

namespace {

std::u16string_view nameOf(LPCWSTR name) {
    // A null name counts as the empty one: in a path it means the key itself, for a value the
    // unnamed value.
    return name ? std::u16string_view(name) : std::u16string_view();
}

// Runs `operation` on the attached store with the key behind `handle`, under the store's lock.
template <typename Operation> LONG withKey(HKEY handle, Operation operation) {
    // The lock is held until the operation returns, so the store cannot be detached, nor the
    // handle closed, halfway through. Operations must not call another registry function, since
    // the mutex is not recursive.
    AttachedStore& attached = registry::attachedStore();
    std::lock_guard guard(attached.lock);
    // Tested before the handle, so a detached store gives ERROR_CANTOPEN whatever handle is
    // passed.
    if (!attached.store)
        return ERROR_CANTOPEN;
    std::optional<KeyId> key = attached.handles.find(handle);
    if (!key)
        return ERROR_INVALID_HANDLE;
    return operation(attached, *key);
}

LONG openOrCreate(HKEY parent, LPCWSTR subKey, PHKEY result, bool create, LPDWORD disposition) {
    // Cleared ahead of the checks, so that a caller finds null after any failure.
    if (result)
        *result = nullptr;
    return withKey(parent, [&](AttachedStore& attached, KeyId parentKey) -> LONG {
        // Tested only here, so that a detached store or a bad handle is reported ahead of a
        // missing result pointer.
        if (!result)
            return ERROR_INVALID_PARAMETER;
        std::vector<std::u16string> path;
        if (!registry::splitKeyPath(nameOf(subKey), path))
            return ERROR_INVALID_PARAMETER;
        KeyId key = 0;
        bool created = false;
        LONG rc = create ? attached.store->createKey(parentKey, path, key, created)
                         : attached.store->openKey(parentKey, path, key);
        // A handle is issued only after success, so a failed call leaves nothing to close, and the
        // disposition stays unwritten.
        if (rc != ERROR_SUCCESS)
            return rc;
        *result = attached.handles.add(key);
        // With A present and B not, creating A\B reports a new key. An empty path yields a second
        // handle to the parent and reports an existing key.
        if (disposition)
            *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
        return ERROR_SUCCESS;
    });
}

bool validValueName(std::u16string_view name) {
    return name.size() <= registry::maxValueNameChars;
}

// Copies `name` with its terminating zero into a buffer of `*chars` characters; on success
// `*chars` becomes the length without the zero. A name that does not fit is not written.
bool copyName(const std::u16string& name, LPWSTR buffer, LPDWORD chars) {
    // The count includes the zero: a 4-character name needs 5. Given 5 it is copied and the count
    // becomes 4; given 4 the call fails and the count stays as it was.
    if (name.size() + 1 > *chars)
        return false;
    std::copy(name.begin(), name.end(), buffer);
    buffer[name.size()] = 0;
    *chars = static_cast<DWORD>(name.size());
    return true;
}

// The size query and copy of a value's data, shared by query and enumeration.
LONG copyData(const registry::Value& value, LPDWORD type, LPBYTE data, LPDWORD dataBytes) {
    // Written before the size test, so the caller learns the type even when the data does not fit.
    if (type)
        *type = value.type;
    // Without a size pointer only the type is wanted; both callers have already refused a data
    // buffer that comes without one.
    if (!dataBytes)
        return ERROR_SUCCESS;
    auto size = static_cast<DWORD>(value.data.size());
    // A null buffer is a pure size query and succeeds. For a 12-byte value and an 8-byte buffer,
    // nothing is copied, the size becomes 12 and the result is ERROR_MORE_DATA.
    if (data && *dataBytes < size) {
        *dataBytes = size;
        return ERROR_MORE_DATA;
    }
    // An empty value may have no data pointer, which memcpy must not be given even for zero bytes.
    if (data && size)
        std::memcpy(data, value.data.data(), size);
    *dataBytes = size;
    return ERROR_SUCCESS;
}

} // namespace

// The unnamed parameters (reserved, class, options, access rights, security attributes) have no
// effect.
LONG RegCreateKeyExW(HKEY parent, LPCWSTR subKey, DWORD, LPWSTR, DWORD, REGSAM, LPSECURITY_ATTRIBUTES,
                     PHKEY result, LPDWORD disposition) {
    return openOrCreate(parent, subKey, result, true, disposition);
}

LONG RegOpenKeyExW(HKEY parent, LPCWSTR subKey, DWORD, REGSAM, PHKEY result) {
    return openOrCreate(parent, subKey, result, false, nullptr);
}

LONG RegCloseKey(HKEY key) {
    AttachedStore& attached = registry::attachedStore();
    std::lock_guard guard(attached.lock);
    if (!attached.store)
        return ERROR_CANTOPEN;
    // Predefined handles are not in the table, so closing one succeeds without effect and it stays
    // usable.
    if (registry::KeyHandles::isPredefined(key))
        return ERROR_SUCCESS;
    return attached.handles.remove(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD dataBytes) {
    return withKey(key, [&](AttachedStore& attached, KeyId id) -> LONG {
        if (data && !dataBytes)
            return ERROR_INVALID_PARAMETER;
        registry::Value value;
        LONG rc = attached.store->queryValue(id, nameOf(valueName), value);
        if (rc != ERROR_SUCCESS)
            return rc;
        return copyData(value, type, data, dataBytes);
    });
}

LONG RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD dataBytes) {
    return withKey(key, [&](AttachedStore& attached, KeyId id) -> LONG {
        std::u16string_view name = nameOf(valueName);
        // A DWORD must have exactly its four bytes; other types are stored at any length. Null
        // data passes only with a length of zero and then stores an empty value.
        if (!validValueName(name) || (!data && dataBytes) ||
            (type == REG_DWORD && dataBytes != sizeof(DWORD)))
            return ERROR_INVALID_PARAMETER;
        return attached.store->setValue(id, name, type, {data, data ? dataBytes : 0});
    });
}

LONG RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameChars, LPDWORD, LPWSTR className,
                   LPDWORD classChars, PFILETIME lastWriteTime) {
    return withKey(key, [&](AttachedStore& attached, KeyId id) -> LONG {
        if (!name || !nameChars)
            return ERROR_INVALID_PARAMETER;
        // The index is looked up afresh on each call, so adding or deleting subkeys during an
        // enumeration shifts the ones that follow.
        registry::SubkeyInfo subkey;
        LONG rc = attached.store->enumSubkey(id, index, subkey);
        if (rc != ERROR_SUCCESS)
            return rc;
        // Leaves before the class and time outputs are touched; the name count keeps the caller's
        // value.
        if (!copyName(subkey.name, name, nameChars))
            return ERROR_MORE_DATA;
        // Keys carry no class.
        if (className && classChars && *classChars)
            className[0] = 0;
        if (classChars)
            *classChars = 0;
        if (lastWriteTime) {
            // The 64-bit time is split in halves: 0x0000000100000002 gives low 2 and high 1.
            lastWriteTime->dwLowDateTime = static_cast<DWORD>(subkey.written);
            lastWriteTime->dwHighDateTime = static_cast<DWORD>(subkey.written >> 32);
        }
        return ERROR_SUCCESS;
    });
}

LONG RegEnumValueW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameChars, LPDWORD, LPDWORD type, LPBYTE data,
                   LPDWORD dataBytes) {
    return withKey(key, [&](AttachedStore& attached, KeyId id) -> LONG {
        if (!name || !nameChars || (data && !dataBytes))
            return ERROR_INVALID_PARAMETER;
        std::u16string valueName;
        registry::Value value;
        LONG rc = attached.store->enumValue(id, index, valueName, value);
        if (rc != ERROR_SUCCESS)
            return rc;
        // The name goes first: if it does not fit, type and data size stay unwritten. If the data
        // does not fit, the name count already holds the length without the zero, so a caller must
        // set it again before retrying.
        if (!copyName(valueName, name, nameChars))
            return ERROR_MORE_DATA;
        return copyData(value, type, data, dataBytes);
    });
}

LONG RegDeleteValueW(HKEY key, LPCWSTR valueName) {
    return withKey(key, [&](AttachedStore& attached, KeyId id) -> LONG {
        return attached.store->deleteValue(id, nameOf(valueName));
    });
}

// As on the device, the key goes with all its subkeys and their values.
LONG RegDeleteKeyW(HKEY parent, LPCWSTR subKey) {
    return withKey(parent, [&](AttachedStore& attached, KeyId id) -> LONG {
        // An empty path names the key behind the handle itself, which is then deleted unless it is
        // a root. Handles to deleted keys stay in the table, and later calls through them get
        // ERROR_KEY_DELETED.
        std::vector<std::u16string> path;
        if (!registry::splitKeyPath(nameOf(subKey), path))
            return ERROR_INVALID_PARAMETER;
        return attached.store->deleteKey(id, path);
    });
}
