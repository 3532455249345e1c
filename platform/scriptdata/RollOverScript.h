// How roll-over data is written into a page (shared by CZynRollOverStatus and
// CZynRollOverSvc; not for other callers).
//
//   - A source element (usually an A, or the IMG itself) carries the events:
//       ONMOUSEOVER="zynRoSwap('NAME', 'over.gif');" ONMOUSEOUT="zynRoSwap('NAME', 'out.gif');"
//     One source may change several images (several calls in each handler).
//   - The image changed is the element whose NAME (or, without NAME, ID) is NAME.
//   - The images are preloaded by one SCRIPT element with ID kScriptId in the HEAD, which
//     defines the two functions and holds one zynRoPreload('NAME', over, out); per image.
#pragma once

#include "platform/scriptdata/ScriptCalls.h"

#include <string>
#include <vector>

class Document;
class Element;

namespace zynscr {

inline constexpr const char16_t* kRollOverSwap = u"zynRoSwap";
inline constexpr const char16_t* kRollOverPreload = u"zynRoPreload";
inline constexpr const char16_t* kRollOverScriptId = u"ZYN_RO_SCRIPT";
inline constexpr const char16_t* kRollOverEvents[2] = {u"onmouseover", u"onmouseout"};

// One roll-over call of a source's handler.
struct SwapCall {
    std::u16string name;
    std::u16string image;
};

// The roll-over calls of one handler text (calls whose first two arguments are string
// literals).
std::vector<SwapCall> swapCalls(const std::u16string& handler);
// The names the element's two handlers call, each once, in order.
std::vector<std::u16string> swapNames(const Element* element);
// The element calls at least one roll-over in its handlers.
bool hasSwapCalls(const Element* element);
// The name under which an image is changed: its NAME, else its ID.
std::u16string imageName(const Element* element);

// The handler with the calls for `name` removed (every call when name is empty).
std::u16string withoutSwapCalls(const std::u16string& handler, const std::u16string& name);
// The handler with one call for (name, image) appended.
std::u16string withSwapCall(const std::u16string& handler, const std::u16string& name,
                            const std::u16string& image);
// Writes a handler; a blank one removes the attribute. True when the element changed.
bool writeHandler(Element* element, const char16_t* event, const std::u16string& handler);

// Every element of the document's tree (document order) that calls a roll-over.
std::vector<Element*> swapSources(Document* document);

// The content of a SCRIPT element, and writing it back (a blank content with `dropWhenBlank`
// deletes the element). True when something changed.
std::u16string scriptText(const Element* script);
bool writeScriptText(Document* document, Element* script, const std::u16string& text,
                     bool dropWhenBlank);

// The editor's own SCRIPT element with that ID; with `create`, one is made when the page has
// none (in the HEAD, else the BODY) holding `prologue`. Null when there is none.
Element* editorScriptById(Document* document, const std::u16string& id,
                          const std::u16string& prologue, bool create);

}  // namespace zynscr
