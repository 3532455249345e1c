/*
 * Reads and edits the roll-over swap calls in event handler texts, and maintains the script
 * elements the editor keeps in a page. swapCalls is the common parser: swapNames, hasSwapCalls
 * and, through them, swapSources accept just the calls it accepts. withSwapCall and
 * withoutSwapCalls only compute a new handler text; writeHandler puts it on the element. The write
 * functions return whether the page changed, so callers can tell an edit from a repeat.
 */
#include "platform/scriptdata/RollOverScript.h"

#include "platform/dom/Attr.h"
#include "platform/dom/CharacterData.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"

namespace zynscr {

std::vector<SwapCall> swapCalls(const std::u16string& handler) {
    std::vector<SwapCall> out;
    for (const ScriptCall& call : findCalls(handler, kRollOverSwap)) {
        // A call counts only with a non-empty name and an image that both unquote; others are
        // skipped without ending the search.
        if (call.args.size() < 2) continue;
        SwapCall swap;
        if (!unquote(call.args[0], swap.name) || swap.name.empty()) continue;
        if (!unquote(call.args[1], swap.image)) continue;
        out.push_back(std::move(swap));
    }
    return out;
}

std::vector<std::u16string> swapNames(const Element* element) {
    std::vector<std::u16string> names;
    if (!element) return names;
    for (const char16_t* event : kRollOverEvents) {
        for (const SwapCall& call : swapCalls(element->getAttribute(event))) {
            bool known = false;
            // Keeps the first appearance of each name, so an image swapped by both events is
            // listed once and in order.
            for (const auto& n : names) known = known || n == call.name;
            if (!known) names.push_back(call.name);
        }
    }
    return names;
}

bool hasSwapCalls(const Element* element) {
    if (!element) return false;
    // Asked of every link of a page as it is scanned: the names are made once, and an
    // element without the handlers costs a look at its attributes.
    static const std::u16string events[] = {kRollOverEvents[0], kRollOverEvents[1]};
    for (const std::u16string& event : events) {
        const Attr* handler = element->getAttributeNode(event);
        if (handler && !swapCalls(handler->getValue()).empty()) return true;
    }
    return false;
}

// The name attribute wins; the id serves only when name is absent or empty.
std::u16string imageName(const Element* element) {
    if (!element) return {};
    std::u16string name = element->getAttribute(u"name");
    return name.empty() ? element->getAttribute(u"id") : name;
}

// An empty name matches each call whose first argument unquotes. The image argument is not looked
// at, so a call that swapCalls skips for lacking one can still be removed here.
std::u16string withoutSwapCalls(const std::u16string& handler, const std::u16string& name) {
    std::vector<ScriptCall> remove;
    for (ScriptCall& call : findCalls(handler, kRollOverSwap)) {
        std::u16string callName;
        if (call.args.empty() || !unquote(call.args[0], callName)) continue;
        if (name.empty() || callName == name) remove.push_back(std::move(call));
    }
    // With nothing to remove, the text goes back exactly as it came, and writeHandler then sees no
    // change.
    if (remove.empty()) return handler;
    return removeCalls(handler, remove);
}

std::u16string withSwapCall(const std::u16string& handler, const std::u16string& name,
                            const std::u16string& image) {
    std::u16string out = handler;
    std::size_t e = out.size();
    // Trailing blanks go first so that the test for a closing semicolon sees the last real
    // character.
    while (e > 0 && (out[e - 1] == u' ' || out[e - 1] == u'\t' || out[e - 1] == u'\r' ||
                     out[e - 1] == u'\n'))
        --e;
    out.resize(e);
    // "foo()" becomes "foo(); " before the new call is added, "foo();" gains just the space, and
    // an empty handler starts directly with the call.
    if (!out.empty() && out.back() != u';') out += u';';
    if (!out.empty()) out += u' ';
    out += makeCall(kRollOverSwap, {name, image});
    out += u';';
    return out;
}

bool writeHandler(Element* element, const char16_t* event, const std::u16string& handler) {
    if (!element) return false;
    // A blank handler removes the attribute instead of leaving an empty one; when there was none,
    // nothing changed.
    if (isBlankScript(handler)) {
        if (!element->hasAttribute(event)) return false;
        element->removeAttribute(event);
        return true;
    }
    // The hasAttribute test is needed because getAttribute alone may not tell an absent attribute
    // from an empty one.
    if (element->hasAttribute(event) && element->getAttribute(event) == handler) return false;
    element->setAttribute(event, handler);
    return true;
}

// Gives the elements in document order. The pointers still belong to the document and are valid
// only while their nodes are.
std::vector<Element*> swapSources(Document* document) {
    std::vector<Element*> out;
    if (!document) return out;
    for (Node* n = document->getFirstChild(); n; n = n->nextInTree(document)) {
        if (!n->isElement()) continue;
        auto* e = static_cast<Element*>(n);
        if (hasSwapCalls(e)) out.push_back(e);
    }
    return out;
}

std::u16string scriptText(const Element* script) {
    return script ? script->getCDATA() : std::u16string();
}

bool writeScriptText(Document* document, Element* script, const std::u16string& text,
                     bool dropWhenBlank) {
    if (!document || !script) return false;
    // The script element itself is deleted here, so the caller must not use its pointer after a
    // true result with dropWhenBlank set.
    if (dropWhenBlank && isBlankScript(text)) {
        document->deleteNodes(script);
        return true;
    }
    if (script->getCDATA() == text) return false;
    // The content is one character node; further ones (a parser's split) go.
    CharacterData* keep = nullptr;
    for (Node* k = script->getFirstChild(); k;) {
        // Fetched before k may be deleted, since a deleted node can no longer name its sibling.
        Node* next = k->getNextSibling();
        if (k->getNodeType() == Node::CDATA_SECTION_NODE || k->getNodeType() == Node::TEXT_NODE) {
            // The first text node is reused and later ones are deleted; otherwise their old text
            // would follow the new. Nodes of other kinds stay.
            if (!keep) keep = static_cast<CharacterData*>(k);
            else document->deleteNodes(k);
        }
        k = next;
    }
    if (keep) {
        keep->setData(text);
    } else {
        CDATASection* data = document->createCDATASection(text);
        if (!data) return false;
        script->appendChild(data);
    }
    return true;
}

// Returns the script with this id, or with create makes one in the head, else in the body. The
// prologue goes only into a new script; an existing one keeps its text.
Element* editorScriptById(Document* document, const std::u16string& id,
                          const std::u16string& prologue, bool create) {
    if (!document) return nullptr;
    Element* script = document->getElementByID(id);
    if (script && script->getElementID() == EID_SCRIPT) return script;
    if (!create) return nullptr;
    Element* parent = document->getHEADElement(nullptr, true);
    if (!parent) parent = document->getBODYElement(nullptr, true);
    if (!parent) return nullptr;
    script = document->createDefElement(EID_SCRIPT);
    if (!script) return nullptr;
    script->setAttribute(u"id", id);
    script->setAttribute(u"type", u"text/javascript");
    if (!parent->appendChild(script)) {
        // The script never got into the tree, so it has to be deleted here.
        document->deleteNodes(script);
        return nullptr;
    }
    // dropWhenBlank is false so that a blank prologue does not delete the script about to be
    // returned.
    writeScriptText(document, script, prologue, false);
    return script;
}

}  // namespace zynscr
