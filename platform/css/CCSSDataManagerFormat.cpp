// CCSSDataManager: re-formatting the page's style sheets.
#include "platform/css/CCSSDataManager.h"

#include "platform/css/CCSSStyleSheet.h"
#include "platform/css/CssFormat.h"
#include "platform/dom/Document.h"
#include "platform/dom/SourceFormat.h"

// Replaces only those own sheets whose formatted text differs, so the rules of an unchanged sheet
// stay the same objects. The result also counts sheets changed in the linked managers.
int CCSSDataManager::ReformatDocument(bool includeLinked) {
    int changed = 0;
    // A sheet without a line break of its own takes the page's.
    Document* document = GetDocument();
    const std::u16string newline = document ? ZynSourceFormatter::pageNewline(document) : std::u16string(u"\r\n");
    for (auto& own : sheets_) {
        if (!own.sheet) continue;
        const std::u16string before = own.sheet->text();
        const std::u16string after = zyncss::formatSheetText(before, indent_, newline);
        if (after == before) continue;
        std::unique_ptr<CCSSStyleSheet> sheet = CCSSStyleSheet::Parse(after, &address_);
        sheet->SetModified(true);
        own.sheet = std::move(sheet);
        ++changed;
    }
    // Here the count still covers own sheets alone, so a change in a linked manager does not
    // trigger this commit. A manager with a parent skips it.
    if (changed && !parent_) commitEmbedded();
    // Passing false keeps the recursion to one level.
    if (includeLinked)
        for (const auto& m : linked_) changed += m->ReformatDocument(false);
    return changed;
}
