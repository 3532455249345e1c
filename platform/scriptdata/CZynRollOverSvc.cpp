/*
 * Reads, writes and removes roll-overs: the swap calls in the two handlers of a trigger element,
 * the name on the image they change, and the preload call for that name in a shared script. The
 * single writers name the target, set the handlers through setSwap and then refresh the preload;
 * setRollOverAttributes chooses between them for each entry. Names, handlers and preload script
 * must agree, so changeName goes through all three. Apart from the document pointer nothing is
 * kept, and each call reads the page anew.
 */
#include "platform/scriptdata/CZynRollOverSvc.h"

#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/dom/NodeCast.h"
#include "platform/scriptdata/CZynEnumObj.h"
#include "platform/scriptdata/RollOverScript.h"

#include <set>

using namespace zynscr;

namespace {

// The functions the page's roll-over calls need; written once, at the head of the preload
// script.
constexpr const char16_t* kPrologue =
    u"\nfunction zynRoSwap(n, s) { var i = document.images ? document.images[n] : null; "
    u"if (i && s) i.src = s; }\n"
    u"function zynRoPreload(n) { for (var k = 1; k < arguments.length; k++) "
    u"if (arguments[k]) (new Image()).src = arguments[k]; }\n";

using zyndom::asElement;

// The first element of the tree below `root` (root included) changed under `name`.
Element* findNamed(Node* root, const std::u16string& name) {
    // An empty name is refused first, as it would match the first element that has no name.
    if (!root || name.empty()) return nullptr;
    for (Node* n = root; n; n = n->nextInTree(root)) {
        Element* e = asElement(n);
        if (e && imageName(e) == name) return e;
    }
    return nullptr;
}

// The element whose handlers trigger the roll-over of `element`: itself when it calls one,
// else its nearest A ancestor that does.
Element* triggerOf(Element* element) {
    // An A that calls no swap does not stop the climb; the search goes on to the next A above.
    if (hasSwapCalls(element)) return element;
    for (Element* p = element ? element->getParentElement() : nullptr; p; p = p->getParentElement())
        if (p->getElementID() == EID_A && hasSwapCalls(p)) return p;
    return nullptr;
}

// Starts at the element itself and takes the first A whether or not it calls a swap: triggerOf
// finds an existing trigger, this finds where a new one belongs.
Element* nearestA(Element* element) {
    for (Element* p = element; p; p = p->getParentElement())
        if (p->getElementID() == EID_A) return p;
    return nullptr;
}

std::u16string str(const CString& s) { return static_cast<const std::u16string&>(s); }

}  // namespace

CZynRollOverSvc::CZynRollOverSvc(Document* document) : doc_(document) {}

CZynRollOverSvc::~CZynRollOverSvc() = default;

// Builds one entry per name the trigger calls: image1 is the picture now in src, image2 that of
// the over handler, image3 that of the out handler. An entry is added even when no element bears
// the name; its element is then null and image1 stays empty.
int CZynRollOverSvc::getRollOverTargetInfoArray(Element* source, CArray<CRovrTarget>& targets) const {
    targets.RemoveAll();
    Element* trigger = triggerOf(source);
    if (!trigger) return 0;
    // Index 0 is the over event and index 1 the out event; setSwap relies on the same order.
    std::vector<SwapCall> over = swapCalls(trigger->getAttribute(kRollOverEvents[0]));
    std::vector<SwapCall> out = swapCalls(trigger->getAttribute(kRollOverEvents[1]));
    for (const std::u16string& name : swapNames(trigger)) {
        CRovrTarget t;
        t.name = CString(name);
        for (const SwapCall& c : over)
            if (c.name == name) {
                t.image2 = CString(c.image);
                break;
            }
        for (const SwapCall& c : out)
            if (c.name == name) {
                t.image3 = CString(c.image);
                break;
            }
        // The image inside the trigger comes first, then any of the page.
        Element* image = findNamed(trigger, name);
        if (!image) image = findNamed(doc_ ? doc_ : trigger->getAncestorDocument(), name);
        t.element = image;
        if (image) {
            t.image1 = CString(image->getAttribute(u"src"));
            // Marks a target that is the trigger or lies inside it; setRollOverAttributes then
            // writes it through SetRollOverAttributes.
            if (image == trigger || trigger->isAncestorOf(image)) t.flags |= CRovrTarget::FLAG_IN_PLACE;
        }
        targets.Add(t);
    }
    return targets.GetSize();
}

