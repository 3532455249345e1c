// The target list of links, forms and areas: reserved targets, the page's own targets, frame
// and inline-frame names, labels unique.
#include "FakeFrames.h"
#include "controls/Targets.h"
#include "platform/common/VykExpandComboBox.h"
#include "platform/dom/DomTestUtil.h"
#include "platform/windows/Resources.h"

#include <gtest/gtest.h>

using Zovede::eDom::Targets;
using Zovede::eDom::Twin;
using zyntest::FakeFrame;
using zyntest::FakeFrames;

namespace {
// Gives the labels in list order, since the tests compare whole vectors and so check the order as
// well.
std::vector<CString> labelsOf(const Targets& targets) {
    CStringList out;
    targets.getLists(out, true);
    std::vector<CString> labels;
    // GetNext returns the current entry and moves p on, which is why the loop has no step of its
    // own. p turns null after the last entry, and is null at once for an empty list.
    for (POSITION p = out.GetHeadPosition(); p;) labels.push_back(out.GetNext(p));
    return labels;
}
// Walks the entries themselves to get the values behind the labels, in the same order, so both
// vectors can be compared position by position.
std::vector<std::u16string> valuesOf(const Targets& targets) {
    std::vector<std::u16string> values;
    for (const Twin& t : targets) values.push_back(t.value);
    return values;
}
}  // namespace

// Reserved targets come first, then page targets, frames and inline frames. In the third case
// "_top" and "main" are listed already and the empty name is dropped, but "_Top" stays because
// labels are compared with case. In the last case "_Self" is dropped as reserved whatever its
// case, and "side" is already there from the frame, so only "inner" is added.
TEST(Targets, ListsThePageTargetsFramesAndInlineFramesAfterTheReservedOnes) {
    struct Case {
        const char* name;
        const char* body;
        std::vector<const char16_t*> frames;
        std::vector<CString> labels;
    } cases[] = {
        {"a plain page has only the reserved targets", "<p>text</p>", {}, {u"_blank", u"_parent", u"_self", u"_top"}},
        {"page targets once each, reserved ones in any case left out",
         "<a href=a target=main>1</a><a href=b target=_TOP>2</a><form target=main></form><a target=''>3</a>",
         {},
         {u"_blank", u"_parent", u"_self", u"_top", u"main"}},
        {"frame names are not filtered, but a listed label is not repeated",
         "<a href=a target=main>1</a>",
         {u"_Top", u"_top", u"main", u"side", u""},
         {u"_blank", u"_parent", u"_self", u"_top", u"main", u"_Top", u"side"}},
        {"inline frames by NAME, without reserved or empty names",
         "<iframe name=inner></iframe><iframe name=_Self></iframe><iframe></iframe><iframe name=side></iframe>",
         {u"side"},
         {u"_blank", u"_parent", u"_self", u"_top", u"side", u"inner"}},
    };
    for (const Case& c : cases) {
        auto doc = zyntest::parseDoc(std::string("<html><body>") + c.body + "</body></html>");
        FakeFrames frames;
        for (const char16_t* n : c.frames) frames.frames.emplace_back(n, CRect());
        // A case without frames passes null instead of an empty list; the empty list is checked in
        // a later test.
        Targets targets(doc.get(), c.frames.empty() ? nullptr : &frames, true);
        EXPECT_EQ(labelsOf(targets), c.labels) << c.name;
        EXPECT_EQ(targets.hasFrames(), !c.frames.empty()) << c.name;
    }
}

TEST(Targets, WithoutNamesTheReservedTargetsShowTheHostsTextsAndAMissingTextDropsOne) {
    ZynResources::setString(2224, u"新しいウィンドウ");
    ZynResources::setString(2225, u"同じフレーム");
    ZynResources::setString(2227, u"ウィンドウ全体");  // no 2226: no _parent
    auto doc = zyntest::parseDoc("<html><body><a target=main>x</a></body></html>");
    Targets targets(doc.get(), nullptr, false);
    EXPECT_EQ(labelsOf(targets), (std::vector<CString>{u"新しいウィンドウ", u"同じフレーム", u"ウィンドウ全体", u"main"}));
    // Only the labels follow the resource strings. The values stay the reserved names, and
    // "_parent" is gone from both vectors because its text is missing.
    EXPECT_EQ(valuesOf(targets), (std::vector<std::u16string>{u"_blank", u"_self", u"_top", u"main"}));
    EXPECT_FALSE(targets.usesNames());

    // A page target that reads like a label is still listed once, by its first holder.
    EXPECT_NE(targets.find({u"main", u""}), targets.end());
    EXPECT_EQ(targets.find({u"_parent", u"_parent"}), targets.end());
    // The entry is found by its label alone: the value passed in is empty, and the one found
    // carries "_self".
    EXPECT_EQ(targets.find({u"同じフレーム", u""})->value, u"_self");
}

TEST(Targets, NoPageAndNoFramesStillGiveTheReservedTargets) {
    Targets targets(nullptr, nullptr, true);
    EXPECT_EQ(labelsOf(targets), (std::vector<CString>{u"_blank", u"_parent", u"_self", u"_top"}));
    EXPECT_FALSE(targets.hasFrames());
    EXPECT_TRUE(Targets::isReservedName(u"_PaRent"));
    // The whole name has to match, ignoring case, so a longer name that starts like a reserved one
    // is an ordinary target.
    EXPECT_FALSE(Targets::isReservedName(u"_parents"));
    // An empty frame list sets no frames.
    FakeFrames none;
    EXPECT_FALSE(Targets(nullptr, &none, true).hasFrames());
}

TEST(Targets, GetNamesRefillsTheComboBoxAndWidensItsList) {
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, u"ZynWnd", u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
    CVykExpandComboBox combo;
    // Only 30 pixels wide, so the long frame name cannot fit and the dropped list has to grow past
    // the field.
    ASSERT_TRUE(combo.Create(CBS_DROPDOWN | WS_VISIBLE, CRect(0, 0, 30, 100), &top, 1));
    combo.AddString(u"stale");
    FakeFrames frames;
    frames.frames.emplace_back(u"a_frame_name_wider_than_the_field", CRect());
    Targets(nullptr, &frames, true).getNames(combo);
    // Four reserved targets and one frame make 5; the "stale" entry would make it 6 if the box
    // were not emptied first.
    ASSERT_EQ(combo.GetCount(), 5);
    CString first, last;
    combo.GetLBText(0, first);
    combo.GetLBText(4, last);
    EXPECT_EQ(first, u"_blank");
    EXPECT_EQ(last, u"a_frame_name_wider_than_the_field");
    EXPECT_GT(combo.GetDroppedWidth(), 30);
}
