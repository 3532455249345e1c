/*
 * Translates between the effect calls in BODY's onload handler and two in-memory lists, and keeps
 * the SCRIPT with the effect code in step with them. Reading fills both lists from the handler;
 * edits go to the effect entries, from which the event entries are derived again before they are
 * saved. Saving replaces the effect calls in the handler with the held ones, so the page must be
 * read first: saving from empty lists would strip its effects. Changes to the effect entries reach
 * the page through zynSsdWriteVfxData, which runs rebuild, save and script update in that order.
 */
#include "platform/scriptdata/CZynScrSvsData.h"

#include "platform/scriptdata/CZynScrVfxDbData.h"

#include "platform/common/JsString.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/scriptdata/RollOverScript.h"
#include "platform/scriptdata/ScriptCalls.h"

#include <string>
#include <vector>

using namespace zynscr;

namespace {

// Has to agree with the six arguments unpacked in zynSsdCreateSvsData and with the six values
// handed to zynSvdFormatParams, or groups would be split at the wrong places.
constexpr int kValuesPerLayer = 6;
constexpr const char16_t* kOnLoadAttr = u"onload";

// Ignores case, so that "body" and "onload" from a caller find the entries stored under "BODY" and
// "OnLoad".
bool sameName(const CString& a, const CString& b) { return a.CompareNoCase(b) == 0; }

// A whole number written in the handler (digits with an optional sign); false for anything
// else.
bool parseNumber(const std::u16string& text, long long& value) {
    value = 0;
    size_t i = 0;
    bool negative = false;
    // The index moves past either sign, but only a minus sets the flag. A sign with no digits
    // after it fails at the next test.
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    if (i >= text.size()) return false;
    for (; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9') return false;
        value = value * 10 + (text[i] - u'0');
        // Checked after each digit, so the sum cannot overflow and the result fits the 32-bit
        // delays: 4294967295 passes, 4294967296 fails.
        if (value > 0xFFFFFFFFll) return false;
    }
    if (negative) value = -value;
    return true;
}

// Joins the arguments as they stand in the source, quotes included, so the result can go back into
// a call: 'A' and 0 become "'A', 0". A range that runs past the end is cut short.
CString joinArgs(const std::vector<std::u16string>& args, size_t from, size_t count) {
    std::u16string out;
    for (size_t i = from; i < from + count && i < args.size(); ++i) {
        if (i > from) out += u", ";
        out += args[i];
    }
    return CString(std::move(out));
}

Element* bodyOf(Document* doc) { return doc ? doc->getBODYElement() : nullptr; }

}  // namespace

CZynScrSvsData::CZynScrSvsData(Document* document) : doc_(document) {}

CZynScrSvsData::~CZynScrSvsData() = default;

// ---- reading and writing the page ---------------------------------------------------------------

int CZynScrSvsData::zynSsdCreateSvsData() {
    zynSsdDestroySvsData();
    if (!doc_) return 0;
    Element* body = bodyOf(doc_);
    // A page without a BODY counts as read, with no entries; 0 is kept for a missing document.
    if (!body) return 1;
    const std::u16string handler = body->getAttribute(kOnLoadAttr);
    for (const ScriptCall& call : findCalls(handler, kVfxFunction)) {
        EvtEntry evt;
        evt.elementName = kElementBody;
        evt.eventName = kEventOnLoad;
        // The event entry keeps the complete argument list, including groups that the loop below
        // leaves out. The effect entries hold only what could be unpacked.
        evt.params = joinArgs(call.args, 0, call.args.size());
        // The statement is formatted again with the built-in texts rather than copied from the
        // page, as no database is passed in here.
        evt.handler = CZynScrVfxDbData::builtIn().zynSvdFormatHandler(evt.params);
        evt_.Add(evt);
        // Six values per layer; a group that does not read is left out.
        for (size_t g = 0; g + kValuesPerLayer <= call.args.size(); g += kValuesPerLayer) {
            std::u16string id, entry, param;
            long long first = 0, next = 0, loop = 0;
            // Three quoted strings and three whole numbers are required. Delays must not be
            // negative, whereas any number will do for the loop value, which is reduced to 0 or 1
            // below.
            if (!unquote(call.args[g], id) || !unquote(call.args[g + 1], entry) ||
                !unquote(call.args[g + 2], param) || !parseNumber(call.args[g + 3], first) ||
                !parseNumber(call.args[g + 4], next) || !parseNumber(call.args[g + 5], loop) ||
                id.empty() || first < 0 || next < 0)
                continue;
            VfxEntry vfx;
            vfx.layerId = CString(id);
            vfx.entryName = CString(entry);
            vfx.parameter = CString(param);
            vfx.firstDelay = unsigned(first);
            vfx.nextDelay = unsigned(next);
            vfx.loop = loop != 0 ? 1 : 0;
            vfx.elementName = kElementBody;
            vfx.eventName = kEventOnLoad;
            vfx_.Add(vfx);
        }
    }
    return 1;
}