Element* CZynRollOverSvc::GetImageElement(Element* source) const {
    if (!source) return nullptr;
    for (Node* n = source; n; n = n->nextInTree(source)) {
        Element* e = asElement(n);
        if (e && e->getElementID() == EID_IMG) return e;
    }
    return nullptr;
}

// The methods that read or remove pass false, so that asking does not add a script to the page.
Element* CZynRollOverSvc::preloadScript(bool create) const {
    return editorScriptById(doc_, kRollOverScriptId, kPrologue, create);
}

bool CZynRollOverSvc::addPreload(const CString& name, const CString& overImage, const CString& outImage) {
    Element* script = preloadScript(true);
    if (!script) return false;
    std::u16string text = scriptText(script);
    // Old calls for the name are dropped and the new one goes to the end, so the name is left with
    // one entry. Calls whose first argument is not a plain literal are left alone.
    std::vector<ScriptCall> same;
    for (ScriptCall& c : findCalls(text, kRollOverPreload)) {
        std::u16string n;
        if (!c.args.empty() && unquote(c.args[0], n) && n == str(name)) same.push_back(std::move(c));
    }
    text = removeCalls(text, same);
    if (!text.empty() && text.back() != u'\n') text += u'\n';
    // An empty outImage is still passed as an argument; zynRoPreload skips empty ones.
    text += makeCall(kRollOverPreload, {str(name), str(overImage), str(outImage)});
    text += u";\n";
    return writeScriptText(doc_, script, text, false);
}

void CZynRollOverSvc::nameTarget(Element* target, const CString& name) {
    // name is set whenever it differs, id only when the element has none, so an id that something
    // else refers to survives.
    if (target->getAttribute(u"name") != str(name)) target->setAttribute(u"name", str(name));
    if (target->getAttribute(u"id").empty()) target->setAttribute(u"id", str(name));
}

bool CZynRollOverSvc::setSwap(Element* trigger, const CString& name, const CString& outImage,
                              const CString& overImage, bool replaceOthers) {
    const CString* images[2] = {&overImage, &outImage};
    bool changed = false;
    for (int i = 0; i < 2; ++i) {
        // An empty name takes out the swap calls of every name. Removing before adding keeps a
        // second write from piling up two swaps for the same name.
        std::u16string h = withoutSwapCalls(trigger->getAttribute(kRollOverEvents[i]),
                                            replaceOthers ? std::u16string() : str(name));
        h = withSwapCall(h, str(name), str(*images[i]));
        // writeHandler stands before the "||", so that the second handler is written even when the
        // first has changed.
        changed = writeHandler(trigger, kRollOverEvents[i], h) || changed;
    }
    return changed;
}

bool CZynRollOverSvc::SetRollOverAttributes(Element* target, const CString& name,
                                            const CString& outImage, const CString& overImage,
                                            bool withPreload, bool outIsNormal) {
    if (!doc_ || !target || name.IsEmpty() || overImage.IsEmpty()) return false;
    CString out = outImage.IsEmpty() ? CString(target->getAttribute(u"src")) : outImage;
    Element* trigger = nearestA(target);
    if (!trigger) trigger = target;
    nameTarget(target, name);
    setSwap(trigger, name, out, overImage, false);
    // The normal picture is loaded with the page already, so it is left out of the preload.
    if (withPreload) addPreload(name, overImage, outIsNormal ? CString() : out);
    return true;
}

