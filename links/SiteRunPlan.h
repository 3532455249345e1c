// The run over one site's files, shared by its parts: the plan (SiteRunPlan.cpp), the writes
// (SiteRunWrite.cpp) and the runs that start it (SiteRun.cpp). Not part of the library's
// surface: hosts call links/SiteRun.h.
#pragma once

#include "links/SiteRun.h"
#include "platform/files/FolderHandle.h"
#include "platform/files/FolderWalk.h"
#include "platform/windows/CString.h"

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class ZynFileRun;

namespace zynlinks {

namespace fs = std::filesystem;

// Why a run stops: the one line that names the file (and the signal that stopped it).
struct RunFailure {
    std::string reason;
    int signal = 0;
};

// LinkedXml: a feed or channel file, whose links the run rewrites itself
// (links/LinkedXmlRewrite.h).
enum class FileKind { Page, Sheet, ServerPage, LinkedXml, Other, Special };

// Pages the server makes into HTML, in words ("a PHP page"); null for any other file.
const char* serverPageKind(const std::string& path);
// The kind of the file at path, its name telling it, or for an XML file its first bytes, read
// in the folder the root opens for it one name at a time (no path through a link is read).
// `as`: the name the file is taken for, when not its own (a kept old name of a cut landing).
FileKind kindOf(const std::string& path, const ZynRootedFolder& root, const std::string& as);
// What a file that is neither a regular file, a folder nor a link is, in words.
const char* specialKind(mode_t mode);

// A path made plain, without "." and ".." and a closing slash.
std::string normal(const fs::path& path);
bool isUnder(const std::string& path, const std::string& folder);
inline bool isAtOrUnder(const std::string& path, const std::string& folder) {
    return path == folder || isUnder(path, folder);
}
std::string parentOf(const std::string& path);
// The local path a link's target names, in the form the run keys its files by; empty for
// a target that is no local file.
std::string localKey(const CString& target);
// A path of the file system (its bytes as they are) as the library's text.
CString wide(const std::string& native);

// Where a path of the site goes (the same path when it stays).
using PlaceOfPath = std::function<std::string(const std::string&)>;

// The run over one site: which file goes where, and the writes that put them there.
class SiteRun {
public:
    // site: the site's folder as opened once (its plain path; SiteRun.h); every folder of it is
    // reached from that handle, following no link.
    SiteRun(const ZynRootedFolder& site, ZynSiteRunReport& report, bool keepsSource, const ZynSiteRunHost& host)
        : site_(site.path()), siteRoot_(site), report_(report), keepsSource_(keepsSource), host_(host) {}
    // A copy's destination, opened once as well: what the run takes away in it is reached from
    // it.
    void setDestination(const ZynRootedFolder* destination) { destRoot_ = destination; }

    // Walks the site's tree, the one walk a run makes of it: the plan is made from what it
    // met. Answers the folders below the site's own that hold a run's journal (in order),
    // which a run clears before it plans; after that it lists the tree again.
    std::vector<std::string> list();
    // What the run journal at `journal` names is left where it is: the plan takes none of it,
    // and a folder of it that would move stays (said in a note). A journal this user's run on
    // that folder wrote (only a copy meets one: a move clears it first) is read as that run's
    // undoing: a copy takes each file as it was before a landing that was cut, and none of the
    // run's own files. A journal not believed is no account of what its run left: every name
    // a run makes for its own files (".tmp-", ".carry-", ".old-") in its folder's tree is left
    // where it is too. Call it before the plan. Answers why the journal is not believed, empty
    // when it is; halfDone (when given) tells whether the site may hold a landing that was cut
    // and that the run cannot take back as it reads the site: a journal not believed that was
    // cut while its run put its files in place (Cut), or whose text cannot be read at all
    // (Unknown).
    enum class HalfDone { No, Cut, Unknown };
    std::string leaveOutNamedBy(const std::string& journal, HalfDone* halfDone = nullptr);
    // The folders the listing met under `folder`, each before the folders in it.
    std::vector<std::string> foldersUnder(const std::string& folder) const;
    // Lists the site's files, folders and links (from the listing, made now when there is
    // none); `placeOf` gives each one's new place (or the same path).
    void plan(const PlaceOfPath& placeOf);
    // After the plan: a folder that could not be read stops the run when any of it is at or
    // under `moving` (empty: the whole site travels, as in a copy); one outside is listed as
    // not checked.
    void checkWalk(const std::string& moving);
    // Makes sure nothing waits at a new place.
    void checkTargets(ZynFileRun& run) const;
    // Writes everything inside the write run; throws RunFailure.
    void write(ZynFileRun& run);
    // Takes the folders the run made away again (after a failed run).
    void removeMadeFolders();
    // After the run landed: the folders made for folders of the site get their modes (and,
    // in a move, their owners). (The run itself flushed every folder it wrote a file in, and
    // each folder holding a folder it made.)
    void finishMadeFolders();
    // After a move: the folders left empty under `folder` go.
    void removeEmptyFolders(const std::string& folder);

