/*
 * Keeps the resources in one process-wide set of tables and answers lookups from them, loading a
 * registered file the first time they are used. Lookups and additions go through loadedTables,
 * which runs the pending load before handing out the tables; noteLoaded and clear use the tables
 * directly and so start no load. Lookups answer pointers into the maps, which last until the entry
 * is replaced or clear is called. Nothing here locks, so calls from several threads need outside
 * ordering.
 */
#include "platform/windows/Resources.h"

#include "platform/windows/UiHandler.h"

#include <map>
#include <utility>

namespace {

struct Tables {
    std::map<UINT, CString> strings;
    std::map<UINT, ZynDialogTemplate> dialogs;
    // Keyed by the lower-case name, as are the profile's sections and keys, so lookups ignore
    // case; each access must go through folded.
    std::map<CString, ZynDialogTemplate> namedDialogs;
    std::map<UINT, ZynMenuTemplate> menus;
    std::map<std::pair<int, UINT>, ZynImageResource> images;  // by kind and id
    std::map<CString, std::map<CString, int>> profile;  // section, then key
    bool fileLoaded = false;  // a resource file (or its XML text) was read
    CString file;             // the file read last
};

Tables& tables() {
    static Tables t;
    return t;
}

// The file to load when the resources are first asked for (found then), and what runs
// after it.
struct PendingLoad {
    std::function<CString()> find;
    std::function<void()> then;
};

PendingLoad& pending() {
    static PendingLoad p;
    return p;
}

// Loads the pending file, once: taken off first, so that what the load or `then` asks of
// the resources does not start it again.
void loadPending() {
    // An empty find means nothing is pending, which is the usual case after the first use.
    if (!pending().find) return;
    PendingLoad load = std::exchange(pending(), PendingLoad());
    const CString path = load.find();
    CString error;
    // An empty path means there is no file to load and passes without a warning.
    if (!path.IsEmpty() && !ZynResources::loadFile(path, &error))
        ZynUi::warning(u"the resource file " + path + u" cannot be loaded: " + error);
    // The host's own texts are its own whether the file could be read or not.
    if (load.then) load.then();
}

Tables& loadedTables() {
    loadPending();
    return tables();
}

CString folded(const CString& s) {
    CString f(s);
    f.MakeLower();
    return f;
}

}  // namespace

const CString* ZynResources::findString(UINT id) {
    // The load, if one was due, ran inside loadedTables, before the search. Both functions answer
    // the same static object, so the iterator may be compared with the end taken from tables().
    auto it = loadedTables().strings.find(id);
    return it == tables().strings.end() ? nullptr : &it->second;
}

CString ZynResources::getString(UINT id) {
    if (const CString* s = findString(id)) return *s;
    CString placeholder, what;
    placeholder.Format(u"#%u", id);
    what.Format(u"string %u", id);
    warnOfMissing(what, u"a text shows as " + placeholder);
    return placeholder;
}

void ZynResources::warnIfNoneLoaded(const CString& consequence) {
    const Tables& t = loadedTables();
    // Menus, pictures and profile settings do not count here: a host that added just those is
    // still warned.
    if (!t.strings.empty() || !t.dialogs.empty() || !t.namedDialogs.empty()) return;
    // Asked last, so the one warning is not used up while strings or dialogs are present.
    if (!ZynUi::firstWarningOf(u"no resource file")) return;
    ZynUi::warning(u"no resource file is loaded, so " + consequence +
                   u" (a host loads the installed share/zynedit/zynedit.xml with ZynResources::loadFile)");
}

void ZynResources::warnOfMissing(const CString& what, const CString& consequence) {
    const Tables& t = loadedTables();
    // Entries added by code do not set fileLoaded; with strings or dialogs among them the call
    // below stays silent.
    if (!t.fileLoaded) {
        warnIfNoneLoaded(consequence);
        return;
    }
    // The key holds what is missing, so string 5 and string 6 are each reported once.
    if (!ZynUi::firstWarningOf(u"resource missing\n" + what.str())) return;
    const CString file = t.file.IsEmpty() ? CString(u"the resources loaded") : u"the resource file " + t.file;
    ZynUi::warning(file + u" has no " + what + u", so " + consequence +
                   u" (the resource file installed with the library, share/zynedit/zynedit.xml, holds them all)");
}