bool CZynRollOverSvc::AddRollOverExAttributes(Element* link, Element* image, Element* target,
                                              const CString& name, const CString& outImage,
                                              const CString& overImage, bool withPreload,
                                              bool replaceOthers) {
    if (!doc_ || !target || name.IsEmpty() || overImage.IsEmpty()) return false;
    // The trigger is link, else the nearest A at or around image, else image itself; target may
    // stand elsewhere on the page.
    Element* trigger = link;
    if (!trigger) trigger = nearestA(image);
    if (!trigger) trigger = image;
    if (!trigger) return false;
    CString out = outImage.IsEmpty() ? CString(target->getAttribute(u"src")) : outImage;
    nameTarget(target, name);
    setSwap(trigger, name, out, overImage, replaceOthers);
    if (withPreload) addPreload(name, overImage, out);
    return true;
}

bool CZynRollOverSvc::removePreloadData(const CString& name, const CString& outImage,
                                        const CString& overImage) {
    Element* script = preloadScript(false);
    if (!script || name.IsEmpty()) return false;
    std::u16string text = scriptText(script);
    std::vector<ScriptCall> all = findCalls(text, kRollOverPreload);
    std::vector<ScriptCall> drop;
    // An image given must be the entry's; an entry without that image matches any.
    auto fits = [](const ScriptCall& c, std::size_t i, const CString& want) {
        // The size test covers short entries: one that holds only the name and the over picture
        // has no argument 2, so outImage cannot rule it out.
        if (want.IsEmpty() || c.args.size() <= i) return true;
        std::u16string v;
        return !unquote(c.args[i], v) || v.empty() || v == static_cast<const std::u16string&>(want);
    };
    for (const ScriptCall& c : all) {
        std::u16string n;
        if (c.args.empty() || !unquote(c.args[0], n) || n != str(name)) continue;
        if (fits(c, 1, overImage) && fits(c, 2, outImage)) drop.push_back(c);
    }
    if (drop.empty()) return false;
    // all holds the preload calls of every name, not just this one. When none would remain, the
    // script element is deleted instead of rewritten.
    if (drop.size() == all.size()) {
        doc_->deleteNodes(script);
        return true;
    }
    return writeScriptText(doc_, script, removeCalls(text, drop), false);
}

// Strips swap calls from both handlers; an empty name stands for every name, as in setSwap.
bool CZynRollOverSvc::removeEvent(Element* element, const CString& name) {
    if (!element) return false;
    bool changed = false;
    for (const char16_t* event : kRollOverEvents) {
        if (!element->hasAttribute(event)) continue;
        changed = writeHandler(element, event, withoutSwapCalls(element->getAttribute(event), str(name))) ||
                  changed;
    }
    return changed;
}

bool CZynRollOverSvc::dropUncalledPreloads() {
    Element* script = preloadScript(false);
    if (!script) return false;
    // Collects the names that sources call at this moment, so this must run after the handlers
    // have been edited, as it does in ResetRollOverAttribute.
    std::set<std::u16string> called;
    for (Element* source : swapSources(doc_))
        for (auto& n : swapNames(source)) called.insert(std::move(n));
    std::u16string text = scriptText(script);
    std::vector<ScriptCall> all = findCalls(text, kRollOverPreload);
    std::vector<ScriptCall> drop;
    for (const ScriptCall& c : all) {
        std::u16string n;
        // A call whose name cannot be read as a literal is kept, as nothing shows that it is
        // unused.
        if (!c.args.empty() && unquote(c.args[0], n) && !called.count(n)) drop.push_back(c);
    }
    if (drop.empty()) return false;
    if (drop.size() == all.size()) {
        doc_->deleteNodes(script);
        return true;
    }
    return writeScriptText(doc_, script, removeCalls(text, drop), false);
}

