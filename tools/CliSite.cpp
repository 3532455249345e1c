// Site-wide runs of the command-line host: moving a folder of the site, copying the site.
#include "tools/CliSite.h"

#include "editing/DomUtil.h"
#include "platform/common/CodeConv.h"
#include "platform/common/Url.h"
#include "platform/css/CCSSStyleSheet.h"
#include "platform/css/CssFileIO.h"
#include "platform/css/CssLocation.h"
#include "platform/css/CssUrlWalk.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/FileOps.h"
#include "platform/files/FileRun.h"
#include "platform/files/FileStatus.h"
#include "tools/CliEnvironment.h"
#include "tools/CliHost.h"
#include "tools/CliLinks.h"
#include "tools/CliSave.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <system_error>

namespace zynedit {

namespace fs = std::filesystem;

namespace {

// Why a run stops: the one line that names the file.
struct RunFailure {
    std::string reason;
};

enum class FileKind { Page, Sheet, Other };

FileKind kindOf(const fs::path& path) {
    std::string ext = path.extension().string();
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (ext == ".html" || ext == ".htm" || ext == ".xhtml" || ext == ".shtml") return FileKind::Page;
    if (ext == ".css") return FileKind::Sheet;
    return FileKind::Other;
}

std::string normal(const fs::path& path) {
    std::string s = path.lexically_normal().string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

bool isUnder(const std::string& path, const std::string& folder) {
    if (folder == "/") return true;
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

bool hiddenName(const fs::path& path) {
    const std::string name = path.filename().string();
    return !name.empty() && name[0] == '.';
}

// The local path a link's target names, in the form the run keys its files by; empty for
// a target that is no local file.
std::string localKey(const CString& target) {
    if (target.IsEmpty()) return {};
    const CString local = Url::toLocalPath(Url(target).get_url_woparams());
    if (local.IsEmpty()) return {};
    return normal(fs::path(zynNativePath(local.GetString())));
}

CString wide(const std::string& native) { return zynFromNativePath(native); }

// The run over one site: which file goes where, and the writes that put them there.
class SiteRun {
public:
    SiteRun(const std::string& site, SiteRunReport& report, bool keepsSource)
        : site_(site), report_(report), keepsSource_(keepsSource) {}

    // Lists the site's files; `placeOf` gives each file's new place (or the same path).
    template <typename Place>
    void plan(Place&& placeOf);
    // Makes sure nothing waits at a new place.
    void checkTargets() const;
    // Writes everything inside the write run; throws RunFailure.
    void write(ZynFileRun& run);
    // Takes the folders the run made away again (after a failed run).
    void removeMadeFolders();
    // Flushes the folders that hold the folders the run made (the run itself flushed every
    // folder it wrote a file in).
    void syncMadeFolders() const;
    // After a move: the folders left empty under `folder` go.
    void removeEmptyFolders(const std::string& folder);

    const std::string& site() const { return site_; }

private:
    struct File {
        std::string path;   // where it is
        std::string place;  // where it goes (the same path when it stays)
        FileKind kind;
    };
    // A symbolic link of the site: it moves or is copied as a link, re-pointed when what it
    // leads to inside the site changes place.
    struct Link {
        std::string path;
        std::string place;
        std::string text;     // as it stands
        std::string newText;  // as it is written at place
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
    void pointLinks(const std::function<std::string(const std::string&)>& placeOfAny);
    void writeLink(ZynFileRun& run, const Link& link);
    void makeFolderFor(const std::string& target);
    void writePage(const File& file);
    void writeSheet(const File& file);
    void copyBytes(const File& file);
    std::string shown(const std::string& path) const;

    std::string site_;
    SiteRunReport& report_;
    bool keepsSource_;
    std::vector<File> files_;
    std::vector<Link> links_;
    std::map<std::string, std::string> places_;  // only the files (and links) that change place
    std::vector<std::string> madeFolders_;
};

template <typename Place>
void SiteRun::plan(Place&& placeOf) {
    std::error_code ec;
    fs::recursive_directory_iterator it(site_, fs::directory_options::none, ec), end;
    if (ec) throw RunFailure{"cannot read the site folder '" + site_ + "': " + ec.message()};
    for (; it != end; it.increment(ec)) {
        if (ec) throw RunFailure{"cannot read the site folder '" + site_ + "': " + ec.message()};
        const fs::path path = it->path();
        const fs::file_status status = it->symlink_status(ec);
        // Hidden files and folders (settings, version control) are not the site's pages:
        // they stay where they are.
        if (hiddenName(path)) {
            if (fs::is_directory(status)) it.disable_recursion_pending();
            report_.refused.push_back(shown(path.string()) + ": a hidden file, left alone");
            continue;
        }
        if (fs::is_symlink(status)) {
            // Never followed (the iterator does not go into a linked folder): the link
            // itself goes, as a link.
            std::error_code readError;
            const fs::path text = fs::read_symlink(path, readError);
            if (readError || text.empty()) {
                report_.refused.push_back(shown(path.string()) + ": a symbolic link that cannot be read, left alone");
                continue;
            }
            Link link{normal(path), {}, text.string(), {}};
            link.place = normal(fs::path(placeOf(link.path)));
            if (link.place != link.path) places_.emplace(link.path, link.place);
            links_.push_back(link);
            continue;
        }
        if (!fs::is_regular_file(status)) continue;
        File file{normal(path), {}, kindOf(path)};
        file.place = normal(fs::path(placeOf(file.path)));
        if (file.place != file.path) places_.emplace(file.path, file.place);
        files_.push_back(file);
    }
    std::sort(files_.begin(), files_.end(), [](const File& a, const File& b) { return a.path < b.path; });
    std::sort(links_.begin(), links_.end(), [](const Link& a, const Link& b) { return a.path < b.path; });
    pointLinks(placeOf);
}

// What each link is to hold at its place: a link to a file or folder of the site leads to
// where that goes, in the form it was written (relative, or absolute); a link to anything
// outside the site keeps leading there. A site copied is never linked back into.
void SiteRun::pointLinks(const std::function<std::string(const std::string&)>& placeOfAny) {
    for (Link& link : links_) {
        const fs::path text(link.text);
        const std::string reached =
            normal(text.is_absolute() ? text : fs::path(link.path).parent_path() / text);
        const bool inside = reached == site_ || isUnder(reached, site_);
        std::string now = inside ? normal(fs::path(placeOfAny(reached))) : reached;
        // A link to a file that is itself a link (or lies under a linked folder) goes where
        // that link goes.
        if (inside && now == reached) now = placeOf(reached);
        if (!text.is_absolute()) {
            const fs::path relative = fs::path(now).lexically_relative(fs::path(link.place).parent_path());
            link.newText = relative.empty() ? now : relative.string();
        } else {
            link.newText = now;
        }
        if (link.place == link.path && link.newText == normal(fs::path(link.text))) link.newText = link.text;
    }
}

void SiteRun::writeLink(ZynFileRun& run, const Link& link) {
    const bool moves = link.place != link.path;
    if (!moves && link.newText == link.text) return;
    makeFolderFor(link.place);
    if (!run.linkAtEnd(wide(link.place), link.newText))
        throw RunFailure{"cannot make the symbolic link '" + link.place + "': " + std::strerror(errno ? errno : EIO)};
    if (link.newText != link.text)
        report_.rewritten.push_back(shown(link.place) + " (symbolic link, now to " + link.newText + ")");
    if (!moves) return;
    if (keepsSource_) {
        report_.copied.push_back(shown(link.path) + " -> " + shown(link.place));
    } else {
        if (!run.removeAtEnd(wide(link.path))) throw RunFailure{"cannot remove '" + link.path + "'"};
        report_.moved.push_back(shown(link.path) + " -> " + shown(link.place));
    }
}

std::string SiteRun::shown(const std::string& path) const {
    return isUnder(path, site_) ? path.substr(site_.size() + 1) : path;
}

void SiteRun::checkTargets() const {
    for (const auto& [from, to] : places_) {
        struct stat st {};
        if (::lstat(to.c_str(), &st) == 0)
            throw RunFailure{"'" + to + "' already exists (nothing is replaced)"};
    }
}

void SiteRun::makeFolderFor(const std::string& target) {
    const fs::path folder = fs::path(target).parent_path();
    std::vector<fs::path> missing;
    for (fs::path p = folder; !p.empty() && p != p.root_path(); p = p.parent_path()) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) throw RunFailure{"cannot write '" + target + "': '" + p.string() + "' is not a folder"};
            break;
        }
        missing.push_back(p);
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        ZynFileRun* run = ZynFileRun::current();
        if (run && !run->allows(wide(it->string())))
            throw RunFailure{"cannot write '" + target + "': outside the site and the destination"};
        if (::mkdir(it->c_str(), 0777) != 0)
            throw RunFailure{"cannot make the folder '" + it->string() + "': " + std::strerror(errno)};
        madeFolders_.push_back(it->string());
    }
}

void SiteRun::syncMadeFolders() const {
    for (const std::string& folder : madeFolders_)
        zynSyncFolder(wide(fs::path(folder).parent_path().string()).GetString());
}

void SiteRun::removeMadeFolders() {
    for (auto it = madeFolders_.rbegin(); it != madeFolders_.rend(); ++it) ::rmdir(it->c_str());
    madeFolders_.clear();
}

void SiteRun::removeEmptyFolders(const std::string& folder) {
    std::vector<std::string> folders;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_directory(ec) && !it->is_symlink(ec)) folders.push_back(it->path().string());
    std::sort(folders.begin(), folders.end(), [](const std::string& a, const std::string& b) { return a > b; });
    for (const std::string& f : folders) ::rmdir(f.c_str());
    ::rmdir(folder.c_str());
}

void SiteRun::copyBytes(const File& file) {
    makeFolderFor(file.place);
    if (!ZynCopyFile(wide(file.path).GetString(), wide(file.place).GetString(), 1, 0))
        throw RunFailure{"cannot write '" + file.place + "': " + std::strerror(errno ? errno : EIO)};
}

// A page: read by the page rewriter; every link whose file changes place is pointed at the
// new place, and a page that itself changes place has all its links written for it. The
// new places go to the rewriter as the site layer's outcome of a save list, one item per
// file, so that roll-over images, style data and linked files follow as they do for a copy.
void SiteRun::writePage(const File& file) {
    const bool pageMoves = file.place != file.path;
    CliHost host(wide(file.path), wide(site_));
    if (!host.load() || !host.getDocument() || !host.getDomUtil()) {
        // One page that is no text stops nothing: it travels byte for byte, and the report
        // names it, since its links could not be followed.
        const auto read = host.takeReadText();
        report_.unreadable.push_back(
            shown(file.path) + ": " +
            (read && read->GetCharset() == CodeConv::CHARSET_NONE
                 ? "no charset reads its bytes (binary data, or too many bytes valid in none)"
                 : "it could not be read as a page"));
        if (pageMoves) copyBytes(file);
        return;
    }
    const CString before = host.getDomUtil()->getSource(nullptr, false, false);
    const CString destUrl = Url::fromLocalPath(wide(file.place));

    const int pointed = rewriteLinksForPlace(host, destUrl, [&](const CString& target) {
        const std::string key = localKey(target);
        const std::string place = key.empty() ? key : placeOf(key);
        return place == key ? CString() : Url::fromLocalPath(wide(place));
    });

    const CString after = host.getDomUtil()->getSource(nullptr, false, false);
    if (after == before) {
        // Nothing to rewrite: the page's bytes travel as they are.
        if (pageMoves) copyBytes(file);
        return;
    }
    makeFolderFor(file.place);
    SaveRequest request;
    request.path = wide(file.place);
    SaveResult result;
    std::string head;
    {
        std::ifstream in(file.path, std::ios::binary);
        char bytes[3] = {};
        in.read(bytes, 3);
        head.assign(bytes, size_t(in.gcount()));
    }
    if (!savePage(host, request, head == "\xEF\xBB\xBF", result)) throw RunFailure{result.error};
    report_.rewritten.push_back(shown(file.place) + " (" + std::to_string(pointed) + " links to moved files" +
                                (pageMoves ? ", written for its new place)" : ")"));
}

// A style sheet: its url() and @import references are pointed at the new places, and written
// for the sheet's own new place.
void SiteRun::writeSheet(const File& file) {
    const bool sheetMoves = file.place != file.path;
    std::u16string text;
    zyncss::FileEncoding encoding;
    if (!zyncss::readStyleSheetFile(wide(file.path), u"", text, encoding)) {
        if (sheetMoves) copyBytes(file);
        return;
    }
    auto sheet = CCSSStyleSheet::Parse(text);
    if (!sheet) {
        if (sheetMoves) copyBytes(file);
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
                              const std::string place = placeOf(key);
                              if (place == key && !sheetMoves) return false;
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
    if (changed == 0) {
        if (sheetMoves) copyBytes(file);
        return;
    }
    makeFolderFor(file.place);
    if (!zyncss::writeStyleSheetFile(newOwner, sheet->text(), encoding))
        throw RunFailure{"cannot write '" + file.place + "' (its charset could not be read back without loss, "
                         "or the disk refused it)"};
    report_.rewritten.push_back(shown(file.place) + " (" + std::to_string(changed) + " references)");
}

void SiteRun::write(ZynFileRun& run) {
    for (const File& file : files_) {
        switch (file.kind) {
        case FileKind::Page: writePage(file); break;
        case FileKind::Sheet: writeSheet(file); break;
        case FileKind::Other:
            if (file.place != file.path) copyBytes(file);
            break;
        }
        if (run.failed()) {
            const std::string where = run.refused().empty() ? file.place : run.refused().back().toUtf8();
            throw RunFailure{"cannot write '" + where + "': outside the site and the destination"};
        }
        if (file.place == file.path) continue;
        if (keepsSource_) {
            report_.copied.push_back(shown(file.path) + " -> " + shown(file.place));
        } else {
            if (!run.removeAtEnd(wide(file.path))) throw RunFailure{"cannot remove '" + file.path + "'"};
            report_.moved.push_back(shown(file.path) + " -> " + shown(file.place));
        }
    }
    for (const Link& link : links_) {
        writeLink(run, link);
        if (run.failed()) throw RunFailure{"cannot write '" + link.place + "': outside the site and the destination"};
    }
}

std::string canonicalFolder(const CString& folder, const std::string& what) {
    std::error_code ec;
    const fs::path path = fs::canonical(fs::path(zynNativePath(folder.GetString())), ec);
    if (ec || !fs::is_directory(path)) throw RunFailure{"the " + what + " '" + folder.toUtf8() + "' is no folder"};
    return normal(path);
}

// A folder given for a run inside the site: relative paths are read from the site's folder.
std::string folderInSite(const std::string& site, const CString& given) {
    const std::string native = zynNativePath(given.GetString());
    if (native.empty()) throw RunFailure{"no folder given"};
    fs::path path = fs::path(native).is_absolute() ? fs::path(native) : fs::path(site) / native;
    std::error_code ec;
    path = fs::weakly_canonical(path, ec);
    if (ec) throw RunFailure{"cannot read the folder '" + native + "': " + ec.message()};
    return normal(path);
}

// Runs the writes of a planned run and lands them; the report says what went where.
bool land(SiteRun& plan, const std::vector<CString>& roots, SiteRunReport& report) {
    ZynFileRun run(roots);
    try {
        plan.checkTargets();
        {
            ZynFileRunScope scope(run);
            plan.write(run);
        }
        if (!run.commit()) {
            std::string why = "the files could not be put in place";
            if (!run.refused().empty()) why = "'" + run.refused().back().toUtf8() + "' changed meanwhile or could not be written";
            throw RunFailure{"nothing written: " + why};
        }
        plan.syncMadeFolders();
        // What the library declined to write for the run (a linked file it may not replace).
        for (const CString& path : run.refused()) report.refused.push_back(path.toUtf8() + ": not written");
    } catch (const RunFailure& failure) {
        run.discard();
        plan.removeMadeFolders();
        report.moved.clear();
        report.copied.clear();
        report.rewritten.clear();
        report.unreadable.clear();
        report.error = failure.reason;
        return false;
    }
    return true;
}

}  // namespace

bool moveSiteFolder(const CString& siteFolder, const CString& from, const CString& to, SiteRunReport& report) {
    report = SiteRunReport();
    try {
        const std::string site = canonicalFolder(siteFolder, "site folder");
        const std::string source = folderInSite(site, from);
        const std::string target = folderInSite(site, to);
        if (!isUnder(source, site)) throw RunFailure{"'" + source + "' is not inside the site"};
        if (!isUnder(target, site)) throw RunFailure{"'" + target + "' lies outside the site"};
        struct stat st {};
        if (::lstat(source.c_str(), &st) != 0 || !(S_ISDIR(st.st_mode) || S_ISREG(st.st_mode)))
            throw RunFailure{"'" + source + "' is no folder or file of the site"};
        if (S_ISREG(st.st_mode)) {
            // One page or file: moved into a folder that is there, else to the name given;
            // the pages linking to it are rewritten as for a folder.
            std::string place = target;
            struct stat at {};
            if (::stat(target.c_str(), &at) == 0 && S_ISDIR(at.st_mode))
                place = normal(fs::path(target) / fs::path(source).filename());
            if (place == source) throw RunFailure{"'" + place + "' is where the file already is"};
            SiteRun plan(site, report, false);
            plan.plan([&](const std::string& path) { return path == source ? place : path; });
            return land(plan, {wide(site)}, report);
        }
        if (target == source || isUnder(target, source))
            throw RunFailure{"'" + target + "' lies inside the folder moved"};
        SiteRun plan(site, report, false);
        plan.plan([&](const std::string& path) {
            if (path == source) return target;  // a link to the folder moved
            return isUnder(path, source) ? target + path.substr(source.size()) : path;
        });
        if (!land(plan, {wide(site)}, report)) return false;
        plan.removeEmptyFolders(source);
        return true;
    } catch (const RunFailure& failure) {
        report.error = failure.reason;
        return false;
    }
}

bool copySite(const CString& siteFolder, const CString& dest, SiteRunReport& report) {
    report = SiteRunReport();
    try {
        const std::string site = canonicalFolder(siteFolder, "site folder");
        const std::string native = zynNativePath(dest.GetString());
        if (native.empty()) throw RunFailure{"no destination folder given"};
        std::error_code ec;
        const std::string target = normal(fs::weakly_canonical(fs::absolute(fs::path(native)), ec));
        if (ec) throw RunFailure{"cannot read the destination '" + native + "': " + ec.message()};
        if (target == site || isUnder(target, site))
            throw RunFailure{"the destination '" + target + "' lies inside the site"};
        if (isUnder(site, target)) throw RunFailure{"the site lies inside the destination '" + target + "'"};
        struct stat st {};
        if (::lstat(target.c_str(), &st) == 0 && !S_ISDIR(st.st_mode))
            throw RunFailure{"the destination '" + target + "' is not a folder"};
        SiteRun plan(site, report, true);
        plan.plan([&](const std::string& path) { return target + path.substr(site.size()); });
        // The destination and the folders above it may be missing: the run makes them, and
        // takes them away again when it fails; it writes nowhere else.
        std::vector<std::string> made;
        for (fs::path p = target; !p.empty() && p != p.root_path() && ::lstat(p.c_str(), &st) != 0; p = p.parent_path())
            made.push_back(p.string());
        for (auto it = made.rbegin(); it != made.rend(); ++it) {
            if (::mkdir(it->c_str(), 0777) == 0) continue;
            const std::string why = std::strerror(errno);
            for (auto back = std::next(it).base(); back != made.end(); ++back) ::rmdir(back->c_str());
            throw RunFailure{"cannot make the folder '" + *it + "': " + why};
        }
        const std::vector<CString> roots = {wide(target)};
        const bool ok = land(plan, roots, report);
        if (!ok)
            for (const std::string& folder : made) ::rmdir(folder.c_str());
        else
            for (const std::string& folder : made) zynSyncFolder(wide(fs::path(folder).parent_path().string()).GetString());
        return ok;
    } catch (const RunFailure& failure) {
        report.error = failure.reason;
        return false;
    }
}

void printSiteReport(const SiteRunReport& report, CliOutput& out) {
    for (const std::string& line : report.moved) out << "  moved: " << line << "\n";
    for (const std::string& line : report.copied) out << "  copied: " << line << "\n";
    for (const std::string& line : report.rewritten) out << "  rewrote: " << line << "\n";
    for (const std::string& line : report.refused) out << "  refused: " << line << "\n";
    for (const std::string& line : report.unreadable) out << "  unreadable: " << line << "\n";
}

}  // namespace zynedit
