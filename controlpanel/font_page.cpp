/*
 * Shows four fonts as one-line descriptions and lets the user change three of them through the
 * font dialog, beside the shadow and transparency settings. The constructor reads the settings
 * into the members, then builds the lines from them. A font choice changes its record and line at
 * once but reaches the settings only when onApply writes stored_, after which the running plug-in
 * is asked to re-read its fonts.
 */
#include "controlpanel/font_page.h"
#include "common/text/bounded_format.h"

#include "common/text/shift_jis.h"
#include "controlpanel/panel_support.h"
#include "controlpanel/resource.h"

#include <stdio.h>

namespace panel {

// The records stand in the order of the Record enum, because the rest of the page picks them by
// index. stored_ holds addresses of members, and for kDialog it binds only face and size, so that
// record's bold and italic stay 0.
CSelFontDlg::CSelFontDlg()
    : CPropertyPage(IDD_FONTS), records_{{true, IDC_FONT_NORMAL_LINE, settings::kFontSize.pluginDefault},
                                         {true, IDC_FONT_DOUBLE_LINE, settings::kFontSizeDouble.pluginDefault},
                                         {false, IDC_FONT_DIALOG_LINE, 0},
                                         {true, IDC_FONT_LYRICS_LINE, 0}},
      stored_{{settings::kShadow, &shadow_},
              {settings::kTransparent, &transparent_},
              {settings::kTransparentInfo, &transparentInfo_},
              {settings::kTransparentTime, &transparentTime_},
              {settings::kShadowInfo, &shadowInfo_},
              {settings::kAutoAdjust, &autoAdjust_},
              {settings::kFontSize, &records_[kNormal].size},
              {settings::kFontSizeDlg, &records_[kDialog].size},
              {settings::kFontSizeDouble, &records_[kDouble].size},
              {settings::kFontSizeLyrics, &records_[kLyrics].size},
              {settings::kFontBold, &records_[kNormal].bold},
              {settings::kFontBoldDouble, &records_[kDouble].bold},
              {settings::kFontBoldLyrics, &records_[kLyrics].bold},
              {settings::kFontItalic, &records_[kNormal].italic},
              {settings::kFontItalicDouble, &records_[kDouble].italic},
              {settings::kFontItalicLyrics, &records_[kLyrics].italic},
              {settings::kFontFace, &records_[kNormal].face},
              {settings::kFontFaceDlg, &records_[kDialog].face},
              {settings::kFontFaceDouble, &records_[kDouble].face},
              {settings::kFontFaceLyrics, &records_[kLyrics].face}} {
    stored_.read();
    // The lines are derived from face, size and style, so they can be built only after the read.
    for (FontRecord& record : records_) rebuildLine(record);
    setControls({
        PageControl::text(IDC_FONT_NORMAL_LINE, &records_[kNormal].line).shownOnly(),
        PageControl::text(IDC_FONT_DOUBLE_LINE, &records_[kDouble].line).shownOnly(),
        PageControl::text(IDC_FONT_DIALOG_LINE, &records_[kDialog].line).shownOnly(),
        PageControl::text(IDC_FONT_LYRICS_LINE, &records_[kLyrics].line).shownOnly(),
        PageControl::checkBox(IDC_FONT_TRANSPARENT, &transparent_),
        PageControl::checkBox(IDC_FONT_AUTO_ADJUST, &autoAdjust_),
        PageControl::checkBox(IDC_FONT_TRANSPARENT_TIME, &transparentTime_),
        PageControl::checkBox(IDC_FONT_SHADOW_INFO, &shadowInfo_),
        PageControl::checkBox(IDC_FONT_TRANSPARENT_INFO, &transparentInfo_),
        PageControl::list(IDC_FONT_SHADOW, &shadow_),
    });
    // Without a screen DC, dpi_ keeps its initial 96.
    WindowDc screen(nullptr);
    if (screen.get()) dpi_ = GetDeviceCaps(screen.get(), LOGPIXELSY);
}

FieldText CSelFontDlg::displayLine(const char* face, int32_t size, bool withStyle, int32_t bold, int32_t italic,
                                   int32_t pixelsOfZero) {
    FieldText line;
    // A size of 0 is shown in pixels only if the record has a height of its own; otherwise it
    // reads 0pt. Arial at size 12, bold but not italic, gives "Arial  - 12pt - Bold " with a
    // trailing space from the empty italic part.
    if (withStyle && size == 0 && pixelsOfZero != 0)
        text::formatInto(line.chars, FieldText::kSize, "%s  - %dpx %s %s", face, static_cast<int>(pixelsOfZero),
                         bold ? "- Bold" : "", italic ? "- Italic" : "");
    else if (withStyle)
        text::formatInto(line.chars, FieldText::kSize, "%s  - %dpt %s %s", face, static_cast<int>(size),
                         bold ? "- Bold" : "", italic ? "- Italic" : "");
    else
        text::formatInto(line.chars, FieldText::kSize, "%s  - %dpt", face, static_cast<int>(size));
    return line;
}

LONG CSelFontDlg::cellHeight(int dpi, int32_t size) {
    // The scale is cut to a whole number before the multiplication: at 96 dpi it is 133, so 12
    // points give 133 x 12 + 50 = 1646 and a height of 16. The 50 rounds to the nearest pixel.
    int64_t scaled = (static_cast<int64_t>(dpi) * 100 / 72) * size + 50;
    return static_cast<LONG>(scaled / 100);
}

void CSelFontDlg::rebuildLine(FontRecord& record) {
    record.line = displayLine(record.face.c_str(), record.size, record.withStyle, record.bold, record.italic,
                              record.pixelsOfZero);
}

void CSelFontDlg::onInit() {
    // The list position is the stored shadow value, 0 to 3, so the order is fixed, and the items
    // must exist before updateData can select one.
    addListItem(IDC_FONT_SHADOW, ansiFromUtf8("無し").c_str());
    addListItem(IDC_FONT_SHADOW, ansiFromUtf8("1(初期値)").c_str());
    addListItem(IDC_FONT_SHADOW, "2");
    addListItem(IDC_FONT_SHADOW, "3");
    updateData(false);
}

void CSelFontDlg::onCommand(int id, int code) {
    switch (id) {
    case IDC_FONT_NORMAL_CHOOSE:
        if (code == BN_CLICKED) chooseFont(records_[kNormal]);
        break;
    case IDC_FONT_DOUBLE_CHOOSE:
        if (code == BN_CLICKED) chooseFont(records_[kDouble]);
        break;
    case IDC_FONT_DIALOG_CHOOSE:
        if (code == BN_CLICKED) chooseFont(records_[kDialog]);
        break;
    default:
        break;
    }
}

void CSelFontDlg::chooseFont(FontRecord& record) {
    const bool withStyle = record.withStyle;
    LOGFONTA font = {};
    // A positive height asks for that cell height, as the plug-in's own default does.
    font.lfHeight = record.size == 0 ? record.pixelsOfZero : cellHeight(dpi_, record.size);
    font.lfWeight = withStyle && record.bold ? FW_BOLD : FW_NORMAL;
    font.lfItalic = withStyle && record.italic ? 1 : 0;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfOutPrecision = OUT_DEVICE_PRECIS;
    text::copyBounded(font.lfFaceName, sizeof font.lfFaceName, record.face.c_str());

    CHOOSEFONTA choice = {};
    choice.lStructSize = sizeof choice;
    choice.hwndOwner = window();
    choice.lpLogFont = &font;
    choice.Flags = CF_SCREENFONTS | CF_NOVERTFONTS | CF_INITTOLOGFONTSTRUCT;
    // Cancel and failure both return zero and leave the record as it was.
    if (!chooser_(&choice)) return;

    // The dialog reports tenths of a point and the fraction is dropped: 105 becomes 10.
    record.size = choice.iPointSize / 10;
    font.lfFaceName[sizeof font.lfFaceName - 1] = '\0';
    record.face = font.lfFaceName;
    if (withStyle) {
        // Only a weight of exactly 700 counts as bold; 600 or 800 gives 0.
        record.bold = font.lfWeight == FW_BOLD ? 1 : 0;
        record.italic = font.lfItalic ? 1 : 0;
    }
    rebuildLine(record);
    SetDlgItemTextA(window(), record.lineId, record.line.c_str());
    // The line is registered as shown only, so its new text marks nothing and the page is marked
    // here.
    setModified();
}

void CSelFontDlg::onApply() {
    updateData(true);
    if (stored_.write()) sendReload(settings::kReloadFonts);
}

}  // namespace panel
