// The CSS-layout catalogue's present layout, the records it owns, the page's CSS layout and
// page effect.
#include "layouts/CssLayoutUtil.h"
#include "document/PeUtil.h"
#include "layouts/ZynCSSLayoutEngineer.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"

#include <gtest/gtest.h>

namespace {

// Copies the design and theme ids out of the design, so the caller must set both there first; ids
// set on the design later do not reach the layout.
CCSSLayoutLayout* addLayout(CCSSLayoutDesign* design, const char16_t* id) {
    auto* layout = new CCSSLayoutLayout(STDLAYOUT_PRODUCT_CSS);
    layout->layoutId = id;
    layout->designId = design->designId;
    layout->themeId = design->themeId;
    design->layouts.Add(layout);
    return layout;
}

// themeA / designA1 / {L1, L2}; themeB / designB1 / {L2, L3}: L2 twice, the later wins.
void fillCatalogue(CZynCSSLayoutEngineer* catalogue) {
    const char16_t* themes[] = {u"themeA", u"themeB"};
    // The lower-case "l2" is deliberate: a search for "L2" that reports "l2" shows both that case
    // is ignored and that the second theme's record was taken.
    const char16_t* layouts[][2] = {{u"L1", u"L2"}, {u"l2", u"L3"}};
    for (int t = 0; t < 2; ++t) {
        auto* theme = new CCSSLayoutTheme();
        theme->themeId = themes[t];
        auto* design = new CCSSLayoutDesign(STDLAYOUT_PRODUCT_CSS);
        design->themeId = theme->themeId;
        // Gives "themeA-d" and "themeB-d". It has to be set before the addLayout calls below,
        // which copy it into each layout.
        design->designId = CString(themes[t]) + u"-d";
        theme->designs.Add(design);
        for (const char16_t* id : layouts[t]) addLayout(design, id);
        catalogue->getThemeArray()->Add(theme);
    }
}

// The length is passed along with the text. The caller owns the document and hands it back through
// DOMImpl::deleteDocument.
Document* page(const std::u16string& html) {
    Document* doc = DOMImpl::createDocument(u"HTML");
    doc->parse(html.c_str(), int(html.size()));
    return doc;
}

}  // namespace

// Expects an instance with no themes in it, so nothing run earlier in the same process may leave
// the catalogue filled.
TEST(CssLayoutCatalogue, OneInstanceUntilCleaned) {
    CZynCSSLayoutEngineer* first = CZynCSSLayoutEngineer::getInstance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(CZynCSSLayoutEngineer::getInstance(), first);
    EXPECT_EQ(first->getThemeArray()->GetSize(), 0);
    EXPECT_FALSE(first->setPresentLayoutId(u"any", false));
    CZynCSSLayoutEngineer::clean();
    CZynCSSLayoutEngineer::clean();  // twice is harmless
    // Only checked against null, not against the first pointer: a new instance may be given the
    // same address as the deleted one.
    EXPECT_NE(CZynCSSLayoutEngineer::getInstance(), nullptr);
}

// Works on the shared instance, so each step starts from the present layout that the step before
// it left behind.
TEST(CssLayoutCatalogue, PresentLayoutFollowsTheLastMatch) {
    CZynCSSLayoutEngineer* catalogue = CZynCSSLayoutEngineer::getInstance();
    fillCatalogue(catalogue);
    // An empty id is refused even with the second argument true and a filled catalogue.
    EXPECT_FALSE(catalogue->setPresentLayoutId(u"", true));

    // Two records match without regard to case, "L2" in themeA and "l2" in themeB. The search does
    // not stop at the first, so layout, theme and design all come from themeB.
    EXPECT_TRUE(catalogue->setPresentLayoutId(u"L2", false));
    EXPECT_EQ(catalogue->getPresentLayoutId(), CString(u"l2"));  // the later one, as written
    EXPECT_EQ(catalogue->getPresentThemeId(), CString(u"themeB"));
    EXPECT_EQ(catalogue->getPresentDesignId(), CString(u"themeB-d"));
    ASSERT_NE(catalogue->getPresentLayoutItem(), nullptr);
    // Theme ids are looked up without regard to case too. Comparing pointers shows that the
    // present theme is the catalogue's own record, not a copy.
    EXPECT_EQ(catalogue->getPresentThemeItem(), catalogue->getThemeItem(u"THEMEB"));

    // The present id in other case: true at once without force.
    EXPECT_TRUE(catalogue->setPresentLayoutId(u"L2", false));
    // Moves back from themeB to themeA, so a successful call must replace the present theme as
    // well as the layout.
    EXPECT_TRUE(catalogue->setPresentLayoutId(u"l1", true));
    EXPECT_EQ(catalogue->getPresentThemeId(), CString(u"themeA"));

    // A failed search drops the previous present layout.
    EXPECT_FALSE(catalogue->setPresentLayoutId(u"nope", false));
    EXPECT_TRUE(catalogue->getPresentLayoutId().IsEmpty());
    EXPECT_EQ(catalogue->getPresentLayoutItem(), nullptr);

    // Emptying the catalogue forgets the present records with it.
    EXPECT_TRUE(catalogue->setPresentLayoutId(u"L3", false));
    // Run while L3 is present, so the null below comes from cleanup() and not from the failed
    // search before it. Unlike clean(), it empties the instance in place, and the pointer stays
    // usable.
    catalogue->cleanup();
    EXPECT_EQ(catalogue->getPresentLayoutItem(), nullptr);
    EXPECT_EQ(catalogue->getThemeArray()->GetSize(), 0);
}

