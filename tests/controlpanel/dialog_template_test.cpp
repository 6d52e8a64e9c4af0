// The dialog templates in the program's resources: every control's id, position, size
// and text, and each page's caption and size, as the pages are specified.
#include "tests/controlpanel/panel_fixture.h"

#include <string.h>

#include <vector>

namespace paneltest {

namespace {

// Compares the dialog resources linked into the running program with a table, without creating a
// window. loadTemplate walks the binary template and converts its texts to the ANSI code page,
// while the table's UTF-8 texts go through sjis to meet them there. One test looks up each row's
// control by id and position and then compares size and text; the other compares the number of
// controls, so that an unlisted one is noticed as well.
struct Row {
    int dialog;
    int id;  // -1: a control without an id
    // Dialog units, as the template stores them, not pixels.
    int x, y, cx, cy;
    const char* text;  // UTF-8; null: not checked (lists, edits, pictures, filled at run time)
    bool isDialog;     // the row describes the dialog itself: caption and size
};

// For a row about the dialog itself, id, x and y are not compared. Ids repeat between dialogs
// (1021 is in 102, 139 and 142), and -1 repeats within one, so a control is known by dialog, id
// and position together: the two group boxes of 102 are both -1 and differ by y, 2 and 40. A new
// control in a template needs a row here, or the counting test fails.
const Row kRows[] = {
    {102, 0, 0, 0, 205, 159, "表示", true},
    {102, -1, 3, 2, 199, 37, "スクロール", false},
    {102, 1006, 8, 11, 37, 10, "有効(&A)", false},
    {102, -1, 57, 11, 66, 8, "スクロールタイプ(&T):", false},
    {102, 1013, 127, 9, 63, 45, nullptr, false},
    {102, -1, 11, 26, 30, 9, "間隔(&S):", false},
    {102, 1008, 45, 24, 39, 54, nullptr, false},
    {102, 1012, 86, 24, 18, 12, nullptr, false},
    {102, -1, 107, 26, 18, 9, "ドット", false},
    {102, 1056, 127, 26, 67, 8, "Doubleで加速(&Z)", false},
    {102, -1, 3, 40, 199, 103, "RIFF MP3 Summary Information Field サポート", false},
    {102, 1060, 8, 51, 35, 10, "有効(&M)", false},
    {102, 1059, 58, 52, 139, 8, "Playlistの変更をリアルタイムに反映(&R)", false},
    {102, -1, 8, 63, 131, 9, "表示項目(変更は次のTrackから有効):", false},
    {102, 1021, 8, 73, 187, 12, nullptr, false},
    {102, -1, 9, 90, 88, 49,
     "INAM = 名前(ID3 Title)\nIART = アーティスト\nIPRD = 製品(ID3 Album)\nICMT = コメント\nISRC = ソース\nISFT = "
     "ソフトウェア",
     false},
    {102, -1, 106, 90, 87, 44,
     "IGNR = ジャンル\nICRD = 作成日(ID3 Year)\nICOP = 著作権\nIENG = エンジニア\nISBJ = タイトル(WMP互換)", false},
    {102, 1015, 5, 146, 112, 9, "追加のID3 Genre Tagを使う(&G)", false},
    {137, 0, 0, 0, 206, 172, "フォント", true},
    {137, -1, 3, 2, 200, 88, "ディスプレイフォント", false},
    {137, -1, 8, 13, 104, 9, "Normalサイズ(&N):", false},
    {137, 1000, 8, 23, 140, 11, nullptr, false},
    {137, 1002, 151, 23, 47, 13, "選択(&1)...", false},
    {137, -1, 8, 38, 147, 9, "Doubleサイズ(&D):", false},
    {137, 1001, 8, 48, 140, 11, nullptr, false},
    {137, 1005, 151, 48, 47, 13, "選択(&2)...", false},
    {137, 1025, 7, 66, 77, 9, "フォント背景透過(&T)", false},
    {137, -1, 95, 66, 40, 9, "シャドウ(&S):", false},
    {137, 1050, 139, 64, 59, 46, nullptr, false},
    {137, 1057, 7, 79, 175, 8, "オートアジャスタ[描画領域下方向自動調整](&A)", false},
    {137, -1, 3, 93, 200, 38, "ダイアログフォント(&F)", false},
    {137, 1004, 8, 105, 140, 11, nullptr, false},
    {137, 1003, 151, 105, 47, 13, "選択(&3)...", false},
    {137, -1, 9, 119, 183, 10, "変更を反映させるにはWinampを一度終了させてください。", false},
    {137, -1, 3, 134, 200, 35, "拡張表示", false},
    {137, 1058, 7, 145, 86, 8, "時間表示背景透過(&W)", false},
    {137, 1052, 94, 145, 67, 8, "シャドウ(&O)", false},
    {137, 1051, 7, 156, 138, 8, "ビットレート/サンプルレート背景透過(&B)", false},
    {137, -1, 165, 153, 38, 9, "歌詞表示フォント(&K):", false},
    {137, 1006, 177, 151, 23, 11, nullptr, false},
    {137, 1007, 156, 152, 47, 13, "選択(&4)...", false},
    {139, 0, 0, 0, 203, 158, "プレイコントロール", true},
    {139, -1, 3, 2, 197, 59, "リピート", false},
    {139, 1034, 8, 12, 37, 9, "有効(&R)", false},
    {139, -1, 49, 14, 42, 9, "開始位置(&S):", false},
    {139, 1021, 93, 12, 15, 12, nullptr, false},
    {139, -1, 109, 14, 10, 9, "分", false},
    {139, 1022, 119, 12, 15, 12, nullptr, false},
    {139, -1, 136, 14, 10, 9, "秒", false},
    {139, 1032, 147, 11, 48, 12, "キャプチャ>", false},
    {139, -1, 49, 26, 42, 9, "終了位置(&E):", false},
    {139, 1023, 93, 25, 15, 12, nullptr, false},
    {139, -1, 109, 26, 10, 9, "分", false},
    {139, 1024, 119, 25, 15, 12, nullptr, false},
    {139, -1, 136, 26, 10, 9, "秒", false},
    {139, 1033, 147, 25, 48, 12, "<キャプチャ", false},
    {139, -1, 17, 41, 144, 17, "選択された区間を繰り返し演奏します\n(諸般の事情で精度は約5秒^^;)", false},
    {139, -1, 3, 66, 197, 55, "ホットキー(起動時にのみ変更反映)", false},
    {139, -1, 8, 79, 84, 10, "ボリュームアップキー(&U):", false},
    {139, 1027, 96, 77, 45, 62, nullptr, false},
    {139, 1029, 142, 77, 54, 62, nullptr, false},
    {139, -1, 8, 93, 84, 10, "ボリュームダウンキー(&D):", false},
    {139, 1028, 96, 92, 45, 54, nullptr, false},
    {139, 1030, 142, 92, 54, 54, nullptr, false},
    {139, -1, 14, 107, 175, 9, "非アクティブ状態でもキーでボリューム調整ができます。", false},
    {142, 0, 0, 0, 205, 167, "拡張機能", true},
    {142, -1, 3, 2, 199, 162, "ZoraDevo", false},
    {142, 1025, 9, 14, 38, 8, "有効(&E)", false},
    {142, -1, 50, 14, 102, 9, "Database Builder動作間隔(&V):", false},
    {142, 1009, 156, 12, 39, 54, nullptr, false},
    {142, -1, 10, 28, 185, 16,
     "Winamp側の[Always On Top]チェックを推奨します(ウィンドウが重なっていると正常動作しないことがあります)", false},
    {142, 1062, 9, 48, 91, 9, "ZadiZivo VazuZadid(&A)", false},
    {142, -1, 10, 58, 185, 18,
     "ZoraDevo Databaseへの書き出しと同時にダイアログフォントのフォント名をpledit.txtに書き出します", false},
    {142, 1063, 9, 79, 59, 10, "VorizEzove(&P)", false},
    {142, -1, 73, 79, 78, 9, "VorizEzoveディレイ(&D):", false},
    {142, 1010, 156, 78, 39, 54, nullptr, false},
    {142, -1, 10, 92, 186, 18,
     "力技でSyncするまでSkin選択を繰り返します。ランダムSkin運用で正常表示されない<none>のスキップに使えます。", false},
    {142, 1064, 9, 113, 81, 9, "Vodirarez Aravara(&B)", false},
    {142, -1, 97, 113, 47, 8, "ファイル名(&1):", false},
    {142, 1021, 148, 111, 50, 12, nullptr, false},
    {142, -1, 97, 127, 47, 8, "ファイル名(&2):", false},
    {142, 1022, 148, 125, 50, 12, nullptr, false},
    {142, -1, 10, 140, 186, 9, "ファイル名1をファイル名2にリネームします。", false},
    {142, 1023, 168, 151, 28, 10, "Lyrics Viewer を利用する(&L)", false},
    {142, -1, 165, 151, 29, 10, nullptr, false},
    {144, 0, 0, 0, 205, 170, "一般設定", true},
    {144, -1, 3, 3, 199, 145, "基本動作", false},
    {144, 1026, 8, 16, 147, 10, "ダイアログのフォント設定を行わない(&D)", false},
    {144, -1, 18, 27, 148, 10, "ダイアログの動的フォント設定を無効にします。", false},
    {144, 1027, 8, 38, 77, 10, "プラグインOFF(&P)", false},
    {144, -1, 18, 49, 140, 11, "プラグイン動作を無効にします。", false},
    {144, 1028, 8, 59, 149, 10, "Windows95互換モード(&C)", false},
    {144, -1, 18, 70, 176, 18,
     "Windows 98/NTで透過処理がうまくいかない時にチェックしてみてください。Windows 95上では常にONです。", false},
    {144, 1025, 8, 89, 129, 9, "終了時にサブクラス化を解除する(&S)", false},
    {144, -1, 18, 100, 176, 18, "終了処理がうまくいかない時にチェックしてみてください。", false},
    {144, -1, 9, 137, 181, 9, "変更を反映させるにはWinampを一度終了させてください。", false},
    {144, 1061, 6, 151, 42, 14, "テスト", false},
    {100, 0, 0, 0, 205, 171, "バージョン情報", true},
    {100, -1, 4, 3, 197, 37, nullptr, false},
    {100, -1, 15, 10, 20, 20, nullptr, false},
    {100, -1, 42, 8, 141, 26, "Kestovan Glyphora Plug-In Control Panel\nVersion 2.99J (build 0002)", false},
    {100, -1, 4, 46, 197, 27, nullptr, false},
    {100, 1019, 11, 52, 44, 16, nullptr, false},
    {100, -1, 88, 51, 97, 17, nullptr, false},
    {100, -1, 4, 79, 197, 90, nullptr, false},
    {100, -1, 9, 80, 19, 10, "Tips", false},
    {100, -1, 9, 89, 186, 16, "* Playlist EditorでF5キーを押すと現在のPlaylistの内容がGlyphoraの動作に反映されます",
     false},
    {100, -1, 9, 108, 186, 16,
     "* コントロールパネル/ZoraDevo Database BuilderはWinamp上で右クリックして呼び出してください", false},
    {100, -1, 9, 127, 186, 16,
     "* Skin BrowserでF5キーを押すと現在選択されているSkinのエントリをZoraDevoデータベースに追加します", false},
    {100, -1, 9, 146, 186, 16,
     "* Database Builderで表示が間に合わない時は「Database Builder動作間隔」を長くしてください", false},
};

struct TemplateItem {
    // Signed, so that the template's 0xFFFF for a control without an id equals the -1 in the rows.
    int id;
    int x, y, cx, cy;
    std::string text;  // ANSI code page
};

struct DialogTemplate {
    int cx = 0, cy = 0;
    std::string caption;
    std::string face;
    // Stays 0, and face stays empty, when the template names no font.
    int pointSize = 0;
    std::vector<TemplateItem> items;
};

// Converts in two passes: the first call returns the size needed, including the null because the
// length given is -1, and the second fills the text.
std::string ansiFromWide(const wchar_t* wide) {
    int length = WideCharToMultiByte(CP_ACP, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    // At least one byte, so that &text[0] can be passed and a failed size query ends as an empty
    // text.
    std::string text(static_cast<size_t>(length > 0 ? length : 1), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide, -1, &text[0], length, nullptr, nullptr);
    // Going through c_str() drops the null counted in length. Without it "Tips" would be five
    // characters long and differ from the four expected.
    return text.c_str();
}

// Reads a name-or-ordinal field; returns the text (empty for an ordinal) and moves on.
std::string readField(const WORD*& p) {
    // 0xFFFF marks an ordinal, which takes two words: the mark and the number. An absent field is
    // a single zero word; it goes through the text branch below, gives an empty text and moves on
    // by one word.
    if (*p == 0xFFFF) {
        p += 2;
        return std::string();
    }
    // Converted before the loop, which moves p away from the start of the text.
    std::string text = ansiFromWide(reinterpret_cast<const wchar_t*>(p));
    while (*p) ++p;
    ++p;
    return text;
}

// Returns false when the resource is missing or cannot be loaded. It appends to result->items, so
// the caller must pass a fresh DialogTemplate. It understands the plain DLGTEMPLATE layout, not
// the extended one, whose fields lie elsewhere.
bool loadTemplate(int id, DialogTemplate* result) {
    // A null module means the running executable, so the dialogs must be linked into the test
    // program itself.
    HRSRC resource = FindResourceA(nullptr, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(5) /* RT_DIALOG */);
    if (!resource) return false;
    // Resource memory belongs to the module and stays valid while it is loaded, so nothing is
    // freed here.
    const BYTE* base = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, resource)));
    if (!base) return false;
    DLGTEMPLATE header;
    memcpy(&header, base, sizeof header);
    result->cx = header.cx;
    result->cy = header.cy;
    // The fixed header is 18 bytes: two DWORDs and five 16-bit fields. The variable fields follow
    // at once.
    const WORD* p = reinterpret_cast<const WORD*>(base + 18);
    // Menu, class and caption come in this order and have no offsets. The first two are read just
    // to move p to the caption.
    readField(p);  // menu
    readField(p);  // class
    result->caption = readField(p);
    // Point size and face are present only with this style. Reading them without it, or skipping
    // them with it, would put the items below at wrong places.
    if (header.style & DS_SETFONT) {
        result->pointSize = *p++;
        result->face = readField(p);
    }
    for (int i = 0; i < header.cdit; ++i) {
        const BYTE* at = reinterpret_cast<const BYTE*>(p);
        // Items start on a multiple of four counted from the start of the template. An offset of
        // 46 becomes (46 + 3) & ~3 = 48, and 48 stays 48.
        at = base + ((at - base + 3) & ~3);
        DLGITEMTEMPLATE item;
        memcpy(&item, at, sizeof item);
        // The item header is also 18 bytes: style and extended style, then position, size and id.
        p = reinterpret_cast<const WORD*>(at + 18);
        readField(p);  // class
        // The text must be read after the class, because both calls move the same p. A picture
        // named by an ordinal gets an empty text.
        TemplateItem read{static_cast<short>(item.id), item.x, item.y, item.cx, item.cy, readField(p)};
        // Byte count of the creation data that follows, which is stepped over. Where p ends does
        // not matter, since the next pass aligns it again.
        WORD extra = *p++;
        p = reinterpret_cast<const WORD*>(reinterpret_cast<const BYTE*>(p) + extra);
        result->items.push_back(read);
    }
    return true;
}

}  // namespace