bool CZynRollOverSvc::ResetRollOverAttribute(Element* element, bool removeEvents, bool clearName) {
    if (!doc_ || !element) return false;
    bool changed = false;
    const std::u16string name = imageName(element);
    // Worked out before any handler is edited: once the calls are gone, no source would name the
    // element, and its NAME and ID would not be cleared.
    bool wasTarget = false;
    std::vector<Element*> sources = swapSources(doc_);
    if (!name.empty())
        for (Element* s : sources)
            for (const auto& n : swapNames(s)) wasTarget = wasTarget || n == name;
    if (removeEvents) {
        changed = removeEvent(element, CString()) || changed;
        if (wasTarget)
            for (Element* s : sources) changed = removeEvent(s, CString(name)) || changed;
    }
    // Only a former target loses its name, and each attribute goes only when it equals that name,
    // so a different id stays.
    if (wasTarget && clearName) {
        if (element->getAttribute(u"name") == name) {
            element->removeAttribute(u"name");
            changed = true;
        }
        if (element->getAttribute(u"id") == name) {
            element->removeAttribute(u"id");
            changed = true;
        }
    }
    changed = dropUncalledPreloads() || changed;
    return changed;
}

bool CZynRollOverSvc::hasPreload(const CString& name) const {
    Element* script = preloadScript(false);
    if (!script || name.IsEmpty()) return false;
    for (const ScriptCall& c : findCalls(scriptText(script), kRollOverPreload)) {
        std::u16string n;
        if (!c.args.empty() && unquote(c.args[0], n) && n == str(name)) return true;
    }
    return false;
}

bool CZynRollOverSvc::setRollOverAttributes(CArray<CRovrTarget>& targets) {
    if (!doc_) return false;
    bool written = false;
    for (int i = 0; i < targets.GetSize(); ++i) {
        const CRovrTarget& t = targets[i];
        if (!t.element || t.name.IsEmpty()) continue;
        // An empty new picture means that the old one is kept. With image1 and image3 "a.gif" and
        // new1 "c.gif", normal is "c.gif" while out stays "a.gif"; outIsNormal is then false, and
        // a preload that exists is given "a.gif" too.
        const CString normal = t.new1.IsEmpty() ? t.image1 : t.new1;
        const CString over = t.new2.IsEmpty() ? t.image2 : t.new2;
        const CString out = t.new3.IsEmpty() ? t.image3 : t.new3;
        if (!t.new1.IsEmpty() && t.element->getAttribute(u"src") != str(t.new1))
            t.element->setAttribute(u"src", str(t.new1));
        // Without an over picture there is nothing to swap; only the name and src are brought up
        // to date.
        if (over.IsEmpty()) {
            nameTarget(t.element, t.name);
            written = true;
            continue;
        }
        // An existing preload is refreshed, but none is added to a roll-over that had none.
        const bool preload = hasPreload(t.name);
        const bool outIsNormal = out.IsEmpty() || out == normal;
        std::vector<Element*> callers;
        for (Element* source : swapSources(doc_))
            for (const auto& n : swapNames(source))
                if (n == str(t.name)) {
                    callers.push_back(source);
                    break;
                }
        // A target changed from elsewhere is written through each source that calls it, as the A
        // nearest to the image is not its trigger. With no caller yet, the element gets a
        // roll-over of its own.
        if ((t.flags & CRovrTarget::FLAG_IN_PLACE) || callers.empty()) {
            written = SetRollOverAttributes(t.element, t.name, out, over, preload, outIsNormal) || written;
        } else {
            for (Element* source : callers)
                written = AddRollOverExAttributes(source, nullptr, t.element, t.name, out, over, preload,
                                                  false) ||
                          written;
        }
    }
    return written;
}

bool CZynRollOverSvc::renamePreload(const CString& oldName, const CString& newName) {
    Element* script = preloadScript(false);
    if (!script) return false;
    std::u16string text = scriptText(script);
    const bool newHasOne = hasPreload(newName);
    std::vector<ScriptCall> calls = findCalls(text, kRollOverPreload);
    bool changed = false;
    // From the back, so that the positions of the calls before stay right.
    for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
        std::u16string n;
        if (it->args.empty() || !unquote(it->args[0], n) || n != str(oldName)) continue;
        // The entry the new name already has wins; renaming the old one as well would leave two
        // for one name.
        if (newHasOne) {
            text = removeCalls(text, {*it});
        } else {
            std::vector<std::u16string> values;
            for (const std::u16string& a : it->args) {
                std::u16string v;
                unquote(a, v);
                values.push_back(v);
            }
            values[0] = str(newName);
            text.replace(it->begin, it->end - it->begin, makeCall(kRollOverPreload, values));
        }
        changed = true;
    }
    return changed && writeScriptText(doc_, script, text, false);
}

