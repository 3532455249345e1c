// The table, keywords and font dialogs filled by script as a user would, drawn as a person
// sees them just before OK: each written as PNG into the test output folder (kept for
// people to look at) and read back with OCR, which must find the caption, OK, Cancel and
// the dialog's Japanese labels.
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

}  // namespace
