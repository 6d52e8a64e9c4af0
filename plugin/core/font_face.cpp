#include "plugin/core/font_face.h"

#include <windows.h>

#include "plugin/core/handles.h"

namespace core {

namespace {

// Every Japanese Windows has the last two; Windows 98 and later also the first.
const char* const kJapaneseFaces[] = {
    "MS UI Gothic",
    "\x82\x6c\x82\x72 \x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e",  // MS PGothic, in Shift-JIS
    "\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e",          // MS Gothic, in Shift-JIS
};

// A missing face makes a font of another one; GetTextFace names the face it got.
bool keepsItsName(HDC dc, const char* face) {
    handles::Font font(CreateFontA(12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEVICE_PRECIS,
                                   CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0, face));
    if (!font) return false;
    handles::SelectGuard select(dc, font.get());
    char made[LF_FACESIZE] = "";
    if (GetTextFaceA(dc, sizeof made, made) <= 0) return false;
    return lstrcmpiA(made, face) == 0;
}

}  // namespace

const char* installedFace(const char* face) {
    handles::MemoryDc dc(nullptr);
    if (!dc || keepsItsName(dc.get(), face)) return face;
    for (const char* japanese : kJapaneseFaces)
        if (keepsItsName(dc.get(), japanese)) return japanese;
    return face;
}

}  // namespace core
