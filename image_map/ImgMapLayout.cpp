// The image-map dialog's window: its tool and command buttons, tool tips, tool choice by
// focus, keys, the map type and map-file chooser, and the layout that grows the picture
// frame with the canvas, hides and shows the list block and follows resizing.
#include "image_map/ImgMap.h"

#include "image_map/MapTracker.h"
#include "platform/common/PathFunctions.h"
#include "platform/common/Url.h"
#include "platform/host/CZynCoreAdapterIF.h"
#include "platform/site/ZOZUtil.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/FileDialog.h"
#include "platform/windows/ResourceIds.h"
#include "platform/windows/Resources.h"
#include "platform/windows/Services.h"

#include <algorithm>

namespace {

// Arranges the dialog's window and turns focus, keys and choices into tool, map type and button
// states. drawCurrentsize compares the canvas size with the frame and lets MoveElements apply the
// difference; on its first pass it then records the placed controls with SaveInitialSize and
// toggles the list. arrangeListBlock and later resizing work from those recorded rectangles and
// from the gaps of initLayoutMetrics, so both must be set before. Each list state has a minimum
// and a base size, where zero means not yet recorded; OnSize and OnGetMinMaxInfo wait for them.
// Tools follow the focus: toolButtonDrawn leads to chooseTool, which informs the canvas.
constexpr const char16_t* kTypeClient = u"CSIM";

// The seven bitmap buttons in the order they are lined up: first bitmap (normal, pushed,
// focused and disabled follow it) and the gap before the button.
struct BitmapButtonInfo {
    // A pointer to member, so one constant table serves whichever dialog object applies it.
    CBitmapButton CZynImgMap::*button;
    UINT firstBitmap;
    // In pixels, as it goes to MoveWindow unconverted.
    int gap;
};

// The order is the order on screen, since each button is placed after the one before it.
// SetBitmapButtons counts to 7 as well, so a new entry must change both, and each button needs
// four bitmap ids in a row.
const BitmapButtonInfo kBitmapButtons[7] = {
    {&CZynImgMap::m_btnPoly, IDB_MAP_POLYGON, 0},
    {&CZynImgMap::m_btnCircle, IDB_MAP_CIRCLE, 1},
    {&CZynImgMap::m_btnRect, IDB_MAP_RECT, 1},
    {&CZynImgMap::m_btnSelect, IDB_MAP_SELECT, 1},
    {&CZynImgMap::m_btnCopy, IDB_MAP_COPY, 10},
    {&CZynImgMap::m_btnDelete, IDB_MAP_DELETE, 1},
    {&CZynImgMap::m_btnProperties, IDB_MAP_PROPERTIES, 1},
};

// GetWindowRect answers in screen coordinates, while MoveWindow expects those of the parent's
// client area.
CRect clientRectOf(const CWnd& parent, CWnd& control) {
    CRect r;
    control.GetWindowRect(&r);
    parent.ScreenToClient(&r);
    return r;
}

}  // namespace

void CZynImgMap::initLayoutMetrics() {
    // The rectangle only carries four lengths through the conversion from dialog units to pixels:
    // left and right are scaled horizontally, top and bottom vertically, so a horizontal gap has
    // to sit in left or right.
    CRect gaps(7, 7, 4, 4);
    MapDialogRect(&gaps);
    m_cxMargin = gaps.left;
    m_cyGapLarge = gaps.top;
    m_cxButtonGap = gaps.right;
    m_cyGapSmall = gaps.bottom;
    CRect label(3, 3, 0, 11);
    MapDialogRect(&label);
    m_cyLabelOffset = label.top;
    m_cyFrame = GetSystemMetrics(SM_CYFRAME);
}

void CZynImgMap::SetImgMapZynAppIcon() {
    CZynAppEngineer* app = CZynAppEngineer::getInstance();
    if (!app) return;
    if (HICON icon = app->getAppIcon()) SetIcon(icon, TRUE);
}

