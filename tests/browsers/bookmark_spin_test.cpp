// The bookmark dialog's arrows clicked as a person clicks them: the selected row moves towards
// the first with the upper arrow and towards the last with the lower, and OK stores the rows
// in that order.
#include "browsers/ContentsBMDlg.h"
#include "browsers/ContentsBookmarkFilters.h"

#include "platform/common/Registry.h"
#include "platform/windows/ProcessState.h"
#include "platform/windows/Resources.h"
#include "platform/windows/Script.h"

#include "support/PersonSteps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Dlg = CContentsBMDlg;
using namespace ZynContentsBMDoooShiyomonai;

void store(int n, const CString& title, const CString& path, int filter) {
    CRegistryBase entry(contentsBookmarkEntryKey(n));
    entry.SetValueString(u"Title", title);
    entry.SetValueString(u"Path", path);
    entry.SetValueInt(u"Filter", filter);
}

// The stored titles, up to the first entry without a path.
std::vector<std::string> storedTitles() {
    std::vector<std::string> out;
    for (int n = 1;; ++n) {
        CRegistryBase entry(contentsBookmarkEntryKey(n));
        if (entry.GetValueString(u"Path").IsEmpty()) break;
        out.push_back(entry.GetValueString(u"Title").toUtf8());
    }
    return out;
}

TEST(BookmarkSpin, TheArrowsMoveTheSelectedRowAndOkStoresTheOrder) {
    struct Case {
        const char* name;
        int row;
        bool up;
        int times;
        std::vector<std::string> stored;
    };
    const Case cases[] = {
        {"the last to the first", 2, true, 2, {"C", "A", "B"}},
        {"the first down, past the last", 0, false, 3, {"B", "C", "A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZynProcessState::resetAll();
        CString error;
        ASSERT_TRUE(ZynResources::loadFile(CString::fromUtf8(ZYN_SOURCE_DIR "/resources/zynedit.xml"), &error)) << error.toUtf8();
        ZynScript::ui();
        store(1, u"A", u"/a", 0);
        store(2, u"B", u"/b", 1);
        store(3, u"C", u"/c", 2);
        zyntest::Opened<Dlg> dlg(CString(), 0, nullptr);
        dlg.opened = [&](Dlg& d) {
            auto steps = ZynScript::when(Dlg::IDD);
            steps.pick(Dlg::kListId, c.row);
            for (int i = 0; i < c.times; ++i) zyntest::clickSpin(steps, d, Dlg::kSpinId, c.up);
            steps.ok();
        };
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(storedTitles(), c.stored);
        EXPECT_TRUE(ZynScript::unapplied().IsEmpty()) << ZynScript::unapplied()[0].toUtf8();
    }
    ZynProcessState::resetAll();
}

}  // namespace
