// Making a page wear a CSS layout: the layout id read from BODY, the parts style sheet's
// LINK, the LINKs rewritten per mode, and the style sheets copied into the page's folder with
// the files they reference (flat beside the copy, unique names, cycles of imports, charsets).
#include "layouts/CSSLayoutDomUtil.h"
#include "layouts/CssLayoutUtil.h"
#include "layouts/ZynCSSLayoutEngineer.h"
#include "platform/common/PathFunctions.h"
#include "platform/common/VykCommon.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"

#include "../platform/files/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using zyntest::TempFolder;

namespace {

// One style sheet of a layout as the tests list it. An empty media or charset means that the LINK
// carries no such attribute, while "[nochange]" leaves an existing LINK's attribute as it is and
// adds none to a new LINK.
struct Sheet {
    const char16_t* id;
    CString path;
    const char16_t* media;
    const char16_t* charset;
};

class ApplyTest : public ::testing::Test {
protected:
    TempFolder dir;
    CZynCSSLayoutEngineer* catalogue = nullptr;
    // The documents made by page(), which TearDown deletes. Tests use the returned pointers
    // without freeing them.
    std::vector<Document*> pages;

    void SetUp() override {
        // The product root is set before the test asks for the catalogue and points into the
        // temporary folder, so the default path of the parts style sheet lies there too.
        CVykCommon::setProductRoot(dir / "product");
        catalogue = CZynCSSLayoutEngineer::getInstance();
    }
    void TearDown() override {
        for (Document* d : pages) DOMImpl::deleteDocument(d);
    }
    // Adds a layout with its sheets and creates the theme and the design when they do not exist
    // yet. Designs keep the order in which they were first named, which a later test relies on
    // when it fetches one by index. The layout itself is always added, even when its id is empty
    // or already used.
    CCSSLayoutLayout* add(const char16_t* theme, const char16_t* design, const char16_t* id,
                          std::vector<Sheet> sheets) {
        CCSSLayoutTheme* t = catalogue->getThemeItem(theme);
        if (!t) {
            t = new CCSSLayoutTheme();
            t->themeId = theme;
            catalogue->getThemeArray()->Add(t);
        }
        CCSSLayoutDesign* d = nullptr;
        for (int i = 0; i < t->designs.GetSize(); ++i)
            if (t->designs.GetAt(i)->designId == design) d = t->designs.GetAt(i);
        if (!d) {
            d = new CCSSLayoutDesign(STDLAYOUT_PRODUCT_CSS);
            d->themeId = theme;
            d->designId = design;
            t->designs.Add(d);
        }
        auto* l = new CCSSLayoutLayout(STDLAYOUT_PRODUCT_CSS);
        l->themeId = theme;
        l->designId = design;
        l->layoutId = id;
        for (const Sheet& s : sheets) {
            auto* css = new CCSSLayoutCSS;
            css->cssId = s.id;
            css->path = s.path;
            css->media = s.media;
            css->charset = s.charset;
            l->cssFiles.Add(css);
        }
        d->layouts.Add(l);
        return l;
    }
    // Parses the text into a new document and keeps it for TearDown, so the result can be passed
    // straight to a call.
    Document* page(const std::u16string& html) {
        Document* doc = DOMImpl::createDocument(u"HTML");
        doc->parse(html.c_str(), int(html.size()));
        pages.push_back(doc);
        return doc;
    }
    // The HEAD's LINKs: "ID HREF [media=..] [charset=..]".
    static std::vector<std::string> links(Document* doc) {
        std::vector<std::string> out;
        Element* head = doc->getHEADElement(nullptr, false);
        // A page without a HEAD gives an empty list. Just the direct children of the HEAD are
        // visited, in page order, so the expected lists also check where each LINK was placed.
        for (Node* n = head ? head->getFirstChild() : nullptr; n; n = n->getNextSibling()) {
            if (!n->isElement() || static_cast<Element*>(n)->getTagName() != u"LINK") continue;
            auto* e = static_cast<Element*>(n);
            std::string line = CString(e->getAttribute(u"id").c_str()).toUtf8() + " " +
                               CString(e->getAttribute(u"href").c_str()).toUtf8();
            // The attribute's presence is tested, not its value, so an empty MEDIA that was left
            // behind would show as "media=" and differ from one that was removed.
            if (e->hasAttribute(u"media")) line += " media=" + CString(e->getAttribute(u"media").c_str()).toUtf8();
            if (e->hasAttribute(u"charset"))
                line += " charset=" + CString(e->getAttribute(u"charset").c_str()).toUtf8();
            out.push_back(line);
        }
        return out;
    }
    std::string url(const char* name) { return cat_file_colon((dir / name).GetString()).toUtf8(); }
    // Asks the utility for the path instead of repeating it, so the link tests follow the same
    // default that the parts test checks literally.
    std::string parts() {
        return cat_file_colon(CZynCSSLayoutDomUtil(u"", u"").getPartsCSSPath().GetString()).toUtf8();
    }
};

}  // namespace