void CZynImgMap::SetBitmapButtons() {
    CRect previous;
    for (int i = 0; i < 7; ++i) {
        CBitmapButton& button = this->*kBitmapButtons[i].button;
        // Each position depends on the button before, so a missing window ends the whole row.
        if (!::IsWindow(button.m_hWnd)) return;
        const UINT first = kBitmapButtons[i].firstBitmap;
        button.LoadBitmaps(first, first + 1, first + 2, first + 3);
        // The size comes from the bitmaps, so they must be loaded first, and the rectangle is read
        // only afterwards.
        button.SizeToContent();
        CRect r = clientRectOf(*this, button);
        // The polygon button keeps its place; each next one follows the one before.
        if (i > 0) {
            button.MoveWindow(previous.right + kBitmapButtons[i].gap, previous.top, r.Width(), r.Height(), TRUE);
            // Read again after the move, because the next button is placed from this one's new
            // right edge.
            r = clientRectOf(*this, button);
        }
        previous = r;
    }
}

void CZynImgMap::AddToolTips() {
    if (!::IsWindow(m_toolTip.m_hWnd)) return;
    struct Tip {
        CButton* button;
        UINT text;
        UINT id;
    } tips[8] = {{&m_btnPoly, IDS_MAP_POLYGON, 9},       {&m_btnCircle, IDS_MAP_CIRCLE, 10},
                 {&m_btnRect, IDS_MAP_RECT, 11},         {&m_btnSelect, IDS_MAP_TIP_SELECT, 12},
                 {&m_btnDelete, IDS_MAP_TIP_DELETE, 13}, {&m_btnProperties, IDS_MAP_TIP_PROPERTIES, 14},
                 {&m_btnCopy, IDS_MAP_TIP_COPY, 15},     {&m_btnShowList, IDS_MAP_TIP_SHOW_LIST, 16}};
    for (const Tip& tip : tips) {
        if (!::IsWindow(tip.button->m_hWnd)) continue;
        CRect area;
        // The area is relative to the button itself and is taken once, so the buttons must have
        // their final size by now.
        tip.button->GetClientRect(&area);
        m_toolTip.AddTool(tip.button, ZynResources::getString(tip.text).GetString(), &area, tip.id);
    }
}

// ---- Tools.

void CZynImgMap::pushToolButton(CButton* pushed) {
    // Makes the four buttons act as one choice: the given one is pushed and any other that is
    // pushed is released.
    CButton* buttons[4] = {&m_btnPoly, &m_btnCircle, &m_btnRect, &m_btnSelect};
    for (CButton* button : buttons) {
        if (!::IsWindow(button->m_hWnd)) continue;
        if (button == pushed) button->SetState(TRUE);
        else if (button->GetState() & BST_PUSHED) button->SetState(FALSE);
    }
}

void CZynImgMap::SelectPolyButton() { pushToolButton(&m_btnPoly); }
void CZynImgMap::SelectCircleButton() { pushToolButton(&m_btnCircle); }
void CZynImgMap::SelectRectButton() { pushToolButton(&m_btnRect); }
void CZynImgMap::SelectSelButton() { pushToolButton(&m_btnSelect); }

void CZynImgMap::chooseTool(int tool) {
    // The steps build on each other: the list selection is dropped, the tool is kept and passed to
    // the canvas if that has a window, and the current shape is cleared before drawCurrentsize,
    // which then finds none and disables Delete and Properties.
    ResetSelectInList();
    m_nCurTool = tool;
    if (m_pCanvas && ::IsWindow(m_pCanvas->m_hWnd)) m_pCanvas->SetTool(tool);
    // A top of -1 stands for "no current shape"; drawCurrentsize and OnSetCursor test just that
    // value.
    m_rcCurShape.SetRect(-1, -1, -1, -1);
    drawCurrentsize(0);
    switch (tool) {
    case IMGMAP_TOOL_POLY: SelectPolyButton(); break;
    case IMGMAP_TOOL_CIRCLE: SelectCircleButton(); break;
    case IMGMAP_TOOL_RECT: SelectRectButton(); break;
    default: SelectSelButton(); break;
    }
}

