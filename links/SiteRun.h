// Site-wide runs: a folder of pages moved to another folder of the site, or the whole site
// copied to another folder, every link still leading where it led. Every host that moves or
// copies a site runs them here, and prints their reports in the same words (zynSiteRunLines).
//
// Each run is one write run (platform/files/FileRun.h): the rewritten pages and style
// sheets, the copies and the removals of the old places land together at the end, or, on
// any failure, nothing of the site changes (the folders the run made are taken away
// again). Pages are read and rewritten by the page rewriter of the links library, one at a
// time; style-sheet files, feeds and channel files are rewritten once each, on their own
// (a page's link to a feed is only pointed at where the feed goes). Symbolic links are never
// followed: each moves or is copied as a link, re-pointed when what it leads to inside the
// site changes place (a link to outside keeps its target). Every folder written is flushed
// to the disk before a run is reported done.
//
// Every entry of a folder travels with it, hidden ones too. A file a move does not rewrite
// is the same file under its new name (its mode, owner and bytes as they were, whatever it
// is: a FIFO or a socket moves as well); a page rewritten for its new place keeps the mode,
// and where this user may give them the owner and group, of the page it replaces; a folder
// made for a folder keeps its mode. A folder that cannot be read stops the run before
// anything is written unless nothing of it moves and no page links into it. A run holds an
// advisory lock on the site's whole tree: a second run on it, inside it or on a folder holding
// it is refused meanwhile. Each file is watched from before the run first reads it, and each
// folder that travels: a page saved or a file added meanwhile stops the run before anything
// lands. A file is read once, from the file the run opens in the folders it holds (never
// through a symbolic link), and the stamp compared before the landing is that file's. A run's journal names what it makes, so that the next run clears what a run killed
// outright left (platform/files/RunJournal.h).
//
// The site's folder, and a copy's destination, are opened once, as named (a link the user
// named is the user's own choice); every folder in them is reached from that handle one name
// at a time without following a link, and whether the destination lies in the site, or two
// names are one folder, is told by the folders' device and inode, never by resolving a path.
// A symbolic link where the run met a folder is a link: carried as one, or the run stops
// naming the folder, and nothing it leads to is opened.
//
// A run needs of its host only the documented set-up (examples/host): what it needs besides,
// the style data of pages read with their links and the bytes of a page that are not valid in
// its charset kept as they were, it makes for itself for its own length (SiteRunSettings.h).
#pragma once

#include "platform/windows/CString.h"

#include <functional>
#include <string>
#include <vector>

struct ZynSiteRunReport {
    std::vector<std::string> moved;      // "old -> new"
    std::vector<std::string> copied;     // "old -> new"
    std::vector<std::string> rewritten;  // "file (n links)"
    std::vector<std::string> refused;    // "file: why"
    // Pages that could not be read ("file: why"): they moved or were copied byte for byte and
    // their links were not checked.
    std::vector<std::string> unreadable;
    // Files and folders whose links were not checked for another reason ("file: why"): server
    // pages (PHP, ASP, JSP), which only the server makes into HTML, and folders outside what
    // moves that could not be read.
    std::vector<std::string> unchecked;
    // What a copy does not make ("file: what it is"): FIFOs, sockets and devices.
    std::vector<std::string> leftOut;
    // Lines the user should read before the rest: a move into a folder that is there already,
    // an owner that could not be kept.
    std::vector<std::string> notes;
    // What a run on the site that was killed outright left, taken away before this run began
    // ("removed ..."); kept when this run fails.
    std::vector<std::string> cleared;
    std::string error;                   // one line naming the file, when the run failed
    int signal = 0;                      // the signal that stopped the run, when one did

    // Whether the links of every page were checked: no page that could not be read, no
    // server page, no folder that could not be read.
    bool allChecked() const { return unreadable.empty() && unchecked.empty(); }
};

// What a run asks of the host that starts it.
struct ZynSiteRunHost {
    // The signal that asks the run to stop, or 0: asked after each file the run has written
    // and before anything lands. A host that holds the signals ending the program answers the
    // one that came meanwhile; the run then takes away what it made and answers false with
    // report.signal set, and the host lets the signal through. Empty: nothing stops a run.
    std::function<int()> stopSignal;
    // The charset (a CodeConv code) a page is read in when it declares none and no charset
    // reads its bytes (an undeclared page of Latin-1 letters): the user's word for such pages,
    // taken where their bytes are text in no other charset detection names, and not UTF-8 but
    // for a few stray bytes (unless it is UTF-8). Every other page is read in its own charset
    // and keeps it. 0, or a page of another charset: such a page is listed as unreadable and
    // travels byte for byte.
    int undeclaredCharset = 0;
};

// Moves the folder `from` of the site at `siteFolder` to `to` (both inside the site; a
// relative path is taken from the site's folder): every file under `from` goes to the same
// place under `to`, the moved pages, sheets, feeds and channel files are rewritten for their
// new places, and every other one of the site that links into `from` is rewritten to link to
// the new places. A page that cannot be read moves unchanged and is listed in report.unreadable.
// Nothing is replaced: a file already at a new place fails the run; a folder already at the
// new place takes the files in beside its own, and report.notes says so. `from` may name a
// file or a symbolic link as well: a link moves itself, re-pointed to reach what it reached. False, with
// report.error, when the run failed and nothing changed.
bool zynMoveSiteFolder(const CString& siteFolder, const CString& from, const CString& to, ZynSiteRunReport& report,
                       const ZynSiteRunHost& host = ZynSiteRunHost());

// Copies every file of the site into `dest` (a folder outside the site, made when missing)
// keeping its folders, and rewrites the copies so that no link leads back into the site:
// links between the site's files lead to the copies (a page that cannot be read is copied
// unchanged and listed in report.unreadable). The site itself is not written.
bool zynCopySite(const CString& siteFolder, const CString& dest, ZynSiteRunReport& report,
                 const ZynSiteRunHost& host = ZynSiteRunHost());

// The lines a host prints of a run's report, each without its line end: one per cleared,
// note, moved, copied, rewritten, refused, left-out, unreadable and not-checked file
// ("  moved: a.html -> b/a.html"), then, for a run that landed (`done`), the count of the
// files placed and rewritten with what was not checked ("  3 files placed, 1 rewritten").
// The site's files are named from the site's folder, a copy's from the copy's folder.
std::vector<std::string> zynSiteRunLines(const ZynSiteRunReport& report, bool done);

// Why a run failed, in one sentence ending with what became of the site ("... (nothing
// changed)").
std::string zynSiteRunFailure(const ZynSiteRunReport& report);