TEST_F(ApplyTest, LayoutIdComesFromBodyWhenTheCatalogueKnowsIt) {
    add(u"t", u"d", u"layout1", {});
    struct Case {
        const char* name;
        const char16_t* html;
        const char16_t* layout;
        const char16_t* theme;
    } cases[] = {
        {"other case", u"<body id=\"LAYOUT1\">", u"layout1", u"t"},
        {"empty id", u"<body id=\"\">", u"", u""},
        {"unknown id", u"<body id=\"nope\">", u"", u""},
        {"no id", u"<body>", u"", u""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CCssLayoutUtil util(page(k.html));
        // The id comes back in the catalogue's spelling: LAYOUT1 in the page gives layout1. An id
        // the catalogue lacks gives empty strings, the same as no id.
        EXPECT_EQ(util.getLayoutId(), CString(k.layout));
        EXPECT_EQ(util.getThemeId(), CString(k.theme));
        EXPECT_EQ(util.isCssLayoutApplied(), *k.layout != 0);
    }
    // The cast chooses the constructor that takes a document, since a bare null pointer would also
    // fit the one that takes a host document.
    EXPECT_FALSE(CCssLayoutUtil(static_cast<Document*>(nullptr)).isCssLayoutApplied());
}

TEST_F(ApplyTest, PartsStyleSheetIsLinkedOnce) {
    EXPECT_EQ(CZynCSSLayoutDomUtil(u"", u"").getPartsCSSPath(),
              dir / "product/folder18/sub120/zynparts.css");
    // The given path is used when its file exists. The next call names a file that does not, and
    // falls back to the default below the product root.
    const CString own = dir.write("own/parts.css", "x{}");
    EXPECT_EQ(CZynCSSLayoutDomUtil(u"", own).getPartsCSSPath(), own);
    EXPECT_EQ(CZynCSSLayoutDomUtil(u"", dir / "missing.css").getPartsCSSPath(),
              dir / "product/folder18/sub120/zynparts.css");

    CZynCSSLayoutDomUtil util(u"", u"");
    Document* bare = page(u"<html><head><title>x</title></head><body></body></html>");
    EXPECT_TRUE(util.setPartsCSS(bare));
    EXPECT_EQ(links(bare), (std::vector<std::string>{"zynparts " + parts()}));
    Element* link = bare->getHEADElement(nullptr, false)->getElementByID(u"zynparts");
    EXPECT_EQ(link->getAttribute(u"rel"), u"stylesheet");
    EXPECT_EQ(link->getAttribute(u"type"), u"text/css");

    Document* linked = page(u"<html><head><link id=\"a\" href=\"a.css\"></head><body></body></html>");
    EXPECT_TRUE(util.setPartsCSS(linked));
    // The parts LINK goes in front of the LINKs already there, so style sheets that follow it can
    // override its rules.
    EXPECT_EQ(links(linked), (std::vector<std::string>{"zynparts " + parts(), "a a.css"}));
    const std::u16string before = linked->getSource();
    // False means that the page already had the LINK. Comparing the whole source shows that the
    // second call changed nothing else either.
    EXPECT_FALSE(util.setPartsCSS(linked));
    EXPECT_EQ(linked->getSource(), before);
    EXPECT_FALSE(util.setPartsCSS(nullptr));
}

TEST_F(ApplyTest, RefusedChangesAndTheFirstPresentLayout) {
    CCSSLayoutLayout* a = add(u"t", u"d", u"A", {{u"main", dir / "a.css", u"", u""}});
    CCSSLayoutLayout* b = add(u"t", u"d", u"B", {{u"main", dir / "b.css", u"", u""}});
    // A layout without an id cannot be written to BODY, so the change to it is refused below.
    CCSSLayoutLayout* noId = add(u"t", u"d", u"", {});
    CZynCSSLayoutDomUtil util(u"", u"");
    Document* page1 = page(u"<html><head></head><body id=\"A\"></body></html>");
    EXPECT_FALSE(util.changeCSSLayoutLink(nullptr, b, KISEKAE_LINK, u"", nullptr));
    EXPECT_FALSE(util.changeCSSLayoutLink(page1, nullptr, KISEKAE_LINK, u"", nullptr));
    EXPECT_FALSE(util.changeCSSLayoutLink(page1, noId, KISEKAE_LINK, u"", nullptr));
    Document* frames = page(u"<html><head></head><frameset><frame src=\"x.html\"></frameset></html>");
    // A parser may supply a BODY for a frameset page, so the refusal is checked just when there is
    // none.
    if (!frames->getBODYElement(nullptr, false)) {
        EXPECT_FALSE(util.changeCSSLayoutLink(frames, b, KISEKAE_LINK, u"", nullptr));
    }

    // The first change of mode 0: the page's old layout becomes present and is compared with.
    ASSERT_TRUE(util.changeCSSLayoutLink(page1, b, KISEKAE_LINK, u"", nullptr));
    // After the change BODY and the utility's current layout name B, but the catalogue's present
    // item is still A, the layout found on the page at the start. Code that needs the new layout
    // must not read it from the catalogue here.
    EXPECT_EQ(page1->getBODYElement(nullptr, false)->getAttribute(u"id"), u"B");
    EXPECT_EQ(util.getpCurrentLayout(), b);
    EXPECT_EQ(catalogue->getPresentLayoutItem(), a);
    EXPECT_EQ(links(page1), (std::vector<std::string>{"zynparts " + parts(), "main " + url("b.css")}));
}

TEST_F(ApplyTest, ModeZeroRewritesWhatDiffers) {
    // Each sheet covers one outcome of the comparison by id: main is equal in both layouts apart
    // from case, print has another path, extra is missing from B and side is new in B.
    CCSSLayoutLayout* a = add(u"t", u"d", u"A", {{u"main", dir / "main.css", u"screen", u""},
                                                 {u"print", dir / "p.css", u"print", u""},
                                                 {u"extra", dir / "x.css", u"", u""}});
    CCSSLayoutLayout* b = add(u"t", u"d", u"B", {{u"main", dir / "MAIN.css", u"SCREEN", u""},
                                                 {u"print", dir / "p2.css", u"[nochange]", u""},
                                                 {u"side", dir / "side.css", u"[nochange]", u"UTF-8"}});
    // Placed in another theme, so that the change to it cannot be answered by comparing single
    // sheets.
    CCSSLayoutLayout* c = add(u"u", u"e", u"C", {{u"main", dir / "c.css", u"", u"[nochange]"}});
    // The old HREFs match no catalogue path, so the results show which LINKs were rewritten and
    // which were left alone.
    Document* doc = page(u"<html><head><link id=\"zynparts\" href=\"parts-old.css\">"
                         u"<link id=\"main\" href=\"main-old.css\" media=\"screen\">"
                         u"<link id=\"print\" href=\"p-old.css\" media=\"paper\">"
                         u"<link id=\"extra\" href=\"x.css\"><link id=\"foreign\" href=\"f.css\">"
                         u"</head><body id=\"A\"></body></html>");
    CZynCSSLayoutDomUtil util(u"", u"");
    // Sets the layout to compare with directly, so the first change below works from A's sheets.
    // The LINK named foreign belongs to neither layout and has to survive every change.
    util.setpCurrentLayout(a);
    ASSERT_TRUE(util.changeCSSLayoutLink(doc, b, KISEKAE_LINK, u"", nullptr));
    // main is the same ignoring case: untouched; print differs: rewritten, its MEDIA kept;
    // side is new: after the last LINK written, without MEDIA; extra belongs to A only.
    EXPECT_EQ(links(doc), (std::vector<std::string>{
                              "zynparts parts-old.css", "main main-old.css media=screen",
                              "print " + url("p2.css") + " media=paper",
                              "side " + url("side.css") + " charset=UTF-8", "foreign f.css"}));

    // A missing LINK of the same layout is put back.
    doc->deleteNodes(doc->getHEADElement(nullptr, false)->getElementByID(u"main"));
    util.setpCurrentLayout(b);
    ASSERT_TRUE(util.changeCSSLayoutLink(doc, b, KISEKAE_LINK, u"", nullptr));
    // The new LINK goes first in the HEAD and takes path and media from the catalogue, including
    // the capitals of MAIN.css and SCREEN, which the comparison before had treated as no
    // difference.
    EXPECT_EQ(links(doc)[0], "main " + url("MAIN.css") + " media=SCREEN");

    // Another theme: every LINK, the parts LINK too, each in its place; an empty media
    // removes MEDIA; B's sheets that C lacks go.
    ASSERT_TRUE(util.changeCSSLayoutLink(doc, c, KISEKAE_LINK, u"", nullptr));
    EXPECT_EQ(links(doc), (std::vector<std::string>{"main " + url("c.css"), "zynparts " + parts(),
                                                    "foreign f.css"}));
    EXPECT_EQ(util.getpCurrentLayout(), c);
}

TEST_F(ApplyTest, CopyModesShareOneCopyPerRun) {
    dir.write("cat/img/a.png", "PNG-A");
    // Holds one reference relative to the sheet and one absolute address. The first has its file
    // copied and is rewritten, the second is left alone.
    const CString sheet = dir.write("cat/a.css", "body { background: url(img/a.png); }\n"
                                                 "h1 { background: url(http://h/x.png) }\n");
    CCSSLayoutLayout* a = add(u"t", u"d", u"A", {{u"main", sheet, u"screen", u""}});
    dir.write("site/p1.html", "");
    dir.write("site/sub/p2.html", "");
    CZynCSSLayoutAddedCssStack stack;
    Document* p1 = page(u"<html><head></head><body></body></html>");
    Document* p2 = page(u"<html><head></head><body></body></html>");
    CZynCSSLayoutDomUtil u1(u"", u""), u2(u"", u"");
    // Both pages share the stack. The first run copies a.css beside p1 and records it under the id
    // main; the second finds that entry and links to the same copy from one folder down, as
    // ../a.css, without copying again.
    ASSERT_TRUE(u1.changeCSSLayoutLink(p1, a, KISEKAE_COPY_RELATIVE, dir / "site/p1.html", &stack));
    // The page path may also be given in file URL form, and the relative link still comes out
    // right.
    ASSERT_TRUE(u2.changeCSSLayoutLink(p2, a, KISEKAE_COPY_RELATIVE,
                                       CString(cat_file_colon((dir / "site/sub/p2.html").GetString())), &stack));
    EXPECT_EQ(links(p1)[1], "main a.css media=screen");
    EXPECT_EQ(links(p2)[1], "main ../a.css media=screen");
    EXPECT_EQ(dir.entries("site"), (std::vector<std::string>{"a.css", "a.png", "p1.html", "sub"}));
    EXPECT_EQ(dir.entries("site/sub"), (std::vector<std::string>{"p2.html"}));
    EXPECT_EQ(dir.read("site/a.css"), "body { background: url(a.png); }\n"
                                      "h1 { background: url(http://h/x.png) }\n");
    EXPECT_EQ(dir.read("site/a.png"), "PNG-A");
    ASSERT_EQ(stack.GetSize(), 1);
    EXPECT_EQ(stack.getCSSPathByCssId(u"MAIN"), dir / "site/a.css");
    EXPECT_TRUE(stack.getCSSPathByCssId(u"").IsEmpty());
    // The ids are compared without regard to case, so Main is a duplicate of main and is refused.
    // A refused entry stays with the caller, which is why the test deletes it.
    auto* again = new CZynCSSLayoutAddedCss(u"Main", u"/x.css", u"", u"");
    EXPECT_FALSE(stack.AddCss(again));
    delete again;
    EXPECT_FALSE(stack.AddCss(nullptr));

    // Mode 3 links the copy in file-URL form; without a stack nothing is copied.
    Document* p3 = page(u"<html><head></head><body></body></html>");
    dir.write("other/p3.html", "");
    CZynCSSLayoutDomUtil u3(u"", u"");
    ASSERT_TRUE(u3.changeCSSLayoutLink(p3, a, KISEKAE_COPY_URL, dir / "other/p3.html", nullptr));
    // The LINK names the place a copy would have, although no file was put there.
    EXPECT_EQ(links(p3)[1], "main " + url("other/a.css") + " media=screen");
    EXPECT_EQ(dir.entries("other"), (std::vector<std::string>{"p3.html"}));
}

TEST_F(ApplyTest, CopiedSheetsBringTheirFilesFlatAndSafely) {
    dir.write("cat/img/a.png", "PNG-A");
    dir.write("cat/img/b.png", "PNG-B");
    dir.write("x.png", "PNG-X");  // two folders above the sheet
    // Refers to files through its own folder, so the references have to be resolved from cat/sub
    // and not from the folder of the sheet that imports it.
    dir.write("cat/sub/b.css", "@import url(../a.css);\np { background: url(../img/b.png) }\n");
    const CString sheet = dir.write(
        "cat/a.css", "@import \"sub/b.css\";\n@import url(a.css);\n"
                     "body { background: url(img/a.png) }\ndiv { background: url(../x.png) }\n"
                     "span { background: url(/root.png) }\n");
    CCSSLayoutLayout* a = add(u"t", u"d", u"A", {{u"main", sheet, u"", u""}});
    dir.write("site/p.html", "");
    // The name a.png is taken by a file with other contents, which must not be overwritten. The
    // sheet's picture therefore becomes a1.png, and the reference in the copied sheet has to
    // change with it.
    dir.write("site/a.png", "OTHER");  // a different file of that name is there already
    CZynCSSLayoutAddedCssStack stack;
    CZynCSSLayoutDomUtil util(u"", u"");
    ASSERT_TRUE(util.changeCSSLayoutLink(page(u"<html><head></head><body></body></html>"), a,
                                         KISEKAE_COPY_RELATIVE, dir / "site/p.html", &stack));
    // Everything lands beside the copy: the imported sheet, both pictures (a.png under a new
    // name), x.png from outside the sheet's folder; the cycle a -> b -> a ends.
    EXPECT_EQ(dir.entries("site"), (std::vector<std::string>{"a.css", "a.png", "a1.png", "b.css",
                                                             "b.png", "p.html", "x.png"}));
    EXPECT_EQ(dir.read("site/a.png"), "OTHER");
    EXPECT_EQ(dir.read("site/a1.png"), "PNG-A");
    // The references are reduced to plain file names because everything lies in one folder, and
    // the quoting of each one is kept. The reference that starts with a slash is not relative to
    // the sheet, so it is neither copied nor rewritten.
    EXPECT_EQ(dir.read("site/a.css"),
              "@import \"b.css\";\n@import url(a.css);\n"
              "body { background: url(a1.png) }\ndiv { background: url(x.png) }\n"
              "span { background: url(/root.png) }\n");
    // The import back to the first sheet loses its ../ and points at the copy beside it, so the
    // cycle also works between the copies.
    EXPECT_EQ(dir.read("site/b.css"), "@import url(a.css);\np { background: url(b.png) }\n");
    EXPECT_FALSE(std::filesystem::exists(dir.native("x.png.copy")));
    // Nothing was placed outside the page's folder.
    EXPECT_EQ(dir.entries(""), (std::vector<std::string>{"cat", "product", "site", "x.png"}));
}

TEST_F(ApplyTest, CopiesKeepTheSheetsCharset) {
    // A UTF-16 sheet with a byte-order mark: written back whole, in UTF-16.
    std::u16string text = u"\uFEFFp { background: url(img/\u00e9.png) }\n";
    std::string bytes;
    // Writes each unit with its low byte first, so the mark U+FEFF becomes the bytes FF FE at the
    // start of the file.
    for (char16_t c : text) {
        bytes += char(c & 0xFF);
        bytes += char(c >> 8);
    }
    // The name is given in UTF-8 bytes, C3 A9 for U+00E9, the character the sheet holds as one
    // UTF-16 unit. The copy is found just when the sheet is decoded by its mark before the
    // reference is read.
    dir.write("cat/img/\xc3\xa9.png", "E");
    const CString sheet = dir.write("cat/u.css", bytes);
    CCSSLayoutLayout* a = add(u"t", u"d", u"A", {{u"main", sheet, u"", u""}});
    dir.write("site/p.html", "");
    CZynCSSLayoutAddedCssStack stack;
    CZynCSSLayoutDomUtil util(u"", u"");
    ASSERT_TRUE(util.changeCSSLayoutLink(page(u"<html><head></head><body></body></html>"), a,
                                         KISEKAE_COPY_RELATIVE, dir / "site/p.html", &stack));
    // Only the folder goes from the reference; the mark and the encoding must be those of the
    // source.
    std::u16string expected = u"\uFEFFp { background: url(\u00e9.png) }\n";
    std::string want;
    for (char16_t c : expected) {
        want += char(c & 0xFF);
        want += char(c >> 8);
    }
    EXPECT_EQ(dir.read("site/u.css"), want);
    EXPECT_EQ(dir.read("site/\xc3\xa9.png"), "E");
}

TEST_F(ApplyTest, LoadDataTakesThePreferredLayoutOfThePagesTheme) {
    CCSSLayoutLayout* a = add(u"t", u"d", u"A", {});
    // In the same theme as A but in another design, so it can be preferred on a page that wears A.
    CCSSLayoutLayout* b = add(u"t", u"e", u"B", {});
    add(u"u", u"f", u"C", {});
    Document* doc = page(u"<html><head></head><body id=\"a\"></body></html>");
    CZynCSSLayoutDomUtil plain(u"", u"");
    ASSERT_TRUE(plain.loadData(doc));
    // The page says "a" and the catalogue "A"; the utility reports the catalogue's spelling.
    EXPECT_EQ(plain.getId(), CString(u"A"));
    EXPECT_EQ(plain.getInitLayout(), a);
    CZynCSSLayoutDomUtil preferred(u"B", u"");
    // The preferred layout wins over the page's own because both belong to theme t.
    ASSERT_TRUE(preferred.loadData(doc));
    EXPECT_EQ(preferred.getInitLayout(), b);
    // Index 1 is design e: the first add created d and the second created e.
    EXPECT_EQ(preferred.getInitDesign(), b == nullptr ? nullptr : catalogue->getThemeItem(u"t")->designs.GetAt(1));
    CZynCSSLayoutDomUtil otherTheme(u"C", u"");
    ASSERT_TRUE(otherTheme.loadData(doc));
    // C exists but belongs to theme u, so the preference is ignored and the page's own layout A is
    // used.
    EXPECT_EQ(otherTheme.getInitLayout(), a);
    CZynCSSLayoutDomUtil unknown(u"", u"");
    // An id the catalogue does not know gives no theme to choose from, so loading fails and the
    // initial layout stays null.
    EXPECT_FALSE(unknown.loadData(page(u"<body id=\"zz\">")));
    EXPECT_EQ(unknown.getInitLayout(), nullptr);
}