void CZynImgMap::OnImgmapButtonPoly() { chooseTool(IMGMAP_TOOL_POLY); }
void CZynImgMap::OnImgmapButtonCircle() { chooseTool(IMGMAP_TOOL_CIRCLE); }
void CZynImgMap::OnImgmapButtonRect() { chooseTool(IMGMAP_TOOL_RECT); }
void CZynImgMap::OnImgmapButtonSel() { chooseTool(IMGMAP_TOOL_SELECT); }

void CZynImgMap::toolButtonDrawn(const DRAWITEMSTRUCT* item) {
    // Draw requests without a focus change are ignored; otherwise a mere repaint would choose the
    // tool again and drop the list selection through chooseTool.
    if (!item || !(item->itemAction & ODA_FOCUS)) return;
    CButton* button = nullptr;
    void (CZynImgMap::*choose)() = nullptr;
    switch (item->CtlID) {
    case IDC_BTN_POLY: button = &m_btnPoly; choose = &CZynImgMap::OnImgmapButtonPoly; break;
    case IDC_BTN_CIRCLE: button = &m_btnCircle; choose = &CZynImgMap::OnImgmapButtonCircle; break;
    case IDC_BTN_RECT: button = &m_btnRect; choose = &CZynImgMap::OnImgmapButtonRect; break;
    case IDC_BTN_SELECT: button = &m_btnSelect; choose = &CZynImgMap::OnImgmapButtonSel; break;
    default: return;
    }
    // The tool is chosen when its button gains the focus (a click gives it); a button
    // losing the focus stays pushed, so the current tool shows while the focus is elsewhere.
    if (item->itemState & ODS_FOCUS) (this->*choose)();
    else button->SetState(TRUE);
}

// ---- Keys.

BOOL CZynImgMap::PreTranslateMessage(MSG* pMsg) {
    if (!pMsg) return FALSE;
    // The tool tip sees mouse messages only if they are relayed, so this comes before any return
    // that swallows the message.
    if (::IsWindow(m_toolTip.m_hWnd)) m_toolTip.RelayEvent(pMsg);
    // Escape first gives up a polygon being drawn. With no points set it goes on to the base
    // class, where it cancels the dialog as usual.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE && m_pCanvas && ::IsWindow(m_pCanvas->m_hWnd) &&
        m_pCanvas->GetDrawPointCount() > 0) {
        m_pCanvas->ClearDrawingPolygon();
        return TRUE;
    }
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_TAB && preTranslateTab(pMsg)) return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}

bool CZynImgMap::preTranslateTab(MSG*) {
    if (!::IsWindow(m_btnPoly.m_hWnd)) return false;
    // GetKeyState sets the high bit of a short for a key that is down, which makes the value
    // negative.
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    CWnd* focus = GetFocus();
    // The four tool buttons are one tab stop, entered at the pushed tool.
    CWnd* outside = GetNextDlgTabItem(&m_btnPoly, shift ? FALSE : TRUE);
    // outside is the stop from which Tab would enter the tools: the one before the polygon button
    // going forward, the one after it with Shift. Handles are compared, as two window objects can
    // stand for the same window.
    if (outside && focus && outside->m_hWnd == focus->m_hWnd) {
        CButton* target = &m_btnSelect;
        for (CButton* button : {static_cast<CButton*>(&m_btnPoly), static_cast<CButton*>(&m_btnCircle),
                                static_cast<CButton*>(&m_btnRect), static_cast<CButton*>(&m_btnSelect)}) {
            if (button->GetState() != 0) {
                target = button;
                break;
            }
        }
        // Landing on the pushed button keeps the tool, because the button that gains the focus
        // chooses its own. Select is the fallback when none is pushed.
        target->SetFocus();
        return true;
    }
    for (CButton* button : {static_cast<CButton*>(&m_btnPoly), static_cast<CButton*>(&m_btnCircle),
                            static_cast<CButton*>(&m_btnRect), static_cast<CButton*>(&m_btnSelect)}) {
        if (focus && button->m_hWnd == focus->m_hWnd) {
            // The way out is measured from the polygon button whichever tool has the focus, so one
            // Tab leaves the whole group.
            if (CWnd* next = GetNextDlgTabItem(&m_btnPoly, shift ? TRUE : FALSE)) next->SetFocus();
            return true;
        }
    }
    return false;
}

