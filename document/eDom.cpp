// eDom: element-kind questions and the page's colours.
#include "document/eDom.h"

#include "editing/FreeDom.h"
#include "platform/dom/ElementIDDef.h"

namespace eDom {

// The ranges rely on the numeric order of the element ids. For example, 119 and 121 pass while 120
// fails, so a renumbering must keep these groups contiguous.
bool isJsp(int id) {
    return (id >= EID_SRV_SCRIPTLET && id <= EID_JSP_FORWARD) ||          // 114-119
           (id >= EID_JSP_USEBEAN && id <= EID_JSP_FALLBACK) ||           // 121-126
           (id >= EID_JSP091_PLUGIN && id <= EID_JSP_DOBODY);             // 130-141
}

// Both ends are included: 147 and 149 pass, 150 does not.
bool isNativeDyn(int id) { return id >= EID_DYN_LOOP && id <= EID_DYN_LINK; }

void getDefColors(std::set<std::u16string>& out, const Document* document) {
    Zovede::eDom::GetDefColors(out, document);
}

}  // namespace eDom
