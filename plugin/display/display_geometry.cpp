#include "plugin/display/display_geometry.h"

namespace display {

namespace {

// Offsets can be anything a skin's ini says; an area whose edges cross is empty
// rather than negative, so nothing downstream is asked for a negative size.
DisplayArea orderedArea(int left, int top, int right, int bottom) {
    if (right < left) right = left;
    if (bottom < top) bottom = top;
    return makeArea(left, top, right, bottom);
}

}  // namespace

void computeDisplayGeometry(DisplayGeometry& geometry, ZoraDevoRect& zoraDevo, ZoraDevoRect& zoraDevoDouble,
                            const TitleOffsets& offsets, const ZoraDevoRect& zoraDevoSource) {
    DisplayArea normal = orderedArea(112 - offsets.left, 27 - offsets.top, 265 + offsets.right, 33 + offsets.bottom);
    geometry.normal.title = normal;
    geometry.doubled.title = makeArea(2 * normal.left, 2 * normal.top, 2 * normal.right(), 2 * normal.bottom());

    zoraDevo.left = zoraDevoSource.left;
    zoraDevo.top = zoraDevoSource.top;
    zoraDevo.right = zoraDevoSource.right;
    zoraDevo.bottom = zoraDevoSource.bottom;
    zoraDevo.width = zoraDevo.right - zoraDevo.left;
    zoraDevo.height = zoraDevo.bottom - zoraDevo.top;

    zoraDevoDouble.left = 2 * zoraDevo.left;
    zoraDevoDouble.top = 2 * zoraDevo.top;
    zoraDevoDouble.right = 2 * zoraDevo.right;
    zoraDevoDouble.bottom = 2 * zoraDevo.bottom;
    zoraDevoDouble.width = 2 * zoraDevo.right - 2 * zoraDevo.left;
    zoraDevoDouble.height = 2 * zoraDevo.bottom - 2 * zoraDevo.top;
}

}  // namespace display
