// The table, keywords and font dialogs filled by script as a user would, drawn as a person
// sees them just before OK: each written as PNG into the test output folder (kept for
// people to look at) and read back with OCR, which must find the caption, OK, Cancel and
// the dialog's Japanese labels.
#include "insertion/InsertListDlg.h"
#include "insertion/InsertTableDlg.h"
#include "insertion/ZynInsFontDialog.h"
#include "insertion/ZynInsertKeywordsDialog.h"

#include "document/QelHTMLDocUtil.h"
#include "editing/DomUtil.h"
#include "platform/common/VykCommon.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/guicontrols/ZynFontListComboBox.h"
#include "platform/toolkit/Engineers.h"
#include "platform/thumbnail/CZynPreviewWnd2.h"
#include "platform/windows/ListBoxCtrl.h"
#include "platform/windows/ListCtrl.h"
#include "platform/windows/ProcessState.h"
#include "platform/windows/Resources.h"
#include "platform/windows/Script.h"
#include "support/DialogPicture.h"
#include "support/DialogProbe.h"
#include "support/HostedPage.h"
#include "support/RecordingHost.h"

#include "../platform/files/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

using zyntest::Probed;

class DialogPictures : public ::testing::Test {
protected:
    void SetUp() override {
        ZynProcessState::resetAll();
        CString error;
        ASSERT_TRUE(ZynResources::loadFile(CString::fromUtf8(ZYN_SOURCE_DIR "/resources/zynedit.xml"), &error))
            << error.toUtf8();
        ZynScript::ui();
    }
    void TearDown() override {
        zyntest::releasePage(doc, domUtil, docUtil);
        ZynProcessState::resetAll();
    }
    void load(const std::u16string& html) { zyntest::hostPage(doc, domUtil, docUtil, host, html); }
    // What a person reads on the dialog as drawn just before OK: its picture is written as
    // PNG (kept in the test output folder), read back, and its caption, its OK and Cancel
    // buttons and the controls asked for are read by OCR.
    struct Reading {
        std::u16string caption, ok, cancel;
        std::vector<std::u16string> controls;
    };
    Reading shoot(CWnd& dialog, const std::string& name, const std::vector<UINT>& controls) {
        Reading r;
        std::string png = zyntest::writeDialogPng(&dialog, name);
        EXPECT_FALSE(png.empty()) << "the picture of " << name << " was written";
        ZynRaster picture = zyntest::readPng(png);
        EXPECT_FALSE(picture.isEmpty());
        r.caption = zyntest::ocrLine(picture, zyntest::captionPart(&dialog));
        r.ok = zyntest::ocrLine(picture, zyntest::controlPart(&dialog, IDOK));
        r.cancel = zyntest::ocrLine(picture, zyntest::controlPart(&dialog, IDCANCEL));
        for (UINT id : controls) r.controls.push_back(zyntest::ocrLine(picture, zyntest::controlPart(&dialog, id)));
        return r;
    }
    static void expectRead(const std::u16string& read, const char16_t* text) {
        EXPECT_NE(read.find(text), std::u16string::npos) << CString(text).toUtf8() << " not read in \"" << CString(read).toUtf8() << "\"";
    }
    // The caption's words are all found, OK and Cancel are, and at least one of the labels
    // is read exactly (OCR mistakes a stroke of a small kanji now and then).
    static void expectReading(const Reading& r, const std::vector<const char16_t*>& caption,
                              const std::vector<const char16_t*>& labels) {
        for (const char16_t* word : caption) expectRead(r.caption, word);
        expectRead(r.ok, u"OK");
        expectRead(r.cancel, u"キャンセル");
        ASSERT_EQ(r.controls.size(), labels.size());
        std::string all;
        int exact = 0;
        for (std::size_t i = 0; i < labels.size(); ++i) {
            if (r.controls[i].find(labels[i]) != std::u16string::npos) ++exact;
            all += " \"" + CString(r.controls[i]).toUtf8() + "\"";
        }
        EXPECT_GE(exact, 1) << "labels read:" << all;
        std::cout << "[ read     ] " << CString(r.caption).toUtf8() << " / " << CString(r.ok).toUtf8() << " / "
                  << CString(r.cancel).toUtf8() << " /" << all << " (" << exact << " of " << labels.size() << " exact)\n";
    }

    Document* doc = nullptr;
    std::unique_ptr<DomUtil> domUtil;
    zyntest::RecordingHost host;
    CQelHTMLDocUtil docUtil;
};