TEST(CssLayoutRecords, StyleSheetsAndClones) {
    CCSSLayoutLayout layout(STDLAYOUT_USER_CSS);
    layout.layoutId = u"L";
    layout.name = u"name";
    for (const char16_t* id : {u"main", u"print"}) {
        auto* css = new CCSSLayoutCSS;
        css->cssId = id;
        // Gives "/css/main.css" and "/css/print.css".
        css->path = CString(u"/css/") + id + u".css";
        layout.cssFiles.Add(css);
    }
    layout.sharedItems.Add(new CSTDShareId(u"hdr", u"n", u"d", u"", u"", u"L", STDLAYOUT_USER_CSS));
    // Style sheet ids match without regard to case. Asking for the second entry shows that the
    // search goes past the first.
    EXPECT_EQ(layout.getCSSPathByCssId(u"PRINT"), CString(u"/css/print.css"));
    EXPECT_EQ(layout.getCSSLayoutCSSByCssId(u""), nullptr);
    // clone(false) copies plain fields such as the name but leaves both arrays empty. The caller
    // owns the clone, hence the unique_ptr.
    std::unique_ptr<CCSSLayoutLayout> bare(layout.clone(false));
    EXPECT_EQ(bare->getCSSArray()->GetSize(), 0);
    EXPECT_EQ(bare->getSharedItemArray()->GetSize(), 0);
    EXPECT_EQ(bare->name, CString(u"name"));
    std::unique_ptr<CCSSLayoutLayout> full(layout.clone(true));
    ASSERT_EQ(full->getCSSArray()->GetSize(), 2);
    // Each layout owns its style sheet records, so a full clone that shared the pointers would
    // have them deleted twice.
    EXPECT_NE(full->getCSSArray()->GetAt(0), layout.getCSSArray()->GetAt(0));  // own copies
    EXPECT_EQ(full->getLayoutType(), STDLAYOUT_USER_CSS);
}

// Four parts go in and three come out, in the order layout, design, theme. The theme's "head" is
// folded into the layout's entry, while its "Head" stays separate because shared part ids are
// compared with case.
TEST(StdLayoutEngineer, CompoundListMergesTheLevels) {
    CStdLayoutLayout layout;
    CStdLayoutDesign design;
    CStdLayoutTheme theme;
    // The three strings after the description are the owning theme, design and layout ids, in that
    // order; here only the layout is given.
    layout.sharedItems.Add(new CSTDShareId(u"head", u"layout head", u"", u"", u"", u"L", STDLAYOUT_USER));
    theme.sharedItems.Add(new CSTDShareId(u"head", u"theme head", u"", u"T", u"", u"", STDLAYOUT_PRODUCT));
    theme.sharedItems.Add(new CSTDShareId(u"Head", u"other case", u"", u"T", u"", u"", STDLAYOUT_PRODUCT));
    design.sharedItems.Add(new CSTDShareId(u"menu", u"menu", u"", u"", u"D", u"", STDLAYOUT_PRODUCT));
    CSTDShareIdArray out;
    CZynStdLayoutEngineer::getCompoundIdArray(out, &layout, &design, &theme);
    ASSERT_EQ(out.GetSize(), 3);
    EXPECT_EQ(out[0]->getName(), CString(u"layout head"));
    EXPECT_EQ(out[0]->getOwnerLayoutId(), CString(u"L"));
    // The layout's own part has no theme id. "T" is filled in from the theme's part of the same
    // id, while the name stays that of the layout, the innermost level.
    EXPECT_EQ(out[0]->getOwnerThemeId(), CString(u"T"));
    EXPECT_EQ(out[1]->getId(), CString(u"menu"));
    EXPECT_EQ(out[2]->getId(), CString(u"Head"));
    EXPECT_TRUE(CZynStdLayoutEngineer::hasSharedItem(&out, u"menu"));
    // Case counts here, unlike in the lookups of layout, theme and style sheet ids.
    EXPECT_FALSE(CZynStdLayoutEngineer::hasSharedItem(&out, u"MENU"));
    CZynStdLayoutEngineer::cleanup(&out);
    EXPECT_EQ(out.GetSize(), 0);
}

