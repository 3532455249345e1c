// The shipped resource file holds everything the library asks for. The code asks for each
// string, bitmap, icon, cursor, menu and dialog template by a name of ResourceIds.h, which the
// build writes from the file (a name the file lost no longer compiles); here the names' table
// and the file as ZynResources::loadFile reads it are compared kind by kind, with the pictures
// templates name. Bitmaps and icons come with pixels, no template repeats a control id, and
// every Japanese question ends alike.
#include "platform/windows/ResourceIds.h"
#include "platform/windows/Resources.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace {

const char* kResourceFile = ZYN_SOURCE_DIR "/resources/zynedit.xml";

using Key = std::pair<ZynResourceKind, UINT>;
using Keys = std::map<Key, std::string>;  // what each entry is called, for the messages

bool held(ZynResourceKind kind, UINT id) {
    switch (kind) {
    case ZynResourceKind::String: return ZynResources::findString(id) != nullptr;
    case ZynResourceKind::Bitmap: return ZynResources::findImage(ZynImageResource::Bitmap, id) != nullptr;
    case ZynResourceKind::Icon: return ZynResources::findImage(ZynImageResource::Icon, id) != nullptr;
    case ZynResourceKind::Cursor: return ZynResources::findImage(ZynImageResource::Cursor, id) != nullptr;
    case ZynResourceKind::Menu: return ZynResources::findMenu(id) != nullptr;
    case ZynResourceKind::Dialog: return ZynResources::findDialog(id) != nullptr;
    }
    return false;
}

// The (kind, id) of every entry of the names' table.
Keys named() {
    Keys out;
    for (const ZynResourceName& r : kZynResourceNames) out.emplace(Key{r.kind, r.id}, r.name);
    return out;
}

// The entries of a resource file that the tables loaded from it hold: each element of a
// resource kind with a numeric id, kept when the load gave the tables that (kind, id).
Keys loaded(const pugi::xml_document& doc) {
    static const std::map<std::string, ZynResourceKind> kinds = {
        {"string", ZynResourceKind::String}, {"dialog", ZynResourceKind::Dialog}, {"menu", ZynResourceKind::Menu},
        {"bitmap", ZynResourceKind::Bitmap}, {"icon", ZynResourceKind::Icon},     {"cursor", ZynResourceKind::Cursor}};
    Keys out;
    for (pugi::xml_node n : doc.child("resources").children()) {
        auto kind = kinds.find(n.name());
        if (kind == kinds.end() || !n.attribute("id")) continue;
        const UINT id = n.attribute("id").as_uint();
        if (held(kind->second, id)) out.emplace(Key{kind->second, id}, std::string(n.name()) + " " + n.attribute("id").value());
    }
    return out;
}

// The bitmaps and icons the templates name (a picture control's text "#id" or "id").
Keys templatePictures(const pugi::xml_document& doc) {
    Keys out;
    for (pugi::xml_node d : doc.child("resources").children("dialog")) {
        for (pugi::xml_node c : d.children("control")) {
            const std::string style = c.attribute("style").value();
            const bool icon = style.find("SS_ICON") != std::string::npos;
            const bool bitmap = style.find("SS_BITMAP") != std::string::npos;
            std::string text = c.attribute("text").value();
            if ((!icon && !bitmap) || text.empty()) continue;
            if (text.front() == '#') text.erase(0, 1);
            const UINT id = static_cast<UINT>(std::strtoul(text.c_str(), nullptr, 10));
            if (id) out.emplace(Key{icon ? ZynResourceKind::Icon : ZynResourceKind::Bitmap, id}, "template " + std::string(d.attribute("id").value()));
        }
    }
    return out;
}

// The entries of `a` that `b` lacks, one line each.
std::string missingFrom(const Keys& a, const Keys& b) {
    std::ostringstream list;
    for (const auto& [key, what] : a)
        if (!b.count(key)) list << "\n  " << zynResourceKindName(key.first) << " " << key.second << " (" << what << ")";
    return list.str();
}

class ResourceInventory : public ::testing::Test {
protected:
    void SetUp() override {
        ZynResources::clear();
        CString error;
        ASSERT_TRUE(ZynResources::loadFile(CString::fromUtf8(kResourceFile), &error)) << error.toUtf8();
        ASSERT_TRUE(doc_.load_file(kResourceFile));
    }
    void TearDown() override { ZynResources::clear(); }
    pugi::xml_document doc_;
};

