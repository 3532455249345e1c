// Every dialog template of the shipped resource file as a person first sees it: opened
// through the script API (a page template as the one page of a property sheet titled with
// its caption), written as PNG into the test output folder (kept for people to look at) and
// read back by Tesseract. Each caption is read, and nowhere does "#" followed by digits show:
// the placeholder of a string the resource file does not hold.
#include "platform/windows/ButtonCtrl.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/ProcessState.h"
#include "platform/windows/PropertySheet.h"
#include "platform/windows/Resources.h"
#include "platform/windows/Script.h"
#include "platform/windows/TabCtrl.h"
#include "support/DialogPicture.h"
#include "support/DialogProbe.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

using zyntest::Probed;

struct Shot {
    UINT id = 0;
    std::u16string caption;
    std::string png;
    CRect captionPart;
    CRect tabPart;  // the page's tab, for a page template
};

std::u16string withoutBlanks(const std::u16string& text) {
    std::u16string out;
    for (char16_t c : text)
        if (c != u' ' && c != 0x3000) out += c;
    return out;
}

// The edits (characters put in, taken out or changed) that turn a into b.
std::size_t editDistance(const std::u16string& a, const std::u16string& b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// A caption read: the text itself, or within OCR's misreadings of a few strokes of small
// kanji in the 12-pixel caption font (one character in three, rounded up), never an empty
// line.
bool readAs(const std::u16string& expected, const std::u16string& read) {
    if (read.find(expected) != std::u16string::npos) return true;
    return !read.empty() && editDistance(expected, read) <= (expected.size() + 2) / 3;
}

// "#" (or its full-width form) followed by a digit, blanks between allowed.
bool showsResourceNumber(const std::u16string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'#' && text[i] != u'＃') continue;
        std::size_t j = i + 1;
        while (j < text.size() && (text[j] == u' ' || text[j] == 0x3000)) ++j;
        if (j < text.size() && ((text[j] >= u'0' && text[j] <= u'9') || (text[j] >= u'０' && text[j] <= u'９'))) return true;
    }
    return false;
}

class TemplatePictures : public ::testing::Test {
protected:
    void SetUp() override {
        ZynProcessState::resetAll();
        CString error;
        ASSERT_TRUE(ZynResources::loadFile(CString::fromUtf8(ZYN_SOURCE_DIR "/resources/zynedit.xml"), &error))
            << error.toUtf8();
        ZynScript::ui();
    }
    void TearDown() override { ZynProcessState::resetAll(); }

    // The picture of one template as opened, taken when the script presses OK.
    Shot shoot(UINT id, const std::u16string& caption, bool page) {
        Shot shot;
        shot.id = id;
        shot.caption = caption;
        const std::string name = "template-" + std::to_string(id);
        if (!page) {
            Probed<CDialog> dialog(id);
            dialog.beforeOk = [&](CDialog& d) {
                shot.png = zyntest::writeDialogPng(&d, name);
                shot.captionPart = zyntest::captionPart(&d);
            };
            ZynScript::when(id).ok();
            dialog.DoModal();
        } else {
            CPropertyPage content(id);
            Probed<CPropertySheet> sheet(caption.c_str());
            sheet.AddPage(&content);
            sheet.beforeOk = [&](CPropertySheet& s) {
                shot.png = zyntest::writeDialogPng(&s, name);
                shot.captionPart = zyntest::captionPart(&s);
                CTabCtrl* tabs = s.GetTabControl();
                CRect tab;
                if (tabs && tabs->GetItemRect(0, &tab)) {
                    tabs->ClientToScreen(&tab);
                    CRect top;
                    s.GetWindowRect(&top);
                    tab.OffsetRect(-top.left, -top.top);
                    tab.DeflateRect(2, 2);
                    shot.tabPart = tab;
                }
            };
            ZynScript::steps().ok();
            sheet.DoModal();
        }
        ZynScript::clear();
        return shot;
    }
};