void CZynScrSvsData::zynSsdDestroySvsData() {
    vfx_.RemoveAll();
    evt_.RemoveAll();
}

bool CZynScrSvsData::zynSsdSaveSvsData() {
    if (!doc_) return false;
    std::u16string statements;
    for (const EvtEntry& e : evt_) {
        // Only BODY's OnLoad has a place in the page here; event entries for another element or
        // event stay in memory and are not written.
        if (!sameName(e.elementName, kElementBody) || !sameName(e.eventName, kEventOnLoad)) continue;
        if (e.handler.IsEmpty()) continue;
        if (!statements.empty()) statements += u' ';
        statements += e.handler.str();
    }
    Element* body = bodyOf(doc_);
    // Without a BODY there is nowhere to write, which is a failure only if there were statements
    // to store.
    if (!body) return statements.empty();
    const std::u16string old = body->getAttribute(kOnLoadAttr);
    // The user's own statements: the handler without the effect calls.
    std::u16string own = removeCalls(old, findCalls(old, kVfxFunction));
    CString trimmed(own);
    trimmed.Trim();
    std::u16string text = trimmed.str();
    // Clears a remainder that holds no real script, so that an effect statement is not joined to
    // leftovers and a handler without effects ends up empty.
    if (isBlankScript(text)) text.clear();
    if (!text.empty() && !statements.empty()) {
        // The user's code may lack its final semicolon, and the appended call would then break it:
        // "init()" becomes "init(); " before the effect statement. With no effects to append, the
        // user's text gets no semicolon.
        if (text.back() != u';') text += u';';
        text += u' ';
    }
    text += statements;
    writeHandler(body, kOnLoadAttr, text);
    return true;
}

// ---- effect entries --------------------------------------------------------------------------

const CZynScrSvsData::VfxEntry* CZynScrSvsData::vfxAt(int index) const {
    // The four lookups check the index for the accessors below and answer null outside the range.
    // The pointer leads into the array's own storage, so do not hold it across an add or a remove.
    return index >= 0 && index < vfx_.GetSize() ? &vfx_.vector()[size_t(index)] : nullptr;
}
CZynScrSvsData::VfxEntry* CZynScrSvsData::vfxAt(int index) {
    return index >= 0 && index < vfx_.GetSize() ? &vfx_.vector()[size_t(index)] : nullptr;
}
const CZynScrSvsData::EvtEntry* CZynScrSvsData::evtAt(int index) const {
    return index >= 0 && index < evt_.GetSize() ? &evt_.vector()[size_t(index)] : nullptr;
}
CZynScrSvsData::EvtEntry* CZynScrSvsData::evtAt(int index) {
    return index >= 0 && index < evt_.GetSize() ? &evt_.vector()[size_t(index)] : nullptr;
}

// The new entry has empty texts, zero delays and no repeat; the caller fills it through the
// setters with the index returned here. Removing an earlier entry shifts that index.
int CZynScrSvsData::zynSsdAddSvsVfxData(const CString& elementName, const CString& eventName) {
    VfxEntry vfx;
    vfx.elementName = elementName;
    vfx.eventName = eventName;
    return vfx_.Add(vfx);
}

void CZynScrSvsData::zynSsdRemoveSvsVfxData(int index) { vfx_.RemoveAt(index); }

