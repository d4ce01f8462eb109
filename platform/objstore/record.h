// A record of a database: typed properties, stored as one blob, laid out for CeReadRecordPropsEx
// as CEPROPVALs followed by the strings and blobs they point to.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "windbase.h"

namespace objstore {

struct Property {
    CEPROPID id = 0;
    std::int64_t integer = 0; // integers, booleans, FILETIME ticks
    double real = 0;
    std::u16string text;
    std::vector<std::uint8_t> bytes;
};

using Record = std::vector<Property>;

bool isKnownType(WORD type);
// False when the value's type is not one the store keeps.
bool fromPropVal(const CEPROPVAL& value, Property& property);

std::vector<std::uint8_t> encode(const Record& record);
// False when the bytes are not a record (a damaged store).
bool decode(std::span<const std::uint8_t> bytes, Record& record);

// Writes the properties into `buffer` when `capacity` suffices; returns the bytes needed.
std::size_t layout(const Record& record, BYTE* buffer, std::size_t capacity);

// Orders two values of the same property; text by code unit, or ignoring Latin case.
int compare(const Property& a, const Property& b, bool ignoreCase);

} // namespace objstore
