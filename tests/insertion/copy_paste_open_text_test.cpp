// Opening a file into the page: the type by kind or by the text-file dialog, the rendering
// by type, the toolkit's functions for tab text, documents and word-processor files (and the
// link written when they are missing), the caret kept before what came in, and layout parts
// (their id stamp and the parts style sheet: tests/layouts/copy_paste_layout_part_test.cpp).
#include "copy_paste_fixture.h"

using namespace copypaste_test;

TEST_F(CopyPasteOpenText, CsvGoesInAsATableWithoutTheDialogAndTheCaretStaysBeforeIt) {
    const CString csv = dir.write("t.csv", "a,b\r\n1,2\r\n");
    // No type is given and no dialog step is scripted: the extension alone must settle it.
    ASSERT_TRUE(open(csv));
    EXPECT_TRUE(ZynScript::ui().dialogs().IsEmpty());
    EXPECT_EQ(count(EID_TABLE), 1);
    expectCaretBefore(EID_TABLE);
    EXPECT_EQ(host.updates.size(), 1u);
}

TEST_F(CopyPasteOpenText, TheDialogChoosesTheTypeAndCancellingInsertsNothing) {
    const CString text = dir.write("notes.txt", "one\r\n\r\ntwo\r\n");
    // Scripted before the file is opened, because the dialog runs inside that call. An empty
    // script afterwards proves that the step was used, so the false answer comes from cancelling
    // and not from an earlier failure.
    ZynScript::when(CZynInsertFileDlg::IDD).cancel();
    EXPECT_FALSE(open(text));
    EXPECT_TRUE(ZynScript::empty()) << "the dialog was shown";
    EXPECT_TRUE(host.inserted.empty());
    EXPECT_TRUE(host.updates.empty());

    ZynScript::clear();
    ZynScript::when(CZynInsertFileDlg::IDD).click(CZynInsertFileDlg::kParagraphs).ok();
    ASSERT_TRUE(open(text));
    ASSERT_EQ(host.inserted.size(), 1u);
    // Two paragraphs were in the page and two came in, one and two. The blank line between them
    // only separates and adds no P of its own.
    EXPECT_EQ(count(EID_P), 4);
    expectCaretBefore(EID_P);
}

