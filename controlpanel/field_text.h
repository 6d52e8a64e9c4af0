// A text of the control panel: an edit field's contents, a stored setting, a line from the
// string table, a path. Fixed in size, so that the panel never allocates for its texts:
// the panel reads at most settings::kShortText bytes of a setting and a path is at most
// MAX_PATH long, both well inside it. A text cut to fit is cut between characters of
// code page 932.
#ifndef GLYPHORA_CONTROLPANEL_FIELD_TEXT_H
#define GLYPHORA_CONTROLPANEL_FIELD_TEXT_H

#include <stddef.h>
#include <string.h>

#include "common/text/shift_jis.h"

namespace panel {

struct FieldText {
    static constexpr size_t kSize = 512;  // with the terminator

    FieldText() = default;
    FieldText(const char* text) { assign(text); }
    FieldText& operator=(const char* text) {
        assign(text);
        return *this;
    }

    void assign(const char* text) { text::copyBounded(chars, kSize, text ? text : ""); }
    void clear() { chars[0] = '\0'; }
    const char* c_str() const { return chars; }
    bool empty() const { return chars[0] == '\0'; }
    size_t size() const { return strlen(chars); }
    bool operator==(const char* text) const { return strcmp(chars, text) == 0; }

    char chars[kSize] = "";
};

}  // namespace panel

#endif
