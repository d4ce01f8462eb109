/*
 * Converts property values between three forms: the caller's CEPROPVAL, the in-memory Property and
 * the byte blob kept in the store. fromPropVal takes a value in, encode and decode go to and from
 * the blob, and layout writes a record out again as CEPROPVALs. The type held in the property id
 * picks which field of Property is used, so the switches here must agree when a type is added.
 */
#include "objstore/record.h"

#include <algorithm>
#include <cstring>

#include "wcrt.h"

namespace objstore {

namespace {

// Least significant byte first, whatever the machine's own order: 0x0102 is written as 02 01 00
// 00.
void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void put64(std::vector<std::uint8_t>& out, std::uint64_t value) {
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Moves the caller's span past the four bytes it reads. When fewer remain, both the span and the
// value stay as they were.
bool get32(std::span<const std::uint8_t>& in, std::uint32_t& value) {
    if (in.size() < 4)
        return false;
    value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(in[i]) << (8 * i);
    in = in.subspan(4);
    return true;
}

bool get64(std::span<const std::uint8_t>& in, std::uint64_t& value) {
    if (in.size() < 8)
        return false;
    value = 0;
    for (int i = 0; i < 8; ++i)
        value |= static_cast<std::uint64_t>(in[i]) << (8 * i);
    in = in.subspan(8);
    return true;
}

// Rounds up to a multiple of 8: 10 gives 17 & ~7 = 16, while 0 and 8 stay as they are.
std::size_t alignUp(std::size_t n) {
    return (n + 7) & ~std::size_t{7};
}

} // namespace

// decode turns away ids whose type is not listed here. A type added here needs a case in
// fromPropVal too, and travels through the blob as a 64-bit integer unless encode and decode both
// get a case for it.
bool isKnownType(WORD type) {
    switch (type) {
    case CEVT_I2:
    case CEVT_UI2:
    case CEVT_I4:
    case CEVT_UI4:
    case CEVT_BOOL:
    case CEVT_R8:
    case CEVT_FILETIME:
    case CEVT_LPWSTR:
    case CEVT_BLOB:
        return true;
    default:
        return false;
    }
}

// The property is reset first, so fields its type does not use keep their defaults. On false it
// has still been overwritten and holds just the id.
bool fromPropVal(const CEPROPVAL& value, Property& property) {
    property = Property{};
    property.id = value.propid;
    switch (TypeFromPropID(value.propid)) {
    case CEVT_I2:
        property.integer = value.val.iVal;
        return true;
    case CEVT_UI2:
        property.integer = value.val.uiVal;
        return true;
    case CEVT_I4:
        property.integer = value.val.lVal;
        return true;
    case CEVT_UI4:
        property.integer = value.val.ulVal;
        return true;
    case CEVT_BOOL:
        // Any nonzero flag becomes 1, so compare finds two true values equal.
        property.integer = value.val.boolVal ? 1 : 0;
        return true;
    case CEVT_R8:
        property.real = value.val.dblVal;
        return true;
    case CEVT_FILETIME:
        // Joins the halves into one number that can be compared: high 1 and low 5 give 4294967301.
        // layout splits it again.
        property.integer =
            static_cast<std::int64_t>((static_cast<std::uint64_t>(value.val.filetime.dwHighDateTime) << 32) |
                                      value.val.filetime.dwLowDateTime);
        return true;
    case CEVT_LPWSTR:
        // A null pointer is accepted and kept as empty text, just as a null or zero-length blob
        // becomes empty bytes below.
        if (value.val.lpwstr)
            property.text = value.val.lpwstr;
        return true;
    case CEVT_BLOB:
        if (value.val.blob.lpb && value.val.blob.dwCount)
            property.bytes.assign(value.val.blob.lpb, value.val.blob.lpb + value.val.blob.dwCount);
        return true;
    default:
        return false;
    }
}

// The blob is a property count, then for each property its id and payload: eight bytes for
// numbers, or a 32-bit length and the data for text and blobs. Text length counts UTF-16 units,
// not bytes. One CEVT_I4 property makes 4 + 4 + 8 = 16 bytes. Stored records depend on this
// format, and decode must mirror it.
std::vector<std::uint8_t> encode(const Record& record) {
    std::vector<std::uint8_t> out;
    put32(out, static_cast<std::uint32_t>(record.size()));
    for (const Property& p : record) {
        put32(out, p.id);
        switch (TypeFromPropID(p.id)) {
        case CEVT_R8: {
            std::uint64_t bits;
            // Copies the bit pattern, so the double comes back exactly as it was.
            std::memcpy(&bits, &p.real, sizeof bits);
            put64(out, bits);
            break;
        }
        case CEVT_LPWSTR:
            put32(out, static_cast<std::uint32_t>(p.text.size()));
            for (char16_t c : p.text) {
                out.push_back(static_cast<std::uint8_t>(c & 0xFF));
                out.push_back(static_cast<std::uint8_t>(c >> 8));
            }
            break;
        case CEVT_BLOB:
            put32(out, static_cast<std::uint32_t>(p.bytes.size()));
            out.insert(out.end(), p.bytes.begin(), p.bytes.end());
            break;
        default:
            put64(out, static_cast<std::uint64_t>(p.integer));
            break;
        }
    }
    return out;
}

// On false the record may already hold the properties read before the fault, so callers must not
// use it.
bool decode(std::span<const std::uint8_t> in, Record& record) {
    record.clear();
    std::uint32_t count;
    // A property takes more than one byte, so a count above the number of bytes left cannot be
    // true and is turned away before the loop.
    if (!get32(in, count) || count > in.size())
        return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        Property p;
        if (!get32(in, p.id) || !isKnownType(TypeFromPropID(p.id)))
            return false;
        std::uint32_t length;
        std::uint64_t bits;
        switch (TypeFromPropID(p.id)) {
        case CEVT_R8:
            if (!get64(in, bits))
                return false;
            std::memcpy(&p.real, &bits, sizeof bits);
            break;
        case CEVT_LPWSTR:
            // Halving the bytes left avoids doubling length in 32 bits, where 0x80000000 would
            // wrap to 0. The test also comes before resize, so a false length cannot ask for a
            // huge allocation.
            if (!get32(in, length) || in.size() / 2 < length)
                return false;
            p.text.resize(length);
            for (std::uint32_t k = 0; k < length; ++k)
                p.text[k] = static_cast<char16_t>(in[2 * k] | (in[2 * k + 1] << 8));
            in = in.subspan(2 * std::size_t{length});
            break;
        case CEVT_BLOB:
            if (!get32(in, length) || in.size() < length)
                return false;
            p.bytes.assign(in.begin(), in.begin() + length);
            in = in.subspan(length);
            break;
        default:
            if (!get64(in, bits))
                return false;
            p.integer = static_cast<std::int64_t>(bits);
            break;
        }
        record.push_back(std::move(p));
    }
    // Bytes left over mean this is not a blob that encode wrote.
    return in.empty();
}

// Sizes the whole result before writing anything, so a null or short buffer is left untouched and
// the caller learns how much to provide. Strings and blobs follow the CEPROPVAL array, each padded
// to 8 bytes: "abcd" needs (4 + 1) * 2 = 10 and takes 16. The values hold addresses inside the
// buffer, so it cannot be copied elsewhere and still be used.
std::size_t layout(const Record& record, BYTE* buffer, std::size_t capacity) {
    std::size_t needed = alignUp(record.size() * sizeof(CEPROPVAL));
    for (const Property& p : record) {
        if (TypeFromPropID(p.id) == CEVT_LPWSTR)
            needed += alignUp((p.text.size() + 1) * sizeof(WCHAR));
        else if (TypeFromPropID(p.id) == CEVT_BLOB)
            needed += alignUp(p.bytes.size());
    }
    if (!buffer || capacity < needed)
        return needed;
    auto* values = reinterpret_cast<CEPROPVAL*>(buffer);
    // data advances by the same padded sizes that were summed into needed, which keeps the writes
    // within the checked capacity. Change both together.
    std::size_t data = alignUp(record.size() * sizeof(CEPROPVAL));
    for (std::size_t i = 0; i < record.size(); ++i) {
        const Property& p = record[i];
        CEPROPVAL& v = values[i];
        std::memset(&v, 0, sizeof v);
        v.propid = p.id;
        switch (TypeFromPropID(p.id)) {
        case CEVT_I2:
            v.val.iVal = static_cast<short>(p.integer);
            break;
        case CEVT_UI2:
            v.val.uiVal = static_cast<USHORT>(p.integer);
            break;
        case CEVT_I4:
            v.val.lVal = static_cast<LONG>(p.integer);
            break;
        case CEVT_UI4:
            v.val.ulVal = static_cast<ULONG>(p.integer);
            break;
        case CEVT_BOOL:
            v.val.boolVal = p.integer ? TRUE : FALSE;
            break;
        case CEVT_R8:
            v.val.dblVal = p.real;
            break;
        case CEVT_FILETIME:
            v.val.filetime.dwLowDateTime =
                static_cast<DWORD>(static_cast<std::uint64_t>(p.integer) & 0xFFFFFFFF);
            v.val.filetime.dwHighDateTime = static_cast<DWORD>(static_cast<std::uint64_t>(p.integer) >> 32);
            break;
        case CEVT_LPWSTR: {
            auto* text = reinterpret_cast<WCHAR*>(buffer + data);
            std::memcpy(text, p.text.data(), p.text.size() * sizeof(WCHAR));
            text[p.text.size()] = 0;
            v.val.lpwstr = text;
            // The length in bytes, terminator included, goes into a 16-bit field; longer text is
            // reported as 65535 rather than a wrapped value.
            v.wLenData =
                static_cast<WORD>(std::min<std::size_t>((p.text.size() + 1) * sizeof(WCHAR), 0xFFFF));
            data += alignUp((p.text.size() + 1) * sizeof(WCHAR));
            break;
        }
        case CEVT_BLOB:
            v.val.blob.dwCount = static_cast<DWORD>(p.bytes.size());
            // An empty blob gets no space, so as the last item its address would lie at the end of
            // the data.
            v.val.blob.lpb = p.bytes.empty() ? nullptr : buffer + data;
            if (!p.bytes.empty())
                std::memcpy(buffer + data, p.bytes.data(), p.bytes.size());
            data += alignUp(p.bytes.size());
            break;
        default:
            break;
        }
    }
    return needed;
}

// The type is taken from a alone, so both values must have the same one. Callers may rely on the
// sign of the result, not its size.
int compare(const Property& a, const Property& b, bool ignoreCase) {
    switch (TypeFromPropID(a.id)) {
    case CEVT_R8:
        return a.real < b.real ? -1 : a.real > b.real ? 1 : 0;
    case CEVT_LPWSTR:
        return ignoreCase ? _wcsicmp(a.text.c_str(), b.text.c_str()) : a.text.compare(b.text);
    case CEVT_BLOB:
        return a.bytes < b.bytes ? -1 : a.bytes > b.bytes ? 1 : 0;
    // FILETIME fills all 64 bits of a signed field; comparing unsigned keeps ticks with the top
    // bit set after the smaller ones instead of before zero.
    case CEVT_UI4:
    case CEVT_FILETIME:
        return static_cast<std::uint64_t>(a.integer) < static_cast<std::uint64_t>(b.integer)   ? -1
               : static_cast<std::uint64_t>(a.integer) > static_cast<std::uint64_t>(b.integer) ? 1
                                                                                               : 0;
    default:
        return a.integer < b.integer ? -1 : a.integer > b.integer ? 1 : 0;
    }
}

} // namespace objstore
