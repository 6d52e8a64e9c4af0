/*
 * Moves a dialog off the main window vertically only; boxes that merely touch do not overlap, and
 * newTop is then left unwritten.
 */
#include "plugin/zoradevo/skin_browser_placement.h"

namespace zoradevo {

bool skinBrowserTop(const Box& main, const Box& dialog, int screenHeight, int* newTop) {
    bool overlaps =
        dialog.top < main.bottom && dialog.bottom > main.top && dialog.left < main.right && dialog.right > main.left;
    if (!overlaps) return false;
    int height = dialog.bottom - dialog.top;
    int below = main.bottom + kSkinBrowserGap;
    // With main.top 300 and a height of 200, this is 300 - 200 - 8 = 92.
    int above = main.top - height - kSkinBrowserGap;
    if (below + height <= screenHeight)
        *newTop = below;
    else if (above > 0)
        *newTop = above;
    else
        *newTop = below;
    return true;
}

}  // namespace zoradevo
