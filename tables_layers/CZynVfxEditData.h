// CZynVfxEditData: the visual effect of one layout DIV, read and changed without showing the
// visual-effects sheet. The editing toolbox uses it to read the effect of a DIV, to give a
// copied DIV the same effect and to clear the effect of a DIV that is deleted.
//
// The effect lives in the page's script data (CZynScrSvsData): the effect entry whose layer id
// equals the DIV's ID. Changing it rebuilds the event entries from the effect entries and
// writes them into BODY's load handler (the user's own statements stay in front); the page's
// effect script code is added with the first effect and removed with the last. Only the
// script data is touched: the DIV's inline style stays as it is.
//
// Built on the stack over a document, the DIV and the page's CSS manager for one operation.
#pragma once

#include "platform/dom/Node.h"
#include "platform/windows/CString.h"

class CCSSDataManager;
class CZynScrSvsData;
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
    // Gives the DIV the effect. A parameter whose effect id is "0" takes the DIV's effect
    // away. The entry name and delays of a new effect are those of another layer of the page
    // with the same effect, else defaults. False (page unchanged) without a document, for a
    // DIV without ID or for a parameter that is not four characters long.
    bool zynVedSetEffect(const CString& parameter, bool loop);
    // Takes the DIV's effect away; nothing changes when it has none.
    void zynVedClearEffect();

    // The defaults of a new effect when no layer of the page has the same one.
    static constexpr unsigned kDefaultFirstDelay = 0;
    static constexpr unsigned kDefaultNextDelay = 1000;

private:
    CString layerId() const;
    // Rebuilds the event entries from the effect entries, writes them into the page, and
    // adds or removes the effect script code.
    void commit(CZynScrSvsData& data) const;

    Document* doc_;
    NodeRef div_;
    CCSSDataManager* css_;
};