bool CZynRollOverSvc::changeName(Element* element, const CString& oldName, const CString& newName,
                                 const CZynEnumObj* enumObj) {
    // The rename covers the element's attributes, the handlers of the sources and the preload
    // calls. A null element skips only the first of these.
    if (!doc_ || oldName.IsEmpty() || newName.IsEmpty() || oldName == newName) return false;
    bool changed = false;
    if (element) {
        if (element->getAttribute(u"name") == str(oldName)) {
            element->setAttribute(u"name", str(newName));
            changed = true;
        }
        if (element->getAttribute(u"id") == str(oldName)) {
            element->setAttribute(u"id", str(newName));
            changed = true;
        }
    }
    std::vector<Element*> sources;
    if (enumObj) {
        // enumObj searches the document it was built over; without it the same search runs over
        // doc_. Both ways list a source once.
        CTypedPtrArray<CPtrArray, Element*> found;
        enumObj->getRovrSourceInfo(oldName, found);
        for (Element* e : found) sources.push_back(e);
    } else {
        for (Element* source : swapSources(doc_))
            for (const auto& n : swapNames(source))
                if (n == str(oldName)) {
                    sources.push_back(source);
                    break;
                }
    }
    for (Element* source : sources) {
        // The two handlers are treated apart: the old call in each one supplies the picture for
        // the new call in that same handler.
        for (const char16_t* event : kRollOverEvents) {
            const std::u16string handler = source->getAttribute(event);
            std::vector<SwapCall> calls = swapCalls(handler);
            bool callsNew = false;
            std::u16string oldImage;
            bool callsOld = false;
            for (const SwapCall& c : calls) {
                if (c.name == str(newName)) callsNew = true;
                if (c.name == str(oldName) && !callsOld) {
                    callsOld = true;
                    oldImage = c.image;
                }
            }
            if (!callsOld) continue;
            std::u16string h = withoutSwapCalls(handler, str(oldName));
            // A handler that already calls newName keeps that call and its picture; adding another
            // would give two swaps for one image.
            if (!callsNew) h = withSwapCall(h, str(newName), oldImage);
            changed = writeHandler(source, event, h) || changed;
        }
    }
    changed = renamePreload(oldName, newName) || changed;
    return changed;
}

bool CZynRollOverSvc::changeImageSrc(Element* image, const CString& src) {
    if (!doc_ || !image || src.IsEmpty()) return false;
    // Must run while src still holds the old picture: the roll-over pictures are compared with it,
    // and src itself is not written here, as new1 stays empty.
    const CString old(image->getAttribute(u"src"));
    if (old == src) return false;
    // Each source that shows the image's own picture again when the pointer leaves keeps
    // doing so with the new picture; other pictures of the roll-over stay.
    bool written = false;
    for (Element* source : swapSources(doc_)) {
        CArray<CRovrTarget> targets;
        getRollOverTargetInfoArray(source, targets);
        bool any = false;
        for (int i = 0; i < targets.GetSize(); ++i) {
            CRovrTarget& t = targets[i];
            if (t.element != image) {
                t.element = nullptr;  // not to be written again
                continue;
            }
            // With src "a.gif", over "b.gif" and out "a.gif", a change to "c.gif" sets new3 only;
            // new2 stays empty, so "b.gif" is kept.
            if (t.image3 == old) t.new3 = src;
            if (t.image2 == old) t.new2 = src;
            any = any || !t.new3.IsEmpty() || !t.new2.IsEmpty();
        }
        if (any) written = setRollOverAttributes(targets) || written;
    }
    return written;
}
