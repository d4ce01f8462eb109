// The base of every drawing object behind a handle (pens, brushes, fonts, bitmaps, regions, device
// contexts, icons, image lists).
#pragma once

#include <cstdint>

namespace gdi {

enum class ObjectKind { Pen, Brush, Font, Bitmap, Region, DC, Icon, ImageList };

class Object {
public:
    virtual ~Object() = default;
    virtual ObjectKind kind() const = 0;

    // Stock objects live for the whole process; deleting one does nothing.
    bool isStock() const { return stock_; }
    void markStock() { stock_ = true; }

private:
    bool stock_ = false;
};

} // namespace gdi