TEST_F(TemplatePictures, EveryCaptionIsReadAndNoResourceNumberShows) {
    ZYN_REQUIRE_OCR();
    pugi::xml_document xml;
    ASSERT_TRUE(xml.load_file(ZYN_SOURCE_DIR "/resources/zynedit.xml"));
    std::vector<Shot> shots;
    for (pugi::xml_node d : xml.child("resources").children("dialog")) {
        const UINT id = d.attribute("id").as_uint();
        const std::string style = d.attribute("style").as_string();
        const bool page = style.find("WS_CHILD") != std::string::npos;
        Shot shot = shoot(id, CString::fromUtf8(d.attribute("caption").as_string()).str(), page);
        EXPECT_FALSE(shot.png.empty()) << "template " << id << " was drawn";
        if (!shot.png.empty()) shots.push_back(std::move(shot));
    }
    EXPECT_GE(shots.size(), 38u);
    // A dialog that does show a number, to see that the reading would find one.
    ZynDialogTemplate shown;
    shown.id = 1999;
    shown.caption = u"確認";
    shown.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    shown.rect = CRect(0, 0, 160, 50);
    ZynDialogItem label;
    label.id = 100;
    label.className = u"Static";
    label.style = WS_CHILD | WS_VISIBLE;
    label.rect = CRect(7, 7, 150, 17);
    label.text = u"#2121";
    ZynDialogItem ok;
    ok.id = IDOK;
    ok.className = u"Button";
    ok.style = WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON;
    ok.rect = CRect(103, 29, 153, 43);
    ok.text = u"OK";
    shown.items = {label, ok};
    ZynResources::addDialog(shown);
    Shot control = shoot(shown.id, u"確認", false);
    ASSERT_FALSE(control.png.empty());
    shots.push_back(control);

    // Tesseract reads the caption line (and a page's tab) and the whole picture of two
    // pictures at a time.
    struct Reading {
        std::unique_ptr<zyntest::OcrJob> caption, whole, tab;
    };
    std::vector<std::u16string> captions(shots.size()), wholes(shots.size()), tabs(shots.size());
    const std::size_t batch = 2;
    for (std::size_t from = 0; from < shots.size(); from += batch) {
        std::vector<Reading> running;
        for (std::size_t i = from; i < std::min(shots.size(), from + batch); ++i) {
            const ZynRaster picture = zyntest::readPng(shots[i].png);
            Reading r;
            r.caption = std::make_unique<zyntest::OcrJob>();
            r.caption->start(picture, shots[i].captionPart, "7", 4);
            r.whole = std::make_unique<zyntest::OcrJob>();
            r.whole->start(picture, picture.bounds(), "11", 2);
            if (!shots[i].tabPart.IsRectEmpty()) {
                r.tab = std::make_unique<zyntest::OcrJob>();
                r.tab->start(picture, shots[i].tabPart, "7", 4);
            }
            running.push_back(std::move(r));
        }
        for (std::size_t k = 0; k < running.size(); ++k) {
            captions[from + k] = running[k].caption->text();
            wholes[from + k] = running[k].whole->text();
            if (running[k].tab) tabs[from + k] = running[k].tab->text();
        }
    }
    for (std::size_t i = 0; i < shots.size(); ++i) {
        const Shot& s = shots[i];
        if (s.id == shown.id) {
            EXPECT_TRUE(showsResourceNumber(wholes[i])) << "the number shown was not read: \"" << CString(wholes[i]).toUtf8() << "\"";
            continue;
        }
        const std::u16string expected = withoutBlanks(s.caption);
        std::cout << "[ read     ] " << s.id << ": " << CString(captions[i]).toUtf8()
                  << (s.tabPart.IsRectEmpty() ? "" : " / tab " + CString(tabs[i]).toUtf8()) << "\n";
        if (!expected.empty()) {
            EXPECT_TRUE(readAs(expected, captions[i]))
                << "template " << s.id << ": caption \"" << CString(expected).toUtf8() << "\" read as \""
                << CString(captions[i]).toUtf8() << "\" (" << s.png << ")";
        }
        if (!s.tabPart.IsRectEmpty()) {
            EXPECT_TRUE(readAs(expected, tabs[i]))
                << "template " << s.id << ": tab read as \"" << CString(tabs[i]).toUtf8() << "\"";
        }
        EXPECT_FALSE(showsResourceNumber(wholes[i]))
            << "template " << s.id << " shows a resource number: \"" << CString(wholes[i]).toUtf8() << "\" (" << s.png << ")";
    }
}

}  // namespace