    const std::string& site() const { return site_; }
    // A path as the report shows it: from the site's folder when it lies in it.
    std::string shown(const std::string& path) const;

private:
    struct File {
        std::string path;   // where it is
        std::string place;  // where it goes (the same path when it stays)
        FileKind kind;
        struct stat status;
    };
    // A symbolic link of the site: it moves or is copied as a link, re-pointed when what it
    // leads to inside the site changes place.
    struct Link {
        std::string path;
        std::string place;
        std::string text;     // as it stands
        std::string newText;  // as it is written at place
    };
    struct Folder {
        std::string path;
        std::string place;
        struct stat status;
    };
    // A folder whose entries could not be listed (or not to the end), or whose entries' status
    // could not be read.
    struct UnreadFolder {
        std::string path;
        int error;
    };

    // The new place of a local file of the site, or the path itself. A path through a
    // symbolic link to a folder goes where the link goes.
    std::string placeOf(const std::string& path) const {
        auto found = places_.find(path);
        if (found != places_.end()) return found->second;
        for (const Link& link : links_)
            if (link.place != link.path && isUnder(path, link.path)) return link.place + path.substr(link.path.size());
        return path;
    }
    void walk(const PlaceOfPath& placeOf);
    void pointLinks(const PlaceOfPath& placeOfAny);
    // The path of the site (from site_) that path, an absolute link's target outside site_ by
    // its name, names, when a folder on its way is the site's own folder (device and inode);
    // namedAs gets that folder's name as path gives it. Empty when none is.
    std::string asNamedInSite(const std::string& path, std::string& namedAs) const;
    // Stops the run when the host asks it to (ZynSiteRunHost::stopSignal).
    void stopWhenAsked() const;
    void writeLink(ZynFileRun& run, const Link& link);
    void makeFolder(const std::string& folder, const std::string& forWhat);
    void makeFolderFor(const std::string& target) { makeFolder(parentOf(target), target); }
    // The folders writing `place` for what stands at `path` needs: the place's folder made
    // and writable, and, when a move takes it out of its own folder, that folder writable.
    void needFoldersFor(const std::string& path, const std::string& place);
    // forWhat: the file written in it, or (takenOut) the file moved out of it.
    void needWritableFolder(const std::string& folder, const std::string& forWhat, bool takenOut = false);
    void writePage(ZynFileRun& run, const File& file);
    void writeSheet(ZynFileRun& run, const File& file);
    // flashContents: a Flash-contents configuration file a page named; placed: its bytes are
    // at its place already (it was met before the page that named it).
    void writeLinkedXml(ZynFileRun& run, const File& file, bool flashContents = false, bool placed = false);
    // The new place of what a link of a page or linked file leads to (the absolute URL the
    // rewriter resolved it to): a file URL, or empty when it stays. Notes a link into a
    // folder that could not be read.
    CString placeOfTarget(const CString& target);
    // A file the run reads, as the run opened it in the folder it holds (ZynFileRun::openToRead):
    // the descriptor, the file's status as opened and, when read whole, its bytes; or why it
    // could not be opened (error). Every byte the run reads of a file comes from there, so the
    // bytes are those of the file whose stamp the run compares before anything lands.
    struct Read {
        ZynFd fd;
        struct stat status {};
        std::string bytes;
        int error = 0;
    };
    // whole: its bytes read too. A folder on the way found swapped, or a file found changed,
    // stops the run here.
    Read readFile(ZynFileRun& run, const File& file, bool whole);
    // Stops the run, naming the folder, when the write run found one swapped for a link or
    // another folder (before its landing: its reads and writes are made in folders it holds),
    // or naming the file it found changed.
    void stopIfSwappedOrChanged(const ZynFileRun& run) const;
    // read: the file as the run read it already, if it did.
    void placeBytes(ZynFileRun& run, const File& file, const Read* read = nullptr);
    void keepModeOf(const File& file);
    bool tookUnreadable(ZynFileRun& run, const File& file, const char* what, const Read& read);
    // The folder that could not be read that a page links into, if any; empty otherwise.
    std::string unreadFolderHolding(const std::string& path) const;

