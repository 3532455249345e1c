// The command-line host's save, with the read-back check made as the page is written.
#include "tools/CliSave.h"

#include "platform/dom/Entities.h"
#include "tools/CliHost.h"
#include "tools/CliReadBack.h"

#include <optional>
#include <string>
#include <string_view>

namespace zynedit {

bool savePage(CliHost& host, const SaveRequest& request, bool readWithBom, SaveResult& result) {
    // The read-back check: the bytes written are compared with the file as read. In the
    // charsets where two characters can share bytes (comparesText), bytes that are the
    // file's settle it, and bytes that differ are no verdict: the caller compares the texts.
    SaveCheck* check = request.check;
    ZynPageFileSave save = request;
    std::optional<FileBytesComparer> comparer;
    bool checking = check != nullptr;
    const int readCharset = host.foundCharset();
    if (check) {
        save.declared = [&] {
            // The bytes written are no longer those of the page as it was opened.
            if (check->changed) check->changed();
            checking = false;
        };
        save.text = [&](std::u16string_view piece) {
            if (!checking) return true;
            const char16_t* const end = piece.data() + piece.size();
            if (zynFindUnit(piece.data(), end, u'\0') != end) {
                // Not a page: nothing is written (the caller reports it).
                check->holdsNul = true;
                return false;
            }
            if (!comparer) {
                if (std::fseek(check->file, 0, SEEK_SET) == 0) comparer.emplace(check->file);
                if (!comparer || (check->edits && !expectEdits(*comparer, *check->edits, readCharset))) {
                    comparer.reset();
                    checking = false;
                }
            }
            return true;
        };
        save.bytes = [&](const char* bytes, std::size_t length) {
            if (comparer) comparer->compare(std::string_view(bytes, length));
        };
    }
    const bool ok = zynSavePageFile(host, save, readWithBom, result);
    if (check && checking && comparer && (ok || result.failure != zyndoc::PageSaveResult::STOPPED)) {
        const bool whole = ok || result.failure == zyndoc::PageSaveResult::WRITE_FAILED;
        const bool same = whole && comparer->sameToEnd();
        if (whole && (same || comparesBytes(readCharset))) {
            check->compared = true;
            check->same = same;
        }
    }
    return ok;
}

}  // namespace zynedit
