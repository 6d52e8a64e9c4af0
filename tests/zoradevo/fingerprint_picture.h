// Pictures of generated skins and the fingerprint the plug-in must compute for them:
// the bottom-up 24-bit rows of a rectangle, digested with MD5.
#ifndef GLYPHORA_TESTS_ZORADEVO_FINGERPRINT_PICTURE_H
#define GLYPHORA_TESTS_ZORADEVO_FINGERPRINT_PICTURE_H

#include <windows.h>

#include <functional>
#include <string>

namespace zoradevotest {

// The colour a skin shows at (x, y) in normal-size coordinates.
using Picture = std::function<COLORREF(int x, int y)>;

// A picture that differs from skin to skin everywhere.
Picture skinPicture(int seed);

// The fingerprint text for `picture` and rectangle (left, top, right, bottom). Pixels
// for which `outside` holds are black.
std::string expectedFingerprint(const Picture& picture, int left, int top, int right, int bottom,
                                const std::function<bool(int x, int y)>& outside = nullptr);

}  // namespace zoradevotest

#endif
