// eDom: small questions about element kinds and the page's colours that the host's menus
// and the event and colour dialogs ask (the plain namespace, beside the toolbox's own
// Zovede::eDom helpers).
#pragma once

#include <set>
#include <string>

class Document;

namespace eDom {

// The JSP action and directive kinds (ElementIDDef 114-119, 121-126, 130-141): not the JSP
// plug-in (120), nor the declaration, scriptlet and expression (127-129).
bool isJsp(int elementId);
// The native dynamic kinds: loop, condition and link (147-149).
bool isNativeDyn(int elementId);
// The colours the page names in BGCOLOR and COLOR attributes (Zovede::eDom::GetDefColors).
void getDefColors(std::set<std::u16string>& out, const Document* document);

}  // namespace eDom