void ZynResources::noteLoaded(const CString& path) {
    Tables& t = tables();
    t.fileLoaded = true;
    // An empty path keeps the name of a file read earlier.
    if (!path.IsEmpty()) t.file = path;
}

void ZynResources::setString(UINT id, const CString& text) { loadedTables().strings[id] = text; }

const ZynDialogTemplate* ZynResources::findDialog(UINT id) {
    auto it = loadedTables().dialogs.find(id);
    return it == tables().dialogs.end() ? nullptr : &it->second;
}

const ZynDialogTemplate* ZynResources::findDialog(const CString& name) {
    auto it = loadedTables().namedDialogs.find(folded(name));
    return it == tables().namedDialogs.end() ? nullptr : &it->second;
}

void ZynResources::addDialog(const ZynDialogTemplate& dialog) {
    Tables& t = loadedTables();
    // A named template is filed by name alone and cannot be found by its id.
    if (!dialog.name.IsEmpty()) t.namedDialogs[folded(dialog.name)] = dialog;
    else t.dialogs[dialog.id] = dialog;
}

const ZynMenuTemplate* ZynResources::findMenu(UINT id) {
    auto it = loadedTables().menus.find(id);
    return it == tables().menus.end() ? nullptr : &it->second;
}

void ZynResources::addMenu(const ZynMenuTemplate& menu) { loadedTables().menus[menu.id] = menu; }

const ZynImageResource* ZynResources::findImage(ZynImageResource::Kind kind, UINT id) {
    auto it = loadedTables().images.find({static_cast<int>(kind), id});
    return it == tables().images.end() ? nullptr : &it->second;
}

namespace {
// Grows on each addImage and clear, even when the same image is added again; users compare it for
// equality with a value they kept.
unsigned g_imageGeneration = 0;
}

void ZynResources::addImage(const ZynImageResource& image) {
    loadedTables().images[{static_cast<int>(image.kind), image.id}] = image;
    ++g_imageGeneration;
}

unsigned ZynResources::imageGeneration() { return g_imageGeneration; }

int ZynResources::profileInt(const CString& section, const CString& key, int defaultValue) {
    // Uses find rather than the index operator, so asking for an unknown section or key adds no
    // entry.
    auto s = loadedTables().profile.find(folded(section));
    if (s == tables().profile.end()) return defaultValue;
    auto it = s->second.find(folded(key));
    return it == s->second.end() ? defaultValue : it->second;
}

void ZynResources::setProfileInt(const CString& section, const CString& key, int value) {
    loadedTables().profile[folded(section)][folded(key)] = value;
}

void ZynResources::loadFileWhenFirstAsked(const CString& path, std::function<void()> then) {
    findFileWhenFirstAsked([path] { return path; }, std::move(then));
}

void ZynResources::findFileWhenFirstAsked(std::function<CString()> find, std::function<void()> then) {
    // Replaces a load still pending, whose `then` will not run. Nothing is read here, even if a
    // file was loaded before; the next use of the tables runs it.
    pending() = PendingLoad{std::move(find), std::move(then)};
}

void ZynResources::clear() {
    // Drops the pending load too, so cleared resources stay empty until something is added or
    // loaded.
    pending() = PendingLoad();
    tables() = Tables();
    ++g_imageGeneration;
}

UINT GetProfileInt(LPCTSTR app, LPCTSTR key, int defaultValue) {
    if (!app || !key) return static_cast<UINT>(defaultValue);
    // A negative setting or default wraps to a large unsigned value; casting the answer back to
    // int restores it.
    return static_cast<UINT>(ZynResources::profileInt(app, key, defaultValue));
}
