// The plug-in loader and the drop-menu entry list.
#include "platform/toolkit/ZynExtPlugin.h"

#include "platform/windows/Menu.h"

int CZynExtRDrops::initPopup(CMenu* menu) const {
    // Without entries the menu is left untouched, so no stray separator appears. The separator is
    // not part of the returned count.
    if (!menu || entries_.empty()) return 0;
    menu->AppendMenu(MF_SEPARATOR);
    for (const Entry& entry : entries_) menu->AppendMenu(MF_STRING, entry.command, entry.label);
    return static_cast<int>(entries_.size());
}

bool CZynExtRDrops::doDrop(UINT command, const CString& url, CZynPluginDocAdapterIF* adapter, bool notify) const {
    if (command == 0) return false;
    // The first entry with this command decides, and its plug-in's answer is returned even when
    // false.
    for (const Entry& entry : entries_)
        if (entry.command == command && entry.plugin)
            return entry.plugin->runDropMenuEntry(entry.index, url, adapter, notify);
    return false;
}

void CZynExtPluginLoader::registerPlugin(std::shared_ptr<CZynExtPlugin> plugin) {
    // Null is dropped here, which lets the loops below use each plug-in unchecked.
    if (plugin) plugins_.push_back(std::move(plugin));
}

int CZynExtPluginLoader::numOfPluginMenus() const {
    int count = 0;
    for (const auto& plugin : plugins_) count += plugin->menuCount();
    return count;
}

bool CZynExtPluginLoader::doPaste(UINT format, CZynPluginDocAdapterIF* adapter, bool notify) {
    for (const auto& plugin : plugins_)
        if (plugin->doPaste(format, adapter, notify)) return true;
    return false;
}

bool CZynExtPluginLoader::doDrop(const CString& url, CZynPluginDocAdapterIF* adapter, bool notify) {
    for (const auto& plugin : plugins_)
        if (plugin->doDrop(url, adapter, notify)) return true;
    return false;
}

int CZynExtPluginLoader::rDrop(UINT firstCommand, const CString& url, CZynExtRDrops& drops) {
    drops.clear();
    UINT command = firstCommand;
    for (const auto& plugin : plugins_) {
        CStringArray labels;
        plugin->dropMenuEntries(url, labels);
        // Commands run on across plug-ins while the index restarts: from 500, plug-ins with two
        // and one labels get 500, 501, 502 with indexes 0, 1, 0. The entry keeps a raw pointer, so
        // drops must not be used after unregisterAll unless the plug-in is owned elsewhere.
        for (INT_PTR i = 0; i < labels.GetSize(); ++i)
            drops.add({command++, plugin.get(), static_cast<int>(i), labels[i]});
    }
    return static_cast<int>(drops.entries().size());
}
