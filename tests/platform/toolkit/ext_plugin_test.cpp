// The plug-in loader: plug-ins are asked in order and the first taker ends the offer; the
// drop-menu entries are numbered from the given command on and run by their command.
#include "platform/toolkit/ZynExtPlugin.h"

#include "platform/windows/Menu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A plug-in that writes each offer to a log shared by several plug-ins, so that the order of
// asking can be read from it. The log is borrowed and must outlive the plug-in; take is the answer
// to every offer.
struct Plugin : CZynExtPlugin {
    explicit Plugin(std::vector<std::string>* log, const char* name, bool take, int menus = 0)
        : log_(log), name_(name), take_(take), menus_(menus) {}
    int menuCount() const override { return menus_; }
    bool doPaste(UINT, CZynPluginDocAdapterIF*, bool) override { return note("paste"); }
    bool doDrop(const CString&, CZynPluginDocAdapterIF*, bool) override { return note("drop"); }
    // Gives two entries whatever menuCount says: the menus and the drop entries are counted apart.
    void dropMenuEntries(const CString& url, CStringArray& labels) override {
        labels.Add(CString(u"open ") + url);
        labels.Add(CString(u"send ") + url);
    }
    // The entry is the index among this plug-in's own labels, not the command number or the
    // position in the whole menu.
    bool runDropMenuEntry(int entry, const CString&, CZynPluginDocAdapterIF*, bool) override {
        return note(entry == 0 ? "run0" : "run1");
    }
    bool note(const char* what) {
        log_->push_back(std::string(name_) + ":" + what);
        return take_;
    }
    std::vector<std::string>* log_;
    const char* name_;
    bool take_;
    int menus_;
};

}  // namespace

TEST(ExtPlugin, FirstTakerEndsTheOfferAndMenuEntriesRunByCommand) {
    std::vector<std::string> log;
    CZynExtPluginLoader loader;
    // With no plug-ins there is no taker.
    EXPECT_FALSE(loader.doPaste(1, nullptr, true));
    loader.registerPlugin(std::make_shared<Plugin>(&log, "a", false, 1));
    loader.registerPlugin(std::make_shared<Plugin>(&log, "b", true, 2));
    loader.registerPlugin(std::make_shared<Plugin>(&log, "c", true));
    // A null plug-in is passed over: the menu count stays 1 + 2 + 0 = 3, and the offers below run
    // without it.
    loader.registerPlugin(nullptr);
    EXPECT_EQ(loader.numOfPluginMenus(), 3);
    EXPECT_TRUE(loader.doPaste(13, nullptr, true));
    EXPECT_TRUE(loader.doDrop(u"file:///x.png", nullptr, true));
    // Plug-in a is asked and declines, b takes, and so c does not appear for either offer.
    EXPECT_EQ(log, (std::vector<std::string>{"a:paste", "b:paste", "a:drop", "b:drop"}));

    CZynExtRDrops drops;
    // Three plug-ins with two entries each give six, numbered 56001 to 56006 in the order of
    // registration. Index 3 is therefore the second entry of b.
    EXPECT_EQ(loader.rDrop(56001, u"u", drops), 6);
    EXPECT_EQ(drops.entries()[5].command, 56006u);
    EXPECT_EQ(drops.entries()[3].label, CString(u"send u"));
    CMenu menu;
    menu.CreatePopupMenu();
    EXPECT_EQ(drops.initPopup(&menu), 6);
    EXPECT_EQ(menu.GetMenuItemCount(), 7);  // a separator first
    // Emptied so that the last check sees only what the menu commands ran.
    log.clear();
    // 56004 is index 3, entry 1 of b, which takes it. 56002 is index 1, entry 1 of a: it does run,
    // but its plug-in declines, hence false. 0 and 57000 lie outside the numbered range and reach
    // no plug-in, so the log holds two lines.
    EXPECT_TRUE(drops.doDrop(56004, u"u", nullptr, true));
    EXPECT_FALSE(drops.doDrop(56002, u"u", nullptr, true));
    EXPECT_FALSE(drops.doDrop(0, u"u", nullptr, true));
    EXPECT_FALSE(drops.doDrop(57000, u"u", nullptr, true));
    EXPECT_EQ(log, (std::vector<std::string>{"b:run1", "a:run1"}));
}
