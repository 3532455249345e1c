// The writes of a site run: the folders made, the pages and style sheets rewritten for the
// places of what they link to, the files carried or copied as they are and the symbolic links
// re-pointed, all inside the run's write run (SiteRunPlan.cpp made the plan).
#include "links/SiteRunPlan.h"

#include "document/PageFileSave.h"
#include "document/PageHost.h"
#include "editing/DomUtil.h"
#include "links/LinkedXmlRewrite.h"
#include "links/PageLinks.h"
#include "links/SiteRunSettings.h"
#include "platform/common/CharsetDetector.h"
#include "platform/common/CodeConv.h"
#include "platform/common/DeclaredCharset.h"
#include "platform/common/ReportText.h"
#include "platform/common/UnreadablePage.h"
#include "platform/common/Url.h"
#include "platform/css/CCSSStyleSheet.h"
#include "platform/css/CssFileIO.h"
#include "platform/css/CssLocation.h"
#include "platform/css/CssUrlWalk.h"
#include "platform/dom/Document.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/FileError.h"
#include "platform/files/FileOps.h"
#include "platform/files/FileRun.h"
#include "platform/files/FileRunCarry.h"
#include "platform/files/FolderHandle.h"
#include "platform/files/FileStatus.h"
#include "platform/files/ReadOpen.h"
#include "platform/files/RunJournal.h"
#include "platform/files/TempRegistry.h"
#include "platform/files/WholeFileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <memory>
#include <optional>
#include <system_error>

