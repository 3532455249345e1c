// A picture of a window as a person would see it: each window from the back to the front
// draws its standard look (frames, captions, buttons, the items of lists and trees, a combo
// box closed at its field's height) and then paints itself, as on screen: its WM_PAINT
// handler, the owner drawing (WM_DRAWITEM) and custom drawing (NM_CUSTOMDRAW) its parent
// does for it. Everything is drawn into a fresh raster put in place of the top-level
// window's for the while, so the live window's pixels and update areas stay as they were.
// A combo box's open list is a pop-up over all of it, drawn last and whole: where it reaches
// past the window, the picture grows to hold it, the screen's colour around the window.
#include "platform/windows/PaintDC.h"

#include "platform/windows/ButtonCtrl.h"
#include "platform/windows/ComboBoxCtrl.h"
#include "platform/windows/CommonControls.h"
#include "platform/windows/EditCtrl.h"
#include "platform/windows/EditLayout.h"
#include "platform/windows/ImageList.h"
#include "platform/windows/ListBoxCtrl.h"
#include "platform/windows/ListCtrl.h"
#include "platform/windows/RichEditCtrl.h"
#include "platform/windows/ScrollBarParts.h"
#include "platform/windows/Services.h"
#include "platform/windows/StaticCtrl.h"
#include "platform/windows/TabCtrl.h"
#include "platform/windows/TreeCtrl.h"
#include "platform/windows/WindowRecord.h"

#include <algorithm>
#include <memory>

