// A page's style data whose linked and imported sheet files are left unread (for a caller
// that reads those files itself): the page's own data is read, the files are neither read
// nor ever written over.
#include "CssTestPage.h"

#include "platform/css/CCSSControl.h"
#include "platform/css/CCSSDataManager.h"

using csstest::Page;
using csstest::TempFolder;

namespace {

const std::u16string kPage =
    u"<html><head><link rel=\"stylesheet\" href=\"css/site.css\">"
    u"<style type=\"text/css\">@import \"css/more.css\";\np.lead { color: blue }</style></head>"
    u"<body><p class=\"lead\">a</p></body></html>";

bool lists(const std::vector<CCSSUrlObject>& objects, const char16_t* written) {
    for (const CCSSUrlObject& o : objects)
        if (o.writtenUrl == written) return true;
    return false;
}

}  // namespace

TEST(CssUnreadLinkedFilesTest, ThePagesOwnDataIsReadAndItsSheetFilesAreNeitherReadNorWritten) {
    TempFolder folder;
    const std::string site = "@import url(base.css);\nh1 { background: url(../img/h.png) }\n";
    const std::string more = "p { background: url(../img/p.png) }\n";
    folder.write("css/site.css", site);
    folder.write("css/more.css", more);
    folder.write("css/base.css", "body { color: red }\n");
    Page page(kPage);
    for (const bool again : {false, true}) {
        SCOPED_TRACE(again ? "read again" : "first read");
        CCSSDataManager m(page.doc(), folder.file("index.html"), CString(), CString(),
                          CCSSDataManager::LinkedFiles::Unread);
        if (again) m.Update(1);
        EXPECT_EQ(m.FindRules(u"p.lead").size(), 1u);
        EXPECT_TRUE(m.FindRules(u"h1").empty());
        // The sheets the page names are there, empty and unread; what they import is unknown.
        for (const char* named : {"css/site.css", "css/more.css"}) {
            CCSSDataManager* linked = m.GetManagerByAddress(folder.file(named));
            ASSERT_NE(linked, nullptr) << named;
            EXPECT_FALSE(linked->IsLoaded()) << named;
            EXPECT_FALSE(linked->Save()) << named;
        }
        EXPECT_EQ(m.GetManagerByAddress(folder.file("css/base.css")), nullptr);
        EXPECT_TRUE(m.Save());
        // The page's references to its sheets are listed; none from inside them.
        CCSSControl control;
        const auto links = control.GetUrls(&m, CString(), 1, 0, CString());
        EXPECT_TRUE(lists(links, u"css/site.css"));
        EXPECT_TRUE(lists(links, u"css/more.css"));
        EXPECT_FALSE(lists(links, u"base.css"));
        EXPECT_TRUE(control.GetUrls(&m, CString(), 0, 1, CString()).empty());
    }
    EXPECT_EQ(folder.read("css/site.css"), site);
    EXPECT_EQ(folder.read("css/more.css"), more);
}
