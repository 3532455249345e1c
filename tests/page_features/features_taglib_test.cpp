// The tag-library bridge: the document's provider, descriptors and the questions the DOM
// asks about a page's custom tag libraries.
#include "page_features/TagLibsMania.h"

#include "platform/dom/DomTestUtil.h"
#include "platform/site/SiteIF.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using zyntest::u8;

// A site whose tag libraries are given by the test.
class TagLibSite : public SiteIF {
public:
    TagLibSite() : SiteIF(u"/site/", u"http://example.jp/") {}
    // Fills the list from scratch and counts the call, by which a test can see how often the
    // bridge asks. The URIs come in the map's sorted order.
    int getTagLibURIs(CStringArray& uris, CWnd* /*parent*/) const override {
        ++uriCalls;
        uris.RemoveAll();
        for (const auto& [uri, tld] : descriptors) uris.Add(CString::fromUtf8(uri));
        return uris.GetSize();
    }
    // A URI the test did not give is answered with an empty string, as for a library the site does
    // not have.
    CString getTagLibDescriptor(const CString& uri, CWnd* /*parent*/) const override {
        auto it = descriptors.find(uri.toUtf8());
        return it == descriptors.end() ? CString() : CString::fromUtf8(it->second);
    }
    std::map<std::string, std::string> descriptors;
    // Mutable, because the counting takes place in a const method.
    mutable int uriCalls = 0;
};

// The blanks around the short name are meant: the prefix "c" must be found without them. One tag
// has a body and the other is EMPTY, one for each answer of isEmptyAction.
const char* kCoreTld =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<taglib xmlns=\"http://java.sun.com/xml/ns/j2ee\" version=\"2.0\">\n"
    "  <tlib-version>1.1</tlib-version>\n"
    "  <short-name> c </short-name>\n"
    "  <tag><name>out</name><body-content>JSP</body-content></tag>\n"
    "  <tag><name>set</name><body-content>EMPTY</body-content></tag>\n"
    "</taglib>\n";

// The older descriptor form: element names without hyphens, a DOCTYPE, and "empty" in lower case.
// The bridge has to read it as well as the newer one.
const char* kOldTld =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\n"
    "<!DOCTYPE taglib PUBLIC \"-//Sun Microsystems, Inc.//DTD JSP Tag Library 1.1//EN\" "
    "\"http://java.sun.com/j2ee/dtds/web-jsptaglibrary_1_1.dtd\">\n"
    "<taglib><tlibversion>1.0</tlibversion><shortname>old</shortname>"
    "<tag><name>br</name><bodycontent>empty</bodycontent></tag></taglib>\n";

TEST(TagLibBridge, SetTagLibMakesTheBridgeTheDocumentsProvider) {
    zyntest::DocPtr doc = zyntest::newDoc();
    TagLibsMania bridge(nullptr);
    bridge.setTagLib(*doc);
    EXPECT_EQ(doc->getTagLibIF(), &bridge);
}

TEST(TagLibBridge, AnswersFromTheProvidersDescriptors) {
    TagLibSite site;
    // Two good descriptors next to one that breaks off in the middle and one without a short name;
    // the last two must not keep the good ones from being read.
    site.descriptors = {{"http://java.sun.com/jsp/jstl/core", kCoreTld},
                        {"/WEB-INF/old.tld", kOldTld},
                        {"urn:broken", "<taglib><short-name>x"},
                        {"urn:noname", "<taglib><tag><name>a</name></tag></taglib>"}};
    TagLibsMania bridge(&site);
    EXPECT_EQ(u8(bridge.getTLD(u"http://java.sun.com/jsp/jstl/core")), kCoreTld);
    EXPECT_TRUE(bridge.getTLD(u"urn:unknown").empty());

    EXPECT_TRUE(bridge.isTagLibPrefix(u"c"));
    EXPECT_TRUE(bridge.isTagLibPrefix(u"old"));
    // "x" stands in the broken descriptor, so it never becomes a prefix.
    EXPECT_FALSE(bridge.isTagLibPrefix(u"x"));
    // Prefixes are compared with their letter case.
    EXPECT_FALSE(bridge.isTagLibPrefix(u"C"));
    // The library without a short name must not answer to an empty prefix.
    EXPECT_FALSE(bridge.isTagLibPrefix(u""));
    EXPECT_TRUE(bridge.isEmptyAction(u"c", u"set"));
    EXPECT_FALSE(bridge.isEmptyAction(u"c", u"out"));
    EXPECT_TRUE(bridge.isEmptyAction(u"old", u"br"));
    EXPECT_FALSE(bridge.isEmptyAction(u"x", u"a"));
    // The descriptors are read once for the bridge's life.
    EXPECT_EQ(site.uriCalls, 1);
}

// A bridge without a provider answers every question with empty or false, so callers need no check
// of their own.
TEST(TagLibBridge, WithoutProviderNothingIsKnown) {
    TagLibsMania bridge(nullptr);
    EXPECT_EQ(bridge.getProvider(), nullptr);
    EXPECT_TRUE(bridge.getTLD(u"http://java.sun.com/jsp/jstl/core").empty());
    EXPECT_FALSE(bridge.isTagLibPrefix(u"c"));
    EXPECT_FALSE(bridge.isEmptyAction(u"c", u"set"));
}

}  // namespace
