// Site-wide runs of the command-line host: a folder of pages moved to another folder of the
// site, or the whole site copied to another folder, every link still leading where it led.
//
// Each run is one write run (platform/files/FileRun.h): the rewritten pages and style
// sheets, the copies and the removals of the old places land together at the end, or, on
// any failure, nothing of the site changes (the folders the run made are taken away
// again). Pages are read and rewritten by the page rewriter of the links library, one at a
// time; style-sheet files are rewritten once each, on their own. Symbolic links are never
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
// lands. A run's journal names what it makes, so that the next run clears what a run killed
// outright left (platform/files/RunJournal.h).
#pragma once

#include "platform/windows/CString.h"

#include "tools/CliOutput.h"
#include <string>
#include <vector>

namespace zynedit {

struct SiteRunReport {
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
};

// Moves the folder `from` of the site at `siteFolder` to `to` (both inside the site; a
// relative path is taken from the site's folder): every file under `from` goes to the same
// place under `to`, the moved pages and sheets are rewritten for their new places, and every
// other page and sheet of the site that links into `from` is rewritten to link to the new
// places. A page that cannot be read moves unchanged and is listed in report.unreadable.
// Nothing is replaced: a file already at a new place fails the run; a folder already at the
// new place takes the files in beside its own, and report.notes says so. `from` may name a
// file or a symbolic link as well: a link moves itself, re-pointed to reach what it reached. False, with
// report.error, when the run failed and nothing changed.
bool moveSiteFolder(const CString& siteFolder, const CString& from, const CString& to, SiteRunReport& report);

// Copies every file of the site into `dest` (a folder outside the site, made when missing)
// keeping its folders, and rewrites the copies so that no link leads back into the site:
// links between the site's files lead to the copies (a page that cannot be read is copied
// unchanged and listed in report.unreadable). The site itself is not written.
bool copySite(const CString& siteFolder, const CString& dest, SiteRunReport& report);

// Prints a report: one line per note, moved, copied, rewritten, refused, left-out, unreadable
// and unchecked file.
void printSiteReport(const SiteRunReport& report, CliOutput& out);

}  // namespace zynedit
