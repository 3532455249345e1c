// CZynVfxEditData: the visual effect of one layout DIV, read and changed without showing the
// visual-effects sheet. The editing toolbox uses it to read the effect of a DIV, to give a
// copied DIV the same effect and to clear the effect of a DIV that is deleted.
//
// It runs the visual-effects sheet (CZynVfxPropSheet) unseen over the DIV: the effect page
// reads and writes the effect with the effect database's texts. Only the effect data is
// committed: the layout page is never confirmed, so the DIV's inline style and its siblings'
// z-indexes stay as they are.
//
// The effect lives in the page's script data (CZynScrSvsData): the effect entry whose layer id
// equals the DIV's ID. The script data's one writer (zynSsdWriteVfxData) writes it, for the
// effect page's save and without the sheet alike: it rebuilds the event entries and BODY's
// load handler (the user's own statements stay in front) and adds or removes the page's
// effect script code, so a page comes out the same either way. Without the sheet (a host
// without the dialog templates, or an effect database that cannot be read) an effect is still
// read, a deleted DIV's effect is still removed, and a copied DIV still gets its effect (the
// entry name and delays taken from the layer that has the same effect); only a new effect,
// which needs the database's entry names and delays, is refused.
//
// Built on the stack over a document, the DIV and the page's CSS manager for one operation.
#pragma once

#include "platform/dom/Node.h"
#include "platform/windows/CString.h"
#include "platform/windows/Handles.h"

#include <memory>

class CCSSDataManager;
class CZynScrSvsData;
class CZynVfxPropSheet;
class Document;
class Element;

class CZynVfxEditData {
public:
    // The effect id of "no effect" (the first character of a parameter).
    static constexpr char16_t kNoEffect = u'0';

    CZynVfxEditData(Document* document, Element* div, CCSSDataManager* css);
    virtual ~CZynVfxEditData();
    CZynVfxEditData(const CZynVfxEditData&) = delete;
    CZynVfxEditData& operator=(const CZynVfxEditData&) = delete;

    // The DIV's effect: its four-character parameter and whether it repeats; an empty
    // parameter (and loop false) when the DIV has none. Changes nothing. True.
    bool zynVedGetEffect(CString& parameter, bool& loop);
    // Gives the DIV the effect through the effect page. A parameter whose effect id is "0"
    // takes the DIV's effect away. False (page unchanged) without a document, for a DIV
    // without ID, for a parameter that is not four characters long, and without the sheet
    // for an effect no other layer of the page has.
    bool zynVedSetEffect(const CString& parameter, bool loop);
    // Takes the DIV's effect away (every entry of its ID); nothing changes when it has none.
    void zynVedClearEffect();

    // The unseen sheet (null for a null document or DIV).
    CZynVfxPropSheet* sheet() const { return sheet_.get(); }

private:
    CString layerId() const;
    // The sheet opened and its effect page read the effect database.
    bool sheetReady() const;

    Document* doc_;
    NodeRef div_;
    std::unique_ptr<CZynVfxPropSheet> sheet_;
    HWND focus_ = nullptr;
};