void CZynImgMap::OnKeyDown(UINT key, UINT repeat, UINT flags) { CDialog::OnKeyDown(key, repeat, flags); }

// ---- Map type and map file.

void CZynImgMap::SelectDefaultType() {
    COptionEngineer* options = COptionEngineer::getInstance();
    // Without options the type is 0, which matches no name and leaves the box without a selection,
    // like any value outside 1 to 3.
    const int type = options ? options->imageMapType : 0;
    const char16_t* name = type == 1 ? u"NCSA" : type == 2 ? u"CERN" : type == 3 ? kTypeClient : nullptr;
    if (name) selectType(name);
    else m_comboType.SetCurSel(-1);
}

void CZynImgMap::OnSelchangeImgmapComboType() {
    // Fetches what the user has typed, because the UpdateData(FALSE) below writes every exchanged
    // field back.
    UpdateData(TRUE);
    CString type;
    const int selected = m_comboType.GetCurSel();
    if (selected >= 0) m_comboType.GetLBText(selected, type);
    if (type != kTypeClient) {
        m_strMapName.Empty();
        const CString proposal = MakeMapfile(0);
        // A proposal with the file scheme is shown as a local path, any other as the URL it is.
        // OnChangeImgmapEditMapname has to turn a path back into a URL to compare it.
        m_strMapName = Url(proposal).get_element(zyn::URL_SCHEME).CompareNoCase(u"file") == 0
                           ? ZOZUtil::URLtoPCPath(proposal)
                           : proposal;
        m_btnFileDlg.ShowWindow(SW_SHOW);
    } else {
        m_strMapName = MakeMapname(m_strImageUrl);
        m_btnFileDlg.ShowWindow(SW_HIDE);
    }
    UpdateData(FALSE);
    // Called directly so that the delete button follows the new type and name.
    OnChangeImgmapEditMapname();
}

CString CZynImgMap::MakeMapfile(int) {
    // A page that already has a map file keeps it as the proposal, and no free name is looked for.
    if (!m_strOrgMapFileUrl.IsEmpty()) return m_strOrgMapFileUrl;
    const CString folder = getBasePath(m_strDocUrl.GetString());
    // The picture's file name without folder and last extension, put into the page's folder: page
    // folder "docs/" and picture "img/photo.gif" give "docs/photo.map". While InSite answers
    // nonzero, "docs/photo1.map", "docs/photo2.map" and so on are tried.
    CString name = m_strImageUrl.Mid(getBasePath(m_strImageUrl.GetString()).GetLength());
    const int dot = name.ReverseFind(u'.');
    if (dot >= 0) name = name.Left(dot);
    SiteIF* site = m_pAdapter ? m_pAdapter->getmysif() : nullptr;
    CString proposal = folder + name + u".map";
    // A site of any size has a free name well before this many tries.
    for (int n = 1; n < 100000 && ZOZUtil::InSite(site, proposal, m_strDocUrl, this, true) != 0; ++n)
        proposal.Format(u"%s%s%d.map", folder.GetString(), name.GetString(), n);
    return proposal;
}

