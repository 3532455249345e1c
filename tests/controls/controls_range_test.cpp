// The target of an attribute page (eAttr::HTMLRange) and the headless file chooser.
#include "document/HTMLRange.h"
#include "controls/ZynOpenFileDialog.h"
#include "platform/common/VykCommon.h"
#include "platform/dom/CharacterData.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/UiHandler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace {
// The caller owns the returned document and ends its life with DOMImpl::deleteDocument; the nodes
// taken from it are not usable after that.
Document* page(const char16_t* html) {
    Document* doc = DOMImpl::createDocument(u"HTML");
    doc->parse(html, -1);
    return doc;
}
// Widens byte by byte without decoding UTF-8, so it fits ASCII paths only.
std::u16string u16(const std::string& s) { return std::u16string(s.begin(), s.end()); }
}  // namespace

// The tree is body, p, then b with the text, followed by the comment. The third constructor
// argument climbs from the element around the node: for the text, 0 gives b, 2 goes past p to
// body, and 10 runs out of ancestors and gives null.
TEST(HTMLRange, TargetsOfARangeInTheTree) {
    Document* doc = page(u"<body><p><b>text</b><!-- c --></p></body>");
    Element* p = static_cast<Element*>(doc->getFamilyElementsByID(EID_P).item(0));
    Node* text = p->getFirstChild()->getFirstChild();
    Node* comment = p->getLastChild();
    ASSERT_EQ(comment->getNodeType(), Node::COMMENT_NODE);

    eAttr::HTMLRange onText(dom::Range(text, 0), dom::Range(text, 0), 0);
    EXPECT_EQ(onText.getTargetElement()->getElementID(), EID_B);
    EXPECT_EQ(onText.getParentElement(), p);
    EXPECT_EQ(onText.getTargetComment(), nullptr);
    eAttr::HTMLRange twoUp(dom::Range(text, 0), dom::Range(text, 0), 2);
    EXPECT_EQ(twoUp.getTargetElement()->getElementID(), EID_BODY);
    eAttr::HTMLRange tooHigh(dom::Range(text, 0), dom::Range(text, 0), 10);
    EXPECT_EQ(tooHigh.getTargetElement(), nullptr);

    // A comment is not an element, so the target element is the p that holds it, and the parent
    // element is counted from there: body, not p.
    eAttr::HTMLRange onComment(dom::Range(comment, 0), dom::Range(comment, 0), 0);
    EXPECT_EQ(onComment.getTargetComment(), comment);
    EXPECT_EQ(onComment.getTargetElement(), p);
    EXPECT_EQ(onComment.getParentElement()->getElementID(), EID_BODY);
    eAttr::HTMLRange copy = onComment;  // a copy holds the same nodes
    EXPECT_EQ(copy.getTargetNode(), comment);

    {
        // A range on the document itself resolves to HEAD, although the markup writes no head tag.
        eAttr::HTMLRange onDocument(dom::Range(doc, 0), dom::Range(doc, 0), 0);
        EXPECT_EQ(onDocument.getTargetElement()->getElementID(), EID_HEAD);
    }
    DOMImpl::deleteDocument(doc);
}

TEST(HTMLRange, NewNodeAndEmptyRanges) {
    Document* doc = page(u"<body><div>x</div></body>");
    Comment* fresh = doc->createComment(u" new ");
    Node* caret = doc->getFamilyElementsByID(EID_DIV).item(0)->getFirstChild();
    // The first range names the node being created, the second the place meant for it: offset 1,
    // behind the "x" in the div. The new comment has no parent yet, so the parent element can come
    // only from the caret.
    eAttr::HTMLRange creating(dom::Range(fresh, 0), dom::Range(caret, 1), 0);
    EXPECT_EQ(creating.getTargetComment(), fresh);
    EXPECT_EQ(creating.getParentElement()->getElementID(), EID_DIV);
    // The comment was never put into the tree, so it is deleted by itself.
    doc->deleteNodes(fresh);

    eAttr::HTMLRange empty(dom::Range(), dom::Range(), 0);
    EXPECT_EQ(empty.getTargetNode(), nullptr);
    EXPECT_EQ(empty.getTargetElement(), nullptr);
    EXPECT_EQ(empty.getParentElement(), nullptr);
    EXPECT_EQ(empty.getTargetProcessingInstruction(), nullptr);
    DOMImpl::deleteDocument(doc);
}

