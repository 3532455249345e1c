// A layout part opened into a page through the paste and drop service takes the layout
// catalogue's parts style sheet.
#include "../insertion/copy_paste_fixture.h"

using namespace copypaste_test;

TEST_F(CopyPasteOpenText, ALayoutPartGetsItsStampAndThePartsStyleSheetOnce) {
    // The fixed local time feeds two results below: the suffix CN240131235959 on the ids, and the
    // date line, which stops at the minutes.
    ZynPlatform::setNow(localSeconds(2024, 1, 31, 23, 59, 59));
    // The expected id suffixes depend on this option being on.
    CProgOptionEngineer::install().layoutPartIdsEnabled = 1;
    const CString folder = service->getPartFolderB();
    ASSERT_FALSE(folder.IsEmpty());
    const std::string partPath = folder.toUtf8() + "/box.html";
    std::filesystem::create_directories(std::filesystem::path(partPath).parent_path());
    // The part has a top element, a date line whose old text must be replaced, and a plain
    // paragraph whose id must get the same suffix as the others. The temporary stream closes here,
    // so the file is complete before the service opens it.
    std::ofstream(partPath) << "<div id=\"ZYN_LPT_TBOX_1M\"><p id=\"ZYN_LP_H0\">old</p><p id=\"ZYN_LP_T1\">t</p></div>";
    const CString part = CString::fromUtf8(partPath);

    ASSERT_TRUE(service->processOpenLayout(part.GetString(), false, &host));
    Element* top = element(EID_DIV, 1);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(CString(top->getAttribute(u"ID")).toUtf8(), "ZYN_LPT_TBOX_1M_CN240131235959");
    EXPECT_NE(doc->getElementByID(u"ZYN_LP_T1_CN240131235959"), nullptr);
    Element* dateLine = doc->getElementByID(u"ZYN_LP_H0_CN240131235959");
    ASSERT_NE(dateLine, nullptr);
    EXPECT_EQ(CString(dateLine->getText()).toUtf8(), "2024年01月31日 23時59分");
    EXPECT_EQ(count(EID_LINK), 1);
    EXPECT_EQ(CString(element(EID_LINK)->getAttribute(u"ID")).toUtf8(), "zynparts");
    EXPECT_EQ(host.cssModifiedCalls, 1);
    EXPECT_EQ(host.cssModifiedAtUpdate, 0u) << "the style sheet is marked before the one redraw";
    EXPECT_EQ(host.updates.size(), 1u);

    // Again: the link is there already; only the redraw.
    ASSERT_TRUE(service->processOpenLayout(part.GetString(), true, &host));
    EXPECT_EQ(count(EID_LINK), 1);
    // The count stays at 1 because a second paste that adds no LINK must not mark the style sheet
    // as changed again.
    EXPECT_EQ(host.cssModifiedCalls, 1);
    EXPECT_EQ(host.updates.size(), 2u);

    // A page outside the parts folder links nothing.
    const CString plain = dir.write("plain.html", "<div id=\"x\">p</div>");
    // A new page without any LINK is loaded, so the count of 0 below shows that opening the plain
    // file added none.
    load(u"<html><head><title>t</title></head><body><div id=\"d\"><p>a</p><p>b</p></div></body></html>");
    ASSERT_TRUE(service->processOpenLayout(plain.GetString(), false, &host));
    EXPECT_EQ(count(EID_LINK), 0);
    EXPECT_FALSE(service->processOpenLayout(nullptr, false, &host));
}