void CZynImgMap::OnImgmapButtonFiledlg() {
    // FALSE makes it a save dialog, which accepts a file that does not exist yet and asks before
    // one is overwritten.
    CFileDialog chooser(FALSE, nullptr, m_strMapName.GetString(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, nullptr,
                        nullptr);
    if (chooser.DoModal() != IDOK) return;
    // The other fields are fetched before the name is replaced, so writing everything back does
    // not undo them.
    UpdateData(TRUE);
    m_strMapName = chooser.GetPathName();
    UpdateData(FALSE);
}

void CZynImgMap::OnChangeImgmapEditMapname() {
    if (!::IsWindow(m_btnDelMap.m_hWnd)) return;
    UpdateData(TRUE);
    CString type;
    const int selected = m_comboType.GetCurSel();
    if (selected >= 0) m_comboType.GetLBText(selected, type);
    const bool client = type == kTypeClient;
    // A server map is shown as a path and known as a URL: compared as URLs.
    bool sameMap = !m_strMapName.IsEmpty() && m_strMapName.CompareNoCase(m_strExistingMap.GetString()) == 0;
    if (!sameMap && !client && !m_strMapName.IsEmpty() && !m_strExistingMap.IsEmpty())
        sameMap = ZOZUtil::CompareURLs(mapPathToUrl(m_strMapName), m_strExistingMap) == 0;
    // Deleting is offered only for the map the picture already uses, and only under its own type:
    // with an existing client map, choosing NCSA disables the button even if the name is the same.
    m_btnDelMap.EnableWindow(sameMap && (client ? m_bExistingClient != 0 : m_bExistingClient == 0));
    UpdateData(FALSE);
}

// ---- Painting and layout.

void CZynImgMap::drawCurrentsize(int) {
    if (m_rcCurShape.top == -1) {
        if (::IsWindow(m_btnDelete.m_hWnd)) m_btnDelete.EnableWindow(FALSE);
        if (::IsWindow(m_btnProperties.m_hWnd)) m_btnProperties.EnableWindow(FALSE);
    }
    const int dW = m_szDisplay.cx - m_szFrame.cx;
    const int dH = m_szDisplay.cy - m_szFrame.cy;
    // The first layout runs at the first paint even when the canvas has the frame's size,
    // so that the sizes, the tool tips and the list toggle are always set up.
    if (dW == 0 && dH == 0 && !m_bFirstLayout) return;
    if (!::IsWindow(m_stcFrame.m_hWnd)) return;
    // Must be set before MoveElements, which takes the frame's new width from m_szFrame and the
    // change from dW and dH.
    m_szFrame = m_szDisplay;
    MoveElements(dW, dH, FALSE);
    if (m_bFirstLayout) {
        // Cleared between the two layouts: the MoveElements call above needs it set, while the one
        // made by OnImgmapButtonShowlist must take the list-toggle path.
        m_bFirstLayout = false;
        // Recorded after the first placement and before the toggle moves or hides anything, since
        // later layouts start from these rectangles.
        SaveInitialSize();
        OnImgmapButtonShowlist();
        AddToolTips();
    }
}

void CZynImgMap::SaveInitialSize() {
    GetWindowRect(&m_rcInitWindow);
    GetClientRect(&m_rcInitClient);
    // A control without a window leaves its recorded rectangle unchanged.
    auto record = [this](CWnd& control, CRect& out) {
        if (::IsWindow(control.m_hWnd)) out = clientRectOf(*this, control);
    };
    if (m_pCanvas) record(*m_pCanvas, m_rcInitCanvas);
    record(m_stcFrame, m_rcInitFrame);
    record(m_spin, m_rcInitSpin);
    record(m_list, m_rcInitList);
    record(m_stcAlt, m_rcInitAltLabel);
    record(m_editAlt, m_rcInitAlt);
    record(m_btnOK, m_rcInitOK);
    record(m_btnCancel, m_rcInitCancel);
    record(m_btnHelp, m_rcInitHelp);
    record(m_stcTopLine, m_rcInitTopLine);
}

void CZynImgMap::MoveItem(CWnd* control, int left, int top, int right, int bottom, BOOL relative) {
    if (!control || !::IsWindow(control->m_hWnd)) return;
    CRect r = clientRectOf(*this, *control);
    // Each edge has its own offset: equal left and right offsets move a control sideways, while a
    // right offset alone widens it.
    if (relative) r = CRect(r.left + left, r.top + top, r.right + right, r.bottom + bottom);
    else r = CRect(left, top, right, bottom);
    control->MoveWindow(&r, TRUE);
}

void CZynImgMap::arrangeListBlock(const CRect& frame, bool resizeWindow) {
    CRect client;
    GetClientRect(&client);
    CWnd* block[4] = {&m_list, &m_spin, &m_stcAlt, &m_editAlt};
    CWnd* buttons[3] = {&m_btnOK, &m_btnCancel, &m_btnHelp};
    int buttonTop = 0;
    int buttonWidth = 0;
    if (m_bListShown) {
        // The block is stacked downwards from the frame. With a frame bottom of 300, a large gap
        // of 11 and a list height of 80, the list runs from 311 to 391, and the text field starts
        // one small gap below.
        CRect list(m_rcInitList.left, frame.bottom + m_cyGapLarge, 0, 0);
        list.bottom = list.top + m_rcInitList.Height();
        CRect alt(m_rcInitAlt.left, list.bottom + m_cyGapSmall, m_rcInitAlt.right, 0);
        alt.bottom = alt.top + m_rcInitAlt.Height();
        CRect label(m_rcInitAltLabel.left, alt.top + m_cyLabelOffset, m_rcInitAltLabel.right, 0);
        label.bottom = label.top + m_rcInitAltLabel.Height();
        // Its bottom works out to the list's bottom, as alt was placed one small gap below the
        // list.
        CRect spin(0, 0, client.right - m_cxMargin, alt.top - m_cyGapSmall);
        spin.left = spin.right - m_rcInitSpin.Width();
        spin.top = spin.bottom - m_rcInitSpin.Height();
        // Known only now: the list ends where the spin control, aligned to the right margin,
        // begins.
        list.right = spin.left;
        m_list.MoveWindow(&list, TRUE);
        m_spin.MoveWindow(&spin, TRUE);
        m_stcAlt.MoveWindow(&label, TRUE);
        m_editAlt.MoveWindow(&alt, TRUE);
        buttonTop = alt.bottom + m_cyGapLarge;
        buttonWidth = m_rcInitHelp.Width();
    } else {
        for (CWnd* control : block) control->ShowWindow(SW_HIDE);
        m_list.MoveWindow(&m_rcInitList, TRUE);
        m_stcAlt.MoveWindow(&m_rcInitAltLabel, TRUE);
        m_editAlt.MoveWindow(&m_rcInitAlt, TRUE);
        buttonTop = frame.bottom + m_cyGapLarge;
        buttonWidth = m_rcInitOK.Width();
    }
    // OK, Cancel and Help right-aligned, hidden while they move.
    int right = client.right - m_cxMargin;
    // Runs from Help back to OK, because each button is placed against the left edge of the one to
    // its right.
    for (int i = 2; i >= 0; --i) {
        CRect r(right - buttonWidth, buttonTop, right, buttonTop + m_rcInitOK.Height());
        buttons[i]->ShowWindow(SW_HIDE);
        buttons[i]->MoveWindow(&r, TRUE);
        buttons[i]->ShowWindow(SW_SHOW);
        right = r.left - m_cxButtonGap;
    }
    if (m_bListShown)
        for (CWnd* control : block) control->ShowWindow(SW_SHOW);
    // Resizing calls skip this: the window already has the size the user gave it, and setting it
    // here would start another resize.
    if (!resizeWindow) return;
    CRect window;
    GetWindowRect(&window);
    CRect help;
    m_btnHelp.GetWindowRect(&help);
    // Both values are screen coordinates. With the window's top at 100, Help's bottom at 500, a
    // gap of 11 and a frame of 4, the height is 411 + 4 + 1 = 416.
    const int height = (help.bottom + m_cyGapLarge - window.top) + m_cyFrame + 1;
    SetWindowPos(nullptr, 0, 0, window.Width(), height, SWP_NOMOVE | SWP_NOZORDER);
}

void CZynImgMap::MoveElements(int dx, int dy, BOOL onSize) {
    if (!::IsWindow(m_stcFrame.m_hWnd)) return;
    CWnd* canvas = m_pCanvas && ::IsWindow(m_pCanvas->m_hWnd) ? m_pCanvas.get() : nullptr;
    // Resizing ignores dx and dy and measures from the recorded rectangles each time, so rounding
    // or repeated steps cannot add up.
    if (onSize) {
        CRect client;
        GetClientRect(&client);
        CRect topLine = m_rcInitTopLine;
        topLine.right = client.right - m_cxMargin;
        m_stcTopLine.MoveWindow(&topLine, TRUE);
        const int dW = (client.right - m_cxMargin) - m_rcInitTopLine.right;
        const CSize base = m_bListShown ? m_sizeBaseShown : m_sizeBaseHidden;
        // The base belongs to the current list state: with a base height of 400 and a client
        // height of 460, frame and canvas grow by 60 and the block below moves down with them.
        const int dH = client.Height() - base.cy;
        CRect frame = m_rcInitFrame;
        frame.right += dW;
        frame.bottom += dH;
        m_stcFrame.MoveWindow(&frame, TRUE);
        if (canvas) {
            CRect c = m_rcInitCanvas;
            c.right += dW;
            c.bottom += dH;
            canvas->MoveWindow(&c, TRUE);
        }
        arrangeListBlock(frame, false);
        return;
    }
    if (m_bFirstLayout || dx != 0 || dy != 0) {
        CRect window;
        GetWindowRect(&window);
        const int w = window.Width() + dx;
        // The window never gets narrower than at the start. An initial width of 600 and dx of -100
        // give w 500 but newW 600.
        const int newW = std::max(w, m_cxInitWindow);
        CRect frame = clientRectOf(*this, m_stcFrame);
        if (m_bFirstLayout) {
            SetWindowPos(nullptr, 0, 0, newW, window.Height() + dy + m_cyFrame, SWP_NOMOVE | SWP_NOZORDER);
            CenterWindow();
        }
        // Centred in the width the dialog ends with, which a narrow canvas leaves at the
        // initial width.
        const int x = newW / 2 - (frame.Width() + dx) / 2;
        // With newW 600, a frame 300 wide and dx -100, x is 300 - 100 = 200. The canvas gets the
        // same rectangle, so both stay in line.
        CRect placed(x, frame.top, x + m_szFrame.cx + 4, frame.bottom + dy + 4);
        m_stcFrame.MoveWindow(&placed, TRUE);
        if (canvas) canvas->MoveWindow(&placed, TRUE);
        if (m_bFirstLayout) {
            // When the window was held at its initial width its right edge did not follow dx, so
            // the controls tied to that edge must stay too.
            const int dxE = w < m_cxInitWindow ? 0 : dx;
            CRect client;
            GetClientRect(&client);
            MoveItem(&m_stcTopLine, 0, 0, dxE, 0, TRUE);
            CRect topLine = clientRectOf(*this, m_stcTopLine);
            // Ending the line at the margin gives resizing its zero point: the recorded right edge
            // is what dW is measured from.
            topLine.right = client.right - m_cxMargin;
            m_stcTopLine.MoveWindow(&topLine, TRUE);
            MoveItem(&m_spin, dxE, dy, dxE, dy, TRUE);
            MoveItem(&m_list, 0, dy, dxE, dy, TRUE);
            MoveItem(&m_stcAlt, 0, dy, 0, dy, TRUE);
            MoveItem(&m_editAlt, 0, dy, 0, dy, TRUE);
            MoveItem(&m_btnOK, dxE, dy, dxE, dy, TRUE);
            MoveItem(&m_btnCancel, dxE, dy, dxE, dy, TRUE);
            MoveItem(&m_btnHelp, dxE, dy, dxE, dy, TRUE);
            // The list block is arranged by the toggle that drawCurrentsize calls next, once the
            // rectangles are recorded.
            return;
        }
    }
    // The list toggle. The sizes of a state are the ones the dialog has once that state is
    // arranged: the window's as its minimum, the client's as the base of resizing.
    const CRect frame = clientRectOf(*this, m_stcFrame);
    arrangeListBlock(frame, true);
    CRect window;
    GetWindowRect(&window);
    CRect client;
    GetClientRect(&client);
    if (m_bListShown) {
        // Recorded only while still zero, so later canvas changes in the same state keep the first
        // sizes.
        if (m_sizeMinShown == CSize(0, 0)) {
            m_sizeMinShown = CSize(window.Width(), window.Height());
            m_sizeBaseShown = CSize(client.Width(), client.Height());
        }
        CRect work;
        SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
        // Moves the window up if it hangs below the work area and is short enough to fit. With a
        // work height of 1000, a window of 700 whose bottom is at 1050 goes to top 260.
        if (window.Height() < work.Height() - 40 && window.bottom > work.Height())
            SetWindowPos(nullptr, window.left, work.Height() - 40 - window.Height(), 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    } else if (m_sizeMinHidden == CSize(0, 0)) {
        m_sizeMinHidden = CSize(window.Width(), window.Height());
        m_sizeBaseHidden = CSize(client.Width(), client.Height());
    }
    // arrangeListBlock has changed the height of a maximised window. Restoring and maximising
    // makes it fill the screen again, and OnSize then lays it out from the base recorded above.
    if (IsZoomed()) {
        ShowWindow(SW_SHOWNORMAL);
        ShowWindow(SW_SHOWMAXIMIZED);
    }
}

void CZynImgMap::OnImgmapButtonShowlist() {
    m_bListShown = !m_bListShown;
    if (::IsWindow(m_btnShowList.m_hWnd)) m_btnShowList.SetIcon(m_bListShown ? m_hIconListShown : m_hIconListHidden);
    // Both states are forgotten before the new arrangement, so it records fresh sizes. While they
    // are zero, OnSize does not lay out and OnGetMinMaxInfo sets no minimum, which lets the window
    // change height freely.
    m_sizeMinHidden = m_sizeMinShown = CSize(0, 0);
    m_sizeBaseHidden = m_sizeBaseShown = CSize(0, 0);
    MoveElements(0, 0, FALSE);
}

void CZynImgMap::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    const CSize base = m_bListShown ? m_sizeBaseShown : m_sizeBaseHidden;
    // A zero base means the layout for this list state is not finished, so there is nothing to
    // measure from.
    if (base != CSize(0, 0) && ::IsWindow(m_hWnd)) MoveElements(0, 0, TRUE);
}

void CZynImgMap::OnGetMinMaxInfo(MINMAXINFO* info) {
    CDialog::OnGetMinMaxInfo(info);
    if (!info) return;
    const CSize minimum = m_bListShown ? m_sizeMinShown : m_sizeMinHidden;
    // Keeps the user from dragging the window smaller than the arranged controls need in the
    // current list state.
    if (minimum.cx != 0 && minimum.cy != 0) info->ptMinTrackSize = CPoint(minimum.cx, minimum.cy);
}

BOOL CZynImgMap::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    if (m_rcCurShape.top != -1 && ::IsWindow(m_stcFrame.m_hWnd)) {
        // A temporary tracker around the current shape, used only to choose the cursor. If the
        // pointer is not on the shape, the base class decides.
        CMapTracker tracker;
        tracker.m_rect = m_rcCurShape;
        tracker.m_nStyle = CMapTracker::mtSolidLine | CMapTracker::mtResizeInside | CMapTracker::mtRectArea;
        if (tracker.SetCursor(&m_stcFrame, hitTest)) return TRUE;
    }
    return CDialog::OnSetCursor(wnd, hitTest, message);
}

void CZynImgMap::OnMouseMove(UINT flags, CPoint point) {
    // A polygon drag released outside the canvas ends here.
    if (!(flags & MK_LBUTTON) && m_pCanvas && ::IsWindow(m_pCanvas->m_hWnd)) m_pCanvas->FinishPolygonDrag();
    CDialog::OnMouseMove(flags, point);
}
