/*
 * Drives RecordingHost through a reference to its base CZynCoreAdapterIF and then reads back what
 * the host recorded. Calls with no answer set must return neutral values, and answers put into the
 * host's public fields beforehand must be the ones returned. Each test has its own host, so the
 * recorded calls and hints start afresh.
 */
#include "support/RecordingHost.h"

#include <gtest/gtest.h>

TEST(RecordingHost, RecordsTheRefreshHints) {
    zyntest::RecordingHost host;
    CZynCoreAdapterIF& ifc = host;
    for (LPARAM hint : {VIEWHINT_CONTENT, VIEWHINT_EDIT | VIEWHINT_CONTENT, VIEWHINT_EDIT | VIEWHINT_FORMAT,
                        VIEWHINT_EDIT | VIEWHINT_FILE, VIEWHINT_EDIT | VIEWHINT_STYLE})
        ifc.updateAllViews(nullptr, hint, nullptr);
    // The expected values are plain numbers, so a changed constant is noticed: the edit bit
    // 0x10000000 joined with the content bit 0x4 gives 0x10000004.
    EXPECT_EQ(host.hints(), (std::vector<LPARAM>{0x4, 0x10000004, 0x10000020, 0x10000100, 0x10002000}));
}

TEST(RecordingHost, UnimplementedOperationsAnswerNeutrally) {
    zyntest::RecordingHost host;
    CZynCoreAdapterIF& ifc = host;
    EXPECT_EQ(ifc.getDocument(), nullptr);
    EXPECT_EQ(ifc.getLayouter(), nullptr);
    EXPECT_EQ(ifc.getMobileMode(), -1);
    // 8 is the length of the markup text in UTF-16 units.
    EXPECT_EQ(ifc.insertSubTree(u"<b>x</b>", 8, CString(), true, true, false, false), nullptr);
}

TEST(RecordingHost, DialogDropAndMediaOperationsAnswerNeutrallyAndAreRecorded) {
    zyntest::RecordingHost host;
    CZynCoreAdapterIF& ifc = host;
    auto* element = reinterpret_cast<Element*>(0x10);  // only compared, never used
    auto* parent = reinterpret_cast<CWnd*>(0x20);
    EXPECT_TRUE(ifc.openInsertedElementDialog(element));
    EXPECT_EQ(ifc.openElementDialog(element, parent), 1);
    EXPECT_FALSE(ifc.checkBackgroundTarget(element));
    ifc.notifyRemoteStyleLink();
    ifc.openDroppedFile(u"file:///s/a.html");
    // The text is filled beforehand to show that a refused query leaves the caller's string alone.
    CString names = u"untouched";
    EXPECT_FALSE(ifc.getBeansInJar(u"/s/b.jar", names));
    EXPECT_EQ(names, u"untouched");
    EXPECT_TRUE(ifc.getImageSaveFolder().IsEmpty());
    EXPECT_TRUE(ifc.getDocumentFolder().IsEmpty());
    EXPECT_TRUE(ifc.getFLVPlayerURL().IsEmpty());

    // Names are kept in call order, and the indexes below rely on it: calls[4] is openDroppedFile
    // and calls[5] is getBeansInJar. Adding a call above shifts them.
    EXPECT_EQ(host.callNames(),
              (std::vector<std::string>{"openInsertedElementDialog", "openElementDialog",
                                        "checkBackgroundTarget", "notifyRemoteStyleLink",
                                        "openDroppedFile", "getBeansInJar", "getImageSaveFolder",
                                        "getDocumentFolder", "getFLVPlayerURL"}));
    EXPECT_EQ(host.calls[0].element, element);
    EXPECT_EQ(host.calls[1].element, element);
    EXPECT_EQ(host.calls[1].parent, parent);
    EXPECT_EQ(host.calls[2].element, element);
    EXPECT_EQ(host.calls[4].text, u"file:///s/a.html");
    EXPECT_EQ(host.calls[5].text, u"/s/b.jar");

    // The base interface itself gives the same neutral answers.
    CZynCoreAdapterIF plain;
    EXPECT_TRUE(plain.openInsertedElementDialog(element));
    EXPECT_EQ(plain.openElementDialog(element, nullptr), 1);
    EXPECT_FALSE(plain.checkBackgroundTarget(element));
}

TEST(RecordingHost, SetAnswersAreGiven) {
    zyntest::RecordingHost host;
    host.insertedDialogAnswer = false;
    host.elementDialogAnswer = 0;
    host.beansAnswer = true;
    host.beanNames = u"a.A,b.B";
    host.flvPlayerUrl = u"http://h/player.swf";
    CZynCoreAdapterIF& ifc = host;
    // The set answer does not depend on the element, so null will do here.
    EXPECT_FALSE(ifc.openInsertedElementDialog(nullptr));
    EXPECT_EQ(ifc.openElementDialog(nullptr, nullptr), 0);
    CString names;
    EXPECT_TRUE(ifc.getBeansInJar(u"/s/b.jar", names));
    EXPECT_EQ(names, u"a.A,b.B");
    EXPECT_EQ(ifc.getFLVPlayerURL(), u"http://h/player.swf");
}