    // The root that holds path (the site's, or a copy's destination), or the top folder's.
    const ZynRootedFolder& rootOf(const std::string& path) const;
    // What is at path itself (lstat), looked at from the root that holds it.
    bool lookAt(const std::string& path, struct stat& st) const { return rootOf(path).stat(path, st); }

    std::string site_;
    const ZynRootedFolder& siteRoot_;
    const ZynRootedFolder* destRoot_ = nullptr;
    ZynSiteRunReport& report_;
    bool keepsSource_;
    const ZynSiteRunHost& host_;
    // Drops the folders a killed run made (or emptied) that hold nothing the plan takes, and
    // says what was left where it is.
    void dropLeftOut();

    // What journals of killed runs, or journals not believed, name (leaveOutNamedBy): paths
    // the plan leaves where they are, folders it makes no copy of when nothing else is in
    // them, the kept old names that stand for the file a cut landing replaced, and each
    // journal with what it left out.
    std::unordered_set<std::string> leftOut_;
    std::unordered_set<std::string> leftOutFolders_;
    std::unordered_map<std::string, std::string> standsFor_;
    struct LeftOutBy {
        std::string journal;
        bool believed;
        bool landed;  // the killed run had put every file in place
        std::vector<std::string> paths;
    };
    std::vector<LeftOutBy> leftOutBy_;
    // The folders of journals not believed, each with its journal's place in leftOutBy_: the
    // names a run makes in their trees are left out as the walk meets them.
    std::vector<std::pair<std::string, std::size_t>> unbelievedFolders_;
    // What list() met, until the plan takes it, and the folders among it (all kept).
    std::vector<ZynWalkEntry> listing_;
    std::vector<ZynWalkFailure> listingFailures_;
    bool haveListing_ = false;
    std::vector<std::string> walkedFolders_;
    std::vector<File> files_;
    std::vector<Link> links_;
    std::vector<Folder> folders_;
    std::vector<UnreadFolder> unreadFolders_;
    // The names the walk found in each folder it read whole: a name added anywhere in the site
    // since then stops the run before anything lands.
    std::map<std::string, std::vector<std::string>> listed_;
    // Only the files (and links) that change place; looked up for every link of every page,
    // so by hash: a site of many files must not make each look-up dearer.
    std::unordered_map<std::string, std::string> places_;
    std::vector<std::string> madeFolders_;
    std::unordered_set<std::string> writableFolders_;  // folders already found writable
    std::unordered_set<std::string> renamed_;          // files a move renames (their old names go with them)
    std::string linkedUnreadFolder_;             // a folder that could not be read, linked into
    std::set<std::string> flashContents_;        // Flash-contents files the pages named
    std::set<std::string> linkedXmlWritten_;     // Flash-contents files written for their place
    // The run's place of any path of the site, folders included (a link to a folder moved
    // leads to where the folder goes).
    PlaceOfPath placeOfAny_;
};

}  // namespace zynlinks