TEST(DialogTemplates, EveryControlHasItsIdPositionSizeAndText) {
    // No dialog has the number 0, so the first row loads its template.
    int dialogId = 0;
    DialogTemplate dialog;
    for (const Row& row : kRows) {
        if (row.dialog != dialogId) {
            dialogId = row.dialog;
            // Emptied first, because loadTemplate would add the new controls to those of the
            // dialog before.
            dialog = DialogTemplate();
            ASSERT_TRUE(loadTemplate(dialogId, &dialog)) << "dialog " << dialogId;
            // Dialog units are measured in the dialog's font, so the same positions with another
            // face or size would give a different layout on screen.
            EXPECT_EQ(9, dialog.pointSize) << "dialog " << dialogId;
            EXPECT_EQ(sjis("ＭＳ Ｐゴシック"), dialog.face) << "dialog " << dialogId;
        }
        if (row.isDialog) {
            EXPECT_EQ(sjis(row.text), dialog.caption) << "dialog " << dialogId;
            EXPECT_EQ(row.cx, dialog.cx) << "dialog " << dialogId;
            EXPECT_EQ(row.cy, dialog.cy) << "dialog " << dialogId;
            continue;
        }
        // Points into dialog.items and is used before the next row can replace dialog.
        const TemplateItem* found = nullptr;
        for (const TemplateItem& item : dialog.items)
            if (item.id == row.id && item.x == row.x && item.y == row.y) found = &item;
        // Must be fatal, since found is dereferenced below. Size and text are left out of the
        // search so that a wrong one is reported as such and not as a missing control.
        ASSERT_NE(nullptr, found) << "dialog " << dialogId << ": no control " << row.id << " at " << row.x << ","
                                  << row.y;
        EXPECT_EQ(row.cx, found->cx) << "dialog " << dialogId << " control " << row.id << " at " << row.x << ","
                                     << row.y;
        EXPECT_EQ(row.cy, found->cy) << "dialog " << dialogId << " control " << row.id << " at " << row.x << ","
                                     << row.y;
        if (row.text) {
            EXPECT_EQ(sjis(row.text), found->text)
                << "dialog " << dialogId << " control " << row.id << " at " << row.x << "," << row.y;
        }
    }
}

TEST(DialogTemplates, EachDialogHoldsOnlyTheListedControls) {
    // Kept by hand: a dialog added to the rows must be added here too, or its controls are not
    // counted.
    for (int dialogId : {100, 102, 137, 139, 142, 144}) {
        DialogTemplate dialog;
        ASSERT_TRUE(loadTemplate(dialogId, &dialog));
        // The row for the dialog itself is no control. Dialog 144 has twelve rows, so its template
        // must hold eleven items.
        size_t listed = 0;
        for (const Row& row : kRows)
            if (row.dialog == dialogId && !row.isDialog) ++listed;
        EXPECT_EQ(listed, dialog.items.size()) << "dialog " << dialogId;
    }
}

}  // namespace paneltest
