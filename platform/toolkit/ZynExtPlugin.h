// Outside plug-ins of the editor: objects the host registers in process (no library is
// loaded by name). A plug-in may take a paste by format, take a left drop by URL, and add
// entries to the drop menus. The plug-in engineer holds the loader with the registered
// plug-ins; CZynExtRDrops is the list of one drop menu's plug-in entries.
#pragma once

#include "platform/toolkit/Engineers.h"
#include "platform/windows/CString.h"

#include <memory>
#include <vector>

class CMenu;
class CZynPluginDocAdapterIF;

// One outside plug-in. Every answer is "not taken" unless the plug-in overrides it.
class CZynExtPlugin {
public:
    virtual ~CZynExtPlugin() = default;
    // Number of the plug-in's own menus (the host shows them); 0 without.
    virtual int menuCount() const { return 0; }
    // Takes the clipboard item of the format; the plug-in reads the clipboard itself.
    virtual bool doPaste(UINT /*format*/, CZynPluginDocAdapterIF* /*adapter*/, bool /*notify*/) { return false; }
    // Takes a file dropped with the left button.
    virtual bool doDrop(const CString& /*url*/, CZynPluginDocAdapterIF* /*adapter*/, bool /*notify*/) {
        return false;
    }
    // The labels of the drop-menu entries the plug-in offers for the URL.
    virtual void dropMenuEntries(const CString& /*url*/, CStringArray& /*labels*/) {}
    // Runs the entry (its index among the labels given for the URL).
    virtual bool runDropMenuEntry(int /*entry*/, const CString& /*url*/, CZynPluginDocAdapterIF* /*adapter*/,
                                  bool /*notify*/) {
        return false;
    }
};

// The plug-in entries of one drop menu, each with the command id it was given.
class CZynExtRDrops {
public:
    struct Entry {
        UINT command = 0;
        CZynExtPlugin* plugin = nullptr;  // the loader's, alive while it is registered
        int index = 0;                    // the entry among the plug-in's labels
        CString label;
    };

    // Appends every entry to the menu (a separator first when there are any); answers how
    // many were added.
    int initPopup(CMenu* menu) const;
    // Runs the entry of the command: false for 0, a command that is no entry, or an entry
    // its plug-in did not carry out.
    bool doDrop(UINT command, const CString& url, CZynPluginDocAdapterIF* adapter, bool notify) const;

    const std::vector<Entry>& entries() const { return entries_; }
    void add(const Entry& entry) { entries_.push_back(entry); }
    void clear() { entries_.clear(); }

private:
    std::vector<Entry> entries_;
};

// The registered plug-ins, asked in the order they were registered.
class CZynExtPluginLoader {
public:
    void registerPlugin(std::shared_ptr<CZynExtPlugin> plugin);
    void unregisterAll() { plugins_.clear(); }
    std::size_t pluginCount() const { return plugins_.size(); }

    // The number of the plug-ins' own menus.
    int numOfPluginMenus() const;
    // The first plug-in that takes the paste ends the offer; true when one did.
    bool doPaste(UINT format, CZynPluginDocAdapterIF* adapter, bool notify);
    // The first plug-in that takes the drop ends the offer; true when one did.
    bool doDrop(const CString& url, CZynPluginDocAdapterIF* adapter, bool notify);
    // Lists the drop-menu entries of every plug-in for the URL into drops (emptied first),
    // numbered from firstCommand on; answers how many.
    int rDrop(UINT firstCommand, const CString& url, CZynExtRDrops& drops);

private:
    std::vector<std::shared_ptr<CZynExtPlugin>> plugins_;
};

// The plug-in engineer: the loader is its first member.
class CZynExtPluginEngineer : public ZynSingleton<CZynExtPluginEngineer> {
public:
    virtual ~CZynExtPluginEngineer() = default;
    CZynExtPluginLoader loader;
    CZynExtPluginLoader* getLoader() { return &loader; }
};
