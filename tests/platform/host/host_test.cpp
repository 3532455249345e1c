#include "support/RecordingHost.h"

#include <gtest/gtest.h>

TEST(RecordingHost, RecordsTheRefreshHints) {
    zyntest::RecordingHost host;
    CZynCoreAdapterIF& ifc = host;
    for (LPARAM hint : {VIEWHINT_CONTENT, VIEWHINT_EDIT | VIEWHINT_CONTENT, VIEWHINT_EDIT | VIEWHINT_FORMAT,
                        VIEWHINT_EDIT | VIEWHINT_FILE, VIEWHINT_EDIT | VIEWHINT_STYLE})
        ifc.updateAllViews(nullptr, hint, nullptr);
    EXPECT_EQ(host.hints(), (std::vector<LPARAM>{0x4, 0x10000004, 0x10000020, 0x10000100, 0x10002000}));
}

TEST(RecordingHost, UnimplementedOperationsAnswerNeutrally) {
    zyntest::RecordingHost host;
    CZynCoreAdapterIF& ifc = host;
    EXPECT_EQ(ifc.getDocument(), nullptr);
    EXPECT_EQ(ifc.getLayouter(), nullptr);
    EXPECT_EQ(ifc.getMobileMode(), -1);
    EXPECT_EQ(ifc.insertSubTree(u"<b>x</b>", 8, CString(), true, true, false, false), nullptr);
}