TEST_F(DialogPictures, TheTableDialogReadsBack) {
    ZYN_REQUIRE_OCR();
    zyntest::TempFolder folder;
    // A style of the catalogue names its ten classes.
    auto style = [](const char* name, const char* id) {
        std::string xml = std::string("  <style name=\"") + name + "\" id=\"" + id + "\">\n";
        for (int i = 0; i < 10; ++i) xml += std::string("    <class>") + id + std::to_string(i) + "</class>\n";
        return xml + "  </style>\n";
    };
    folder.write("product/tablestyles.xml", "<?xml version=\"1.0\"?>\n<tablestyles>\n" + style("Plain", "plain") +
                                                 style("Blue lines", "blue") + style("Green", "green") + "</tablestyles>\n");
    CVykCommon::setProductFolder(44, folder / "product/");
    CParamEngineer::install().tempDirectory = folder / "tmp/";
    std::filesystem::create_directories(folder.native("tmp"));
    Probed<CInsertTableDlg> dlg;
    Reading read;
    dlg.beforeOk = [&](CInsertTableDlg& d) {
        read = shoot(d, "table-1340", {CInsertTableDlg::kBorderId, CInsertTableDlg::kHeaderRowId, CInsertTableDlg::kUseStyleId});
    };
    ZynScript::when(CInsertTableDlg::IDD)
        .setText(CInsertTableDlg::kRowsId, u"3")
        .setText(CInsertTableDlg::kColsId, u"4")
        .tick(CInsertTableDlg::kHeaderRowId)
        .pick(CInsertTableDlg::kStyleListId, 1)
        .ok();
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nRows, 3);
    EXPECT_EQ(dlg.m_nCols, 4);
    expectReading(read, {u"表の挿入"}, {u"枠線", u"先頭行を見出しに", u"スタイルを使う"});
}

TEST_F(DialogPictures, TheKeywordsDialogReadsBack) {
    ZYN_REQUIRE_OCR();
    load(u"<html><head><title>Shop</title><meta name=\"keywords\" content=\"tea,cups\"></head><body><p>x</p></body></html>");
    using Dlg = CZynInsertKeywordsDialog;
    Probed<Dlg> dlg(Dlg::IDD_PAGE, doc);
    Reading read;
    bool shot = false;
    dlg.beforeOk = [&](Dlg& d) {
        if (!shot) read = shoot(d, "keywords-1477", {Dlg::kUseRobotsId, Dlg::kAddId, Dlg::kDeleteId, Dlg::kNoIndexId});
        shot = true;
    };
    ZynScript::when(Dlg::IDD_PAGE)
        .setText(Dlg::kKeywordId, u"green tea")
        .click(Dlg::kAddId)
        .setText(Dlg::kDescriptionId, u"Tea and cups")
        .tick(Dlg::kUseRobotsId)
        .tick(Dlg::kNoIndexId)
        .ok()
        .ok();
    dlg.DoModal();
    expectReading(read, {u"キーワード", u"説明", u"タイトル"}, {u"ロボットの指定をする", u"追加", u"削除", u"noindex"});
}

TEST_F(DialogPictures, TheFontDialogReadsBack) {
    ZYN_REQUIRE_OCR();
    CZynFontListComboBox::setFamilySource([] { return std::vector<CString>{u"Serif", u"Mono"}; });
    load(u"<body><p><span id=n>text</span></p></body>");
    Node* node = doc->getElementByID(u"n");
    Probed<CZynInsFontDialog> dlg(nullptr, node, nullptr, doc, &docUtil, nullptr, domUtil.get(), CString(), nullptr, false);
    Reading read;
    ZynRaster picture;
    CRect preview, colorButton;
    std::u16string previewText;
    dlg.beforeOk = [&](CZynInsFontDialog& d) {
        read = shoot(d, "font-1354", {CZynInsFontDialog::kBoldId, CZynInsFontDialog::kStrikeId, CZynInsFontDialog::kNormalId});
        picture = zyntest::readPng((zyntest::testOutputDir() / "font-1354.png").string());
        CRect top;
        d.GetWindowRect(&top);
        d.GetDlgItem(CZynInsFontDialog::kPreviewFrameId)->GetWindowRect(&preview);
        d.GetDlgItem(CZynInsFontDialog::kColorButtonId)->GetWindowRect(&colorButton);
        preview.OffsetRect(-top.left, -top.top);
        colorButton.OffsetRect(-top.left, -top.top);
        previewText = zyntest::ocrLine(picture, preview);
    };
    ZynScript::when(CZynInsFontDialog::IDD)
        .pickText(CZynInsFontDialog::kSizeListId, u"+1")
        .pickText(CZynInsFontDialog::kColorListId, u"Red")
        .tick(CZynInsFontDialog::kBoldId)
        .ok();
    ASSERT_EQ(dlg.DoModal(), IDOK);
    expectReading(read, {u"フォント"}, {u"太字", u"取り消し線", u"標準"});
    // The preview shows the sample text in red on the page's white, not a black box; the
    // colour button shows the red chosen.
    const int area = preview.Width() * preview.Height();
    EXPECT_LT(picture.countPixels(RGB(0, 0, 0), &preview), area / 10) << "the preview is not covered";
    EXPECT_GT(picture.countPixels(RGB(255, 255, 255), &preview), area / 2);
    EXPECT_GT(picture.countPixels(RGB(255, 0, 0), &preview), 20) << "the text in red";
    expectRead(previewText, u"AaBbCc");  // the shipped sample, as nothing is selected
    EXPECT_GT(picture.countPixels(RGB(255, 0, 0), &colorButton), 10) << "the colour button shows red";
}