// Builds one folder to stand for product folder 8 and one for the user, each with a real file, and
// lets the scripted handler answer the file chooser. The process id in the folder name keeps
// parallel runs apart.
class OpenFileDialogTest : public testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("controls_open_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "product8");
        std::filesystem::create_directories(dir / "user");
        std::ofstream(dir / "product8" / "a.gif") << "x";
        std::ofstream(dir / "user" / "b.gif") << "x";
        CVykCommon::setProductFolder(8, u16((dir / "product8").string()));
        ZynUi::setHandler(&ui);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    CString path(const char* relative) { return u16((dir / relative).string()); }
    std::filesystem::path dir;
    ZynScriptedUiHandler ui;
};

// Flags of 0 ask for the defaults, which depend on the sixth argument: true opens with 0x801800,
// false saves with 0x800006. Any other value, here 0x4, goes through unchanged.
TEST_F(OpenFileDialogTest, DefaultsAndTheChosenPath) {
    ui.queueDialog(IDOK, {{u"path", path("user/b.gif")}});
    EXPECT_EQ(CZynOpenFileDialog::GetOpenFileEx(2, nullptr, u"file:///c/", u"pick", CString(), true, 0, nullptr),
              path("user/b.gif"));
    // A cancelled dialog returns an empty path but still counts as a request, hence three requests
    // below.
    ui.queueDialog(IDCANCEL);
    EXPECT_TRUE(CZynOpenFileDialog::GetOpenFileEx(2, nullptr, u"", u"", CString(), false, 0, nullptr).IsEmpty());
    ui.queueDialog(IDOK, {{u"path", path("user/b.gif")}});
    CZynOpenFileDialog::GetOpenFileEx(2, nullptr, u"", u"", CString(), false, 0x4, nullptr);
    ASSERT_EQ(ui.dialogs().GetSize(), 3);
    EXPECT_EQ(ui.dialogs()[0].kind, CString(u"file-open"));
    EXPECT_EQ(ui.dialogs()[0].in.at(u"flags"), CString(u"8394752"));  // 0x801800
    EXPECT_EQ(ui.dialogs()[0].in.at(u"text"), CString(u"pick"));
    EXPECT_EQ(ui.dialogs()[1].kind, CString(u"file-save"));
    EXPECT_EQ(ui.dialogs()[1].in.at(u"flags"), CString(u"8388614"));  // 0x800006
    EXPECT_EQ(ui.dialogs()[2].in.at(u"flags"), CString(u"4"));
}

TEST_F(OpenFileDialogTest, InitialPathIsOfferedOnlyForAllowedFiles) {
    // Tells whether the request carried an initial path. Clearing first makes entry 0 the request
    // of this very call, and no answer is queued because only the request matters.
    auto offered = [&](const CString& initial) {
        ui.clear();
        CZynOpenFileDialog::GetOpenFileEx(2, nullptr, u"", u"", initial, false, 0, nullptr);
        return ui.dialogs()[0].in.count(u"initialPath") != 0;
    };
    EXPECT_TRUE(offered(path("user/b.gif")));
    EXPECT_FALSE(offered(path("product8/a.gif")));  // inside product folder 8
    EXPECT_FALSE(offered(path("user/missing.gif")));
    // The file refused above is now accepted: only the user folder has changed.
    COptionEngineer::install().userFolder = path("product8");
    EXPECT_TRUE(offered(path("product8/a.gif")));  // the user's own folder wins
}
