/*
 * Rebuilds a dialog template in memory with another font and copies it back over the original. The
 * template is a packed run of fields of varying length, so the code walks it from the start: menu,
 * class, title, font, then each item to find the end. The new one joins the old part before the
 * font, the new font and the old items. The original is written to only in the last step, so each
 * failure leaves it as it was.
 */
#include "controlpanel/sheet_template.h"

#include "common/memory/buffer.h"

#include <windows.h>

#include <string.h>

namespace panel {

namespace {

size_t alignDword(size_t offset) { return (offset + 3) & ~static_cast<size_t>(3); }

// Copied byte by byte, so the offset need not be aligned.
uint16_t wordAt(const unsigned char* bytes, size_t offset) {
    uint16_t value;
    memcpy(&value, bytes + offset, sizeof value);
    return value;
}

// A name field: 0 (none), 0xFFFF and an ordinal, or a null-terminated UTF-16 text.
size_t skipNameOrOrdinal(const unsigned char* bytes, size_t offset) {
    uint16_t first = wordAt(bytes, offset);
    if (first == 0) return offset + 2;
    if (first == 0xFFFF) return offset + 4;
    while (wordAt(bytes, offset) != 0) offset += 2;
    return offset + 2;
}

size_t skipText(const unsigned char* bytes, size_t offset) {
    while (wordAt(bytes, offset) != 0) offset += 2;
    return offset + 2;
}

}  // namespace

bool replaceTemplateFont(unsigned char* dialogTemplate, uint16_t pointSize, const wchar_t* face) {
    const unsigned char* bytes = dialogTemplate;
    // DLGTEMPLATEEX starts with version 1 and the signature 0xFFFF; a plain DLGTEMPLATE has its
    // style there.
    const bool extended = wordAt(bytes, 0) == 1 && wordAt(bytes, 2) == 0xFFFF;
    DWORD style = 0;
    size_t offset = 0;
    uint16_t itemCount = 0;
    if (extended) {
        memcpy(&style, bytes + 12, sizeof style);
        itemCount = wordAt(bytes, 16);
        offset = 26;  // dlgVer, signature, helpID, exStyle, style, cDlgItems, x, y, cx, cy
    } else {
        memcpy(&style, bytes, sizeof style);
        itemCount = wordAt(bytes, 8);
        offset = 18;  // style, dwExtendedStyle, cdit, x, y, cx, cy
    }
    if (!(style & DS_SETFONT)) return false;
    offset = skipNameOrOrdinal(bytes, offset);  // menu
    offset = skipNameOrOrdinal(bytes, offset);  // class
    offset = skipText(bytes, offset);           // title
    const size_t fontStart = offset;
    size_t fontFixed = extended ? 6 : 2;  // point size (+ weight, italic, charset)
    const size_t itemsStart = alignDword(skipText(bytes, fontStart + fontFixed));

    size_t end = itemsStart;
    for (uint16_t i = 0; i < itemCount; ++i) {
        // Each item starts on a 4-byte boundary. Aligning here and not after the item keeps
        // padding behind the last one out of the length.
        end = alignDword(end);
        end += extended ? 24 : 18;
        end = skipNameOrOrdinal(bytes, end);  // class
        end = skipNameOrOrdinal(bytes, end);  // title
        uint16_t extra = wordAt(bytes, end);
        end += 2 + extra;
    }

    // Out of memory the template keeps its own font.
    memory::Buffer<unsigned char> rebuilt;
    const size_t faceLength = wcslen(face);
    // The face must fit a LOGFONT name, its terminator included.
    if (faceLength >= LF_FACESIZE) return false;
    const size_t faceBytes = (faceLength + 1) * sizeof(wchar_t);
    if (!rebuilt.assign(bytes, bytes + fontStart) || !rebuilt.resize(fontStart + fontFixed + faceBytes)) return false;
    memcpy(&rebuilt[fontStart], &pointSize, sizeof pointSize);
    if (extended) memcpy(&rebuilt[fontStart + 2], bytes + fontStart + 2, 4);  // keep weight, italic, charset
    memcpy(&rebuilt[fontStart + fontFixed], face, faceBytes);
    // Padding to 4 bytes puts the items on a boundary again, so the alignment between them stays
    // valid when they are copied as one block.
    if (!rebuilt.resize(alignDword(rebuilt.size())) || !rebuilt.append(bytes + itemsStart, end - itemsStart))
        return false;
    // Only the original's own length is known to be writable. A face of 8 characters in place of
    // one of 12 makes the template 8 bytes shorter and fits.
    if (rebuilt.size() > end) return false;
    memcpy(dialogTemplate, rebuilt.data(), rebuilt.size());
    return true;
}

}  // namespace panel