CString CZynScrSvsData::zynSsdGetSvsVfxLayerID(int index) const {
    const VfxEntry* e = vfxAt(index);
    return e ? e->layerId : CString();
}
CString CZynScrSvsData::zynSsdGetSvsVfxEntryName(int index) const {
    const VfxEntry* e = vfxAt(index);
    return e ? e->entryName : CString();
}
CString CZynScrSvsData::zynSsdGetSvsVfxEffectParam(int index) const {
    const VfxEntry* e = vfxAt(index);
    return e ? e->parameter : CString();
}
int CZynScrSvsData::zynSsdGetSvsVfxPosLeft(int index) const {
    const VfxEntry* e = vfxAt(index);
    return e ? e->left : 0;
}
int CZynScrSvsData::zynSsdGetSvsVfxPosTop(int index) const {
    const VfxEntry* e = vfxAt(index);
    return e ? e->top : 0;
}
unsigned CZynScrSvsData::zynSsdGetSvsVfx1stDelayTime(int index) const {
    const VfxEntry* e = vfxAt(index);
    return e ? e->firstDelay : 0;
}
unsigned CZynScrSvsData::zynSsdGetSvsVfxNxtDelayTime(int index) const {
    const VfxEntry* e = vfxAt(index);
    return e ? e->nextDelay : 0;
}
int CZynScrSvsData::zynSsdGetSvsVfxLoop(int index) const {
    const VfxEntry* e = vfxAt(index);
    return e ? e->loop : 0;
}
CString CZynScrSvsData::zynSsdGetSvsVfxElementName(int index) const {
    const VfxEntry* e = vfxAt(index);
    return e ? e->elementName : CString();
}
CString CZynScrSvsData::zynSsdGetSvsVfxEventName(int index) const {
    const VfxEntry* e = vfxAt(index);
    return e ? e->eventName : CString();
}

void CZynScrSvsData::zynSsdSetSvsVfxLayerID(int index, const CString& id) {
    if (VfxEntry* e = vfxAt(index)) e->layerId = id;
}
void CZynScrSvsData::zynSsdSetSvsVfxEntryName(int index, const CString& name) {
    if (VfxEntry* e = vfxAt(index)) e->entryName = name;
}
void CZynScrSvsData::zynSsdSetSvsVfxEffectParam(int index, const CString& parameter) {
    if (VfxEntry* e = vfxAt(index)) e->parameter = parameter;
}
void CZynScrSvsData::zynSsdSetSvsVfxPosLeft(int index, int left) {
    if (VfxEntry* e = vfxAt(index)) e->left = left;
}
void CZynScrSvsData::zynSsdSetSvsVfxPosTop(int index, int top) {
    if (VfxEntry* e = vfxAt(index)) e->top = top;
}
void CZynScrSvsData::zynSsdSetSvsVfx1stDelayTime(int index, unsigned ms) {
    if (VfxEntry* e = vfxAt(index)) e->firstDelay = ms;
}
void CZynScrSvsData::zynSsdSetSvsVfxNxtDelayTime(int index, unsigned ms) {
    if (VfxEntry* e = vfxAt(index)) e->nextDelay = ms;
}
void CZynScrSvsData::zynSsdSetSvsVfxLoop(int index, int loop) {
    // Any value but 0 is stored as 1, the same form that reading the page gives, so 5 and -1 both
    // become 1.
    if (VfxEntry* e = vfxAt(index)) e->loop = loop != 0 ? 1 : 0;
}

// ---- event entries -----------------------------------------------------------------------------

int CZynScrSvsData::zynSsdAddSvsEvtData(const CString& elementName, const CString& eventName,
                                        const CString& handler, const CString& params) {
    EvtEntry evt;
    evt.elementName = elementName;
    evt.eventName = eventName;
    evt.handler = handler;
    evt.params = params;
    return evt_.Add(evt);
}

void CZynScrSvsData::zynSsdRemoveSvsEvtData(int index) {
    // Since -1 clears the list, a "not found" answer from zynSsdGetEvtIndex must be checked before
    // it is passed on to this method.
    if (index == -1) evt_.RemoveAll();
    else evt_.RemoveAt(index);
}

int CZynScrSvsData::zynSsdGetEvtIndex(const CString& elementName, const CString& eventName) const {
    for (int i = 0; i < evt_.GetSize(); ++i)
        if (zynSsdIsThisAction(i, elementName, eventName)) return i;
    return -1;
}

