// The shipped resource file holds everything the library asks for: each string, bitmap,
// icon, cursor, menu and dialog template its code looks up by number (read from the source
// tree, see ResourceUses.h) and each picture its templates name; bitmaps and icons come
// with pixels, and no template repeats a control id.
#include "ResourceUses.h"

#include "platform/windows/Resources.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <map>
#include <sstream>

namespace {

using zyntest::ResourceKind;

const char* kResourceFile = ZYN_SOURCE_DIR "/resources/zynedit.xml";

const zyntest::ResourceUses& uses() {
    static const zyntest::ResourceUses u = zyntest::scanResourceUses(ZYN_SOURCE_DIR);
    return u;
}

class ResourceInventory : public ::testing::Test {
protected:
    void SetUp() override {
        ZynResources::clear();
        CString error;
        ASSERT_TRUE(ZynResources::loadFile(CString::fromUtf8(kResourceFile), &error)) << error.toUtf8();
    }
    void TearDown() override { ZynResources::clear(); }

    static bool held(ResourceKind kind, unsigned id) {
        switch (kind) {
        case ResourceKind::String: return ZynResources::findString(id) != nullptr;
        case ResourceKind::Bitmap: return ZynResources::findImage(ZynImageResource::Bitmap, id) != nullptr;
        case ResourceKind::Icon: return ZynResources::findImage(ZynImageResource::Icon, id) != nullptr;
        case ResourceKind::Cursor: return ZynResources::findImage(ZynImageResource::Cursor, id) != nullptr;
        case ResourceKind::Menu: return ZynResources::findMenu(id) != nullptr;
        case ResourceKind::Dialog: return ZynResources::findDialog(id) != nullptr;
        }
        return false;
    }

    // The bitmaps and icons the library uses: those its code loads and those its templates
    // name (a picture control's text "#id" or "id").
    static std::map<std::pair<ResourceKind, unsigned>, std::string> pictures() {
        std::map<std::pair<ResourceKind, unsigned>, std::string> out;
        for (const auto& u : uses().uses)
            if (u.kind == ResourceKind::Bitmap || u.kind == ResourceKind::Icon) out.emplace(std::pair{u.kind, u.id}, u.where);
        pugi::xml_document doc;
        if (!doc.load_file(kResourceFile)) return out;
        for (pugi::xml_node d : doc.child("resources").children("dialog")) {
            for (pugi::xml_node c : d.children("control")) {
                const std::string style = c.attribute("style").value();
                const bool icon = style.find("SS_ICON") != std::string::npos;
                const bool bitmap = style.find("SS_BITMAP") != std::string::npos;
                std::string text = c.attribute("text").value();
                if ((!icon && !bitmap) || text.empty()) continue;
                if (text.front() == '#') text.erase(0, 1);
                const unsigned id = static_cast<unsigned>(std::strtoul(text.c_str(), nullptr, 10));
                if (id) out.emplace(std::pair{icon ? ResourceKind::Icon : ResourceKind::Bitmap, id}, "template " + std::string(d.attribute("id").value()));
            }
        }
        return out;
    }
};

TEST_F(ResourceInventory, TheSourcesAreReadAndEveryLookUpIsFollowedToItsNumber) {
    const auto& u = uses();
    ASSERT_GT(u.filesRead, 500u);
    // Known uses of each way an id reaches a look-up: a constant, a table of ids, a row of a
    // table of structures, a loop over a list, a parameter passed on, a template's class.
    auto found = [&](ResourceKind kind, unsigned id) {
        return std::any_of(u.uses.begin(), u.uses.end(), [&](const zyntest::ResourceUse& x) { return x.kind == kind && x.id == id; });
    };
    EXPECT_TRUE(found(ResourceKind::String, 2121));   // the table dialog's range message
    EXPECT_TRUE(found(ResourceKind::String, 2816));   // the list styles, a table of ids
    EXPECT_TRUE(found(ResourceKind::String, 2237));   // the rule's units, a loop over a table
    EXPECT_TRUE(found(ResourceKind::String, 5317));   // a row of the encodings' table
    EXPECT_TRUE(found(ResourceKind::String, 2270));   // the NOFRAMES text
    EXPECT_TRUE(found(ResourceKind::Bitmap, 1760));   // the image map's buttons, first + 3
    EXPECT_TRUE(found(ResourceKind::Icon, 1610));
    EXPECT_TRUE(found(ResourceKind::Dialog, 1340));
    EXPECT_TRUE(found(ResourceKind::Menu, 1311));
    std::ostringstream unresolved;
    for (const auto& x : u.unresolved) unresolved << "\n  " << x.where << ": " << resourceKindName(x.kind) << " " << x.expression;
    EXPECT_TRUE(u.unresolved.empty()) << "look-ups whose id the reader cannot follow to a number:" << unresolved.str();
}

TEST_F(ResourceInventory, EveryResourceTheLibraryAsksForIsInTheResourceFile) {
    std::map<std::pair<ResourceKind, unsigned>, std::string> missing;
    for (const auto& u : uses().uses)
        if (!held(u.kind, u.id)) missing.emplace(std::pair{u.kind, u.id}, u.where);
    for (const auto& [key, where] : pictures())
        if (!held(key.first, key.second)) missing.emplace(key, where);
    std::ostringstream list;
    for (const auto& [key, where] : missing) list << "\n  " << resourceKindName(key.first) << " " << key.second << " (" << where << ")";
    EXPECT_TRUE(missing.empty()) << missing.size() << " resources are asked for and not in resources/zynedit.xml:" << list.str();
}

TEST_F(ResourceInventory, EveryDialogTemplateHasUniqueControlIds) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(kResourceFile));
    std::ostringstream repeats;
    int templates = 0;
    for (pugi::xml_node d : doc.child("resources").children("dialog")) {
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

// Every bitmap and icon the library uses has a picture: its entry names a picture file
// beside the resource file, which the load read into pixels.
TEST_F(ResourceInventory, EveryBitmapAndIconTheLibraryUsesHasPixels) {
    std::ostringstream bare;
    int checked = 0;
    for (const auto& [key, where] : pictures()) {
        const ZynImageResource* r =
            ZynResources::findImage(key.first == ResourceKind::Icon ? ZynImageResource::Icon : ZynImageResource::Bitmap, key.second);
        if (!r) continue;  // reported as missing above
        ++checked;
        if (r->file.IsEmpty() || !r->hasPixels())
            bare << "\n  " << resourceKindName(key.first) << " " << key.second << " (" << where << ")";
    }
    EXPECT_GT(checked, 0);
    EXPECT_TRUE(bare.str().empty()) << "pictures declared by size only:" << bare.str();
}

}  // namespace