// The comparison itself, on a small file: an entry the table names and the file lacks is
// reported by its name, and so is one the file holds and the table does not name.
TEST(ResourceInventoryComparison, ReportsEachSideItsDifference) {
    ZynResources::clear();
    ASSERT_TRUE(ZynResources::loadXml(R"(<resources><string id="2224">a</string><string id="9">b</string></resources>)"));
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"(<resources><string id="2224">a</string><string id="9">b</string></resources>)"));
    const Keys table = {{{ZynResourceKind::String, IDS_TARGET_BLANK}, "IDS_TARGET_BLANK"},
                        {{ZynResourceKind::String, IDS_TARGET_SELF}, "IDS_TARGET_SELF"}};
    EXPECT_EQ(missingFrom(table, loaded(doc)), "\n  string 2225 (IDS_TARGET_SELF)");
    EXPECT_EQ(missingFrom(loaded(doc), table), "\n  string 9 (string 9)");
    ZynResources::clear();
}

TEST_F(ResourceInventory, TheNamesAndTheLoadedFileHoldTheSameResources) {
    const Keys table = named();
    const Keys file = loaded(doc_);
    EXPECT_GT(table.size(), 300u);
    EXPECT_TRUE(table.count({ZynResourceKind::Dialog, IDD_INSERT_TABLE}));
    EXPECT_EQ(missingFrom(table, file), "") << "named in ResourceIds.h and not loaded from resources/zynedit.xml";
    EXPECT_EQ(missingFrom(file, table), "") << "loaded from resources/zynedit.xml without a name in ResourceIds.h";
    Keys pictures = templatePictures(doc_);
    EXPECT_EQ(missingFrom(pictures, file), "") << "pictures templates name and the file lacks";
}

// Every bitmap and icon has a picture: its entry names a picture file beside the resource
// file, which the load read into pixels.
TEST_F(ResourceInventory, EveryBitmapAndIconHasPixels) {
    Keys pictures = templatePictures(doc_);
    for (const auto& [key, name] : named())
        if (key.first == ZynResourceKind::Bitmap || key.first == ZynResourceKind::Icon) pictures.emplace(key, name);
    std::ostringstream bare;
    int checked = 0;
    for (const auto& [key, what] : pictures) {
        const ZynImageResource* r =
            ZynResources::findImage(key.first == ZynResourceKind::Icon ? ZynImageResource::Icon : ZynImageResource::Bitmap, key.second);
        if (!r) continue;  // reported as missing above
        ++checked;
        if (r->file.IsEmpty() || !r->hasPixels()) bare << "\n  " << zynResourceKindName(key.first) << " " << key.second << " (" << what << ")";
    }
    EXPECT_GT(checked, 30);
    EXPECT_TRUE(bare.str().empty()) << "pictures declared by size only:" << bare.str();
}

TEST_F(ResourceInventory, EveryDialogTemplateHasUniqueControlIds) {
    std::ostringstream repeats;
    int templates = 0;
    for (pugi::xml_node d : doc_.child("resources").children("dialog")) {
        ++templates;
        std::map<unsigned, int> count;
        for (pugi::xml_node c : d.children("control")) {
            // Labels without an id (0, or -1 as 0xFFFF) are not addressed by id.
            const long id = std::strtol(c.attribute("id").value(), nullptr, 0);
            const unsigned key = static_cast<unsigned>(id) & 0xFFFFu;
            if (key != 0 && key != 0xFFFFu) ++count[key];
        }
        for (const auto& [id, n] : count)
            if (n > 1) repeats << "\n  dialog " << d.attribute("id").value() << ": control " << id << " " << n << " times";
    }
    EXPECT_GT(templates, 30);
    EXPECT_TRUE(repeats.str().empty()) << repeats.str();
}

// A Japanese question ends as the others do, in the full-width "？", never the half-width "?".
TEST_F(ResourceInventory, EveryJapaneseQuestionEndsInAFullWidthQuestionMark) {
    std::ostringstream halfWidth;
    int questions = 0;
    for (pugi::xml_node n : doc_.child("resources").children("string")) {
        const std::u16string text = CString::fromUtf8(n.text().as_string()).str();
        if (text.empty() || (text.back() != u'?' && text.back() != u'？')) continue;
        const bool japanese = std::any_of(text.begin(), text.end(), [](char16_t c) { return c >= 0x3000; });
        if (!japanese) continue;
        ++questions;
        if (text.back() == u'?') halfWidth << "\n  string " << n.attribute("id").value() << ": " << n.text().as_string();
    }
    EXPECT_GE(questions, 11);
    EXPECT_TRUE(halfWidth.str().empty()) << "questions ending in a half-width \"?\":" << halfWidth.str();
}

}  // namespace
