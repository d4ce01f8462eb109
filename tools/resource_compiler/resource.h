// One compiled resource: its type and name (a number or an upper-case string) and its bytes in the
// layout the device's loaders read (see docs/windows.md).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rc {

struct ResourceId {
    bool isNumber = true;
    std::uint16_t number = 0;
    std::u16string name;

    bool operator<(const ResourceId& other) const {
        return isNumber != other.isNumber ? isNumber : (isNumber ? number < other.number : name < other.name);
    }
    bool operator==(const ResourceId&) const = default;
};

// The platform's numbered resource types.
enum ResourceType : std::uint16_t {
    kBitmap = 2,
    kIcon = 3,
    kMenu = 4,
    kDialog = 5,
    kString = 6,
    kAccelerator = 9,
    kData = 10,
};

struct Resource {
    ResourceId type;
    ResourceId name;
    std::vector<std::uint8_t> bytes;
};

// Little-endian building of resource layouts.
class ByteWriter {
public:
    void word(std::uint16_t v) {
        bytes.push_back(static_cast<std::uint8_t>(v));
        bytes.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    void dword(std::uint32_t v) {
        word(static_cast<std::uint16_t>(v));
        word(static_cast<std::uint16_t>(v >> 16));
    }
    // UTF-16 code units, then a terminating zero when asked.
    void text(const std::u16string& s, bool terminate = true) {
        for (char16_t c : s) {
            word(c);
        }
        if (terminate) {
            word(0);
        }
    }
    void alignTo(std::size_t n) {
        while (bytes.size() % n != 0) {
            bytes.push_back(0);
        }
    }

    std::vector<std::uint8_t> bytes;
};

std::u16string toUtf16(const std::string& utf8);

} // namespace rc
