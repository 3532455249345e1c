// CZynScrSvsData: the visual effects of a page's layers, as the page's script keeps them.
// Built over one document for one operation: zynSsdCreateSvsData reads the page, the caller
// reads and edits the entries, zynSsdSaveSvsData writes them back.
//
// Two kinds of entries:
//   - an effect entry per layer: the layer's id, the effect's entry name, the four-character
//     effect parameter (effect id, pattern id, speed digit, action id), the layer's position,
//     the first and next delay in milliseconds, whether the effect repeats, and the element
//     and event that start it ("BODY", "OnLoad");
//   - an event entry per element and event: the handler statement that starts the effects
//     of that element and event, built from the parameters of its effect entries.
//
// Page form. BODY's ONLOAD handler holds one statement per event entry,
//
//   zynVfxStart('Layer1', 'ZynVfxFade', '1203', 0, 1000, 0, 'Layer2', ...);
//
// six values per layer (layer id, entry name, parameter, first delay, next delay, loop),
// after the user's own statements, which are kept as written. The function comes from a
// SCRIPT element with ID kScriptId in the HEAD (the effect script code), which the page holds
// while it has effects. The texts of the page form are the effect database's
// (CZynScrVfxDbData.h; its built-in ones without a database file). Positions are not part of the page form: an entry read from a page
// has position 0, 0 until the caller sets one.
#pragma once

#include "platform/windows/Arrays.h"
#include "platform/windows/CString.h"

class CZynScrVfxDbData;
class Document;
class Element;

class CZynScrSvsData {
public:
    static constexpr const char16_t* kVfxFunction = u"zynVfxStart";
    static constexpr const char16_t* kScriptId = u"ZYN_VFX_SCRIPT";
    static constexpr const char16_t* kElementBody = u"BODY";
    static constexpr const char16_t* kEventOnLoad = u"OnLoad";

    explicit CZynScrSvsData(Document* document);
    virtual ~CZynScrSvsData();
    CZynScrSvsData(const CZynScrSvsData&) = delete;
    CZynScrSvsData& operator=(const CZynScrSvsData&) = delete;

    // Reads the entries from the page (replacing those held). 1; 0 without a document.
    int zynSsdCreateSvsData();
    // Drops every entry.
    void zynSsdDestroySvsData();
    // Writes the event entries of BODY's OnLoad into BODY's ONLOAD handler: the user's own
    // statements stay in front, the effect statements follow; a handler left empty is
    // removed. The page is changed only when the handler text differs. True when the page
    // has a BODY (or nothing needed writing).
    bool zynSsdSaveSvsData();

    // ---- effect entries (an index outside 0..count-1 reads as empty and writes nothing) ----
    int zynSsdGetSvsVfxDataCount() const { return vfx_.GetSize(); }
    // Appends an entry started by the element's event; answers its index.
    int zynSsdAddSvsVfxData(const CString& elementName, const CString& eventName);
    void zynSsdRemoveSvsVfxData(int index);
    CString zynSsdGetSvsVfxLayerID(int index) const;
    CString zynSsdGetSvsVfxEntryName(int index) const;
    CString zynSsdGetSvsVfxEffectParam(int index) const;
    int zynSsdGetSvsVfxPosLeft(int index) const;
    int zynSsdGetSvsVfxPosTop(int index) const;
    unsigned zynSsdGetSvsVfx1stDelayTime(int index) const;
    unsigned zynSsdGetSvsVfxNxtDelayTime(int index) const;
    int zynSsdGetSvsVfxLoop(int index) const;
    CString zynSsdGetSvsVfxElementName(int index) const;
    CString zynSsdGetSvsVfxEventName(int index) const;
    void zynSsdSetSvsVfxLayerID(int index, const CString& id);
    void zynSsdSetSvsVfxEntryName(int index, const CString& name);
    void zynSsdSetSvsVfxEffectParam(int index, const CString& parameter);
    void zynSsdSetSvsVfxPosLeft(int index, int left);
    void zynSsdSetSvsVfxPosTop(int index, int top);
    void zynSsdSetSvsVfx1stDelayTime(int index, unsigned ms);
    void zynSsdSetSvsVfxNxtDelayTime(int index, unsigned ms);
    void zynSsdSetSvsVfxLoop(int index, int loop);

    // ---- event entries ------------------------------------------------------------------------
    int zynSsdGetSvsEvtDataCount() const { return evt_.GetSize(); }
    // Appends an event entry; answers its index.
    int zynSsdAddSvsEvtData(const CString& elementName, const CString& eventName,
                            const CString& handler, const CString& params);
    // Removes one event entry, or all of them with -1.
    void zynSsdRemoveSvsEvtData(int index);
    // The index of the event entry of the element and event (names without case); -1.
    int zynSsdGetEvtIndex(const CString& elementName, const CString& eventName) const;
    // Whether the event entry belongs to the element and event (names without case).
    bool zynSsdIsThisAction(int index, const CString& elementName, const CString& eventName) const;
    CString zynSsdGetSvsEvtHandler(int index) const;
    void zynSsdSetSvsEvtHandler(int index, const CString& handler);
    CString zynSsdGetSvsEvtParams(int index) const;
    // Adds a layer's parameters to the event entry's (joined with ", ").
    void zynSsdAddSvsEvtParams(int index, const CString& params);

    // ---- the effect script code ----------------------------------------------------------------
    // The SCRIPT element of the effect code; null when the page has none.
    Element* zynSsdGetSvsNode() const;
    // Puts the code into a SCRIPT with ID kScriptId at the end of the HEAD (replacing the
    // text of one already there). False without a document or an empty code.
    bool zynSsdAddVfxScriptCode(const CString& code);
    // Removes the SCRIPT of the effect code. True when one was removed.
    bool zynSsdRemoveVfxScriptCode();

    // ---- writing the effects ---------------------------------------------------------------------
    // The one writer of the effects, for the effect sheet and for every edit made without it.
    // Rebuilds the event entries from the effect entries in order: each entry's parameters
    // from the parameter format, joined into the event entry of its element and event, whose
    // handler is then the event-handler format filled with them. The texts are the database's
    // (CZynScrVfxDbData::textsOf: the built-in ones when it is null or did not open).
    void zynSsdRebuildSvsEvtData(const CZynScrVfxDbData* database);
    // Rebuilds the event entries, saves them (zynSsdSaveSvsData), and keeps the effect script
    // code in step: added from the same texts while the page has an effect and no code (a
    // page whose code was lost gets it back with its next edit), removed with the last
    // effect. False without a document.
    bool zynSsdWriteVfxData(const CZynScrVfxDbData* database);

private:
    struct VfxEntry {
        CString layerId;
        CString entryName;
        CString parameter;
        int left = 0;
        int top = 0;
        unsigned firstDelay = 0;
        unsigned nextDelay = 0;
        int loop = 0;
        CString elementName;
        CString eventName;
    };
    struct EvtEntry {
        CString elementName;
        CString eventName;
        CString handler;
        CString params;
    };

    const VfxEntry* vfxAt(int index) const;
    VfxEntry* vfxAt(int index);
    const EvtEntry* evtAt(int index) const;
    EvtEntry* evtAt(int index);

    Document* doc_;
    CArray<VfxEntry> vfx_;
    CArray<EvtEntry> evt_;
};
