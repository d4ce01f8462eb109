// The device's raster operations on 0x00RRGGBB pixels: binary ones (pen with screen, SetROP2) and
// ternary ones (pattern, source and screen, BitBlt) evaluated bit by bit from their truth tables.
#pragma once

#include <cstdint>

namespace gdi {

// code is R2_BLACK (1) ... R2_WHITE (16); bit (pen << 1 | screen) of code - 1 is the result.
inline std::uint32_t applyRop2(int code, std::uint32_t pen, std::uint32_t screen) {
    switch (code) {
    case 13:
        return pen; // R2_COPYPEN
    case 11:
        return screen; // R2_NOP
    case 7:
        return pen ^ screen; // R2_XORPEN
    case 6:
        return ~screen & 0xFFFFFF; // R2_NOT
    default:
        break;
    }
    const unsigned table = static_cast<unsigned>(code - 1) & 0xF;
    std::uint32_t r = 0;
    if (table & 1) {
        r |= ~pen & ~screen;
    }
    if (table & 2) {
        r |= ~pen & screen;
    }
    if (table & 4) {
        r |= pen & ~screen;
    }
    if (table & 8) {
        r |= pen & screen;
    }
    return r & 0xFFFFFF;
}

// The ternary code is the third byte of a ROP (SRCCOPY 0xCC); bit (pattern << 2 | source << 1 |
// screen) of it is the result.
inline std::uint32_t applyRop3(unsigned code, std::uint32_t pattern, std::uint32_t source,
                               std::uint32_t screen) {
    switch (code) {
    case 0xCC:
        return source;
    case 0x88:
        return source & screen;
    case 0xEE:
        return source | screen;
    case 0x66:
        return source ^ screen;
    case 0xF0:
        return pattern;
    case 0x55:
        return ~screen & 0xFFFFFF;
    case 0x00:
        return 0;
    case 0xFF:
        return 0xFFFFFF;
    default:
        break;
    }
    std::uint32_t r = 0;
    for (unsigned k = 0; k < 8; ++k) {
        if (code & (1u << k)) {
            r |= ((k & 4) ? pattern : ~pattern) & ((k & 2) ? source : ~source) & ((k & 1) ? screen : ~screen);
        }
    }
    return r & 0xFFFFFF;
}

inline bool ropUsesSource(unsigned code) {
    return ((code >> 2) & 0x33) != (code & 0x33);
}

// Black or white, whichever is nearer: what a colour becomes on a monochrome bitmap.
inline std::uint32_t toMonochrome(std::uint32_t pixel) {
    const unsigned sum = ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF);
    return sum >= 383 ? 0xFFFFFF : 0x000000;
}

} // namespace gdi
