/*
 * Keeps pictures of one size as a vector of entries, where each entry names a column of a bitmap,
 * an icon, or nothing yet. Adding copies no pixels: an entry holds just a handle, and Draw reads
 * the pixels at paint time, so a bitmap passed to Add must outlive its entries. Create comes
 * first, since it sets the cell size and the non-null handle that Add and SetImageCount check. The
 * resource form of Create keeps its bitmap in m_owned until DeleteImageList.
 */
#include "platform/windows/ImageList.h"

#include "platform/windows/Resources.h"

namespace {
// Starts at 1 because 0 is the null handle, which here means "not created".
std::uintptr_t g_nextImageList = 1;
}

CImageList::~CImageList() { DeleteImageList(); }

BOOL CImageList::Create(int cx, int cy, UINT flags, int, int) {
    if (m_hImageList || cx <= 0 || cy <= 0) return FALSE;
    m_cx = cx;
    m_cy = cy;
    m_flags = flags;
    m_hImageList = zynHandleFromIndex<HIMAGELIST>(g_nextImageList++);
    return TRUE;
}

BOOL CImageList::Create(UINT bitmapId, int cx, int grow, COLORREF mask) {
    auto bitmap = std::make_unique<CBitmap>();
    if (!bitmap->LoadBitmap(bitmapId)) return FALSE;
    // The cell takes the bitmap's full height, so the images lie in a single row. If the list
    // already exists this fails, and the loaded bitmap is freed on return.
    if (!Create(cx, bitmap->GetRaster()->height(), ILC_COLOR24 | ILC_MASK, 0, grow)) return FALSE;
    Add(bitmap.get(), mask);
    // Moving the pointer leaves the CBitmap where it is, so the entries just added keep a valid
    // handle.
    m_owned.push_back(std::move(bitmap));
    return TRUE;
}

BOOL CImageList::DeleteImageList() {
    if (!m_hImageList) return FALSE;
    m_hImageList = nullptr;
    m_images.clear();
    m_owned.clear();
    return TRUE;
}

int CImageList::Add(CBitmap* image, CBitmap*) {
    if (!m_hImageList || !image || !image->GetSafeHandle()) return -1;
    CSize size = image->GetRaster() ? CSize(image->GetRaster()->width(), image->GetRaster()->height()) : CSize();
    // Whole cells only: a bitmap 70 wide with m_cx 16 gives 4 images and leaves 6 pixels unused.
    // One narrower than a cell still gives 1.
    int columns = m_cx > 0 ? std::max(1, static_cast<int>(size.cx) / m_cx) : 1;
    int first = static_cast<int>(m_images.size());
    for (int c = 0; c < columns; ++c) {
        ZynImageListEntry e;
        e.bitmap = static_cast<HBITMAP>(image->GetSafeHandle());
        e.column = c;
        m_images.push_back(e);
    }
    return first;
}

int CImageList::Add(CBitmap* image, COLORREF mask) {
    int first = Add(image, static_cast<CBitmap*>(nullptr));
    if (first >= 0)
        for (std::size_t i = static_cast<std::size_t>(first); i < m_images.size(); ++i) m_images[i].maskColor = mask;
    return first;
}

int CImageList::Add(HICON icon) {
    if (!m_hImageList || !icon) return -1;
    ZynImageListEntry e;
    e.icon = icon;
    m_images.push_back(e);
    return static_cast<int>(m_images.size()) - 1;
}

BOOL CImageList::Remove(int image) {
    if (image == -1) {
        m_images.clear();
        return TRUE;
    }
    if (image < 0 || image >= GetImageCount()) return FALSE;
    // Later images move down by one index.
    m_images.erase(m_images.begin() + image);
    return TRUE;
}

BOOL CImageList::Replace(int image, HICON icon) {
    if (image < 0 || image >= GetImageCount() || !icon) return FALSE;
    // A fresh entry also resets the mask colour to CLR_NONE.
    m_images[static_cast<size_t>(image)] = ZynImageListEntry{nullptr, 0, icon};
    return TRUE;
}

BOOL CImageList::SetImageCount(UINT count) {
    if (!m_hImageList) return FALSE;
    // Growth adds entries with neither bitmap nor icon; Draw answers FALSE for them until Replace
    // fills them.
    m_images.resize(count);
    return TRUE;
}

COLORREF CImageList::SetBkColor(COLORREF cr) {
    COLORREF old = m_bk;
    m_bk = cr;
    return old;
}

BOOL CImageList::GetIconSize(int& cx, int& cy) const {
    if (!m_hImageList) return FALSE;
    cx = m_cx;
    cy = m_cy;
    return TRUE;
}

BOOL CImageList::Draw(CDC* dc, int image, POINT pt, UINT) {
    if (!dc || image < 0 || image >= GetImageCount()) return FALSE;
    const ZynImageListEntry& e = m_images[static_cast<size_t>(image)];
    if (e.icon) return dc->DrawIcon(pt, e.icon);
    if (!e.bitmap) return FALSE;
    CBitmap* bitmap = CBitmap::FromHandle(e.bitmap);
    const ZynRaster* source = bitmap ? bitmap->GetRaster() : nullptr;
    if ((m_flags & ILC_MASK) && e.maskColor != CLR_NONE && source) {
        // The cell drawn as an icon whose mask is the mask colour's pixels.
        ZynRaster cell(m_cx, m_cy, RGB(0, 0, 0)), mask(m_cx, m_cy, RGB(255, 255, 255), true);
        for (int y = 0; y < m_cy; ++y)
            for (int x = 0; x < m_cx; ++x) {
                // Column 2 with m_cx 16 and x 3 reads source x 35.
                COLORREF c = source->pixel(e.column * m_cx + x, y);
                // A skipped pixel keeps the white mask and black cell it started with, which
                // leaves the target untouched there.
                if (c == CLR_INVALID || c == (e.maskColor & 0xFFFFFF)) continue;
                cell.put(x, y, c);
                mask.put(x, y, RGB(0, 0, 0));
            }
        HICON icon = ZynCreateIcon(cell, &mask);
        BOOL ok = dc->DrawIcon(pt, icon);
        DestroyIcon(icon);
        return ok;
    }
    CDC memory;
    if (!memory.CreateCompatibleDC(dc)) return FALSE;
    CBitmap* old = memory.SelectObject(CBitmap::FromHandle(e.bitmap));
    BOOL ok = dc->BitBlt(pt.x, pt.y, m_cx, m_cy, &memory, e.column * m_cx, 0, SRCCOPY);
    // The old bitmap goes back in before the memory context is destroyed.
    memory.SelectObject(old);
    return ok;
}
