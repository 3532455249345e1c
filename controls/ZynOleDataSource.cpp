#include "controls/ZynOleDataSource.h"

#include <cstring>

#include "platform/common/CodeConv.h"
#include "platform/common/NLSUtil.h"
#include "platform/image/picoImage.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/SharedFile.h"

namespace {

constexpr UINT kBlockFlags = GMEM_MOVEABLE | GMEM_ZEROINIT;
constexpr UINT kPictureGrowStep = 4096;

}  // namespace

CZynOleDataSource::CZynOleDataSource(LPCTSTR text, DWORD value, picoImage* image)
    : m_value(value), m_text(text), m_image(image) {}

CZynOleDataSource::CZynOleDataSource(LPCTSTR text) : m_value(0xFFFFFFFF), m_text(text), m_image(nullptr) {}

CZynOleDataSource::CZynOleDataSource(DWORD value) : m_value(value), m_text(nullptr), m_image(nullptr) {}

void CZynOleDataSource::SetHtmlData() {
    CParamEngineer* param = CParamEngineer::getInstance();
    if (!param) return;
    DelayRenderData(static_cast<CLIPFORMAT>(param->CF_EDITOR_HTML & 0xFFFF));
    DelayRenderData(CF_UNICODETEXT);
    DelayRenderData(CF_TEXT);
}

HGLOBAL CZynOleDataSource::renderBytes(const void* bytes, SIZE_T size) const {
    HGLOBAL block = GlobalAlloc(kBlockFlags, size);
    if (!block) return nullptr;
    void* to = GlobalLock(block);
    if (size) std::memcpy(to, bytes, size);
    GlobalUnlock(block);
    return block;
}

HGLOBAL CZynOleDataSource::renderText() const {
    if (!m_text) return nullptr;
    SIZE_T count = static_cast<SIZE_T>(zynStrLen(m_text)) + 1;  // the terminator too
    return renderBytes(m_text, count * sizeof(char16_t));
}

// Other programs, and the editor's own paste, read CF_TEXT as narrow text in the system
// code page; a character that code page cannot hold gives no CF_TEXT rather than a text
// that silently says something else.
HGLOBAL CZynOleDataSource::renderNarrowText() const {
    if (!m_text) return nullptr;
    COptionEngineer* options = COptionEngineer::getInstance();
    UINT codePage = options ? options->defaultCodePage : 932;
    int charset = ZynNLSUtil::CodepageToCharset(codePage);
    // UTF-16 is no narrow code page; an unknown one cannot be written.
    if (charset == 0 || charset == CodeConv::CHARSET_UTF16LE || charset == CodeConv::CHARSET_UTF16BE) return nullptr;
    CodeConv conv(charset);
    const char* bytes = *m_text ? conv.Export(m_text, -1, charset) : "";
    if (!bytes) return nullptr;
    SIZE_T length = *m_text ? conv.GetExportLength() : 0;
    return renderBytes(bytes, length + 1);
}

HGLOBAL CZynOleDataSource::renderPicture() const {
    if (!m_image) return nullptr;
    CSharedFile file(kBlockFlags, kPictureGrowStep);
    int written = 0;
    try {
        written = m_image->write_png(&file, nullptr);
    } catch (...) {
        // Out of memory while the stream grew: no picture this time.
        written = 0;
    }
    if (written <= 0) return nullptr;
    HGLOBAL block = file.Detach();
    if (block) GlobalUnlock(block);  // the memory file handed it over locked
    return block;
}

BOOL CZynOleDataSource::OnRenderGlobalData(LPFORMATETC request, HGLOBAL* out) {
    if (!out) return FALSE;
    *out = nullptr;
    CParamEngineer* param = CParamEngineer::getInstance();
    if (!param || !request) return FALSE;
    UINT format = request->cfFormat;
    if (format == param->CF_EDITOR_VALUE) {
        *out = renderBytes(&m_value, sizeof(m_value));
    } else if (format == CF_TEXT) {
        *out = renderNarrowText();
    } else if (format == param->CF_EDITOR_HTML || format == param->CF_EDITOR_TEXT || format == CF_UNICODETEXT) {
        *out = renderText();
    } else if (format == param->CF_EDITOR_BLOCK) {
        BYTE bytes[9] = {};
        std::memcpy(bytes, m_block, sizeof(m_block));  // the ninth byte stays 0
        *out = renderBytes(bytes, sizeof(bytes));
    } else if (format == param->CF_PNG_IMAGE) {
        *out = renderPicture();
    }
    return *out ? TRUE : FALSE;
}