TEST_F(CopyPasteOpenText, EachInsertionTypeRendersItsWay) {
    // The text has both tabs and line ends, so one file gives every type something to render.
    const CString text = dir.write("cells.txt", "x\ty\r\nz\tw\r\n");
    struct Case {
        const char* name;
        UINT type;
        const char* holds;  // in the markup handed to the host; null: nothing is inserted
    } cases[] = {
        {"preformatted", CZynInsertFileDlg::kPreformatted, "<PRE>"},
        {"tab table", CZynInsertFileDlg::kTabTable, "<TABLE"},
        {"lines", CZynInsertFileDlg::kLineBreaks, "<BR>"},
        {"paragraphs", CZynInsertFileDlg::kParagraphs, "<P>"},
        {"unknown type", 4242, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The page keeps what earlier cases put in; only the record is cleared, so that entry 0
        // belongs to this case.
        host.inserted.clear();
        // A case without expected markup must also be answered with false, so one comparison
        // covers both outcomes.
        EXPECT_EQ(open(text, c.type), c.holds != nullptr);
        if (!c.holds) {
            EXPECT_TRUE(host.inserted.empty());
            continue;
        }
        ASSERT_EQ(host.inserted.size(), 1u);
        EXPECT_NE(host.inserted[0].find(c.holds), std::string::npos) << host.inserted[0];
    }
}

TEST_F(CopyPasteOpenText, AFileTheSiteDoesNotKnowFailsBeforeAnythingIsRendered) {
    // The converter is registered on purpose: were the missing file noticed too late, the .wps
    // case would reach it and leave an entry in calls.
    registerFunction(ZYN_FUNCTION_WORD_CONVERTER, reinterpret_cast<void*>(&FakeConverter::make));
    EXPECT_FALSE(open(dir / "missing.txt", CZynInsertFileDlg::kPreformatted));
    EXPECT_FALSE(open(dir / "missing.wps", CZynInsertFileDlg::kPreformatted));
    EXPECT_TRUE(FakeConverter::calls.empty());
    EXPECT_TRUE(ZynScript::ui().boxes().IsEmpty());
    EXPECT_TRUE(host.inserted.empty());
    // A null path is tried without a type and an empty one with a type, so both overloads are
    // covered.
    EXPECT_FALSE(service->processOpenText(nullptr, false, &host));
    EXPECT_FALSE(service->processOpenText(u"", CZynInsertFileDlg::kPreformatted, false, &host));
}

TEST_F(CopyPasteOpenText, WordDocumentsGoThroughTheConverterOrBecomeAnEscapedLink) {
    // A name that would break naive markup reads as it is, inside one link.
    const CString odd = dir.write("a\"b<c>&d.wps", "doc");
    // No converter is registered yet, so this goes the way of the link.
    ASSERT_TRUE(open(odd, 0));
    ASSERT_EQ(count(EID_A), 1);
    Element* link = element(EID_A);
    // The text is read back from the parsed page, so it equals the file name only if the markup
    // was escaped. An unescaped <c> would have become a tag, and the link would not have a single
    // child.
    EXPECT_EQ(CString(link->getText()).toUtf8(), "a\"b<c>&d.wps");
    EXPECT_EQ(ZOZUtil::URLtoPCPath(CString(link->getAttribute(u"href"))), odd);
    EXPECT_EQ(link->getFirstChild(), link->getLastChild()) << "nothing but the name inside";
    expectCaretBefore(EID_A);

    registerFunction(ZYN_FUNCTION_WORD_CONVERTER, reinterpret_cast<void*>(&FakeConverter::make));
    const CString doc2 = dir.write("b.sxw", "doc");
    // Queued before the call because the question is asked during it. Yes takes the converter's
    // plain text, No its styled HTML, as the two recorded calls show.
    ZynScript::ui().queueAnswer(IDYES);
    ASSERT_TRUE(open(doc2, 0));
    ASSERT_EQ(ZynScript::ui().boxes().GetSize(), 1);
    EXPECT_EQ(ZynScript::ui().boxes()[0].text, CString(u"文字列だけを挿入しますか？"));
    EXPECT_EQ(ZynScript::ui().boxes()[0].type & MB_YESNO, static_cast<UINT>(MB_YESNO));
    EXPECT_EQ(host.inserted.back(), "plain words");
    ZynScript::ui().queueAnswer(IDNO);
    ASSERT_TRUE(open(doc2, 0));
    EXPECT_EQ(host.inserted.back(), "<p><b>rich</b></p>");
    EXPECT_EQ(FakeConverter::calls,
              (std::vector<std::string>{"text " + doc2.toUtf8(), "html styled " + doc2.toUtf8()}));
    // Each opening makes a converter of its own and releases it, hence two deletions after two
    // openings.
    EXPECT_EQ(FakeConverter::deleted, 2);
}

TEST_F(CopyPasteOpenText, TheToolkitDecidesForTabTextAndDocuments) {
    const CString tsv = dir.write("t.tsv", "a\tb\r\n");
    const CString pdf = dir.write("d.pdf", "%PDF");
    // Without their functions these two kinds simply fail, unlike the word-processor files, which
    // fall back to a link.
    EXPECT_FALSE(open(tsv)) << "no tab-text function";
    EXPECT_FALSE(open(pdf, 0)) << "no document function";
    EXPECT_TRUE(host.inserted.empty());

    registerFunction(ZYN_FUNCTION_TAB_TEXT_HTML, reinterpret_cast<void*>(&tabTextHtml));
    registerFunction(ZYN_FUNCTION_HANDLE_DOCUMENT, reinterpret_cast<void*>(&handleDocument));
    ASSERT_TRUE(open(tsv));
    EXPECT_EQ(host.inserted.back(), "<p>from the toolkit</p>");
    documentAnswer = 1;
    EXPECT_TRUE(open(pdf, 0)) << "the toolkit took the file";
    // Still the one entry from the tab text: the call succeeds without inserting anything, since
    // the toolkit has dealt with the file.
    EXPECT_EQ(host.inserted.size(), 1u);
    documentAnswer = 2;
    ASSERT_TRUE(open(pdf, 0));
    // Only with the answer 2 does the service write the link itself, with the file's URL as target
    // and its bare name as text.
    EXPECT_EQ(host.inserted.back(), "<a href=\"" + ZOZUtil::PCPathtoURL(pdf).toUtf8() + "\">d.pdf</a>");
}

TEST_F(CopyPasteOpenText, LayoutNeedsATableOnlyWhenAsked) {
    CDOMEngineer::getInstance()->setTagChkDtd(DOMImpl::getDocumentType(u"i-mode"));
    // Makes sure that the chosen document type really lacks TABLE; otherwise the refusal below
    // would prove nothing.
    ASSERT_FALSE(util.isTagDefined(EID_TABLE));
    EXPECT_FALSE(service->canProcessOpenLayout(u"/any/path.html", true, &host));
    // The second argument says whether a table is needed. Without that need the same document type
    // is accepted, and the path does not have to exist.
    EXPECT_TRUE(service->canProcessOpenLayout(u"/any/path.html", false, &host));
    CDOMEngineer::getInstance()->setTagChkDtd(DOMImpl::getDocumentType(u"HTML 4.01 Strict"));
    // With a document type that has TABLE the answer is true even for a null path.
    EXPECT_TRUE(service->canProcessOpenLayout(nullptr, true, &host));
}