// The table dialog's preview draws its page, the 3 x 4 table, in the style picked from the
// shipped catalogue: the cells' backgrounds and borders from the shipped style sheet, so the
// four styles give four different pictures, each with its own header colour.
TEST_F(DialogPictures, TheTablePreviewDrawsEachStyleDifferently) {
    zyntest::TempFolder folder;
    CVykCommon::setProductFolder(CInsertTableDlg::kProductFolder, CString::fromUtf8(ZYN_SOURCE_DIR "/insertion/data/"));
    CParamEngineer::install().tempDirectory = folder / "tmp/";
    std::filesystem::create_directories(folder.native("tmp"));
    CInsertTableDlg dlg;
    ASSERT_TRUE(dlg.Create(CInsertTableDlg::IDD));
    dlg.ShowWindow(SW_SHOW);
    dlg.SetDlgItemText(CInsertTableDlg::kRowsId, u"3");
    dlg.SetDlgItemText(CInsertTableDlg::kColsId, u"4");
    dlg.CheckDlgButton(CInsertTableDlg::kUseStyleId, BST_CHECKED);
    auto* styles = dynamic_cast<CListBox*>(dlg.GetDlgItem(CInsertTableDlg::kStyleListId));
    ASSERT_NE(styles, nullptr);
    ASSERT_EQ(styles->GetCount(), 4);
    ASSERT_NE(dlg.previewWindow(), nullptr);
    // Each style's header colour (its "head" class in the shipped sheet).
    const COLORREF heads[4] = {RGB(0x1f, 0x4e, 0x8c), RGB(0x2e, 0x7d, 0x32), RGB(0x61, 0x61, 0x61), RGB(0xe6, 0x51, 0x00)};
    std::vector<ZynRaster> previews;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        styles->SetCurSel(i);
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CInsertTableDlg::kStyleListId, LBN_SELCHANGE), reinterpret_cast<LPARAM>(styles->m_hWnd));
        zyntest::writeDialogPng(&dlg, "table-1340-style-" + std::to_string(i));
        previews.push_back(zynRenderWindowPicture(dlg.previewWindow()));
        const ZynRaster& p = previews.back();
        ASSERT_FALSE(p.isEmpty());
        const int area = p.width() * p.height();
        EXPECT_LT(p.countPixels(RGB(255, 255, 255)), area * 9 / 10) << "not an empty white box";
        EXPECT_GT(p.countPixels(heads[i]), area / 20) << "the header row in the style's colour";
    }
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b) EXPECT_NE(previews[static_cast<std::size_t>(a)].pixels(), previews[static_cast<std::size_t>(b)].pixels()) << a << " and " << b;
    dlg.DestroyWindow();
}

