// CZynOleDataSource: what the host hands to the clipboard and to drag-and-drop when the
// user copies or drags editor content out: the markup under the editor's HTML format and
// as text, a value, a block and a PNG picture, each rendered only when a consumer asks.
// The text and the picture are borrowed: the owner keeps them alive while the data source
// can still be asked for data.
#pragma once

#include "platform/windows/OleDataSource.h"

class picoImage;

class CZynOleDataSource : public COleDataSource {
public:
    CZynOleDataSource(LPCTSTR text, DWORD value, picoImage* image);
    // A text alone: the value reads 0xFFFFFFFF.
    explicit CZynOleDataSource(LPCTSTR text);
    explicit CZynOleDataSource(DWORD value);
    ~CZynOleDataSource() override = default;

    // Offers the editor's HTML format, CF_UNICODETEXT and CF_TEXT, in that order; nothing
    // without the parameter engineer.
    void SetHtmlData();

    BOOL OnRenderGlobalData(LPFORMATETC request, HGLOBAL* out) override;

private:
    HGLOBAL renderText() const;
    HGLOBAL renderNarrowText() const;
    HGLOBAL renderBytes(const void* bytes, SIZE_T size) const;
    HGLOBAL renderPicture() const;

    DWORD m_value;
    LPCTSTR m_text;
    picoImage* m_image;
    DWORD m_block[2] = {0, 0};
};
