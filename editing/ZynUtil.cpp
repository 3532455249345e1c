// CZynUtil: page titles from bytes, files and site files; the half-width katakana search.
#include "editing/ZynUtil.h"

#include "editing/DomUtil.h"
#include "editing/VozAdoUtDoc.h"
#include "platform/common/Kanji.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/files/MappedFile.h"
#include "platform/site/FileProperty.h"
#include "platform/toolkit/Engineers.h"

#include <algorithm>
#include <climits>
#include <memory>

namespace {

constexpr char16_t kEsc = 27;

}  // namespace

// The result says only that a scratch document could be made and searched: a page with no text or
// no TITLE still answers 1, and `title` is overwritten with whatever was found, possibly an empty
// string.
int CZynUtil::getDocumentTitle(const void* bytes, unsigned long length, CString& title,
                               bool makeTitle) {
    if (!CDOMEngineer::getInstance()) return 0;
    DOM* dom = DOM::getDOM();
    if (!dom) return 0;
    Document* scratch = DOMImpl::createDocument(u"HTML");
    if (!scratch) return 0;
    std::u16string text = CVozAdoUtDoc::decodePage(bytes, length);
    // createNodes takes its length as an int, so a text too long for one is dropped whole and
    // handled like an empty page.
    if (text.size() > size_t(INT_MAX)) text.clear();
    // Up to the first NUL, as the page's text ends there.
    size_t end = text.find(u'\0');
    if (end != std::u16string::npos) text.resize(end);
    if (!text.empty()) scratch->createNodes(text.c_str(), int(text.size()), nullptr, true);
    {
        // The inner block destroys the toolbox before deleteDocument frees the document it works
        // on.
        DomUtil toolbox(scratch, nullptr);
        CString found;
        toolbox.getDocumentTitle(found, false, nullptr);
        if (found.IsEmpty() && makeTitle) toolbox.createTitleString(found, nullptr);
        title = found;
    }
    dom->deleteDocument(scratch);
    return 1;
}

int CZynUtil::getDocumentTitle(const char16_t* path, CString& title, bool makeTitle) {
    if (!path || !*path) return 0;
    MappedFile file;
    if (file.open(path, 0) != 0) return 0;
    // The bytes belong to the mapping, so the file stays open until the title has been taken from
    // them.
    int result = getDocumentTitle(file.getData(), file.getSize(), title, makeTitle);
    file.close();
    return result;
}

int CZynUtil::isHankakuContain(Node* node, const char16_t* text,
                               CArray<FOUND_INFO, const FOUND_INFO&>& found) {
    found.SetSize(0, -1);
    if (!text) return 0;
    const int total = zynStrLen(text);
    int appended = 0;
    int position = 0;
    while (position < total) {
        int runLength = 0;
        int at = Kanji::find_hankaku_in_pcdata(text + position, Kanji::HANKAKU_KATAKANA,
                                               &runLength, true);
        // The search gets no length, so a hit is also checked against `total`.
        if (at < 0) break;
        int start = position + at;
        if (start >= total) break;
        if (start > 0 && text[start - 1] == kEsc) {
            // A character written as a reference: not text the user typed.
            position = start + 1;
            continue;
        }
        FOUND_INFO info;
        info.node = node;
        info.offset = start;
        // Keeps the run inside the text: with total 5, start 3 and runLength 4, two characters are
        // taken.
        int take = runLength > 0 ? std::min(runLength, total - start) : 0;
        info.text = CString(text + start, take);
        info.length = info.text.GetLength();
        found.Add(info);
        ++appended;
        // Moves on by at least one character, as a run length of 0 would otherwise repeat the same
        // hit forever.
        position = start + std::max(runLength, 1);
    }
    return appended;
}

int getDocumentTitleFromProperty(BasePropertyIF* file, CString& title) {
    if (!file) return 0;
    // Takes ownership of the buffer, which is released with delete[] on return.
    std::unique_ptr<char[]> data(file->getData());
    if (!data) return 0;
    unsigned long size = file->getSize();
    return CZynUtil::getDocumentTitle(data.get(), size, title, false);
}
