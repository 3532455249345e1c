// The data object offered to the clipboard and to drag-and-drop: formats offered for
// delayed rendering and produced only when a consumer asks for them.
#pragma once

#include <vector>

#include "platform/windows/Clipboard.h"
#include "platform/windows/CObject.h"

constexpr DWORD DVASPECT_CONTENT = 1;
constexpr DWORD TYMED_HGLOBAL = 1;

// What a consumer asks for: the format, the aspect and the medium (only global memory here).
struct FORMATETC {
    CLIPFORMAT cfFormat = 0;
    void* ptd = nullptr;
    DWORD dwAspect = DVASPECT_CONTENT;
    LONG lindex = -1;
    DWORD tymed = TYMED_HGLOBAL;
};
using LPFORMATETC = FORMATETC*;

class COleDataSource : public CObject {
public:
    COleDataSource() = default;
    ~COleDataSource() override;
    COleDataSource(const COleDataSource&) = delete;
    COleDataSource& operator=(const COleDataSource&) = delete;

    // Offers `format` for delayed rendering; a null description means global memory and the
    // content aspect. Offering a format again keeps one entry.
    void DelayRenderData(CLIPFORMAT format, LPFORMATETC description = nullptr);
    // Offers a block rendered already; the data source owns it from now on.
    void CacheGlobalData(CLIPFORMAT format, HGLOBAL block, LPFORMATETC description = nullptr);
    // Forgets every offer (and frees the cached blocks).
    void Empty();
    // The offered formats, in the order they were offered.
    std::vector<CLIPFORMAT> GetOfferedFormats() const;
    BOOL IsFormatOffered(CLIPFORMAT format) const;

    // What a consumer calls: a new block holding `format`, owned by the caller (who frees it
    // with GlobalFree); null when the format was not offered or renders nothing.
    HGLOBAL GetData(CLIPFORMAT format);
    // Renders `format` whether or not it was offered, as a consumer that knows it would;
    // null when nothing is produced.
    HGLOBAL RenderGlobalData(CLIPFORMAT format);

    // Puts every offered format on the clipboard, rendered now (the clipboard here has no
    // owner window to render later); FALSE when the clipboard cannot be opened.
    BOOL SetClipboard();

protected:
    // Renders one request into a new block in *out; TRUE when a block was made.
    virtual BOOL OnRenderGlobalData(LPFORMATETC request, HGLOBAL* out);

private:
    struct Offer {
        CLIPFORMAT format;
        FORMATETC description;
        HGLOBAL cached;
    };
    std::vector<Offer> offers_;
};