bool CZynScrSvsData::zynSsdIsThisAction(int index, const CString& elementName,
                                        const CString& eventName) const {
    const EvtEntry* e = evtAt(index);
    return e && sameName(e->elementName, elementName) && sameName(e->eventName, eventName);
}

CString CZynScrSvsData::zynSsdGetSvsEvtHandler(int index) const {
    const EvtEntry* e = evtAt(index);
    return e ? e->handler : CString();
}
// The text set here lasts only until the next zynSsdRebuildSvsEvtData, which drops the event
// entries and formats their handlers anew.
void CZynScrSvsData::zynSsdSetSvsEvtHandler(int index, const CString& handler) {
    if (EvtEntry* e = evtAt(index)) e->handler = handler;
}
CString CZynScrSvsData::zynSsdGetSvsEvtParams(int index) const {
    const EvtEntry* e = evtAt(index);
    return e ? e->params : CString();
}
void CZynScrSvsData::zynSsdAddSvsEvtParams(int index, const CString& params) {
    EvtEntry* e = evtAt(index);
    // Empty parameters are ignored, as they would leave a stray ", " in the argument list.
    if (!e || params.IsEmpty()) return;
    if (!e->params.IsEmpty()) e->params += u", ";
    e->params += params;
}

// ---- the effect script code ----------------------------------------------------------------------

Element* CZynScrSvsData::zynSsdGetSvsNode() const {
    // The last argument is false, so this only looks the element up and does not create one.
    return editorScriptById(doc_, kScriptId, std::u16string(), false);
}

bool CZynScrSvsData::zynSsdAddVfxScriptCode(const CString& code) {
    if (!doc_ || code.IsEmpty()) return false;
    Element* script = zynSsdGetSvsNode();
    // Without a SCRIPT, one is created with the code as its first text; otherwise the text of the
    // existing one is replaced below.
    if (!script) return editorScriptById(doc_, kScriptId, code.str(), true) != nullptr;
    writeScriptText(doc_, script, code.str(), false);
    return true;
}

bool CZynScrSvsData::zynSsdRemoveVfxScriptCode() {
    Element* script = zynSsdGetSvsNode();
    if (!script) return false;
    doc_->deleteNodes(script);
    return true;
}

// ---- writing the effects -------------------------------------------------------------------------

void CZynScrSvsData::zynSsdRebuildSvsEvtData(const CZynScrVfxDbData* database) {
    const CZynScrVfxDbData& texts = CZynScrVfxDbData::textsOf(database);
    // The event entries are fully derived from the effect entries, so whatever was added to or set
    // in them by hand is lost here.
    evt_.RemoveAll();
    for (const VfxEntry& e : vfx_) {
        // The position is not among the values passed, so moving a layer does not alter the
        // statement.
        const CString params =
            texts.zynSvdFormatParams(e.layerId, e.entryName, e.parameter, e.firstDelay, e.nextDelay, e.loop);
        // Effects with the same element and event share one entry: two layers on BODY's OnLoad
        // give one parameter list of twelve values, in the order of the effect entries.
        const int at = zynSsdGetEvtIndex(e.elementName, e.eventName);
        if (at == -1) zynSsdAddSvsEvtData(e.elementName, e.eventName, CString(), params);
        else zynSsdAddSvsEvtParams(at, params);
    }
    // Handlers are formatted only after the loop, when the parameter lists are complete; until
    // then a new entry has an empty handler.
    for (EvtEntry& e : evt_) e.handler = texts.zynSvdFormatHandler(e.params);
}

bool CZynScrSvsData::zynSsdWriteVfxData(const CZynScrVfxDbData* database) {
    if (!doc_) return false;
    // The rebuild must precede the save, because zynSsdSaveSvsData reads only the event entries
    // and would otherwise write the state before the edits.
    zynSsdRebuildSvsEvtData(database);
    zynSsdSaveSvsData();
    // Code is added or removed only when its presence does not fit the effect list. Code already
    // in a page with effects stays as it is, even if the database passed in carries another text.
    const bool hasCode = zynSsdGetSvsNode() != nullptr;
    if (hasCode && vfx_.IsEmpty()) zynSsdRemoveVfxScriptCode();
    else if (!hasCode && !vfx_.IsEmpty()) zynSsdAddVfxScriptCode(CZynScrVfxDbData::textsOf(database).zynSvdGetScriptCode());
    return true;
}
