// The Fonts page: title fonts in normal and double size, the dialog font, the title's
// transparency and shadow, and the extended displays' transparency and shadow.
#ifndef GLYPHORA_CONTROLPANEL_FONT_PAGE_H
#define GLYPHORA_CONTROLPANEL_FONT_PAGE_H

#include "controlpanel/property_page.h"
#include "controlpanel/stored_values.h"

#include <commdlg.h>

namespace panel {

class CSelFontDlg : public CPropertyPage {
public:
    using FontChooser = BOOL(WINAPI*)(LPCHOOSEFONTA);

    CSelFontDlg();
    // The system's font dialog by default; replaceable so that results it cannot
    // produce (fractional sizes, odd weights) can be fed in.
    void setFontChooser(FontChooser chooser) { chooser_ = chooser; }

    // "%s  - %dpt %s %s" (with style) or "%s  - %dpt" (dialog font). A title size of 0
    // (none stored) is the plug-in's own pixel height, `pixelsOfZero`: "%dpx".
    static FieldText displayLine(const char* face, int32_t size, bool withStyle, int32_t bold, int32_t italic,
                                 int32_t pixelsOfZero = 0);
    // Cell height in pixels for a size in points: ((dpi x 100 / 72) x size + 50) / 100.
    static LONG cellHeight(int dpi, int32_t size);

private:
    enum Record { kNormal, kDouble, kDialog, kLyrics, kRecordCount };
    // Face, size and style of one font, filled from stored_.
    struct FontRecord {
        bool withStyle;  // false for the dialog font: no bold or italic of its own
        int lineId;
        int32_t pixelsOfZero;  // the plug-in's height when the size is 0; 0: none of its own
        FieldText face{};
        int32_t size = 0;
        int32_t bold = 0;
        int32_t italic = 0;
        FieldText line{};
    };

    void onInit() override;
    void onCommand(int id, int code) override;
    void onApply() override;

    void rebuildLine(FontRecord& record);
    void chooseFont(FontRecord& record);

    FontRecord records_[kRecordCount];
    // Filled from stored_ (the page defaults of common/settings when nothing is stored).
    int32_t shadow_ = 0;
    int32_t transparent_ = 0;
    int32_t autoAdjust_ = 0;
    int32_t transparentTime_ = 0;
    int32_t shadowInfo_ = 0;
    int32_t transparentInfo_ = 0;
    StoredValues stored_;
    int dpi_ = 96;
    FontChooser chooser_ = ChooseFontA;
};

}  // namespace panel

#endif
