// The command-line host's save: the library's save of a page host's page
// (document/PageFileSave.h) with the read-back check of a page saved right after opening.
#pragma once

#include "document/PageFileSave.h"
#include "platform/windows/CString.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace zynedit {

struct KnownEdit;

class CliHost;

// The read-back check of a page saved right after opening, made by the save itself: the
// bytes written are compared, as they go, with the page's file as it was read. It holds
// only while the save writes the tree as it was opened: when the save's own HEAD
// rewriting changed the tree, `changed` is called before anything is written (for the
// caller to look at the page as it was) and nothing is compared.
struct SaveCheck {
    std::FILE* file = nullptr;  // the page's file, compared from its start
    std::function<void()> changed;
    // The whole page was written and compared, and the bytes settle it: bytes that differ in a
    // charset where characters share bytes (comparesText) leave it false, for the caller to
    // compare the texts.
    bool compared = false;
    bool same = false;  // and its bytes are the file's
    // The edits made since the opening, in the page's order: the only differences allowed.
    const std::vector<KnownEdit>* edits = nullptr;
    bool holdsNul = false;  // the page holds U+0000: the save stopped, nothing was written
};

struct SaveRequest : ZynPageFileSave {
    bool copyFiles = false;       // into another folder: copy the files the page needs along
    SaveCheck* check = nullptr;   // the read-back check to make while writing, if any
    std::string charsetAsked;     // the charset's name as --charset gave it
};

using SaveResult = ZynPageFileSaved;

// Writes the page whole or not at all (a temporary file beside the target, then a rename).
// `readWithBom`: the page file began with a byte-order mark (UTF-8's or UTF-16's).
bool savePage(CliHost& host, const SaveRequest& request, bool readWithBom, SaveResult& result);

}  // namespace zynedit
