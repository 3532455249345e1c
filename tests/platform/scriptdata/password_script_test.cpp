// The checking script of password-protected links leaves a page only with its last
// protected link.
#include "platform/scriptdata/ZynBPassword.h"

#include "platform/dom/DomTestUtil.h"

#include <gtest/gtest.h>

using namespace zyntest;

namespace {

int checkingScripts(Document* doc) {
    int n = 0;
    for (Node* node : doc->getElementsByTagName(u"SCRIPT"))
        if (static_cast<Element*>(node)->getAttribute(u"SRC").find(u"CheckPassword80.js") != std::u16string::npos) ++n;
    return n;
}

TEST(PasswordScript, RemovedOnlyWhenNoProtectedLinkRemains) {
    struct {
        const char* name;
        const char* body;
        // The value DeletePasswordJs must return: true when it took a checking script out, false
        // when it left the page alone.
        bool removed;
        int left;
    } cases[] = {
        {"no protected link", "<script src='js/CheckPassword80.js'></script><a href=x onclick='go()'>x</a>", true, 0},
        {"a protected link", "<script src='CheckPassword80.js'></script><a href=x onclick=\";return _ZynPwdWnd(this,'ab');\">x</a>",
         false, 1},
        {"fixed handler form", "<script src='CheckPassword80.js'></script><a href=x onclick=\"return _ZynPwdWnd(this,'ab');\">x</a>",
         false, 1},
        {"two references", "<script src='a/CheckPassword80.js'></script><script src='b/CheckPassword80.js'></script>", true, 0},
        {"other scripts stay", "<script src='checkpassword80.js'></script><script src='menu.js'></script>", false, 0},
    };
    for (auto& c : cases) {
        // Every row parses its own page, because the call edits the document in place.
        DocPtr doc = parseDoc(std::string("<html><head></head><body>") + c.body + "</body></html>");
        EXPECT_EQ(CZynBPassword::DeletePasswordJs(doc.get()), c.removed) << c.name;
        EXPECT_EQ(checkingScripts(doc.get()), c.left) << c.name;
        // Looks at SCRIPT elements of every kind. The last row keeps two of them while its left is
        // 0, since neither SRC matches the counted spelling; hence the comparison by row name.
        EXPECT_EQ(doc->getElementsByTagName(u"SCRIPT").getLength() > 0, std::string(c.name) == "other scripts stay" || c.left > 0)
            << c.name;
    }
    EXPECT_FALSE(CZynBPassword::DeletePasswordJs(nullptr));
}

}  // namespace