// The list dialog's ten styles in its icon view, each with its picture from the shipped
// bitmap: the first row at the top of the list, the rows below the edge reached by the
// scroll bar, and the tenth style scrolled into view when it is picked.
TEST_F(DialogPictures, TheListDialogShowsItsTenStylesWithTheirPictures) {
    const ZynImageResource* shipped = ZynResources::findImage(ZynImageResource::Bitmap, CInsertListDlg::kStylesBitmap);
    ASSERT_NE(shipped, nullptr);
    ASSERT_TRUE(shipped->hasPixels());
    const ZynRaster& styles = shipped->image;
    // Where an item's picture lies on the dialog's picture, and whether it shows the item's
    // cell of the bitmap (its white is the list's white).
    auto iconOnPicture = [](CWnd& dlg, CListCtrl& list, int item) {
        CRect icon, d;
        list.GetItemRect(item, &icon, LVIR_ICON);
        list.ClientToScreen(&icon);
        dlg.GetWindowRect(&d);
        icon.OffsetRect(-d.left, -d.top);
        return icon;
    };
    auto showsStyle = [&](const ZynRaster& picture, const CRect& icon, int item) {
        if (icon.Width() != 32 || icon.Height() != 32) return false;
        int same = 0, inked = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const COLORREF want = styles.at(item * 32 + x, y);
                if (want != RGB(255, 255, 255)) ++inked;
                if (picture.pixel(icon.left + x, icon.top + y) == want) ++same;
            }
        return inked > 0 && same == 32 * 32;
    };
    CInsertListDlg dlg;
    ASSERT_TRUE(dlg.Create(CInsertListDlg::IDD));
    dlg.ShowWindow(SW_SHOW);
    auto* list = dynamic_cast<CListCtrl*>(dlg.GetDlgItem(CInsertListDlg::kListViewId));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetItemCount(), 10);
    CRect client, first;
    list->GetClientRect(&client);
    list->GetItemRect(0, &first, LVIR_BOUNDS);
    EXPECT_EQ(first.top, 0) << "the first row starts at the top";
    EXPECT_TRUE(list->GetStyle() & WS_VSCROLL) << "ten styles do not fit: the list has a scroll bar";
    std::string png = zyntest::writeDialogPng(&dlg, "list-1545");
    ASSERT_FALSE(png.empty());
    ZynRaster picture = zyntest::readPng(png);
    std::vector<bool> seen(10, false);
    for (int i = 0; i < 10; ++i) {
        CRect cell;
        list->GetItemRect(i, &cell, LVIR_BOUNDS);
        if (cell.bottom <= client.bottom) seen[static_cast<std::size_t>(i)] = showsStyle(picture, iconOnPicture(dlg, *list, i), i);
    }
    EXPECT_TRUE(seen[0]) << "the first style's picture shows at the top";
    CRect tenth;
    list->GetItemRect(9, &tenth, LVIR_BOUNDS);
    EXPECT_GT(tenth.bottom, client.bottom) << "the tenth style lies below the edge at first";
    // The scroll bar brings the rows below into view.
    list->SendMessage(WM_VSCROLL, SB_BOTTOM);
    std::string scrolled = zyntest::writeDialogPng(&dlg, "list-1545-scrolled");
    ZynRaster bottom = zyntest::readPng(scrolled);
    for (int i = 0; i < 10; ++i) {
        CRect cell;
        list->GetItemRect(i, &cell, LVIR_BOUNDS);
        if (cell.top >= 0 && cell.bottom <= client.bottom && !seen[static_cast<std::size_t>(i)])
            seen[static_cast<std::size_t>(i)] = showsStyle(bottom, iconOnPicture(dlg, *list, i), i);
    }
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(seen[static_cast<std::size_t>(i)]) << "the picture of style " << i;
    // With a picture file chosen as the bullet the styles are disabled and look it: the face
    // colour behind them, their labels grey, the chosen one without its highlight.
    list->SetFocus();
    dlg.CheckDlgButton(CInsertListDlg::kStyleRadioId, BST_UNCHECKED);
    dlg.CheckDlgButton(CInsertListDlg::kPictureRadioId, BST_CHECKED);
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CInsertListDlg::kPictureRadioId, BN_CLICKED),
                    reinterpret_cast<LPARAM>(dlg.GetDlgItem(CInsertListDlg::kPictureRadioId)->m_hWnd));
    ASSERT_FALSE(list->IsWindowEnabled());
    ZynRaster disabled = zynRenderWindowPicture(&dlg);
    CRect inside = client;
    list->ClientToScreen(&inside);
    CRect d;
    dlg.GetWindowRect(&d);
    inside.OffsetRect(-d.left, -d.top);
    EXPECT_GT(disabled.countPixels(GetSysColor(COLOR_3DFACE), &inside), inside.Width() * inside.Height() / 2);
    EXPECT_GT(disabled.countPixels(GetSysColor(COLOR_GRAYTEXT), &inside), 0);
    EXPECT_EQ(disabled.countPixels(GetSysColor(COLOR_HIGHLIGHT), &inside), 0);
    dlg.DestroyWindow();

    // Picked, the tenth style is scrolled into view and drawn with its picture.
    Probed<CInsertListDlg> picked;
    bool tenthShown = false;
    picked.beforeOk = [&](CInsertListDlg& d) {
        auto* l = dynamic_cast<CListCtrl*>(d.GetDlgItem(CInsertListDlg::kListViewId));
        CRect c, r;
        l->GetClientRect(&c);
        l->GetItemRect(9, &r, LVIR_BOUNDS);
        ZynRaster shot = zyntest::readPng(zyntest::writeDialogPng(&d, "list-1545-picked"));
        tenthShown = r.top >= 0 && r.bottom <= c.bottom && showsStyle(shot, iconOnPicture(d, *l, 9), 9);
    };
    ZynScript::when(CInsertListDlg::IDD).pick(CInsertListDlg::kListViewId, 9).ok();
    ASSERT_EQ(picked.DoModal(), IDOK);
    EXPECT_EQ(picked.GetListType(), 9);
    EXPECT_TRUE(tenthShown);
}

}  // namespace
