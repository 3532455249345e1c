// CImageList: pictures of one size kept by index, as lists, trees, tabs and combo boxes
// show them. Images come from bitmaps (cut into as many images as the width holds) or
// icons; Draw paints an image's cell through the device context and is recorded. In a list
// made with ILC_MASK, a bitmap added with a mask colour leaves that colour's pixels
// transparent, as the pictures of trees and lists do.
#pragma once

#include "platform/windows/CDC.h"

#include <vector>

constexpr UINT ILC_MASK = 0x1;
constexpr UINT ILC_COLOR = 0x0;
constexpr UINT ILC_COLOR4 = 0x4;
constexpr UINT ILC_COLOR8 = 0x8;
constexpr UINT ILC_COLOR24 = 0x18;
constexpr UINT ILC_COLOR32 = 0x20;
constexpr UINT ILD_NORMAL = 0x0;
constexpr UINT ILD_TRANSPARENT = 0x1;
constexpr UINT ILD_SELECTED = 0x4;
constexpr UINT ILD_FOCUS = 0x2;

struct ZynImageListEntry {
    HBITMAP bitmap = nullptr;  // the source bitmap and the image's column in it
    int column = 0;
    HICON icon = nullptr;
    COLORREF maskColor = CLR_NONE;  // the bitmap's colour that stays transparent in a masked list
};

class CImageList : public CObject {
public:
    CImageList() = default;
    ~CImageList() override;
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
    // From a bitmap of the resources (its pixels, CBitmap::LoadBitmap), cut into images cx
    // wide, with crMask as its transparent colour.
    BOOL Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask);
    BOOL DeleteImageList();
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }
    operator HIMAGELIST() const { return m_hImageList; }

    int Add(CBitmap* pbmImage, CBitmap* pbmMask);
    int Add(CBitmap* pbmImage, COLORREF crMask);
    int Add(HICON hIcon);
    BOOL Remove(int nImage);
    BOOL Replace(int nImage, HICON hIcon);
    int GetImageCount() const { return static_cast<int>(m_images.size()); }
    BOOL SetImageCount(UINT uNewCount);
    COLORREF SetBkColor(COLORREF cr);
    COLORREF GetBkColor() const { return m_bk; }
    BOOL GetIconSize(int& cx, int& cy) const;
    // Draws image nImage at pt: the bitmap's cell copied, or the icon drawn.
    BOOL Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle);

    const std::vector<ZynImageListEntry>& zynImages() const { return m_images; }

    HIMAGELIST m_hImageList = nullptr;

private:
    int m_cx = 0;
    int m_cy = 0;
    UINT m_flags = 0;
    COLORREF m_bk = 0xFFFFFFFF;
    std::vector<ZynImageListEntry> m_images;
    std::vector<std::unique_ptr<CBitmap>> m_owned;
};
