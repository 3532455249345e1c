/*
 * Finds, removes and writes the calls that start slide shows, working directly on the text of the
 * page's SCRIPT elements. Nothing is cached between operations: each public method reads the
 * scripts again, and the DIV's id, the first argument of a call, is the key that ties a call to
 * its DIV. Setting a show is a removal followed by an append to the editor's own SCRIPT, so a
 * changed show moves behind the others there.
 */
#include "platform/scriptdata/CZynScrSlideShowData.h"

#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/scriptdata/RollOverScript.h"
#include "platform/common/JsString.h"
#include "platform/scriptdata/ScriptCalls.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace zynscr;

namespace {

// The editor's SCRIPT stands in the HEAD, before the DIVs it names exist: a show starts once
// the page has loaded (at once when called later).
constexpr const char16_t* kPrologue =
    u"\nfunction zynSlideShow(id, ms) { var a = arguments; var run = function () { "
    u"var d = document.getElementById ? document.getElementById(id) : null; "
    u"if (!d || a.length < 3) return; var p = [], k, n = 0; "
    u"for (k = 2; k < a.length; k++) { p[p.length] = new Image(); p[p.length - 1].src = a[k]; } "
    u"var img = d.getElementsByTagName('img')[0]; if (!img) return; "
    u"setInterval(function () { n = (n + 1) % p.length; img.src = p[n].src; }, ms); }; "
    u"if (document.readyState == 'complete' || !window.addEventListener) run(); "
    u"else window.addEventListener('load', run, false); }\n";

// Collects the elements into a list before a caller touches them, so that deleting a SCRIPT does
// not disturb a tree walk still under way.
std::vector<Element*> scripts(Document* doc) {
    std::vector<Element*> out;
    if (!doc) return out;
    for (Node* n = doc->getFirstChild(); n; n = n->nextInTree(doc))
        if (n->isElement() && static_cast<Element*>(n)->getElementID() == EID_SCRIPT)
            out.push_back(static_cast<Element*>(n));
    return out;
}

// The first argument must be a quoted, non-empty string. A call that passes a variable there is
// therefore neither listed nor removed.
bool firstArg(const ScriptCall& call, std::u16string& id) {
    return !call.args.empty() && unquote(call.args[0], id) && !id.empty();
}

}  // namespace

CZynScrSlideShowData::CZynScrSlideShowData(Document* document) : doc_(document) {}

CZynScrSlideShowData::~CZynScrSlideShowData() = default;

int CZynScrSlideShowData::getSlideShowDivIDs(CStringArray& ids) const {
    ids.RemoveAll();
    std::vector<std::u16string> seen;
    for (Element* script : scripts(doc_)) {
        for (const ScriptCall& call : findCalls(scriptText(script), kFunction)) {
            std::u16string id;
            if (!firstArg(call, id)) continue;
            if (std::find(seen.begin(), seen.end(), id) != seen.end()) continue;
            seen.push_back(id);
            ids.Add(CString(id));
        }
    }
    return ids.GetSize();
}

Element* CZynScrSlideShowData::editorScript(bool create) const {
    return editorScriptById(doc_, kScriptId, kPrologue, create);
}

bool CZynScrSlideShowData::deleteSlideShowScript(const CString& id) {
    if (!doc_ || id.IsEmpty()) return false;
    const std::u16string& want = id;
    bool changed = false;
    for (Element* script : scripts(doc_)) {
        std::u16string text = scriptText(script);
        std::vector<ScriptCall> all = findCalls(text, kFunction);
        std::vector<ScriptCall> drop;
        for (const ScriptCall& call : all) {
            std::u16string callId;
            if (firstArg(call, callId) && callId == want) drop.push_back(call);
        }
        if (drop.empty()) continue;
        changed = true;
        // The whole element goes only if it is the editor's SCRIPT and each call found in it names
        // this DIV. With calls for two DIVs in it, one call is cut out and the function definition
        // stays for the other.
        if (drop.size() == all.size() && script->getAttribute(u"id") == kScriptId) {
            doc_->deleteNodes(script);
            continue;
        }
        // A SCRIPT of the page's own keeps whatever else it holds; one left blank goes.
        writeScriptText(doc_, script, removeCalls(text, drop), true);
    }
    return changed;
}

bool CZynScrSlideShowData::setSlideShowScript(const CString& id, int intervalMs,
                                              const CStringArray& pictures) {
    if (!doc_ || id.IsEmpty() || pictures.GetSize() == 0) return false;
    // This has to come before editorScript: it may delete the editor's SCRIPT along with its last
    // call, and a pointer fetched earlier would then be stale.
    deleteSlideShowScript(id);
    Element* script = editorScript(true);
    if (!script) return false;
    std::u16string call = kFunction;
    call += u'(';
    call += zynJsQuote(id.str());
    call += u", ";
    CString ms;
    // An interval below 100 is raised: 50 for 'Layer1' with two pictures gives
    // zynSlideShow('Layer1', 100, 'a.jpg', 'b.jpg'), while 3000 stays 3000.
    ms.Format(u"%d", std::max(intervalMs, 100));
    call += ms.str();
    for (const CString& p : pictures) {
        call += u", ";
        call += zynJsQuote(p.str());
    }
    call += u");\n";
    std::u16string text = scriptText(script);
    // Keeps the new call on its own line when the existing text does not end with a line break.
    if (!text.empty() && text.back() != u'\n') text += u'\n';
    text += call;
    return writeScriptText(doc_, script, text, false);
}
