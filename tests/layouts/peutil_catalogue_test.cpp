// The page effect resolved through the theme catalogue.
#include "document/PeUtil.h"
#include "template_catalogue_fixture.h"

#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/host/HostDocuments.h"

#include <memory>

using namespace templates_test;

namespace {

// Documents come from DOMImpl::createDocument, so they go back through DOMImpl::deleteDocument and
// not through plain delete.
struct DocDeleter {
    void operator()(Document* doc) const { DOMImpl::deleteDocument(doc); }
};
using Doc = std::unique_ptr<Document, DocDeleter>;

// Builds a page around the given head markup. The length passed to parse counts UTF-16 units, not
// the UTF-8 bytes of the argument.
Doc page(const std::string& head) {
    Doc doc(DOMImpl::createDocument(u"HTML"));
    std::u16string html = CString::fromUtf8("<html><head>" + head + "</head><body>x</body></html>").str();
    doc->parse(html.c_str(), int(html.size()));
    return doc;
}

class PageEffectCatalogue : public TemplateCatalogues {};

}  // namespace

// The marker link's id leads to a theme record, and the util's getters then read their paths from
// that record and its genre. The id differs from the catalogue's in case (T1 against t1), so the
// match must ignore case.
TEST_F(PageEffectCatalogue, AThemeOfTheCatalogueResolvesToItsRecords) {
    std::string themes = kThemes;
    // The 12 characters replaced are themeId="t1" with its quotes. The page's link id carries the
    // zyn9tm_ prefix, so the catalogue's id must carry it too for the two to match.
    themes.replace(themes.find("themeId=\"t1\""), 12, "themeId=\"zyn9tm_t1\"");
    writeBoth(themes.c_str());
    const std::string url = "file://" + root + "a/one.css";
    // The HREF differs from the catalogue's URL in case only: the catalogue's URL is used.
    std::string href = url;
    href.replace(href.find("one.css"), 7, "ONE.CSS");
    Doc doc = page("<link rel=\"stylesheet\" id=\"zyn9tm_T1\" href=\"" + href + "\">");
    CPeUtil util(doc.get());
    CPeUtil::CGenre genre;
    CPeUtil::CSelection selection;
    EXPECT_TRUE(util.getXMLInfoByCurrentEffect(genre, selection));
    EXPECT_EQ(selection.themeId.toUtf8(), "zyn9tm_t1");
    EXPECT_EQ(genre.name.toUtf8(), "G1");
    // Asking by id gives the same URL as asking through the page, again with the case ignored.
    EXPECT_EQ(util.getCSSFilePathByThemeId(u"ZYN9TM_t1", genre, selection).toUtf8(), url);
    EXPECT_EQ(util.getCSSFilePathbyCurrentEffect(genre, selection).toUtf8(), url);
    EXPECT_EQ(util.getSelectionNameByCurrentEffect().toUtf8(), "one");
    EXPECT_EQ(util.getGenreDirPathByCurrentEffect().toUtf8(), root + "g1");
    EXPECT_EQ(util.getButtonDirPathByCurrentEffect().toUtf8(), root + "a/btn");
    EXPECT_EQ(util.getLogoDirPathByCurrentEffect().toUtf8(), root + "a/logo");
    EXPECT_EQ(util.getButtonMifByCurrentEffect().toUtf8(), root + "a/b.mif");
    EXPECT_EQ(util.getLogoMifByCurrentEffect().toUtf8(), root + "a/l.mif");
    EXPECT_TRUE(util.hasCatalogue());
}

// An id the catalogue does not hold still counts as resolved, because the link's own HREF supplies
// the CSS path. A true answer therefore does not promise a filled record: callers have to check
// themeId.
TEST_F(PageEffectCatalogue, AnUnknownThemeFallsBackOnTheMarkerLink) {
    writeBoth();
    Doc doc = page("<link rel=\"stylesheet\" id=\"zyn9tm_unknown\" href=\"css/own.css\">");
    CPeUtil util(doc.get());
    CPeUtil::CGenre genre;
    CPeUtil::CSelection selection;
    EXPECT_TRUE(util.getXMLInfoByCurrentEffect(genre, selection));
    EXPECT_TRUE(selection.themeId.IsEmpty());
    EXPECT_TRUE(genre.name.IsEmpty());
    // The HREF is returned as written, still relative; the folder and mif getters have no record
    // to read and return empty strings.
    EXPECT_EQ(util.getCSSFilePathbyCurrentEffect(genre, selection).toUtf8(), "css/own.css");
    EXPECT_TRUE(util.getGenreDirPathByCurrentEffect().IsEmpty());
    EXPECT_TRUE(util.getButtonDirPathByCurrentEffect().IsEmpty());
    EXPECT_TRUE(util.getLogoMifByCurrentEffect().IsEmpty());
}

// The theme id is found but has no CSS file. The output records start with a marker value, so any
// write to them on this failing path would show.
TEST_F(PageEffectCatalogue, ASelectionWithoutCssLeavesTheRecordsAlone) {
    writeBoth("<themes><genre name=\"g\"><selection name=\"s\" themeId=\"zyn9tm_x\"/></genre></themes>");
    Doc doc = page("<link rel=\"stylesheet\" id=\"zyn9tm_x\">");
    CPeUtil util(doc.get());
    CPeUtil::CGenre genre;
    genre.name = u"before";
    CPeUtil::CSelection selection;
    selection.name = u"before";
    EXPECT_TRUE(util.getCSSFilePathByThemeId(u"zyn9tm_x", genre, selection).IsEmpty());
    EXPECT_EQ(genre.name.toUtf8(), "before");
    EXPECT_EQ(selection.name.toUtf8(), "before");
    // No CSS from the catalogue and no HREF on the marker: not resolved.
    EXPECT_FALSE(util.getXMLInfoByCurrentEffect(genre, selection));
    EXPECT_TRUE(util.getSelectionNameByCurrentEffect().IsEmpty());
}

// The catalogues are written first, so the empty answers come from the missing page and not from
// missing files.
TEST_F(PageEffectCatalogue, WithoutAPageNothingIsAskedOfTheCatalogue) {
    writeBoth();
    CPeUtil util;
    CPeUtil::CGenre genre;
    CPeUtil::CSelection selection;
    EXPECT_FALSE(util.getXMLInfoByCurrentEffect(genre, selection));
    EXPECT_TRUE(util.getCSSFilePathByThemeId(u"t1", genre, selection).IsEmpty());
    EXPECT_TRUE(util.getCSSFilePathbyCurrentEffect(genre, selection).IsEmpty());
    EXPECT_TRUE(util.getSelectionNameByCurrentEffect().IsEmpty());
    EXPECT_TRUE(util.getLogoDirPathByCurrentEffect().IsEmpty());
    EXPECT_FALSE(util.isPageEffectApplied());
    EXPECT_FALSE(util.hasCatalogue());

    // A host document without a helper has no page; the host document is kept apart.
    CQelHTMLDoc host;
    // The util holds a plain pointer to the host document, which lives on the stack here and must
    // outlast it. Having no page behind the host does not clear that pointer;
    // setQelHTMLDoc(nullptr) does.
    CPeUtil fromHost(&host);
    EXPECT_EQ(fromHost.getDocument(), nullptr);
    EXPECT_EQ(fromHost.getQelHTMLDoc(), &host);
    fromHost.setQelHTMLDoc(nullptr);
    EXPECT_EQ(fromHost.getQelHTMLDoc(), nullptr);
}
