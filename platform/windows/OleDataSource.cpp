/*
 * Keeps a list of offers, one per format, each either a cached block or a promise to render on
 * request. GetData is the path a consumer takes: it copies the cached block or calls the virtual
 * OnRenderGlobalData, so what it returns belongs to the caller either way. SetClipboard sends each
 * offer through that same path.
 */
#include "platform/windows/OleDataSource.h"

#include <algorithm>
#include <cstring>

COleDataSource::~COleDataSource() { Empty(); }

void COleDataSource::Empty() {
    for (auto& o : offers_)
        if (o.cached) GlobalFree(o.cached);
    offers_.clear();
}

void COleDataSource::DelayRenderData(CLIPFORMAT format, LPFORMATETC description) {
    FORMATETC d = description ? *description : FORMATETC();
    d.cfFormat = format;
    for (auto& o : offers_) {
        // An existing offer is renewed in place, which keeps its position in the order; its old
        // cached block is freed.
        if (o.format == format) {
            if (o.cached) GlobalFree(o.cached);
            o.cached = nullptr;
            o.description = d;
            return;
        }
    }
    offers_.push_back({format, d, nullptr});
}

void COleDataSource::CacheGlobalData(CLIPFORMAT format, HGLOBAL block, LPFORMATETC description) {
    // Makes sure there is exactly one entry for the format, with no block in it, before the new
    // block is stored.
    DelayRenderData(format, description);
    for (auto& o : offers_)
        if (o.format == format) o.cached = block;
}

std::vector<CLIPFORMAT> COleDataSource::GetOfferedFormats() const {
    std::vector<CLIPFORMAT> formats;
    for (const auto& o : offers_) formats.push_back(o.format);
    return formats;
}

BOOL COleDataSource::IsFormatOffered(CLIPFORMAT format) const {
    return std::any_of(offers_.begin(), offers_.end(), [&](const Offer& o) { return o.format == format; }) ? TRUE
                                                                                                           : FALSE;
}

HGLOBAL COleDataSource::RenderGlobalData(CLIPFORMAT format) {
    FORMATETC request;
    request.cfFormat = format;
    HGLOBAL out = nullptr;
    if (!OnRenderGlobalData(&request, &out)) {
        // A renderer that reports failure hands nothing over, even if it made a block.
        if (out) GlobalFree(out);
        return nullptr;
    }
    return out;
}

HGLOBAL COleDataSource::GetData(CLIPFORMAT format) {
    for (auto& o : offers_) {
        if (o.format != format) continue;
        if (!o.cached) return RenderGlobalData(format);
        // A cached block stays ours: the consumer gets a copy it may free.
        SIZE_T size = GlobalSize(o.cached);
        HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, size);
        if (!copy) return nullptr;
        void* to = GlobalLock(copy);
        void* from = GlobalLock(o.cached);
        if (size) std::memcpy(to, from, size);
        GlobalUnlock(o.cached);
        GlobalUnlock(copy);
        return copy;
    }
    return nullptr;
}

BOOL COleDataSource::SetClipboard() {
    if (!OpenClipboard(nullptr)) return FALSE;
    EmptyClipboard();
    for (const auto& o : offers_) {
        HGLOBAL block = GetData(o.format);
        // The clipboard owns a block it accepts; a refused one is still ours to free. A format
        // that renders nothing is left off.
        if (block && !SetClipboardData(o.format, block)) GlobalFree(block);
    }
    CloseClipboard();
    return TRUE;
}

// Renders nothing by default, so a format offered for delayed rendering needs a derived class that
// overrides this.
BOOL COleDataSource::OnRenderGlobalData(LPFORMATETC, HGLOBAL*) { return FALSE; }
