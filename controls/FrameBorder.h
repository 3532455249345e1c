// FrameBorder: the frameset picker of the host's link and attribute dialogs. It draws a
// miniature of the page's frameset into a static control of the dialog, fills the frame
// the dialog's frame-name combo box names, and puts the name of a clicked frame into that
// combo box. The target names themselves are listed by Zovede::eDom::Targets (Targets.h).
#pragma once

#include "platform/windows/Geometry.h"

class CFrmManagerIF;
class CStatic;
class CWnd;
class CZynComboBoxEx;
class CZynCoreAdapterIF;

class FrameBorder {
public:
    // The colour of the frame the combo box names.
    static constexpr COLORREF kHighlight = 0x00FFFF00;  // RGB(0, 255, 255)

    // The frame manager is the adapter's (none without an adapter).
    FrameBorder(CWnd& dialog, CStatic& picture, CZynComboBoxEx& combo, CZynCoreAdapterIF* adapter);
    FrameBorder(CWnd& dialog, CStatic& picture, CZynComboBoxEx& combo, CFrmManagerIF* frameManager);
    ~FrameBorder() {}

    // Paints the miniature into the picture; the dialog calls it when it paints. Without a
    // frame manager, or for a hidden or empty picture, nothing is drawn; for a frameset
    // without extent only the white ground is.
    void draw();
    // Asks the dialog to repaint the picture's area (erasing it).
    void invalidate();
    // The dialog's left-button-down point, in its client coordinates: a click inside the
    // picture on a named frame selects that name in the combo box, or writes it into the
    // combo box's field when no entry holds it. Nothing redraws here.
    void doLButtonDown(CPoint point);

    CFrmManagerIF* frameManager() const { return frameManager_; }

private:
    CWnd* dialog_ = nullptr;
    CStatic* picture_ = nullptr;
    CZynComboBoxEx* combo_ = nullptr;
    CFrmManagerIF* frameManager_ = nullptr;
};
