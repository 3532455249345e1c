// VozAdoUtMbl: construction and the mobile-page element test.
#include "checking/VozAdoUtMbl.h"

#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/toolkit/Engineers.h"

VozAdoUtMbl::VozAdoUtMbl(Document* document) : DomUtil(document, nullptr) {
    CProgOptionEngineer* program = CProgOptionEngineer::getInstance();
    // kCheckAll is 0x03 + 0x30 + 0x04 + 0x40, so it holds the examine and the refuse bits of both
    // element kinds. The null test covers a program without options.
    m_nCheckMask = (program && program->serverFeatures == 0) ? kCheckAll : 0;
}

VozAdoUtMbl::~VozAdoUtMbl() = default;

bool VozAdoUtMbl::isMobileWebTag(const Element* element) const {
    return element && element->getElementID() == EID_ZYN_MOBILE;
}
