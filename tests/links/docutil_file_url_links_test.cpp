// Whether a page links a local file with a file: URL, as the per-document helper asks the
// page rewriter.
#include "document/QelHTMLDocUtil.h"

#include "platform/dom/DomTestUtil.h"

#include <gtest/gtest.h>

using namespace zyntest;

// Asks findFileUrlLink about four cases: only relative links, an image with a file: URL, no
// document at all, and a roll-over script; the second and the last must answer true.
TEST(SiteParts, FileUrlLinks) {
    DocPtr plain = parseDoc("<html><body><a href=\"a.html\">a</a><img src=\"b.gif\"></body></html>");
    EXPECT_FALSE(CQelHTMLDocUtil::findFileUrlLink(plain.get(), nullptr, nullptr, u"/s/page.html", nullptr));
    DocPtr linked = parseDoc("<html><body><p><img src=\"file:///tmp/x.gif\"></p></body></html>");
    EXPECT_TRUE(CQelHTMLDocUtil::findFileUrlLink(linked.get(), nullptr, nullptr, u"/s/page.html", nullptr));
    EXPECT_FALSE(CQelHTMLDocUtil::findFileUrlLink(nullptr, nullptr, nullptr, u"/s/page.html", nullptr));
    // The file: URL stands only inside the mouseover text, so a search of href and src values
    // alone would miss it.
    DocPtr rollover = parseDoc(
        "<html><head></head><body><a href=\"1.html\" onmouseover=\"zynRoSwap('ro', 'file:///tmp/o1.gif');\" "
        "onmouseout=\"zynRoSwap('ro', 'n1.gif');\"><img src=\"n1.gif\" name=\"ro\"></a></body></html>");
    EXPECT_TRUE(CQelHTMLDocUtil::findFileUrlLink(rollover.get(), nullptr, nullptr, u"/s/page.html", nullptr));
}