namespace {

const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kShadow = RGB(128, 128, 128);
const COLORREF kDark = RGB(64, 64, 64);

ZynWindow* topOf(ZynWindow* w) {
    while (w && w->isChild() && w->parent && w->parent != ZynWindows::desktop()) w = w->parent;
    return w;
}

bool isClass(const ZynWindow* w, const char16_t* name) { return w->className.CompareNoCase(name) == 0; }

void prepare(CDC& dc, const ZynWindow* w) {
    zynSelectWindowFont(dc, w->hwnd);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(w->enabled() ? GetSysColor(COLOR_BTNTEXT) : GetSysColor(COLOR_GRAYTEXT));
}

void sunken(CDC& dc, const CRect& r) {
    dc.Draw3dRect(&r, kShadow, kWhite);
    CRect in = r;
    in.DeflateRect(1, 1);
    dc.Draw3dRect(&in, kDark, GetSysColor(COLOR_3DFACE));
}

void raised(CDC& dc, const CRect& r, bool pushed) {
    if (pushed) {
        dc.Draw3dRect(&r, kDark, kWhite);
        return;
    }
    dc.Draw3dRect(&r, kWhite, kDark);
    CRect in = r;
    in.DeflateRect(1, 1);
    dc.Draw3dRect(&in, GetSysColor(COLOR_3DFACE), kShadow);
}

// A small solid triangle pointing up or down, centred in r.
void arrow(CDC& dc, const CRect& r, bool up, COLORREF color) {
    CPoint c = r.CenterPoint();
    for (int i = 0; i < 4; ++i) {
        int y = up ? c.y - 2 + i : c.y + 1 - i;
        dc.FillSolidRect(c.x - i, y, 2 * i + 1, 1, color);
    }
}

void checkBox(CDC& dc, const CRect& box, int state, bool enabled) {
    dc.FillSolidRect(&box, enabled && state != BST_INDETERMINATE ? GetSysColor(COLOR_WINDOW) : GetSysColor(COLOR_3DFACE));
    sunken(dc, box);
    if (state == BST_UNCHECKED) return;
    COLORREF mark = state == BST_INDETERMINATE ? kShadow : GetSysColor(COLOR_WINDOWTEXT);
    // A tick: down to the right for two pixels, then up for four.
    int x = box.left + 3, y = box.top + 5;
    for (int i = 0; i < 7; ++i) {
        int dy = i < 3 ? i : 4 - i;
        dc.FillSolidRect(x + i, y + dy, 1, 3, mark);
    }
}

void radio(CDC& dc, const CRect& box, bool checked, bool enabled) {
    CBrush face(enabled ? GetSysColor(COLOR_WINDOW) : GetSysColor(COLOR_3DFACE));
    CPen edge(PS_SOLID, 1, kShadow);
    CBrush* oldBrush = dc.SelectObject(&face);
    CPen* oldPen = dc.SelectObject(&edge);
    dc.Ellipse(&box);
    if (checked) {
        CBrush dot(GetSysColor(COLOR_WINDOWTEXT));
        CPen none(PS_NULL, 0, 0);
        dc.SelectObject(&dot);
        dc.SelectObject(&none);
        CRect d = box;
        d.DeflateRect(4, 4);
        dc.Ellipse(&d);
        dc.SelectObject(&face);
    }
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
}

void drawFrame(CDC& dc, ZynWindow* w, const CRect& r) {
    dc.FillSolidRect(&r, GetSysColor(COLOR_3DFACE));
    raised(dc, r, false);
    CRect inset = ZynWindows::clientInset(*w);
    if (inset.top > inset.left) {
        CRect caption(r.left + inset.left, r.top + inset.left, r.right - inset.right, r.top + inset.top - 1);
        dc.FillSolidRect(&caption, RGB(0, 0, 128));
        dc.SetTextColor(kWhite);
        CRect t = caption;
        t.left += 4;
        dc.DrawText(w->text, &t, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
}

// A small solid triangle pointing left or right, centred in r.
void sideArrow(CDC& dc, const CRect& r, bool left, COLORREF color) {
    CPoint c = r.CenterPoint();
    for (int i = 0; i < 4; ++i) {
        int x = left ? c.x - 2 + i : c.x + 1 - i;
        dc.FillSolidRect(x, c.y - i, 1, 2 * i + 1, color);
    }
}

// A scroll bar: the arrows at the ends and the thumb in the track, where the mouse finds them.
void drawScrollBar(CDC& dc, const ZynScrollBarParts& parts) {
    if (parts.bar.IsRectEmpty()) return;
    auto button = [&](const CRect& b) {
        dc.FillSolidRect(&b, GetSysColor(COLOR_3DFACE));
        raised(dc, b, false);
    };
    dc.FillSolidRect(&parts.bar, RGB(224, 224, 224));
    button(parts.lineUp);
    button(parts.lineDown);
    const COLORREF ink = GetSysColor(COLOR_BTNTEXT);
    if (parts.vertical) arrow(dc, parts.lineUp, true, ink), arrow(dc, parts.lineDown, false, ink);
    else sideArrow(dc, parts.lineUp, true, ink), sideArrow(dc, parts.lineDown, false, ink);
    if (!parts.thumb.IsRectEmpty()) button(parts.thumb);
}

// The scroll bars a window shows outside its client area.
void drawScrollBars(CDC& dc, ZynWindow* w) {
    for (int which : {SB_VERT, SB_HORZ}) drawScrollBar(dc, zynScrollBarParts(*w, which));
}

// The size of an icon's picture (the system's icon size for one without pixels).
CSize iconSize(HICON icon) {
    if (const ZynIconImage* picture = zynIconImage(icon)) return CSize(picture->image.width(), picture->image.height());
    return CSize(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
}

// The icon or bitmap a button or static shows (BM_GETIMAGE, STM_GETICON, STM_GETIMAGE),
// centred in r or at its top-left corner.
bool drawImage(CDC& dc, HICON icon, HBITMAP bitmap, const CRect& r, bool centred) {
    CSize size;
    const ZynRaster* pixels = nullptr;
    if (icon) {
        size = iconSize(icon);
    } else if (CBitmap* b = bitmap ? CBitmap::FromHandle(bitmap) : nullptr; b && (pixels = b->GetRaster())) {
        size = CSize(pixels->width(), pixels->height());
    } else {
        return false;
    }
    CPoint at = r.TopLeft();
    if (centred) at = CPoint(r.left + (r.Width() - size.cx) / 2, r.top + (r.Height() - size.cy) / 2);
    if (icon) return dc.DrawIcon(at, icon) != FALSE;
    CDC memory;
    if (!memory.CreateCompatibleDC(&dc)) return false;
    CBitmap* old = memory.SelectObject(CBitmap::FromHandle(bitmap));
    dc.BitBlt(at.x, at.y, size.cx, size.cy, &memory, 0, 0, SRCCOPY);
    memory.SelectObject(old);
    return true;
}

void drawButton(CDC& dc, ZynWindow* w, CWnd* wnd, const CRect& r) {
    DWORD kind = w->style & BS_TYPEMASK;
    bool enabled = w->enabled();
    if (kind == BS_OWNERDRAW) return;  // the parent draws it on WM_DRAWITEM
    const CString& text = w->text;
    const bool checkable = kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE || kind == BS_AUTO3STATE ||
                           kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON;
    // A push-like check box or radio button looks like a push button, pressed while checked.
    const bool pushLike = checkable && (w->style & BS_PUSHLIKE);
    if (checkable && !pushLike) {
        int state = wnd ? static_cast<int>(wnd->SendMessage(BM_GETCHECK)) : 0;
        CRect box(r.left, r.top + (r.Height() - 13) / 2, r.left + 13, r.top + (r.Height() - 13) / 2 + 13);
        if (kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON) radio(dc, box, state == BST_CHECKED, enabled);
        else checkBox(dc, box, state, enabled);
        CRect t(box.right + 4, r.top, r.right, r.bottom);
        dc.DrawText(text, &t, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
        return;
    }
    if (kind == BS_GROUPBOX) {
        TEXTMETRIC tm;
        dc.GetTextMetrics(&tm);
        CRect frame(r.left, r.top + tm.tmHeight / 2, r.right, r.bottom);
        dc.Draw3dRect(&frame, kShadow, kWhite);
        CRect t(r.left + 8, r.top, r.right - 8, r.top + tm.tmHeight);
        if (!text.IsEmpty()) {
            CRect calc = t;
            dc.DrawText(text, &calc, DT_SINGLELINE | DT_LEFT | DT_CALCRECT);
            calc.InflateRect(2, 0);
            dc.FillSolidRect(&calc, GetSysColor(COLOR_3DFACE));
            dc.DrawText(text, &t, DT_SINGLELINE | DT_LEFT);
        }
        return;
    }
    const LRESULT state = wnd ? wnd->SendMessage(BM_GETSTATE) : 0;
    bool pushed = (state & BST_PUSHED) || (pushLike && (state & 0x3) == BST_CHECKED);
    dc.FillSolidRect(&r, GetSysColor(COLOR_3DFACE));
    CRect face = r;
    if (kind == BS_DEFPUSHBUTTON) {
        dc.Draw3dRect(&face, RGB(0, 0, 0), RGB(0, 0, 0));
        face.DeflateRect(1, 1);
    }
    raised(dc, face, pushed);
    CRect t = face;
    if (pushed) t.OffsetRect(1, 1);
    if ((w->style & (BS_ICON | BS_BITMAP)) && wnd) {
        HICON icon = (w->style & BS_ICON) ? reinterpret_cast<HICON>(wnd->SendMessage(BM_GETIMAGE, IMAGE_ICON)) : nullptr;
        HBITMAP bitmap = (w->style & BS_BITMAP) ? reinterpret_cast<HBITMAP>(wnd->SendMessage(BM_GETIMAGE, IMAGE_BITMAP)) : nullptr;
        if (drawImage(dc, icon, bitmap, t, true)) return;
    }
    if (enabled) {
        dc.DrawText(text, &t, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    } else {
        // Disabled: etched, a white copy under the grey.
        CRect under = t;
        under.OffsetRect(1, 1);
        dc.SetTextColor(kWhite);
        dc.DrawText(text, &under, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
        dc.SetTextColor(GetSysColor(COLOR_GRAYTEXT));
        dc.DrawText(text, &t, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    }
}

void drawStatic(CDC& dc, ZynWindow* w, const CRect& r) {
    DWORD kind = w->style & SS_TYPEMASK;
    CRect t = r;
    if (w->style & SS_SUNKEN) {
        dc.Draw3dRect(&r, kShadow, kWhite);
        t.DeflateRect(1, 1);
    }
    switch (kind) {
    case SS_BLACKRECT: dc.FillSolidRect(&t, RGB(0, 0, 0)); return;
    case SS_GRAYRECT: dc.FillSolidRect(&t, kShadow); return;
    case SS_WHITERECT: dc.FillSolidRect(&t, kWhite); return;
    case SS_BLACKFRAME: dc.Draw3dRect(&t, RGB(0, 0, 0), RGB(0, 0, 0)); return;
    case SS_GRAYFRAME: dc.Draw3dRect(&t, kShadow, kShadow); return;
    case SS_WHITEFRAME: dc.Draw3dRect(&t, kWhite, kWhite); return;
    case SS_ETCHEDHORZ:
        dc.FillSolidRect(t.left, t.top, t.Width(), 1, kShadow);
        dc.FillSolidRect(t.left, t.top + 1, t.Width(), 1, kWhite);
        return;
    case SS_ETCHEDVERT:
        dc.FillSolidRect(t.left, t.top, 1, t.Height(), kShadow);
        dc.FillSolidRect(t.left + 1, t.top, 1, t.Height(), kWhite);
        return;
    case SS_ETCHEDFRAME:
        dc.Draw3dRect(&t, kShadow, kWhite);
        return;
    case SS_ICON:
    case SS_BITMAP:
        if (CWnd* wnd = w->wnd ? w->wnd : CWnd::FromHandle(w->hwnd)) {
            HICON icon = kind == SS_ICON ? reinterpret_cast<HICON>(wnd->SendMessage(STM_GETICON)) : nullptr;
            HBITMAP bitmap = kind == SS_BITMAP ? reinterpret_cast<HBITMAP>(wnd->SendMessage(STM_GETIMAGE, IMAGE_BITMAP)) : nullptr;
            drawImage(dc, icon, bitmap, t, (w->style & SS_CENTERIMAGE) != 0);
        }
        return;
    case SS_OWNERDRAW:
        return;
    default:
        break;
    }
    UINT format = DT_LEFT | DT_WORDBREAK;
    if (kind == SS_CENTER) format = DT_CENTER | DT_WORDBREAK;
    else if (kind == SS_RIGHT) format = DT_RIGHT | DT_WORDBREAK;
    else if (kind == SS_LEFTNOWORDWRAP || kind == SS_SIMPLE) format = DT_LEFT | DT_SINGLELINE;
    if (w->style & SS_NOPREFIX) format |= DT_NOPREFIX;
    if (w->style & SS_CENTERIMAGE) format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
    dc.DrawText(w->text, &t, format);
}

void field(CDC& dc, ZynWindow* w, const CRect& r, bool white) {
    dc.FillSolidRect(&r, white ? GetSysColor(COLOR_WINDOW) : GetSysColor(COLOR_3DFACE));
    if ((w->style & WS_BORDER) || (w->exStyle & WS_EX_CLIENTEDGE) || isClass(w, u"ComboBox") || isClass(w, u"ComboBoxEx32"))
        sunken(dc, r);
}

// An edit's text from where it is scrolled to, laid out as the edit lays it out (in window
// coordinates, within clip): the lines it shows, the selection highlighted while it has the
// focus.
void drawEditText(CDC& dc, ZynWindow* w, const CString& text, const CRect& clip) {
    auto* edit = dynamic_cast<CEdit*>(w->wnd ? w->wnd : CWnd::FromHandle(w->hwnd));
    const ZynEditLayout layout(w->hwnd, text);
    const CPoint scrolled = edit ? edit->zynScrollPosition() : CPoint();
    const CRect inset = ZynWindows::clientInset(*w);
    CRect area = layout.area();
    area.OffsetRect(inset.left, inset.top);
    CRect shown;
    if (!shown.IntersectRect(area, clip)) return;
    int start = 0, end = 0;
    if (edit && ::GetFocus() == w->hwnd) edit->GetSel(start, end);
    const COLORREF ink = dc.GetTextColor();
    for (int i = scrolled.y; i < layout.lineCount(); ++i) {
        const int y = static_cast<int>(area.top) + (i - scrolled.y) * layout.lineHeight();
        if (y >= shown.bottom) break;
        const ZynEditLine& line = layout.lines()[static_cast<size_t>(i)];
        const int x = static_cast<int>(area.left) - scrolled.x;
        dc.SetTextColor(ink);
        dc.ExtTextOut(x, y, ETO_CLIPPED, &shown, text.Mid(line.start, line.end - line.start), nullptr);
        const int a = std::max(start, line.start), b = std::min(end, line.end);
        if (a >= b) continue;
        CRect marked(x + layout.xOf(i, a), y, x + layout.xOf(i, b), y + layout.lineHeight());
        marked.IntersectRect(CRect(marked), shown);
        dc.FillSolidRect(&marked, GetSysColor(COLOR_HIGHLIGHT));
        dc.SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
        dc.ExtTextOut(x + layout.xOf(i, a), y, ETO_CLIPPED, &marked, text.Mid(a, b - a), nullptr);
    }
    dc.SetTextColor(ink);
}

void drawEdit(CDC& dc, ZynWindow* w, const CRect& r) {
    bool readOnly = (w->style & ES_READONLY) || !w->enabled();
    field(dc, w, r, !readOnly);
    CString text = w->text;
    // A password field shows its character for each one, set by style or by message.
    const auto mask = w->wnd ? static_cast<char16_t>(w->wnd->SendMessage(EM_GETPASSWORDCHAR)) : char16_t(0);
    if (mask || (w->style & ES_PASSWORD)) text = CString(mask ? mask : u'*', text.GetLength());
    CRect t = r;
    t.DeflateRect(3, 2);
    dc.SetTextColor(w->enabled() ? GetSysColor(COLOR_WINDOWTEXT) : GetSysColor(COLOR_GRAYTEXT));
    drawEditText(dc, w, text, t);
}

// A rich edit's text in its character formats: the default one, then each format given, in
// order, over its range (colour, bold, italic, underline, size and face), in lines broken
// at its line breaks.
void drawRichEdit(CDC& dc, ZynWindow* w, CRichEditCtrl* rich, const CRect& r) {
    bool readOnly = (w->style & ES_READONLY) || !w->enabled();
    field(dc, w, r, !readOnly);
    CRect t = r;
    t.DeflateRect(3, 2);
    const COLORREF back = w->enabled() ? rich->zynBackground() : GetSysColor(COLOR_3DFACE);
    CRect inside = r;
    if ((w->style & WS_BORDER) || (w->exStyle & WS_EX_CLIENTEDGE)) inside.DeflateRect(2, 2);
    dc.FillSolidRect(&inside, back);
    const CString& text = w->text;
    const int length = text.GetLength();
    std::vector<CHARFORMAT> formats(static_cast<std::size_t>(length));
    CHARFORMAT base;
    rich->GetDefaultCharFormat(base);
    auto apply = [](CHARFORMAT& into, const CHARFORMAT& f) {
        const DWORD effects[] = {CFE_BOLD, CFE_ITALIC, CFE_UNDERLINE};
        const DWORD masks[] = {CFM_BOLD, CFM_ITALIC, CFM_UNDERLINE};
        for (int k = 0; k < 3; ++k)
            if (f.dwMask & masks[k]) into.dwEffects = (into.dwEffects & ~effects[k]) | (f.dwEffects & effects[k]);
        if (f.dwMask & CFM_COLOR) {
            into.dwEffects = (into.dwEffects & ~CFE_AUTOCOLOR) | (f.dwEffects & CFE_AUTOCOLOR);
            into.crTextColor = f.crTextColor;
        }
        if (f.dwMask & CFM_SIZE) into.yHeight = f.yHeight;
        if (f.dwMask & CFM_FACE) std::copy(std::begin(f.szFaceName), std::end(f.szFaceName), into.szFaceName);
        into.dwMask |= f.dwMask;
    };
    for (CHARFORMAT& f : formats) f = base;
    for (const ZynRichFormat& given : rich->zynFormats()) {
        const LONG from = std::clamp<LONG>(given.range.cpMin, 0, length);
        const LONG to = given.range.cpMax < 0 ? length : std::clamp<LONG>(given.range.cpMax, from, length);
        for (LONG i = from; i < to; ++i) apply(formats[static_cast<std::size_t>(i)], given.format);
    }
    LOGFONT plain;
    if (CFont* font = CFont::FromHandle(w->font ? w->font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT))))
        font->GetLogFont(&plain);
    const COLORREF autoColour = w->enabled() ? GetSysColor(COLOR_WINDOWTEXT) : GetSysColor(COLOR_GRAYTEXT);
    auto same = [](const CHARFORMAT& a, const CHARFORMAT& b) {
        return a.dwEffects == b.dwEffects && a.crTextColor == b.crTextColor && a.yHeight == b.yHeight &&
               std::u16string_view(a.szFaceName) == std::u16string_view(b.szFaceName);
    };
    int x = t.left, y = t.top, lineHeight = 0;
    for (int i = 0; i < length;) {
        if (text[i] == u'\r' || text[i] == u'\n') {
            if (text[i] == u'\r' && i + 1 < length && text[i + 1] == u'\n') ++i;
            ++i;
            x = t.left;
            y += lineHeight > 0 ? lineHeight : ZYN_EDIT_LINE_HEIGHT;
            lineHeight = 0;
            continue;
        }
        int end = i + 1;
        while (end < length && text[end] != u'\r' && text[end] != u'\n' && same(formats[static_cast<std::size_t>(end)], formats[static_cast<std::size_t>(i)])) ++end;
        const CHARFORMAT& f = formats[static_cast<std::size_t>(i)];
        LOGFONT lf = plain;
        lf.lfWeight = (f.dwEffects & CFE_BOLD) ? FW_BOLD : lf.lfWeight;
        lf.lfItalic = (f.dwEffects & CFE_ITALIC) ? TRUE : lf.lfItalic;
        lf.lfUnderline = (f.dwEffects & CFE_UNDERLINE) ? TRUE : FALSE;
        if (f.yHeight > 0) lf.lfHeight = -static_cast<LONG>(f.yHeight / 15);  // twips at 96 dpi
        if (f.szFaceName[0]) std::copy(std::begin(f.szFaceName), std::end(f.szFaceName), lf.lfFaceName);
        CFont font;
        font.CreateFontIndirect(&lf);
        CFont* old = dc.SelectObject(&font);
        dc.SetTextColor((f.dwEffects & CFE_AUTOCOLOR) || !w->enabled() ? autoColour : f.crTextColor);
        const CString run = text.Mid(i, end - i);
        const CSize size = dc.GetTextExtent(run);
        CRect place(x, y, t.right, std::min<LONG>(y + size.cy, t.bottom));
        if (place.Width() > 0 && place.Height() > 0) dc.DrawText(run, &place, DT_SINGLELINE | DT_LEFT | DT_TOP | DT_NOPREFIX);
        dc.SelectObject(old);
        x += size.cx;
        lineHeight = std::max<int>(lineHeight, size.cy);
        i = end;
    }
}

// The background of a list's items: the window's colour, the face colour while disabled.
COLORREF listBackground(const ZynWindow* w) { return w->enabled() ? GetSysColor(COLOR_WINDOW) : GetSysColor(COLOR_3DFACE); }

// An item's colours: highlighted while selected (grey where the list keeps its selection shown
// without the focus); a disabled list's items are all grey text on its background.
void selectionColours(CDC& dc, CRect row, bool selected, bool focused, bool enabled = true) {
    if (!enabled) {
        dc.SetTextColor(GetSysColor(COLOR_GRAYTEXT));
        return;
    }
    if (!selected) {
        dc.SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
        return;
    }
    dc.FillSolidRect(&row, focused ? GetSysColor(COLOR_HIGHLIGHT) : GetSysColor(COLOR_3DFACE));
    dc.SetTextColor(focused ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetSysColor(COLOR_WINDOWTEXT));
}

bool hasFocus(const ZynWindow* w) { return ::GetFocus() == w->hwnd; }

// A combo box's list where the box shows it (in its window coordinates): its rows from the
// first shown, the item it marks highlighted, and its scroll bar while it holds more items
// than it shows.
void drawComboList(CDC& dc, ZynWindow* w, CComboBox* combo) {
    const CRect list = zynComboListRect(combo);
    if (list.IsRectEmpty()) return;
    dc.FillSolidRect(&list, listBackground(w));
    dc.Draw3dRect(&list, RGB(0, 0, 0), RGB(0, 0, 0));
    const ZynScrollBarParts bar = zynComboListBar(combo);
    const LONG right = bar.bar.IsRectEmpty() ? list.right - 1 : bar.bar.left;
    const int height = std::max(1, combo->GetItemHeight(0));
    const int current = zynComboMarkedItem(combo);
    for (int i = std::max(0, combo->GetTopIndex()), y = list.top + 1; i < combo->GetCount() && y < list.bottom - 1; ++i, y += height) {
        CString item;
        combo->GetLBText(i, item);
        CRect row(list.left + 1, y, right, std::min<LONG>(y + height, list.bottom - 1));
        selectionColours(dc, row, i == current, true, w->enabled());
        CRect it = row;
        it.left += 2;
        dc.DrawText(item, &it, DT_SINGLELINE | DT_LEFT | DT_VCENTER | DT_NOPREFIX);
    }
    drawScrollBar(dc, bar);
}

void drawComboBox(CDC& dc, ZynWindow* w, CWnd* wnd, const CRect& r) {
    auto* combo = dynamic_cast<CComboBox*>(wnd);
    int closed = zynComboClosedHeight(wnd);
    CRect box(r.left, r.top, r.right, r.top + std::min<int>(closed, r.Height()));
    bool simple = (w->style & 0x3) == CBS_SIMPLE;
    field(dc, w, box, w->enabled());
    CRect button(box.right - 2 - GetSystemMetrics(SM_CXVSCROLL), box.top + 2, box.right - 2, box.bottom - 2);
    if (!simple) {
        dc.FillSolidRect(&button, GetSysColor(COLOR_3DFACE));
        raised(dc, button, false);
        arrow(dc, button, false, w->enabled() ? GetSysColor(COLOR_BTNTEXT) : GetSysColor(COLOR_GRAYTEXT));
    }
    CString text = w->text;
    int current = combo ? combo->GetCurSel() : -1;
    if (combo && current >= 0 && (w->style & 0x3) == CBS_DROPDOWNLIST) combo->GetLBText(current, text);
    CRect t(box.left + 3, box.top + 2, simple ? box.right - 2 : button.left - 1, box.bottom - 2);
    bool ownerDrawn = (w->style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0;
    if (!ownerDrawn) {
        if ((w->style & 0x3) == CBS_DROPDOWNLIST && hasFocus(w) && w->enabled()) selectionColours(dc, t, true, true);
        else dc.SetTextColor(w->enabled() ? GetSysColor(COLOR_WINDOWTEXT) : GetSysColor(COLOR_GRAYTEXT));
        // The field's text from where it is scrolled to, within the field.
        CRect inner = t;
        inner.left += 1 - zynComboFieldScrolled(wnd);
        const int saved = dc.SaveDC();
        dc.IntersectClipRect(&t);
        dc.DrawText(text, &inner, DT_SINGLELINE | DT_LEFT | DT_VCENTER | DT_NOPREFIX | DT_NOCLIP);
        dc.RestoreDC(saved);
    }
    // A simple combo box's list is part of its window; a dropped list is a pop-up over the
    // whole picture (zynRenderWindowPicture).
    if (combo && simple) drawComboList(dc, w, combo);
}

// The combo boxes of a window whose lists are dropped: their lists are drawn over the picture
// of the whole window, each whole where the box shows it, never cut by the dialog's edge.
void collectOpenLists(ZynWindow* w, std::vector<HWND>& out) {
    for (ZynWindow* child : w->children) {
        if (!child->visible()) continue;
        if ((isClass(child, u"ComboBox") || isClass(child, u"ComboBoxEx32")) && (child->style & 0x3) != CBS_SIMPLE &&
            ::SendMessage(child->hwnd, CB_GETDROPPEDSTATE, 0, 0))
            out.push_back(child->hwnd);
        collectOpenLists(child, out);
    }
}

void drawListBox(CDC& dc, ZynWindow* w, CWnd* wnd, const CRect& r, CDC& client) {
    field(dc, w, r, w->enabled());
    auto* list = dynamic_cast<CListBox*>(wnd);
    if (!list || (w->style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE))) return;  // owner-drawn on WM_PAINT
    CRect c;
    wnd->GetClientRect(&c);
    for (int i = std::max(0, list->GetTopIndex()); i < list->GetCount(); ++i) {
        CRect row;
        if (list->GetItemRect(i, &row) == LB_ERR || row.top >= c.bottom) break;
        CString text;
        list->GetText(i, text);
        // A list box keeps its selection highlighted without the focus.
        selectionColours(client, row, list->GetSel(i) > 0, true, w->enabled());
        CRect t = row;
        t.left += 2;
        client.DrawText(text, &t, DT_SINGLELINE | DT_LEFT | DT_VCENTER | DT_NOPREFIX);
    }
}

// Custom drawing: the parent answers NM_CUSTOMDRAW for the whole control and, when it asks
// for them, for each item; an answer of CDRF_SKIPDEFAULT means it drew that part itself.
LRESULT customDraw(CWnd* control, NMCUSTOMDRAW& nm, DWORD stage) {
    CWnd* parent = control->GetParent();
    if (!parent) return CDRF_DODEFAULT;
    nm.hdr.hwndFrom = control->m_hWnd;
    nm.hdr.idFrom = static_cast<UINT_PTR>(control->GetDlgCtrlID());
    nm.hdr.code = NM_CUSTOMDRAW;
    nm.dwDrawStage = stage;
    return parent->SendMessage(WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

// The custom-draw record of a list item with its default colours: highlighted while
// selected with the focus, grey while a selection is kept shown without it, grey text and no
// highlight while the list is disabled. Whether it is shown selected.
bool prepareItem(NMLVCUSTOMDRAW& cd, CListCtrl* list, int i, const CRect& box, bool showSel, bool focused, bool enabled) {
    const bool selected = enabled && showSel && (list->GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED);
    cd.nmcd.dwItemSpec = static_cast<std::uintptr_t>(i);
    cd.nmcd.rc = box;
    cd.nmcd.uItemState = selected ? CDIS_SELECTED : 0;
    cd.nmcd.lItemlParam = static_cast<LPARAM>(list->GetItemData(i));
    cd.iSubItem = 0;
    cd.clrText = !enabled ? GetSysColor(COLOR_GRAYTEXT) : selected && focused ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetSysColor(COLOR_WINDOWTEXT);
    cd.clrTextBk = selected ? (focused ? GetSysColor(COLOR_HIGHLIGHT) : GetSysColor(COLOR_3DFACE)) : CLR_NONE;
    return selected;
}

// An item of the icon, small-icon and list views: its picture from the view's image list
// and its label beside it (below it, centred and in up to two lines, in the icon view), the
// label highlighted when the item is selected.
void drawListCell(ZynWindow* w, CListCtrl* list, CDC& client, const NMLVCUSTOMDRAW& cd, int i) {
    const bool icons = (w->style & LVS_TYPEMASK) == LVS_ICON;
    CImageList* images = list->GetImageList(icons ? LVSIL_NORMAL : LVSIL_SMALL);
    CRect icon, label;
    list->GetItemRect(i, &icon, LVIR_ICON);
    list->GetItemRect(i, &label, LVIR_LABEL);
    LVITEM li;
    li.mask = LVIF_IMAGE;
    li.iItem = i;
    if (images && list->GetItem(&li) && li.iImage >= 0) {
        // A small picture stands in the middle of its row.
        int cx = 0, cy = 0;
        images->GetIconSize(cx, cy);
        images->Draw(&client, li.iImage, CPoint(icon.left, icons ? icon.top : icon.top + (icon.Height() - cy) / 2), ILD_NORMAL);
    }
    const CString text = list->GetItemText(i, 0);
    UINT format = icons ? DT_CENTER | DT_WORDBREAK | DT_NOPREFIX : DT_SINGLELINE | DT_LEFT | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
    // The text's own box: what is highlighted.
    CRect box = label;
    client.DrawText(text, &box, format | DT_CALCRECT);
    box.bottom = std::min(box.bottom, label.bottom);
    box.right = std::min(box.right, label.right);
    if (icons) box.OffsetRect((label.Width() - box.Width()) / 2 - (box.left - label.left), 0);
    else box.top = label.top, box.bottom = label.bottom;
    box.InflateRect(1, 0);
    if (cd.clrTextBk != CLR_NONE && cd.clrTextBk != CLR_DEFAULT) client.FillSolidRect(&box, cd.clrTextBk);
    client.SetTextColor(cd.clrText == CLR_DEFAULT ? GetSysColor(COLOR_WINDOWTEXT) : cd.clrText);
    CRect t = icons ? label : box;
    if (!icons) t.DeflateRect(1, 0);
    client.DrawText(text, &t, format);
}

// A report's row: its check box and small picture, then each column's text in the column's
// width (each sub-item offered to the parent's custom drawing when it asks), from the
// row's left edge as the columns are scrolled sideways.
void drawReportRow(ZynWindow* w, CListCtrl* list, CDC& client, NMLVCUSTOMDRAW& cd, LRESULT item, int i, const CRect& row, bool selected) {
    const int origin = row.left;
    int x = origin;
    if (list->GetExtendedStyle() & LVS_EX_CHECKBOXES) {
        CRect box(x + 2, row.top + (row.Height() - 13) / 2, x + 15, row.top + (row.Height() - 13) / 2 + 13);
        checkBox(client, box, list->GetCheck(i) ? BST_CHECKED : BST_UNCHECKED, w->enabled());
        x += 16;
    }
    if (CImageList* small = list->GetImageList(LVSIL_SMALL)) {
        LVITEM li;
        li.mask = LVIF_IMAGE;
        li.iItem = i;
        if (list->GetItem(&li) && li.iImage >= 0) small->Draw(&client, li.iImage, CPoint(x, row.top), ILD_NORMAL);
        x += 16;
    }
    const bool fullRow = (list->GetExtendedStyle() & LVS_EX_FULLROWSELECT) != 0;
    const int columns = std::max(1, list->zynColumnCount());
    for (int col = 0; col < columns; ++col) {
        const int width = list->zynColumnCount() > 0 ? list->GetColumnWidth(col) : row.Width();
        // The first column's text follows the box and the picture within its width.
        CRect cell(x, row.top, col == 0 ? std::max(x, origin + width) : x + width, row.bottom);
        const int next = col == 0 ? std::max(x, origin + width) : x + width;
        COLORREF text = cd.clrText, back = cd.clrTextBk;
        if (item & CDRF_NOTIFYSUBITEMDRAW) {
            cd.iSubItem = col;
            cd.nmcd.rc = cell;
            if (customDraw(list, cd.nmcd, CDDS_ITEMPREPAINT | CDDS_SUBITEM) & CDRF_SKIPDEFAULT) {
                x = next;
                continue;
            }
            text = cd.clrText;
            back = cd.clrTextBk;
        }
        if (back != CLR_NONE && back != CLR_DEFAULT && (col == 0 || fullRow || !selected)) client.FillSolidRect(&cell, back);
        client.SetTextColor(text == CLR_DEFAULT ? GetSysColor(COLOR_WINDOWTEXT) : text);
        CRect t = cell;
        t.DeflateRect(col == 0 ? 2 : 6, 0);
        client.DrawText(list->GetItemText(i, col), &t, DT_SINGLELINE | DT_LEFT | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        x = next;
    }
}

// A list view in any view: its background, a report's header, then each item shown, every
// one offered to the parent's custom drawing before and (when it asks) after it is drawn.
void drawListCtrl(CDC& dc, ZynWindow* w, CWnd* wnd, const CRect& r, CDC& client) {
    field(dc, w, r, w->enabled());
    auto* list = dynamic_cast<CListCtrl*>(wnd);
    if (!list) return;
    CRect c;
    wnd->GetClientRect(&c);
    const bool enabled = w->enabled();
    client.FillSolidRect(&c, !enabled || list->GetBkColor() == CLR_NONE ? listBackground(w) : list->GetBkColor());
    NMLVCUSTOMDRAW cd;
    cd.nmcd.hdc = client.GetSafeHdc();
    cd.nmcd.rc = c;
    LRESULT whole = customDraw(wnd, cd.nmcd, CDDS_PREPAINT);
    if (whole & CDRF_SKIPDEFAULT) return;
    const bool report = (w->style & LVS_TYPEMASK) == LVS_REPORT;
    if (report && !(w->style & LVS_NOCOLUMNHEADER)) {
        int x = -list->zynScrolledSideways();
        for (int col = 0; col < list->zynColumnCount(); ++col) {
            LVCOLUMN info;
            info.mask = LVCF_TEXT | LVCF_WIDTH;
            char16_t title[260] = {};
            info.pszText = title;
            info.cchTextMax = 260;
            list->GetColumn(col, &info);
            CRect h(x, 0, x + info.cx, ZYN_LIST_HEADER_HEIGHT);
            client.FillSolidRect(&h, GetSysColor(COLOR_3DFACE));
            raised(client, h, false);
            client.SetTextColor(enabled ? GetSysColor(COLOR_BTNTEXT) : GetSysColor(COLOR_GRAYTEXT));
            CRect t = h;
            t.DeflateRect(6, 0);
            client.DrawText(title, -1, &t, DT_SINGLELINE | DT_LEFT | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
            x += info.cx;
        }
    }
    const bool focused = hasFocus(w);
    const bool showSel = focused || (w->style & LVS_SHOWSELALWAYS);
    for (int i = report ? std::max(0, list->GetTopIndex()) : 0; i < list->GetItemCount(); ++i) {
        CRect bounds, visible;
        if (!list->GetItemRect(i, &bounds, LVIR_BOUNDS) || (report && bounds.top >= c.bottom)) break;
        if (!visible.IntersectRect(bounds, c)) continue;
        const bool selected = prepareItem(cd, list, i, bounds, showSel, focused, enabled);
        LRESULT item = (whole & CDRF_NOTIFYITEMDRAW) ? customDraw(wnd, cd.nmcd, CDDS_ITEMPREPAINT) : CDRF_DODEFAULT;
        if (item & CDRF_SKIPDEFAULT) continue;
        if (report) drawReportRow(w, list, client, cd, item, i, bounds, selected);
        else drawListCell(w, list, client, cd, i);
        if (item & CDRF_NOTIFYPOSTPAINT) customDraw(wnd, cd.nmcd, CDDS_ITEMPOSTPAINT);
    }
    if (whole & CDRF_NOTIFYPOSTPAINT) {
        cd.nmcd.rc = c;
        customDraw(wnd, cd.nmcd, CDDS_POSTPAINT);
    }
}

void drawTreeCtrl(CDC& dc, ZynWindow* w, CWnd* wnd, const CRect& r, CDC& client) {
    field(dc, w, r, w->enabled());
    auto* tree = dynamic_cast<CTreeCtrl*>(wnd);
    if (!tree) return;
    CRect c;
    wnd->GetClientRect(&c);
    NMTVCUSTOMDRAW cd;
    cd.nmcd.hdc = client.GetSafeHdc();
    cd.nmcd.rc = c;
    LRESULT whole = customDraw(wnd, cd.nmcd, CDDS_PREPAINT);
    if (whole & CDRF_SKIPDEFAULT) return;
    CImageList* images = tree->GetImageList(TVSIL_NORMAL);
    CImageList* states = tree->GetImageList(TVSIL_STATE);
    bool checks = (w->style & TVS_CHECKBOXES) != 0;
    bool focused = hasFocus(w);
    for (HTREEITEM item = tree->GetFirstVisibleItem(); item; item = tree->GetNextVisibleItem(item)) {
        CRect row, label;
        if (!tree->GetItemRect(item, &row, FALSE) || row.top >= c.bottom) break;
        tree->GetItemRect(item, &label, TRUE);
        UINT state = tree->GetItemState(item, 0xFFFF);
        bool selected = w->enabled() && (state & (TVIS_SELECTED | TVIS_DROPHILITED)) && (focused || (w->style & TVS_SHOWSELALWAYS) || (state & TVIS_DROPHILITED));
        cd.nmcd.dwItemSpec = reinterpret_cast<std::uintptr_t>(item);
        cd.nmcd.rc = row;
        cd.nmcd.uItemState = selected ? CDIS_SELECTED : 0;
        cd.nmcd.lItemlParam = static_cast<LPARAM>(tree->GetItemData(item));
        // Without the focus a selection kept shown is grey.
        cd.clrText = !w->enabled() ? GetSysColor(COLOR_GRAYTEXT) : selected && focused ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetSysColor(COLOR_WINDOWTEXT);
        cd.clrTextBk = !selected ? listBackground(w) : focused ? GetSysColor(COLOR_HIGHLIGHT) : GetSysColor(COLOR_3DFACE);
        int level = 0;
        for (HTREEITEM p = tree->GetParentItem(item); p; p = tree->GetParentItem(p)) ++level;
        cd.iLevel = level;
        LRESULT answer = (whole & CDRF_NOTIFYITEMDRAW) ? customDraw(wnd, cd.nmcd, CDDS_ITEMPREPAINT) : CDRF_DODEFAULT;
        if (answer & CDRF_SKIPDEFAULT) continue;
        int x = label.left - (images ? 18 : 0);
        // The button that opens or closes an item with children.
        if ((w->style & TVS_HASBUTTONS) && tree->GetChildItem(item) && (level > 0 || (w->style & TVS_LINESATROOT))) {
            CRect b(x - ZYN_TREE_INDENT + 5, row.top + (row.Height() - 9) / 2, x - ZYN_TREE_INDENT + 14, row.top + (row.Height() - 9) / 2 + 9);
            client.FillSolidRect(&b, GetSysColor(COLOR_WINDOW));
            client.Draw3dRect(&b, kShadow, kShadow);
            client.FillSolidRect(b.left + 2, b.top + 4, 5, 1, GetSysColor(COLOR_WINDOWTEXT));
            if (!(state & TVIS_EXPANDED)) client.FillSolidRect(b.left + 4, b.top + 2, 1, 5, GetSysColor(COLOR_WINDOWTEXT));
        }
        int stateImage = static_cast<int>((state & TVIS_STATEIMAGEMASK) >> 12);
        if (checks && stateImage > 0 && !states) {
            CRect box(x - 16, row.top + (row.Height() - 13) / 2, x - 3, row.top + (row.Height() - 13) / 2 + 13);
            checkBox(client, box, stateImage == 2 ? BST_CHECKED : BST_UNCHECKED, w->enabled());
        } else if (states && stateImage > 0) {
            states->Draw(&client, stateImage, CPoint(x - 16, row.top), ILD_NORMAL);
        }
        if (images) {
            int image = 0, selectedImage = 0;
            tree->GetItemImage(item, image, selectedImage);
            images->Draw(&client, selected ? selectedImage : image, CPoint(x, row.top), ILD_NORMAL);
        }
        CString text = tree->GetItemText(item);
        CRect t(label.left, row.top, label.left + client.GetTextExtent(text).cx + 4, row.bottom);
        if (selected || cd.clrTextBk != listBackground(w)) client.FillSolidRect(&t, cd.clrTextBk);
        client.SetTextColor(cd.clrText);
        CRect inner = t;
        inner.left += 2;
        client.DrawText(text, &inner, DT_SINGLELINE | DT_LEFT | DT_VCENTER | DT_NOPREFIX);
        if (answer & CDRF_NOTIFYPOSTPAINT) customDraw(wnd, cd.nmcd, CDDS_ITEMPOSTPAINT);
    }
    if (whole & CDRF_NOTIFYPOSTPAINT) {
        cd.nmcd.rc = c;
        customDraw(wnd, cd.nmcd, CDDS_POSTPAINT);
    }
}

void drawUpDown(CDC& dc, const CRect& r) {
    CRect up(r.left, r.top, r.right, r.top + r.Height() / 2), down(r.left, up.bottom, r.right, r.bottom);
    for (const CRect& b : {up, down}) {
        dc.FillSolidRect(&b, GetSysColor(COLOR_3DFACE));
        raised(dc, b, false);
    }
    arrow(dc, up, true, GetSysColor(COLOR_BTNTEXT));
    arrow(dc, down, false, GetSysColor(COLOR_BTNTEXT));
}

// A row of tabs over (or, with TCS_BOTTOM, under) the frame of the display area. The area
// itself is left as it is: the pages shown in it are the sheet's other children.
void drawTabCtrl(ZynWindow* w, CWnd* wnd, CDC& client) {
    CRect c;
    wnd->GetClientRect(&c);
    const bool bottom = (w->style & TCS_BOTTOM) != 0;
    const int count = static_cast<int>(wnd->SendMessage(TCM_GETITEMCOUNT));
    const int current = static_cast<int>(wnd->SendMessage(TCM_GETCURSEL));
    CRect body = c;
    if (bottom) body.bottom -= ZYN_TAB_HEIGHT;
    else body.top += ZYN_TAB_HEIGHT;
    client.Draw3dRect(&body, kWhite, kDark);
    CRect inner = body;
    inner.DeflateRect(1, 1);
    client.Draw3dRect(&inner, GetSysColor(COLOR_3DFACE), kShadow);
    auto tab = [&](int i, bool selected) {
        CRect r;
        if (!wnd->SendMessage(TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r))) return;
        // The selected tab stands out two pixels and joins the frame below it.
        if (selected) {
            r.InflateRect(2, 0);
            if (bottom) r.bottom += 2, r.top -= 1;
            else r.top -= 2, r.bottom += 1;
        } else if (bottom) {
            r.bottom -= 2;
        } else {
            r.top += 2;
        }
        r.top = std::max(r.top, c.top);
        r.bottom = std::min(r.bottom, c.bottom);
        client.FillSolidRect(&r, GetSysColor(COLOR_3DFACE));
        if (bottom) {
            client.FillSolidRect(r.left, r.top, 1, r.Height() - 1, kWhite);
            client.FillSolidRect(r.left + 1, r.bottom - 1, r.Width() - 2, 1, kDark);
        } else {
            client.FillSolidRect(r.left, r.top + 1, 1, r.Height() - 1, kWhite);
            client.FillSolidRect(r.left + 1, r.top, r.Width() - 2, 1, kWhite);
        }
        client.FillSolidRect(r.right - 1, r.top + 1, 1, r.Height() - 1, kDark);
        client.FillSolidRect(r.right - 2, r.top + 1, 1, r.Height() - 1, kShadow);
        char16_t text[260] = {};
        TCITEM item;
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = 260;
        wnd->SendMessage(TCM_GETITEM, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        CRect t = r;
        t.DeflateRect(3, 1);
        client.SetTextColor(w->enabled() ? GetSysColor(COLOR_BTNTEXT) : GetSysColor(COLOR_GRAYTEXT));
        client.DrawText(text, -1, &t, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    };
    for (int i = 0; i < count; ++i)
        if (i != current) tab(i, false);
    if (current >= 0 && current < count) tab(current, true);
}

// A slider: a sunken channel along it, tick marks at the ends (and at the positions set) for
// TBS_AUTOTICKS, and the thumb at its position.
void drawTrackbar(ZynWindow* w, CWnd* wnd, CDC& client) {
    CRect c;
    wnd->GetClientRect(&c);
    const bool vertical = (w->style & TBS_VERT) != 0;
    const int lower = static_cast<int>(wnd->SendMessage(TBM_GETRANGEMIN));
    const int upper = static_cast<int>(wnd->SendMessage(TBM_GETRANGEMAX));
    const int pos = static_cast<int>(wnd->SendMessage(TBM_GETPOS));
    const int along = vertical ? c.Height() : c.Width();
    const int across = vertical ? c.Width() : c.Height();
    const int margin = 8;  // the thumb's half width and a little room
    auto at = [&](int value) { return zynSliderPlace(wnd, value); };
    const int middle = std::min(across / 2, 10);
    CRect channel = vertical ? CRect(middle - 2, margin, middle + 2, along - margin) : CRect(margin, middle - 2, along - margin, middle + 2);
    channel.OffsetRect(c.TopLeft());
    client.FillSolidRect(&channel, kWhite);
    client.Draw3dRect(&channel, kShadow, kWhite);
    if (w->style & TBS_AUTOTICKS) {
        // Ticks at every whole step when there are few, else at the ends.
        const long steps = static_cast<long>(upper) - lower;
        for (long v = lower; v <= upper; v += steps <= 20 ? 1 : std::max(1L, steps)) {
            const int p = at(static_cast<int>(v));
            if (vertical) client.FillSolidRect(c.left + middle + 10, c.top + p, 3, 1, RGB(0, 0, 0));
            else client.FillSolidRect(c.left + p, c.top + middle + 10, 1, 3, RGB(0, 0, 0));
        }
    }
    const int p = at(pos);
    const int half = kZynSliderThumbHalf;
    CRect thumb = vertical ? CRect(middle - 9, p - half, middle + 9, p + half + 1) : CRect(p - half, middle - 9, p + half + 1, middle + 9);
    thumb.OffsetRect(c.TopLeft());
    CRect visible;
    visible.IntersectRect(thumb, c);
    client.FillSolidRect(&visible, GetSysColor(COLOR_3DFACE));
    raised(client, visible, false);
}

// A progress bar: the part done filled from the left (from the bottom for PBS_VERTICAL), in
// blocks unless PBS_SMOOTH.
void drawProgress(ZynWindow* w, CWnd* wnd, CDC& client) {
    CRect c;
    wnd->GetClientRect(&c);
    client.FillSolidRect(&c, GetSysColor(COLOR_3DFACE));
    int lower = static_cast<int>(wnd->SendMessage(PBM_GETRANGE, TRUE));
    int upper = static_cast<int>(wnd->SendMessage(PBM_GETRANGE, FALSE));
    const int pos = static_cast<int>(wnd->SendMessage(PBM_GETPOS));
    if (lower > upper) std::swap(lower, upper);
    const long range = static_cast<long>(upper) - lower;
    if (range <= 0) return;
    CRect inside = c;
    inside.DeflateRect(1, 1);
    const bool vertical = (w->style & PBS_VERTICAL) != 0;
    const int length = vertical ? inside.Height() : inside.Width();
    const int done = static_cast<int>((static_cast<long>(std::clamp(pos, lower, upper)) - lower) * length / range);
    if (done <= 0) return;
    const COLORREF fill = GetSysColor(COLOR_HIGHLIGHT);
    if (w->style & PBS_SMOOTH) {
        if (vertical) client.FillSolidRect(inside.left, inside.bottom - done, inside.Width(), done, fill);
        else client.FillSolidRect(inside.left, inside.top, done, inside.Height(), fill);
        return;
    }
    const int block = std::max(3, (vertical ? inside.Width() : inside.Height()) * 2 / 3);
    for (int k = 0; k < done; k += block + 2) {
        const int n = std::min(block, done - k);
        if (vertical) client.FillSolidRect(inside.left, inside.bottom - k - n, inside.Width(), n, fill);
        else client.FillSolidRect(inside.left + k, inside.top, n, inside.Height(), fill);
    }
}

// An animation control: a frame, and the clip's frame shown (centred with ACS_CENTER; with
// ACS_TRANSPARENT the colour of its top-left pixel lets the background through); a clip whose
// frames are not decoded shows a strip of film while it is open.
void drawAnimation(CWnd* wnd, CDC& client) {
    CRect c;
    wnd->GetClientRect(&c);
    client.Draw3dRect(&c, kShadow, kWhite);
    auto* animation = dynamic_cast<CAnimateCtrl*>(wnd);
    if (!animation || animation->zynOpened().IsEmpty()) return;
    if (const ZynRaster* frame = animation->zynFramePicture()) {
        ZynRaster mask(frame->width(), frame->height(), RGB(0, 0, 0), true);
        if (wnd->GetStyle() & ACS_TRANSPARENT) {
            const COLORREF clear = frame->at(0, 0);
            for (int y = 0; y < frame->height(); ++y)
                for (int x = 0; x < frame->width(); ++x)
                    if (frame->at(x, y) == clear) mask.put(x, y, RGB(255, 255, 255));
        }
        CPoint at = c.TopLeft();
        if (wnd->GetStyle() & ACS_CENTER) at = CPoint(c.left + (c.Width() - frame->width()) / 2, c.top + (c.Height() - frame->height()) / 2);
        HICON picture = ZynCreateIcon(*frame, &mask);
        client.DrawIcon(at, picture);
        DestroyIcon(picture);
        return;
    }
    CRect strip = c;
    strip.DeflateRect(std::max(2, static_cast<int>(c.Width()) / 6), std::max(2, static_cast<int>(c.Height()) / 4));
    if (strip.Width() < 6 || strip.Height() < 8) return;
    client.FillSolidRect(&strip, kDark);
    for (int x = strip.left + 2; x + 2 <= strip.right - 1; x += 5) {
        client.FillSolidRect(x, strip.top + 1, 2, 2, kWhite);
        client.FillSolidRect(x, strip.bottom - 3, 2, 2, kWhite);
    }
    CRect picture(strip.left + 2, strip.top + 4, strip.right - 2, strip.bottom - 4);
    if (!picture.IsRectEmpty()) client.FillSolidRect(&picture, animation->zynPlaying() ? RGB(0, 128, 128) : kShadow);
}

// The standard look of one window, in its window (dc) and client (client) coordinates.
void drawLook(ZynWindow* w, CWnd* wnd, CDC& dc, CDC& client) {
    CRect r(CPoint(0, 0), ZynWindows::screenRect(*w).Size());
    prepare(dc, w);
    prepare(client, w);
    if (!w->isChild()) {
        drawFrame(dc, w, r);
    } else if (isClass(w, u"Button")) {
        drawButton(dc, w, wnd, r);
    } else if (isClass(w, u"Static")) {
        drawStatic(dc, w, r);
    } else if (auto* rich = dynamic_cast<CRichEditCtrl*>(wnd)) {
        drawRichEdit(dc, w, rich, r);
    } else if (isClass(w, u"Edit") || isClass(w, u"RichEdit20W") || isClass(w, u"RICHEDIT50W")) {
        drawEdit(dc, w, r);
    } else if (isClass(w, u"ComboBox") || isClass(w, u"ComboBoxEx32")) {
        drawComboBox(dc, w, wnd, r);
        return;  // its scroll bar belongs to the list
    } else if (isClass(w, u"ListBox")) {
        drawListBox(dc, w, wnd, r, client);
    } else if (isClass(w, u"SysListView32")) {
        drawListCtrl(dc, w, wnd, r, client);
    } else if (isClass(w, u"SysTreeView32")) {
        drawTreeCtrl(dc, w, wnd, r, client);
    } else if (isClass(w, u"msctls_updown32")) {
        drawUpDown(dc, r);
    } else if (isClass(w, u"SysTabControl32")) {
        drawTabCtrl(w, wnd, client);
    } else if (isClass(w, u"msctls_trackbar32")) {
        drawTrackbar(w, wnd, client);
    } else if (isClass(w, u"msctls_progress32")) {
        if ((w->style & WS_BORDER) || (w->exStyle & WS_EX_CLIENTEDGE)) sunken(dc, r);
        drawProgress(w, wnd, client);
    } else if (isClass(w, u"SysAnimate32")) {
        drawAnimation(wnd, client);
    } else if (isClass(w, u"#32770")) {
        dc.FillSolidRect(&r, GetSysColor(COLOR_3DFACE));
    } else {
        // A window of the application's own: its class's background, its border; its
        // WM_PAINT draws the rest.
        if (w->classBackground) {
            CRect c;
            wnd->GetClientRect(&c);
            client.FillRect(&c, CBrush::FromHandle(w->classBackground));
        }
        if ((w->style & WS_BORDER) || (w->exStyle & WS_EX_CLIENTEDGE)) sunken(dc, r);
    }
    drawScrollBars(dc, w);
}

void paintTree(ZynWindow* w) {
    if (!w || !w->visible()) return;
    HWND self = w->hwnd;
    CWnd* wnd = w->wnd ? w->wnd : CWnd::FromHandle(self);
    if (!wnd) return;
    {
        CWindowDC dc(wnd);
        CClientDC client(wnd);
        if (dc.GetSafeHdc() && client.GetSafeHdc()) drawLook(w, wnd, dc, client);
    }
    if (!(w = ZynWindows::find(self))) return;
    // Then it paints itself over its whole client area, as a window shown does; an update
    // area it was waiting with is left waiting.
    CRect pending = w->update;
    bool erase = w->eraseBackground;
    CRect c;
    wnd->GetClientRect(&c);
    w->update = c;
    w->eraseBackground = false;
    ::SendMessage(self, WM_PAINT, 0, 0);
    if (!(w = ZynWindows::find(self))) return;
    w->update = pending;
    w->eraseBackground = erase;
    // Children from the bottom of the z-order up, so the topmost is drawn last; a combo box's
    // open list lies over every sibling, as the list a person sees does.
    std::vector<HWND> children, open;
    for (ZynWindow* child : w->children) {
        const bool dropped = (isClass(child, u"ComboBox") || isClass(child, u"ComboBoxEx32")) && ::SendMessage(child->hwnd, CB_GETDROPPEDSTATE, 0, 0);
        (dropped ? open : children).push_back(child->hwnd);
    }
    children.insert(children.begin(), open.begin(), open.end());
    for (auto it = children.rbegin(); it != children.rend(); ++it) paintTree(ZynWindows::find(*it));
}

}  // namespace

ZynRaster zynRenderWindowPicture(CWnd* wnd) {
    ZynWindow* w = wnd ? ZynWindows::find(wnd->m_hWnd) : nullptr;
    ZynWindow* top = topOf(w);
    if (!w || !top) return ZynRaster();
    CRect topRect = ZynWindows::screenRect(*top);
    HWND self = w->hwnd, topHandle = top->hwnd;
    // The picture stands in for the top-level window's raster while everything paints.
    auto picture = std::make_unique<ZynRaster>(topRect.Width(), topRect.Height(), GetSysColor(COLOR_3DFACE));
    std::unique_ptr<ZynRaster> live = std::move(top->raster);
    top->raster = std::move(picture);
    paintTree(top);
    top = ZynWindows::find(topHandle);
    if (!top) return ZynRaster();
    picture = std::move(top->raster);
    top->raster = std::move(live);
    if (!picture) return ZynRaster();
    // The open lists over it, the picture grown to hold each whole where it reaches past the
    // window (the screen's colour around the window there).
    std::vector<HWND> lists;
    collectOpenLists(top, lists);
    CRect whole = topRect;
    for (HWND h : lists) {
        CWnd* combo = CWnd::FromHandle(h);
        ZynWindow* c = ZynWindows::find(h);
        if (!combo || !c) continue;
        CRect list = zynComboListRect(combo);
        const CRect box = ZynWindows::screenRect(*c);
        list.OffsetRect(box.left, box.top);
        whole.UnionRect(whole, list);
    }
    if (whole != topRect) {
        auto grown = std::make_unique<ZynRaster>(whole.Width(), whole.Height(), GetSysColor(COLOR_DESKTOP));
        const int dx = topRect.left - whole.left, dy = topRect.top - whole.top;
        for (int y = 0; y < picture->height(); ++y)
            for (int x = 0; x < picture->width(); ++x) grown->setPixel(x + dx, y + dy, picture->pixel(x, y));
        for (const ZynDrawCall& call : picture->calls()) grown->record(call);
        picture = std::move(grown);
    }
    for (HWND h : lists) {
        auto* combo = dynamic_cast<CComboBox*>(CWnd::FromHandle(h));
        ZynWindow* c = ZynWindows::find(h);
        if (!combo || !c) continue;
        const CRect box = ZynWindows::screenRect(*c);
        CRect list = zynComboListRect(combo);
        list.OffsetRect(box.left - whole.left, box.top - whole.top);
        CDC dc;
        if (!dc.CreateOverRaster(picture.get(), CPoint(box.left - whole.left, box.top - whole.top), &list)) continue;
        prepare(dc, c);
        drawComboList(dc, c, combo);
    }
    topRect = whole;
    w = ZynWindows::find(self);
    top = ZynWindows::find(topHandle);
    if (!w || w == top) return std::move(*picture);
    // A child's picture: its part of the whole.
    CRect part = ZynWindows::screenRect(*w);
    part.OffsetRect(-topRect.left, -topRect.top);
    ZynRaster out(part.Width(), part.Height(), GetSysColor(COLOR_3DFACE));
    for (int y = 0; y < part.Height(); ++y)
        for (int x = 0; x < part.Width(); ++x)
            if (COLORREF c = picture->pixel(part.left + x, part.top + y); c != CLR_INVALID) out.setPixel(x, y, c);
    for (const ZynDrawCall& call : picture->calls()) out.record(call);
    return out;
}
