#include "controlpanel/font_page.h"

#include "common/text/shift_jis.h"
#include "controlpanel/panel_support.h"
#include "controlpanel/resource.h"

#include <stdio.h>

namespace panel {

CSelFontDlg::CSelFontDlg()
    : CPropertyPage(IDD_FONTS),
      records_{{"FontFace", "FontSize", "FontBold", "FontItalic", IDC_FONT_NORMAL_LINE, kDefaultFace, 7},
               {"FontFaceDouble", "FontSizeDouble", "FontBoldDouble", "FontItalicDouble", IDC_FONT_DOUBLE_LINE,
                kDefaultFace, 14},
               {"FontFaceDlg", "FontSizeDlg", nullptr, nullptr, IDC_FONT_DIALOG_LINE, kDefaultFace, 9},
               {"FontFaceLyrics", "FontSizeLyrics", "FontBoldLyrics", "FontItalicLyrics", IDC_FONT_LYRICS_LINE,
                kDefaultFace, 9}} {
    readSettings();
    for (FontRecord& record : records_) rebuildLine(record);
    WindowDc screen(nullptr);
    if (screen.get()) dpi_ = GetDeviceCaps(screen.get(), LOGPIXELSY);
}

void CSelFontDlg::readSettings() {
    RegistryKey key;
    if (!key.create(kSettingsKey)) return;
    key.readDword("AutoAdjust", &autoAdjust_);
    key.readDword("Shadow", &shadow_);
    key.readDword("ShadowInfo", &shadowInfo_);
    key.readDword("Transparent", &transparent_);
    key.readDword("TransparentInfo", &transparentInfo_);
    key.readDword("TransparentTime", &transparentTime_);
    key.readDword("FontSize", &records_[kNormal].size);
    key.readDword("FontSizeDlg", &records_[kDialog].size);
    key.readDword("FontSizeDouble", &records_[kDouble].size);
    key.readDword("FontSizeLyrics", &records_[kLyrics].size);
    key.readDword("FontBold", &records_[kNormal].bold);
    key.readDword("FontBoldDouble", &records_[kDouble].bold);
    key.readDword("FontBoldLyrics", &records_[kLyrics].bold);
    key.readDword("FontItalic", &records_[kNormal].italic);
    key.readDword("FontItalicDouble", &records_[kDouble].italic);
    key.readDword("FontItalicLyrics", &records_[kLyrics].italic);
    key.readText("FontFace", &records_[kNormal].face, kShortText);
    key.readText("FontFaceDlg", &records_[kDialog].face, kShortText);
    key.readText("FontFaceDouble", &records_[kDouble].face, kShortText);
    key.readText("FontFaceLyrics", &records_[kLyrics].face, kShortText);
}

std::string CSelFontDlg::displayLine(const std::string& face, int32_t size, bool withStyle, int32_t bold,
                                     int32_t italic) {
    char line[160];
    if (withStyle)
        snprintf(line, sizeof line, "%s  - %dpt %s %s", face.c_str(), static_cast<int>(size), bold ? "- Bold" : "",
                 italic ? "- Italic" : "");
    else
        snprintf(line, sizeof line, "%s  - %dpt", face.c_str(), static_cast<int>(size));
    return line;
}

LONG CSelFontDlg::cellHeight(int dpi, int32_t size) {
    int64_t scaled = (static_cast<int64_t>(dpi) * 100 / 72) * size + 50;
    return static_cast<LONG>(scaled / 100);
}

void CSelFontDlg::rebuildLine(FontRecord& record) {
    record.line = displayLine(record.face, record.size, record.boldValue != nullptr, record.bold, record.italic);
}

void CSelFontDlg::doDataExchange(DataExchange& exchange) {
    for (FontRecord& record : records_) exchange.text(record.lineId, &record.line);
    exchange.checkBox(IDC_FONT_TRANSPARENT, &transparent_);
    exchange.checkBox(IDC_FONT_AUTO_ADJUST, &autoAdjust_);
    exchange.checkBox(IDC_FONT_TRANSPARENT_TIME, &transparentTime_);
    exchange.checkBox(IDC_FONT_SHADOW_INFO, &shadowInfo_);
    exchange.checkBox(IDC_FONT_TRANSPARENT_INFO, &transparentInfo_);
    exchange.listPosition(IDC_FONT_SHADOW, &shadow_);
}

void CSelFontDlg::onInit() {
    addListItem(IDC_FONT_SHADOW, ansiFromUtf8("無し"));
    addListItem(IDC_FONT_SHADOW, ansiFromUtf8("1(初期値)"));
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
    case IDC_FONT_SHADOW:
        if (code == CBN_SELCHANGE) setModified();
        break;
    case IDC_FONT_TRANSPARENT:
    case IDC_FONT_TRANSPARENT_INFO:
    case IDC_FONT_SHADOW_INFO:
    case IDC_FONT_AUTO_ADJUST:
    case IDC_FONT_TRANSPARENT_TIME:
        if (code == BN_CLICKED) setModified();
        break;
    default:
        break;
    }
}

void CSelFontDlg::chooseFont(FontRecord& record) {
    const bool withStyle = record.boldValue != nullptr;
    LOGFONTA font = {};
    font.lfHeight = cellHeight(dpi_, record.size);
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
    if (!chooser_(&choice)) return;

    record.size = choice.iPointSize / 10;
    font.lfFaceName[sizeof font.lfFaceName - 1] = '\0';
    record.face = font.lfFaceName;
    if (withStyle) {
        record.bold = font.lfWeight == FW_BOLD ? 1 : 0;
        record.italic = font.lfItalic ? 1 : 0;
    }
    rebuildLine(record);
    SetDlgItemTextA(window(), record.lineId, record.line.c_str());
    setModified();
}

void CSelFontDlg::onApply() {
    updateData(true);
    RegistryKey key;
    if (!key.create(kSettingsKey)) return;
    key.writeDword("Shadow", shadow_);
    key.writeDword("Transparent", transparent_);
    key.writeDword("TransparentInfo", transparentInfo_);
    key.writeDword("TransparentTime", transparentTime_);
    key.writeDword("ShadowInfo", shadowInfo_);
    key.writeDword("AutoAdjust", autoAdjust_);
    key.writeDword("FontSize", records_[kNormal].size);
    key.writeDword("FontSizeDlg", records_[kDialog].size);
    key.writeDword("FontSizeDouble", records_[kDouble].size);
    key.writeDword("FontSizeLyrics", records_[kLyrics].size);
    key.writeDword("FontBold", records_[kNormal].bold);
    key.writeDword("FontBoldDouble", records_[kDouble].bold);
    key.writeDword("FontBoldLyrics", records_[kLyrics].bold);
    key.writeDword("FontItalic", records_[kNormal].italic);
    key.writeDword("FontItalicDouble", records_[kDouble].italic);
    key.writeDword("FontItalicLyrics", records_[kLyrics].italic);
    key.writeText("FontFace", records_[kNormal].face);
    key.writeText("FontFaceDlg", records_[kDialog].face);
    key.writeText("FontFaceDouble", records_[kDouble].face);
    key.writeText("FontFaceLyrics", records_[kLyrics].face);
    key.close();
    sendReload(kReloadFonts);
}

}  // namespace panel
