// The object behind an HRGN.
#pragma once

#include "gdi/object.h"
#include "gdi/region.h"

namespace gdi {

class RegionObject : public Object {
public:
    explicit RegionObject(Region region) : region_(std::move(region)) {}
    ObjectKind kind() const override { return ObjectKind::Region; }

    Region& region() { return region_; }
    const Region& region() const { return region_; }

private:
    Region region_;
};

// The platform's answer for a region's shape: NULLREGION, SIMPLEREGION or COMPLEXREGION.
int regionComplexity(const Region& region);

} // namespace gdi
