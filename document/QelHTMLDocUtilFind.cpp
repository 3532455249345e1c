// CQelHTMLDocUtil: the host's find and replace. Each search runs on a toolbox of its own over
// the page (without the CSS manager, which a text search never needs) with a fresh
// regular-expression engine, and refreshes the views only when something was found or
// replaced.
#include "document/QelHTMLDocUtil.h"

#include "editing/DomUtil.h"
#include "platform/host/ViewHints.h"
#include "platform/toolkit/Engineers.h"
#include "platform/toolkit/ToolkitUi.h"
#include "platform/toolkit/ZynRegExp.h"
#include "platform/toolkit/ZynRegExpIF.h"
#include "platform/windows/ResourceIds.h"

#include <memory>

namespace {

// Shown when the page cannot be laid out (a page with fatal errors is not searched).
constexpr UINT kMsgCannotLayout = IDS_CANNOT_LAYOUT;

// The search targets of the options; text, attribute values, comments and hidden text
// without the option engineer.
unsigned searchTargets() {
    COptionEngineer* options = COptionEngineer::getInstance();
    return options ? unsigned(options->searchTargets) : 0x33u;
}

}  // namespace

CZynRegExpIF* CQelHTMLDocUtil::_getRegExpIF() const {
    CZynDllFunctionEngineer* functions = CZynDllFunctionEngineer::getInstance();
    if (!functions) return nullptr;
    auto make = reinterpret_cast<ZynCreateRegExpFunc>(functions->GetFunctionAddr(ZYN_FEATURE_REGEXP));
    return make ? make(const_cast<CQelHTMLDocUtil*>(this)) : nullptr;
}

Node* CQelHTMLDocUtil::findString(Node* start, const char16_t* text, bool a, bool b, bool c,
                                  bool d, bool e) {
    if (!canLayout()) {
        zyn::afxMessageBox(kMsgCannotLayout, 0, -1);
        return nullptr;
    }
    Document* document = getDocument();
    if (!document) return nullptr;
    unsigned targets = searchTargets();
    std::unique_ptr<CZynRegExpIF> engine(_getRegExpIF());
    DomUtil search(document, nullptr);
    Node* found = search.searchString(start, targets, text, a, b, c, d, true, e, true, nullptr,
                                      0, engine.get());
    engine.reset();
    if (found) updateAllViews(nullptr, VIEWHINT_CONTENT, nullptr);
    return found;
}

Node* CQelHTMLDocUtil::replaceString(Node* start, const char16_t* find,
                                     const char16_t* replace, bool a, bool b, bool c, bool d,
                                     bool e) {
    if (!canLayout()) {
        zyn::afxMessageBox(kMsgCannotLayout, 0, -1);
        return nullptr;
    }
    Document* document = getDocument();
    if (!document) return nullptr;
    unsigned targets = searchTargets();
    std::unique_ptr<CZynRegExpIF> engine(_getRegExpIF());
    DomUtil search(document, nullptr);
    Node* replaced = nullptr;
    // The host moves on from the replaced hit, so that is the answer, not the next hit.
    search.replaceString(start, targets, &replaced, find, replace, a, b, c, d, true, e, nullptr,
                         0, engine.get());
    engine.reset();
    if (replaced) updateAllViews(nullptr, VIEWHINT_EDIT | VIEWHINT_CONTENT, nullptr);
    return replaced;
}

Node* CQelHTMLDocUtil::replaceStringAll(Node* start, const char16_t* find,
                                        const char16_t* replace, bool a, bool b, bool c,
                                        bool /*d*/, bool& replaced) {
    replaced = false;
    if (!canLayout()) {
        zyn::afxMessageBox(kMsgCannotLayout, 0, -1);
        return nullptr;
    }
    Document* document = getDocument();
    if (!document) return nullptr;
    unsigned targets = searchTargets();
    std::unique_ptr<CZynRegExpIF> engine(_getRegExpIF());
    DomUtil search(document, nullptr);
    Node* last = search.replaceStringAll(start, targets, replaced, find, replace, a, b, c,
                                         engine.get());
    engine.reset();
    if (replaced) updateAllViews(nullptr, VIEWHINT_EDIT | VIEWHINT_CONTENT, nullptr);
    return last;
}
