// VozAdoUtMbl: the editing toolbox extended with what a page for mobile telephones needs.
// Built over one page (like DomUtil) for one question and dropped. The check definition it
// examines against (a DocumentType) and the three message patterns are set by the caller.
//
// So far it answers whether an element is the mobile-page element (kind 97).
#pragma once

#include "editing/DomUtil.h"
#include "platform/windows/CString.h"

class DocumentType;
class Element;

class VozAdoUtMbl : public DomUtil {
public:
    // Check-mask bits: how server-script and dynamic elements are treated.
    static constexpr int kCheckServerScript = 0x01 | 0x02;  // examined (both bits needed)
    static constexpr int kRefuseServerScript = 0x10 | 0x20; // not allowed (either bit)
    static constexpr int kCheckDynamic = 0x04;
    static constexpr int kRefuseDynamic = 0x40;
    static constexpr int kCheckAll = 0x77;

    // The toolbox over the page without CSS data. The check mask is 0x77 when the program
    // options exist and their server-feature switch is off, else 0.
    explicit VozAdoUtMbl(Document* document);
    ~VozAdoUtMbl() override;
    VozAdoUtMbl(const VozAdoUtMbl&) = delete;
    VozAdoUtMbl& operator=(const VozAdoUtMbl&) = delete;

    // The element is not null and is the mobile-page element (kind 97).
    bool isMobileWebTag(const Element* element) const;

    int getCheckMask() const { return m_nCheckMask; }

    // Message patterns: an element (one text insert), an attribute (%1 element, %2
    // attribute) and an attribute value (%1, %2, %3 value) that the definition refuses.
    CString m_strElementFormat;
    CString m_strAttributeFormat;
    CString m_strValueFormat;

private:
    DocumentType* m_pDocType = nullptr;  // the check definition; nothing is examined without
    bool m_bStructureChanged = false;    // a repair omitted or replaced table-section tags
    int m_nCheckMask = 0;
    bool m_bIMode = false;               // the definition is an i-mode type
};
