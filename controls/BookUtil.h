// eAttr::BookUtil: the predicates with which the host picks the attribute page or panel that
// fits a target: comment, processing instruction, PHP block, ActiveX object, design-time
// control, roll-over, script, mobile tag, and the layer family (a DIV positioned absolutely,
// a layer combined with its single child, a roll-over inside such a layer). Built on the stack
// for one question; the layer tests read inline styles through the page's CSS manager.
#pragma once

#include "document/HTMLRange.h"
#include "platform/windows/CString.h"

class CCSSDataManager;

namespace eAttr {

class BookUtil {
public:
    // The manager is borrowed and may be null (then no element has a style, and no layer).
    explicit BookUtil(CCSSDataManager* manager) : manager_(manager) {}
    ~BookUtil() = default;

    static bool isComment(HTMLRange range);
    static bool isProcessingInstruction(HTMLRange range);
    // The target processing instruction's markup begins with "<?php" in any case.
    static bool isPHPNode(HTMLRange range);
    static bool isActiveX(HTMLRange range);
    static bool isDTC(HTMLRange range);
    static bool isRollover(HTMLRange range);
    static bool isRolloverSource(HTMLRange range);
    // SCRIPT and the three server-script elements.
    static bool isScript(HTMLRange range);
    // The mobile tag, offered only while the mobile-web module is installed.
    static bool isMobileWebTag(HTMLRange range);
    static bool isMWInstalled();

    // A DIV whose inline "position" is "absolute" in any case.
    bool isLayer(HTMLRange range) const;
    // The target belongs to a layer combined with its single child: anything inside a layer
    // of one united object, or the table (through its sections, rows and cells) of a layer
    // of one table.
    bool isComboLayer(HTMLRange range) const;
    // The united child of the enclosing combined layer is a roll-over source (a roll-over).
    bool isRolloverSourceInLayer(HTMLRange range) const;
    bool isRolloverInLayer(HTMLRange range) const;

private:
    // The inline style value of the property as written (compared whole by the callers).
    CString getStyleValue(Element* element, const CString& property) const;
    bool isLayerElement(Element* element) const;
    // The first layer at or above the target element; null when there is none.
    Element* findLayer(const HTMLRange& range) const;
    // The united child of the target's layer when the layer is combined (state 1 or 2).
    Element* unitedChildOfComboLayer(const HTMLRange& range) const;

    CCSSDataManager* manager_ = nullptr;
};

}  // namespace eAttr