namespace zynlinks {

namespace {

// Whether the charset the user named for undeclared pages is the one a page's bytes may be
// in: bytes that are UTF-8 but for a few stray ones are UTF-8, and text that detection finds
// in other charsets may be in any of them. Only bytes that tell nothing, or that tell the
// named charset alone, are read in it: windows-1252 gives any byte a character, and read
// so, Cyrillic or Greek text would be written declaring it.
bool givenCharsetFits(const std::string& bytes, int given) {
    if (ZynCharsetDetector::nearlyUtf8(bytes.data(), bytes.size())) return given == CodeConv::CHARSET_UTF8;
    const std::vector<ZynTextCharset> named = ZynCharsetDetector::textCharsets(bytes.data(), bytes.size());
    return std::all_of(named.begin(), named.end(), [&](const ZynTextCharset& text) {
        return text.read && CodeConv::NamesCharset(zynUtf8ToUtf16(text.name).c_str(), given);
    });
}

// Why a file the run went to read was not read: EINVAL from the run's open is what stood at
// its name being no regular file (a FIFO, a device, a socket, a link put there meanwhile).
std::string whyNotRead(int error) {
    return error == EINVAL ? std::string("it is no regular file any more") : zynFileErrorText(error);
}

// A file the run reads whole is read as it is, however large: the run writes it again whole.
constexpr std::size_t kNoReadLimit = std::numeric_limits<std::size_t>::max() - 1;

}  // namespace

void SiteRun::writeLink(ZynFileRun& run, const Link& link) {
    const bool moves = link.place != link.path;
    if (!moves && link.newText == link.text) return;
    needFoldersFor(link.path, link.place);
    if (!run.linkAtEnd(wide(link.place), link.newText))
        throw RunFailure{"cannot make the symbolic link '" + shown(link.place) + "': " + zynFileErrorText(errno ? errno : EIO)};
    if (link.newText != link.text)
        report_.rewritten.push_back(shown(link.place) + " (symbolic link, now to " + link.newText + ")");
    if (!moves) return;
    if (keepsSource_) {
        report_.copied.push_back(shown(link.path) + " -> " + shown(link.place));
    } else {
        if (!run.removeAtEnd(wide(link.path))) throw RunFailure{"cannot remove '" + shown(link.path) + "'"};
        report_.moved.push_back(shown(link.path) + " -> " + shown(link.place));
    }
}

void SiteRun::needFoldersFor(const std::string& path, const std::string& place) {
    makeFolderFor(place);
    needWritableFolder(parentOf(place), place);
    if (place != path && !keepsSource_) needWritableFolder(parentOf(path), path, true);
}

// A folder the run writes in, or takes a file out of, must let this user do so: said before
// anything is written, naming the folder.
void SiteRun::needWritableFolder(const std::string& folder, const std::string& forWhat, bool takenOut) {
    if (writableFolders_.count(folder)) return;
    // Looked at in the folder the run holds (a folder that is a link stops the run, naming it).
    ZynFileRun* run = ZynFileRun::current();
    if (const int error = run ? run->mayWriteIn(folder) : (::access(folder.c_str(), W_OK | X_OK) == 0 ? 0 : errno)) {
        if (run) stopIfSwappedOrChanged(*run);
        if (error == EACCES || error == EPERM || error == EROFS)
            throw RunFailure{"the folder '" + shown(folder) + "' is read-only for this user" +
                             (error == EROFS ? " (its file system is mounted read-only)" : "") + ", so '" +
                             shown(forWhat) + "' cannot be " + (takenOut ? "moved out of it" : "written in it")};
        if (error != ENOENT) throw RunFailure{"cannot write in the folder '" + shown(folder) + "': " + zynFileErrorText(error)};
        return;
    }
    writableFolders_.insert(folder);
}

void SiteRun::makeFolder(const std::string& folder, const std::string& forWhat) {
    // A folder already found writable is there: the files of a folder need it looked at once.
    if (writableFolders_.count(folder)) return;
    std::vector<std::string> missing;
    for (std::string p = folder; !p.empty() && p != "/" && p != "."; p = parentOf(p)) {
        // Looked at from the root that holds it, in the folder above as held: a symbolic link
        // where a folder is wanted is a link, and the run writes through none.
        struct stat st {};
        if (lookAt(p, st)) {
            if (S_ISDIR(st.st_mode)) break;
            // (A folder the walk met is a link now: swapped since, and nothing was opened through it.)
            if (S_ISLNK(st.st_mode) && listed_.count(p)) {
                ZynFileRun* run = ZynFileRun::current();
                throw RunFailure{"the folder '" + shown(p) + "' was swapped for a symbolic link or another folder while "
                                 "the run read or wrote its files" +
                                 std::string(!run || run->heldInsideRoots() ? "; nothing outside the site was read or touched"
                                                                            : "")};
            }
            if (S_ISLNK(st.st_mode))
                throw RunFailure{"cannot write '" + shown(forWhat) + "': '" + shown(p) +
                                 "' is a symbolic link, and a run writes through no link"};
            throw RunFailure{"cannot write '" + shown(forWhat) + "': '" + shown(p) + "' is not a folder"};
        }
        // A folder above that is a link or no folder is named as the walk up meets it.
        if (errno != ELOOP && errno != ENOTDIR) missing.push_back(p);
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        ZynFileRun* run = ZynFileRun::current();
        if (run && !run->allows(wide(*it)))
            throw RunFailure{"cannot write '" + shown(forWhat) + "': outside the site and the destination"};
        needWritableFolder(parentOf(*it), *it);
        if (run) {
            // Made in its parent as the run holds it and told to the run as one step: the run
            // marks it for removal should a signal end the program, and removes it (when
            // empty) if it does not commit.
            if (const int error = run->makeFolder(*it, 0777))
                throw RunFailure{"cannot make the folder '" + shown(*it) + "': " + zynFileErrorText(error)};
        } else {
            ZynSignalHold hold;
            if (::mkdir(it->c_str(), 0777) != 0)
                throw RunFailure{"cannot make the folder '" + shown(*it) + "': " + zynFileErrorText(errno)};
            ZynRunJournal::noteFolder(*it);
        }
        madeFolders_.push_back(*it);
    }
}

void SiteRun::finishMadeFolders() {
    std::map<std::string, const Folder*> sources;
    for (const Folder& folder : folders_)
        if (folder.place != folder.path) sources.emplace(folder.place, &folder);
    // Deepest first: a folder's mode may take away the right to write in it. Reached from the
    // root that holds it without following a link, as the files were put in place.
    for (auto it = madeFolders_.rbegin(); it != madeFolders_.rend(); ++it) {
        auto found = sources.find(*it);
        if (found == sources.end()) continue;
        const ZynStatusGiven given = zynGiveStatusOf(rootOf(*it), *it, found->second->status, !keepsSource_);
        if (given.ownerError != 0 && !given.groupKept)
            report_.notes.push_back("the folder '" + shown(*it) + "' could not be given the " +
                                    (found->second->status.st_uid == ::geteuid() ? "group" : "owner and group") +
                                    " of '" + shown(found->second->path) + "' (" +
                                    zynFileErrorText(given.ownerError) + ")");
        if (given.modeError != 0)
            report_.notes.push_back("the folder '" + shown(*it) + "' could not be given the mode of '" +
                                    shown(found->second->path) + "' (" + zynFileErrorText(given.modeError) + ")");
    }
}

// The folders made and emptied are taken away from the root that holds them down without
// following a link: a folder swapped for one meanwhile has nothing taken away where it leads.
void SiteRun::removeMadeFolders() {
    for (auto it = madeFolders_.rbegin(); it != madeFolders_.rend(); ++it) rootOf(*it).remove(*it, true);
    madeFolders_.clear();
}

void SiteRun::removeEmptyFolders(const std::string& folder) {
    std::vector<std::string> folders;
    for (const Folder& f : folders_)
        if (isUnder(f.path, folder)) folders.push_back(f.path);
    std::sort(folders.begin(), folders.end(), [](const std::string& a, const std::string& b) { return a > b; });
    for (const std::string& f : folders) rootOf(f).remove(f, true);
    rootOf(folder).remove(folder, true);
}

SiteRun::Read SiteRun::readFile(ZynFileRun& run, const File& file, bool whole) {
    Read read;
    read.fd = run.openToRead(wide(file.path));
    if (read.fd.get() < 0) {
        read.error = errno ? errno : EIO;
        stopIfSwappedOrChanged(run);
        return read;
    }
    if (::fstat(read.fd.get(), &read.status) != 0) {
        read.error = errno;
        return read;
    }
    if (!whole) return read;
    // All of it, into room sized to the file once (a file grown meanwhile is read on; the last
    // look tells the change).
    read.error = zynReadOpenFile(read.fd.get(), std::size_t(read.status.st_size), kNoReadLimit, read.bytes);
    return read;
}

void SiteRun::stopIfSwappedOrChanged(const ZynFileRun& run) const {
    // The run opens nothing through a link, and each folder it holds is looked at again here:
    // said only when every one of them is still inside the site (or the destination).
    if (!run.swappedFolder().IsEmpty())
        throw RunFailure{"the folder '" + shown(run.swappedFolder().toUtf8()) +
                         "' was swapped for a symbolic link or another folder while the run read or wrote its files" +
                         (run.heldInsideRoots() ? "; nothing outside the site was read or touched" : "")};
    if (!run.changedMeanwhile().IsEmpty())
        throw RunFailure{"'" + shown(zynNativePath(run.changedMeanwhile().GetString())) +
                         "' changed while the run worked on it (saved, replaced, or a file added or taken away); run "
                         "it again to include the change"};
}

// A file that travels as it is: a move gives the same file its new name (any kind of file,
// its bytes never read); a copy writes the bytes of the file the run opened whole at the new
// place.
void SiteRun::placeBytes(ZynFileRun& run, const File& file, const Read* read) {
    needFoldersFor(file.path, file.place);
    if (!keepsSource_) {
        int error = zynCarryIntoRun(run, wide(file.path), wide(file.place));
        if (error == 0) return;
        // A file of another user, to which the kernel's protected hard links let this user
        // make no second name, or a file with the most links it may have: renamed as the
        // run lands, it stays the same file with its owner, as a move by rename leaves it.
        if (error == EPERM || error == EMLINK) {
            if (run.renameAtEnd(wide(file.path), wide(file.place))) {
                renamed_.insert(file.path);
                return;
            }
            error = run.failed() ? EACCES : error;
        }
        // A file system without second names: its bytes are copied (a special file cannot be).
        if (file.kind == FileKind::Special || error != EXDEV) {
            stopIfSwappedOrChanged(run);
            throw RunFailure{"cannot move '" + shown(file.path) + "' to '" + shown(file.place) + "': " + zynFileErrorText(error)};
        }
    }
    Read opened;
    if (!read || read->fd.get() < 0) {
        opened = readFile(run, file, false);
        read = &opened;
    }
    if (read->error != 0)
        throw RunFailure{"cannot copy '" + shown(file.path) + "': it cannot be read (" + whyNotRead(read->error) + ")"};
    errno = 0;
    if (!zynCopyOpenFile(read->fd.get(), read->status, file.path, wide(file.place).GetString(), 1, 0)) {
        stopIfSwappedOrChanged(run);
        throw RunFailure{"cannot write '" + shown(file.place) + "': " + zynFileErrorText(errno ? errno : EIO)};
    }
    // The copy has the mode already; a moved file its owner too.
    if (!keepsSource_) keepModeOf(file);
}

// A file written anew for its place (a page or sheet rewritten, a copy) gets the mode of the
// file it stands for; a moved one also its owner and group, where this user may give them.
// Set on the run's temporary file, so that the file appears with them.
void SiteRun::keepModeOf(const File& file) {
    const CString pending = ZynFileRun::pendingFileOf(wide(file.place));
    if (pending.IsEmpty()) return;
    // In its folder as the run holds it: a folder swapped meanwhile gets nothing given where
    // it leads.
    const std::string native = zynNativePath(pending.GetString());
    std::string name;
    ZynFileRun* run = ZynFileRun::current();
    const int folder = run ? run->heldFolderOf(native, name) : -1;
    const ZynStatusGiven given = folder >= 0 ? zynGiveStatusAt(folder, name, file.status, !keepsSource_)
                                             : zynGiveStatusOf(rootOf(native), native, file.status, !keepsSource_);
    if (given.ownerError == 0) return;
    // A page of this user's own that only its group could not follow stays this user's.
    if (file.status.st_uid == ::geteuid()) {
        if (!given.groupKept)
            report_.notes.push_back("'" + shown(file.place) + "' is now in this user's group (" +
                                    zynFileErrorText(given.ownerError) + " to give it the group of '" +
                                    shown(file.path) + "')");
        return;
    }
    report_.notes.push_back("'" + shown(file.place) + "' is now this user's" +
                            (given.groupKept ? "" : ", in this user's group,") + " (" +
                            zynFileErrorText(given.ownerError) + " to give it the owner of '" + shown(file.path) +
                            "')");
}

// A page or sheet this user may not read: a move carries it as it is and lists it; a copy,
// which would have to read it, stops. True when the file was taken care of so.
bool SiteRun::tookUnreadable(ZynFileRun& run, const File& file, const char* what, const Read& read) {
    if (read.error == 0) return false;
    const std::string why = whyNotRead(read.error);
    if (keepsSource_)
        throw RunFailure{std::string("cannot copy the ") + what + " '" + shown(file.path) + "': it cannot be read (" + why + ")"};
    report_.unreadable.push_back(shown(file.path) + ": it cannot be read (" + why + ")");
    if (file.place != file.path) placeBytes(run, file);
    return true;
}

CString SiteRun::placeOfTarget(const CString& target) {
    const std::string key = localKey(target);
    if (linkedUnreadFolder_.empty() && !key.empty()) linkedUnreadFolder_ = unreadFolderHolding(key);
    std::string place = key.empty() ? key : placeOf(key);
    // A folder of the site (the site's own folder too) goes where the run puts it. In a copy
    // every path of the site has its place in the copy, whatever is at it as the page is read
    // (a folder swapped for a link meanwhile shows none): the copy never leads back.
    // (A folder is looked at from the site's folder, following no link.)
    if (place == key && !key.empty() && isAtOrUnder(key, site_)) {
        std::string folderPlace = normal(fs::path(placeOfAny_(key)));
        struct stat st {};
        if (folderPlace != key && (keepsSource_ || (lookAt(key, st) && S_ISDIR(st.st_mode)))) place = std::move(folderPlace);
    }
    return place == key ? CString() : Url::fromLocalPath(wide(place));
}

// A page: read by the page rewriter; every link whose file changes place is pointed at the
// new place, and a page that itself changes place has all its links written for it. The
// new places go to the rewriter as the site layer's outcome of a save list, one item per
// file, so that roll-over images, style data and linked files follow as they do for a copy.
void SiteRun::writePage(ZynFileRun& run, const File& file) {
    const bool pageMoves = file.place != file.path;
    // Read once, from the file the run opened in the folder it holds: every look at the page's
    // bytes below is at these.
    const Read read = readFile(run, file, true);
    if (tookUnreadable(run, file, "page", read)) return;
    const std::string& bytes = read.bytes;
    // UTF-32 text reads as a page of a few characters in another charset: refused, as its
    // opening alone refuses it, before it is read.
    const std::string head = bytes.substr(0, 4096);
    if (ZynCharsetDetector::looksUtf32(head.data(), head.size())) {
        report_.unreadable.push_back(shown(file.path) + ": " + zynUtf32Reason());
        if (pageMoves) placeBytes(run, file, &read);
        return;
    }
    std::optional<CZynPageHost> page;
    const auto load = [&] {
        page.emplace(wide(file.path), wide(site_));
        // The sheets the page links are the run's to read and rewrite, each from the folder
        // it holds (writeSheet): the page's style data leaves their files unread, and the
        // page's own links to them are read from its markup.
        page->setReadsLinkedSheets(false);
        return page->load(bytes) && page->getDocument() && page->getDomUtil();
    };
    bool loaded = load();
    std::unique_ptr<CodeConv> readText = page->takeReadText();
    if (!loaded && page->docUtil().getLoadDeclarations().unreadFollowed().empty() && readText &&
        readText->GetCharset() == CodeConv::CHARSET_NONE && host_.undeclaredCharset) {
        // A page that declares no charset and that no charset reads is read in the one the
        // user named for such pages; every other page is read in its own.
        if (zynUndeclaredText(bytes.data(), bytes.size())) {
            const UndeclaredCharset given(host_.undeclaredCharset);
            loaded = load();
            readText = page->takeReadText();
            // Read so only where the page opened alone with that charset is: bytes it does
            // not read but for a few stray ones are text in another charset, which a page
            // written in the one named would declare falsely.
            const int invalid = readText ? readText->GetInvalidCount() : 0;
            const std::string charset = zynCharsetLabel(host_.undeclaredCharset);
            if (loaded && invalid > 0 && !CodeConv::FewIllFormed(invalid, static_cast<unsigned long>(bytes.size()))) {
                report_.unreadable.push_back(shown(file.path) + ": " + zynSequencesAre(std::size_t(invalid)) +
                                             " not valid " + charset + ": the page is not in " + charset);
                if (pageMoves) placeBytes(run, file, &read);
                return;
            }
            // And only where its bytes name no other charset: the reason is the one the page
            // opened alone is refused with, and where that names the charset given as the
            // fix, what declares the page so that the run reads it.
            if (loaded && !givenCharsetFits(bytes, host_.undeclaredCharset)) {
                std::string why = zynUndecodableReason(bytes.data(), bytes.size(), ZynReadingHints::SiteRun);
                if (why.find("--input-charset " + charset + " reads it") != std::string::npos)
                    why += "; the run reads a page in " + charset +
                           " only where its bytes are text in no other charset: zynedit PAGE --input-charset " +
                           charset + " --save declares it first";
                report_.unreadable.push_back(shown(file.path) + ": " + why);
                if (pageMoves) placeBytes(run, file, &read);
                return;
            }
        }
    }
    CZynPageHost& host = *page;
    if (!loaded) {
        // One page that is no text stops nothing: it travels byte for byte, and the report
        // names it, since its links could not be followed. The reason is the one the page
        // opened alone is refused with.
        const ZynDeclaredCharset& declared = host.docUtil().getLoadDeclarations();
        std::string why = "it could not be read as a page";
        const std::u16string unread = declared.unreadFollowed();
        if (!unread.empty()) {
            why = zynUnreadDeclarationReason(zynUtf16ToUtf8(unread));
        } else if (readText && readText->GetCharset() == CodeConv::CHARSET_NONE) {
            why = zynUndecodableReason(bytes.data(), bytes.size(), ZynReadingHints::SiteRun);
        }
        report_.unreadable.push_back(shown(file.path) + ": " + why);
        if (pageMoves) placeBytes(run, file, &read);
        return;
    }
    const unsigned long changesBefore = host.getDocument()->getChangeCount();
    const CString before = host.getDomUtil()->getSource(nullptr, false, false);
    const CString destUrl = Url::fromLocalPath(wide(file.place));

    std::vector<CString> linkedXml;
    // The page is saved and let go, never undone: a page of many links would otherwise keep
    // an undo record of every link written.
    host.getDocument()->enableRecord(false);
    const int pointed = zynRewriteLinksForPlace(host, destUrl, [&](const CString& target) {
        return placeOfTarget(target);
    }, nullptr, 0, keepsSource_ ? wide(placeOfAny_(site_)) : CString(), &linkedXml);
    for (const CString& named : linkedXml) flashContents_.insert(normal(fs::path(zynNativePath(named.GetString()))));
    if (!linkedUnreadFolder_.empty())
        throw RunFailure{"the page '" + shown(file.path) + "' links into the folder '" + shown(linkedUnreadFolder_) +
                         "', which cannot be read, so its links cannot be followed"};

    // A tree the rewrite did not change writes out as it did (a page that links to nothing
    // that moves, in a site of many): it is not written out again to be compared.
    if (host.getDocument()->getChangeCount() == changesBefore ||
        host.getDomUtil()->getSource(nullptr, false, false) == before) {
        // Nothing to rewrite: the page's bytes travel as they are.
        if (pageMoves) placeBytes(run, file, &read);
        return;
    }
    // What the opening changed (errors corrected, the HEAD dressed, an XHTML page formatted)
    // is written with the links: the page's source as opened, against its bytes as read.
    bool changedOnOpening = false;
    if (host.foundCharset() != CodeConv::CHARSET_EMPTY) {
        CodeConv again;
        // Read as the load read it: the places of a character at two codes marked as the
        // tree writes them.
        again.SetMarkCodePlaces(true);
        if (again.Import(bytes.data(), static_cast<unsigned long>(bytes.size()), host.foundCharset(), false))
            changedOnOpening = std::u16string_view(again.GetText(), again.GetLength()) !=
                               std::u16string_view(before.GetString(), std::size_t(before.GetLength()));
    }
    needFoldersFor(file.path, file.place);
    ZynPageFileSave request;
    request.path = wide(file.place);
    ZynPageFileSaved result;
    // UTF-8's byte-order mark or UTF-16's in either order: the page keeps it.
    const bool marked = head == "\xEF\xBB\xBF" || head.rfind("\xFF\xFE", 0) == 0 || head.rfind("\xFE\xFF", 0) == 0;
    if (!zynSavePageFile(host, request, marked, result)) {
        stopIfSwappedOrChanged(run);
        // The save names the file and its folder by their whole paths; the run's lines name
        // them from the site (or the copy).
        // A run takes no --charset: text the page's charset cannot hold is converted by a
        // run over the page alone first.
        std::string why = result.error;
        if (result.failure == zyndoc::PageSaveResult::UNMAPPABLE)
            why = result.problem + "; the run writes each page in its own charset: zynedit PAGE --save --charset UTF-8 "
                                   "writes it in UTF-8 first";
        for (const std::string& path : {file.place, parentOf(file.place)}) {
            const std::string whole = "'" + path + "'", named = "'" + shown(path) + "'";
            for (std::size_t at = 0; (at = why.find(whole, at)) != std::string::npos; at += named.size())
                why.replace(at, whole.size(), named);
        }
        throw RunFailure{why};
    }
    if (pageMoves) keepModeOf(file);
    // What the save rewrote in the HEAD (a charset declared for text it could not tell
    // otherwise), in the words of a page's own save.
    for (const std::string& note : result.notes) report_.notes.push_back("'" + shown(file.place) + "' " + note);
    // Written anew at its place, the page leaves its other names with the old bytes.
    if (pageMoves && !keepsSource_ && file.status.st_nlink > 1)
        report_.notes.push_back("'" + shown(file.path) + "' was moved without its other hard links (written anew for "
                                "its new place, the file they name keeps the page as it was)");
    report_.rewritten.push_back(shown(file.place) + " (" + std::to_string(pointed) +
                                (pointed == 1 ? " link to a moved file" : " links to moved files") +
                                (pageMoves ? ", written for its new place" : "") +
                                (changedOnOpening ? "; also changed on opening: error correction, HEAD dressing)" : ")"));
}

// A style sheet: its url() and @import references are pointed at the new places, and written
// for the sheet's own new place.
void SiteRun::writeSheet(ZynFileRun& run, const File& file) {
    const bool sheetMoves = file.place != file.path;
    const Read read = readFile(run, file, true);
    if (tookUnreadable(run, file, "style sheet", read)) return;
    zyncss::FileEncoding encoding;
    const std::u16string text = zyncss::decodeStyleSheet(read.bytes, u"", encoding);
    auto sheet = CCSSStyleSheet::Parse(text);
    if (!sheet) {
        if (sheetMoves) placeBytes(run, file, &read);
        return;
    }
    const CString owner = wide(file.path);
    const CString newOwner = wide(file.place);
    // A reference is written as the sheet can carry it: in ASCII unless the sheet declares
    // its charset, since a browser reads an undeclared sheet in the charset of each page.
    const int changed = zyncss::walkSheetFileUrls(
        *sheet, encoding, 0, [&](const zyncss::UrlSpot&, const std::u16string& url, std::u16string& replacement) {
                              const CString written(url);
                              const Url parsed(written);
                              if (written.IsEmpty() || written[0] == u'#') return false;
                              const CString scheme = parsed.get_element(zyn::URL_SCHEME);
                              if (!scheme.IsEmpty() && scheme.CompareNoCase(u"file") != 0) return false;
                              // The query and fragment stay as written.
                              CString tail;
                              const int cut = written.FindOneOf(u"?#");
                              if (cut >= 0) tail = written.Mid(cut);
                              const bool rootRelative = written[0] == u'/' && (written.GetLength() < 2 || written[1] != u'/');
                              // Root-relative references start from the site's folder.
                              const CString target =
                                  zyncss::localPathOf(zyncss::resolveAddress(written, owner, wide(site_)));
                              if (target.IsEmpty()) return false;
                              const std::string key = normal(fs::path(zynNativePath(target.GetString())));
                              if (linkedUnreadFolder_.empty()) linkedUnreadFolder_ = unreadFolderHolding(key);
                              std::string place = placeOf(key);
                              // In a copy every path of the site has its place in the copy, a
                              // folder's and a missing file's too: the copy never leads back.
                              if (place == key && keepsSource_ && isAtOrUnder(key, site_))
                                  place = normal(fs::path(placeOfAny_(key)));
                              if (place == key && !sheetMoves) return false;
                              // A reference that reaches the place as written needs no change.
                              const CString reached = zyncss::localPathOf(
                                  zyncss::resolveAddress(written, newOwner, wide(placeOfAny_(site_))));
                              if (!reached.IsEmpty() &&
                                  normal(fs::path(zynNativePath(reached.GetString()))) == place)
                                  return false;
                              CString text;
                              if (rootRelative) {
                                  // Written from the site's folder, as it was.
                                  if (!isUnder(place, site_)) return false;
                                  text = zyncss::referenceFrom(wide(site_ + "/"), wide(place));
                                  text = u"/" + text;
                              } else if (!scheme.IsEmpty()) {
                                  text = Url::fromLocalPath(wide(place));
                              } else {
                                  text = zyncss::referenceFrom(newOwner, wide(place));
                              }
                              if (text.IsEmpty()) return false;
                              text += tail;
                              if (text == written) return false;
                              replacement = text.str();
                              return true;
                          });
    if (!linkedUnreadFolder_.empty())
        throw RunFailure{"the style sheet '" + shown(file.path) + "' refers into the folder '" +
                         shown(linkedUnreadFolder_) + "', which cannot be read, so its references cannot be followed"};
    if (changed == 0) {
        if (sheetMoves) placeBytes(run, file, &read);
        return;
    }
    needFoldersFor(file.path, file.place);
    if (!zyncss::writeStyleSheetFile(newOwner, sheet->text(), encoding)) {
        stopIfSwappedOrChanged(run);
        throw RunFailure{"cannot write '" + shown(file.place) + "' (its charset could not be read back without loss, "
                         "or the disk refused it)"};
    }
    if (sheetMoves) keepModeOf(file);
    report_.rewritten.push_back(shown(file.place) + " (" + std::to_string(changed) +
                                (changed == 1 ? " reference)" : " references)"));
}

// A feed, channel file or Flash-contents file (one a page named): read as a page's save reads
// it, every link whose file changes place pointed at the new place, and written for the
// file's own place. The pages that link it only point their links at it: this is the one
// write of the file (over the bytes placed for it when it was `placed` before a page named it).
void SiteRun::writeLinkedXml(ZynFileRun& run, const File& file, bool flashContents, bool placed) {
    const bool fileMoves = file.place != file.path;
    if (flashContents) linkedXmlWritten_.insert(file.path);
    // Read once, from the file the run opened in the folder it holds; the file's reader reads
    // these bytes, not the path.
    const Read read = readFile(run, file, true);
    if (!placed && tookUnreadable(run, file, "linked file", read)) return;
    std::optional<ZynLentBytes> lent;
    if (read.error == 0) lent.emplace(file.path, read.bytes);
    ZynLinkedXmlFile linked(wide(file.path), wide(site_), flashContents);
    if (!linked.isRead()) {
        // XML that does not read travels byte for byte; its links could not be followed.
        report_.unchecked.push_back(shown(file.path) + ": " +
                                    (flashContents ? "a Flash-contents file" : "a feed or channel file") +
                                    " that could not be read as XML; its links were not checked");
        if (fileMoves && !placed) placeBytes(run, file, &read);
        return;
    }
    const int changed = linked.pointLinks(wide(file.place), keepsSource_ ? wide(placeOfAny_(site_)) : CString(),
                                          [&](const CString& target) { return placeOfTarget(target); });
    if (!linkedUnreadFolder_.empty())
        throw RunFailure{"the file '" + shown(file.path) + "' links into the folder '" + shown(linkedUnreadFolder_) +
                         "', which cannot be read, so its links cannot be followed"};
    if (changed == 0) {
        if (fileMoves && !placed) placeBytes(run, file, &read);
        return;
    }
    // A file the run renames into place (another user's) cannot be written anew.
    if (renamed_.count(file.path))
        throw RunFailure{"cannot write '" + shown(file.place) + "' for its new place: it is another user's file, "
                         "which this user may only rename"};
    needFoldersFor(file.path, file.place);
    // Written over what the run placed there already, if anything.
    if (!linked.save(wide(file.place)))
        throw RunFailure{"cannot write '" + shown(file.place) + "' (its charset could not hold its text, or the disk refused "
                         "it)"};
    if (fileMoves) keepModeOf(file);
    report_.rewritten.push_back(shown(file.place) + " (" + std::to_string(changed) + (changed == 1 ? " link" : " links") +
                                (fileMoves ? ", written for its new place)" : ")"));
}

void SiteRun::stopWhenAsked() const {
    if (const int signal = host_.stopSignal ? host_.stopSignal() : 0)
        throw RunFailure{std::string("stopped by ") + zynHeldSignalName(signal) + " before anything was put in place", signal};
}

void SiteRun::write(ZynFileRun& run) {
    // Each file and link is met where it is and, when it travels or is rewritten, where it goes.
    run.expect(2 * (files_.size() + links_.size()));
    // Every folder of the site as the walk listed it: a page added anywhere meanwhile (a new
    // page linking into what moves would keep the old links) stops the run.
    for (const auto& [folder, names] : listed_) run.watchFolder(wide(folder), names);
    // Every folder that changes place is made, empty ones too; in a move the old one goes at
    // the end, so the folder holding it must let it go.
    for (const Folder& folder : folders_) {
        if (folder.place == folder.path) continue;
        // A file saved into a folder that travels while the run works would stay behind.
        run.watchFolder(wide(folder.path));
        if (!keepsSource_) needWritableFolder(parentOf(folder.path), folder.path, true);
        makeFolder(folder.place, folder.place);
    }
    // Every symbolic link met as one before any page is read: a page naming a file through
    // it reads nothing the link leads to, and the link is no folder swapped.
    for (const Link& link : links_) run.watch(wide(link.path));
    for (const File& file : files_) {
        // Before the run first reads it: an edit saved meanwhile stops the run at its end
        // instead of being overwritten by what the run read.
        run.watch(wide(file.path));
        switch (file.kind) {
        case FileKind::Page: writePage(run, file); break;
        case FileKind::Sheet: writeSheet(run, file); break;
        case FileKind::LinkedXml: writeLinkedXml(run, file); break;
        case FileKind::ServerPage:
            report_.unchecked.push_back(shown(file.path) + ": " + serverPageKind(file.path) +
                                        ", which only the server makes into HTML; its links were not checked");
            if (file.place != file.path) placeBytes(run, file);
            break;
        case FileKind::Special:
            if (keepsSource_) {
                report_.leftOut.push_back(shown(file.path) + ": " + specialKind(file.status.st_mode) +
                                          ", which a copy does not make (it holds files, folders and symbolic links)");
                continue;
            }
            if (file.place != file.path) placeBytes(run, file);
            break;
        case FileKind::Other:
            if (flashContents_.count(file.path)) writeLinkedXml(run, file, true);
            else if (file.place != file.path) placeBytes(run, file);
            break;
        }
        if (run.failed()) {
            stopIfSwappedOrChanged(run);
            const std::string where = shown(run.refused().empty() ? file.place : zynNativePath(run.refused().back().GetString()));
            throw RunFailure{"cannot write '" + where + "': outside the site and the destination"};
        }
        stopWhenAsked();
        if (file.place == file.path) continue;
        if (keepsSource_) {
            report_.copied.push_back(shown(file.path) + " -> " + shown(file.place));
        } else {
            if (!renamed_.count(file.path) && !run.removeAtEnd(wide(file.path)))
                throw RunFailure{"cannot remove '" + shown(file.path) + "'"};
            report_.moved.push_back(shown(file.path) + " -> " + shown(file.place));
        }
    }
    // The Flash-contents files met before the page that named them: written now, over the
    // bytes placed for them.
    for (const File& file : files_) {
        if (file.kind != FileKind::Other || !flashContents_.count(file.path) || linkedXmlWritten_.count(file.path))
            continue;
        writeLinkedXml(run, file, true, true);
        if (run.failed()) throw RunFailure{"cannot write '" + shown(file.place) + "': outside the site and the destination"};
        stopWhenAsked();
    }
    for (const Link& link : links_) {
        run.watch(wide(link.path));
        writeLink(run, link);
        if (run.failed()) throw RunFailure{"cannot write '" + shown(link.place) + "': outside the site and the destination"};
    }
    stopWhenAsked();
}


}  // namespace zynlinks