// CCssLayoutUtil is given only the document, so the shared catalogue has to be filled before the
// first util is asked.
TEST(CssLayoutUtil, LayoutIdComesFromTheBodyWhenTheCatalogueKnowsIt) {
    fillCatalogue(CZynCSSLayoutEngineer::getInstance());
    struct Case {
        const char16_t* html;
        const char16_t* layout;
        const char16_t* theme;
    };
    // In the first row the body says "l1" but "L1" is expected: the answer carries the catalogue's
    // spelling. L1 and L3 each occur in one theme only, so the expected theme is unambiguous. An
    // unknown, empty or absent id gives empty strings.
    const Case cases[] = {
        {u"<body id=\"l1\"><p>x</p></body>", u"L1", u"themeA"},
        {u"<body id=\"L3\"></body>", u"L3", u"themeB"},
        {u"<body id=\"unknown\"></body>", u"", u""},
        {u"<body id=\"\"></body>", u"", u""},
        {u"<body></body>", u"", u""},
    };
    for (const Case& c : cases) {
        Document* doc = page(c.html);
        CCssLayoutUtil util(doc);
        EXPECT_EQ(util.getLayoutId(), CString(c.layout));
        EXPECT_EQ(util.getThemeId(), CString(c.theme));
        // The first character is zero only for an empty string, so a layout counts as applied
        // exactly in the rows that expect an id.
        EXPECT_EQ(util.isCssLayoutApplied(), *c.layout != 0);
        DOMImpl::deleteDocument(doc);
    }
    EXPECT_TRUE(CCssLayoutUtil(nullptr).getLayoutId().IsEmpty());
}

TEST(PeUtil, ThemeIdOfTheMarkerLink) {
    struct Case {
        const char16_t* head;
        const char16_t* themeId;
    };
    // The rel value is compared without case, and the whole id is returned. In the second row one
    // id has the marker text but not at its start and the other is in upper case; neither counts.
    // With two markers the first wins, and an "alternate" link is passed over.
    const Case cases[] = {
        {u"<link rel=\"StyleSheet\" id=\"zyn9tm_blue\" href=\"b.css\">", u"zyn9tm_blue"},
        {u"<link rel=\"stylesheet\" id=\"xzyn9tm\"><link rel=\"stylesheet\" id=\"ZYN9TM\">", u""},
        {u"<link rel=\"stylesheet\" id=\"zyn9tm_1\"><link rel=\"stylesheet\" id=\"zyn9tm_2\">", u"zyn9tm_1"},
        {u"<link rel=\"alternate\" id=\"zyn9tm_x\">", u""},
    };
    for (const Case& c : cases) {
        Document* doc = page(std::u16string(u"<html><head>") + c.head + u"</head><body></body></html>");
        CPeUtil pe(doc);
        EXPECT_EQ(pe.getThemeId(), CString(c.themeId));
        EXPECT_EQ(pe.isPageEffectApplied(), *c.themeId != 0);
        DOMImpl::deleteDocument(doc);
    }
    // A marker LINK inside BODY is not seen.
    Document* doc = page(u"<html><head></head><body><link rel=\"stylesheet\" id=\"zyn9tm_b\"></body></html>");
    EXPECT_FALSE(CPeUtil(doc).isPageEffectApplied());
    DOMImpl::deleteDocument(doc);
    EXPECT_FALSE(CPeUtil(static_cast<Document*>(nullptr)).isPageEffectApplied());
}

// The first link plays two parts: its id makes it the page effect's marker and its title makes it
// the main half of the style sheet manager's pair.
TEST(PeUtil, StyleSheetListAndTheStyleSheetManagersPair) {
    Document* doc = page(
        u"<html><head><link rel=\"stylesheet\" id=\"zyn9tm_a\" title=\"zyn_cssman_main\" href=\"a.css\">"
        u"<link rel=\"alternate stylesheet\" title=\"zyn_cssman_alt_l\" href=\"large.css\">"
        u"<link rel=\"stylesheet\" href=\"b.css\"></head><body></body></html>");
    CPeUtil pe(doc);
    CStringList list;
    // A leftover entry that must be gone afterwards: the count of 2 shows that the list is emptied
    // before it is filled.
    list.AddTail(CString(u"old"));
    pe.getStyleLinkFileList(list);
    ASSERT_EQ(list.GetCount(), 2);
    // The list runs backwards through the page, so the last link comes first. The alternate sheet
    // large.css is left out.
    EXPECT_EQ(list.GetHead(), CString(u"b.css"));
    EXPECT_EQ(list.GetTail(), CString(u"a.css"));
    CString href;
    // Answers in two ways: the return value is non-null when the link is found, and its address is
    // written into href.
    EXPECT_NE(pe.getCssmanLargeCss(href), nullptr);
    EXPECT_EQ(href, CString(u"large.css"));
    EXPECT_TRUE(pe.isCssmanApplied());
    EXPECT_EQ(pe.getCSSFilePathByLinkId(u"zyn9tm_a"), CString(u"a.css"));
    DOMImpl::deleteDocument(doc);
}
