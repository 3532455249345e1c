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
    std::string error;                   // one line naming the file, when the run failed
};

// Moves the folder `from` of the site at `siteFolder` to `to` (both inside the site; a
// relative path is taken from the site's folder): every file under `from` goes to the same
// place under `to`, the moved pages and sheets are rewritten for their new places, and every
// other page and sheet of the site that links into `from` is rewritten to link to the new
// places. A page that cannot be read moves unchanged and is listed in report.unreadable.
// Nothing is replaced: a file already at a new place fails the run. False, with
// report.error, when the run failed and nothing changed.
bool moveSiteFolder(const CString& siteFolder, const CString& from, const CString& to, SiteRunReport& report);

// Copies every file of the site into `dest` (a folder outside the site, made when missing)
// keeping its folders, and rewrites the copies so that no link leads back into the site:
// links between the site's files lead to the copies (a page that cannot be read is copied
// unchanged and listed in report.unreadable). The site itself is not written.
bool copySite(const CString& siteFolder, const CString& dest, SiteRunReport& report);

// Prints a report: one line per moved, copied, rewritten, refused and unreadable file.
void printSiteReport(const SiteRunReport& report, CliOutput& out);

}  // namespace zynedit
