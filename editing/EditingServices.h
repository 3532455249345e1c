// The subsystems the editing toolbox calls while it edits a page: when it deletes an element
// it takes the element's dependents with it (image titles, the e-learning completion script,
// the visual effect of a layout DIV), a copied layout DIV takes a fresh layer id and the
// DIV's effect, a repeated ID asks the user through the ID-kind dialog, and a layout part's
// text is written as markup and its logo converted as the insertion does it.
//
// The subsystems live in folders built on this one, so each call is a small interface here
// that the subsystem implements and the host installs with the others at start
// (ZynServices::install(), editing/ServiceSlot.h).
#pragma once

#include "editing/ServiceSlot.h"
#include "platform/domutil/DomUtBaseCore.h"
#include "platform/windows/Arrays.h"
#include "platform/windows/CString.h"

class BasePropertyIF;
class CCSSDataManager;
class CWnd;
class Document;
class Element;
class SiteIF;

// Image titles (page features): the title DIVs of a page and their script.
class CZynImageTitlesIF {
public:
    static constexpr const char* kServiceName = "image titles (page_features)";
    virtual ~CZynImageTitlesIF() = default;
    // The image-title DIVs under `under` (the element first when it is one), or of the whole
    // page for null, in document order; out is emptied first. Their number.
    virtual int getTitleDivs(Document* document, ZynElementArray& out, Element* under) = 0;
    // Turns an image-title DIV back into a plain DIV.
    virtual void resetTitle(Document* document, const CString& pagePath, Element* div,
                            CCSSDataManager* cssManager) = 0;
    // Takes the image-title template's scripts out of the page.
    virtual void deleteTitleScript(Document* document, const CString& pagePath) = 0;
};

// The e-learning service (page features).
class CZynElearningIF {
public:
    static constexpr const char* kServiceName = "e-learning (page_features)";
    virtual ~CZynElearningIF() = default;
    // The page stops being an e-learning page: its script and handlers go.
    virtual void disableScorm(Document* document) = 0;
};

// The visual effects of layout DIVs and their layer ids (tables and layers).
class CZynLayerEffectsIF {
public:
    static constexpr const char* kServiceName = "layer effects (tables_layers)";
    virtual ~CZynLayerEffectsIF() = default;
    // The DIV's effect parameter and whether it repeats; empty when it has none.
    virtual void getEffect(Document* document, Element* div, CCSSDataManager* css, CString& parameter,
                           bool& loop) = 0;
    virtual void setEffect(Document* document, Element* div, CCSSDataManager* css, const CString& parameter,
                           bool loop) = 0;
    virtual void clearEffect(Document* document, Element* div, CCSSDataManager* css) = 0;
    // The first free "Layer<n>" of the page.
    virtual CString uniqueLayerId(Document* document, CCSSDataManager* css) = 0;
};

// The ID-kind dialog (controls): what to do with an ID that is already in the page.
class CZynIdKindQuestionIF {
public:
    static constexpr const char* kServiceName = "ID-kind question (controls)";
    // The kinds, as the dialog answers them and the options keep the last one.
    enum IdKind { ID_REMOVE = 0x1000, ID_KEEP = 0x2000, ID_OWN = 0x4000 };
    virtual ~CZynIdKindQuestionIF() = default;
    // Asks with the kind the dialog opens on (it has no Cancel: Escape and closing do
    // nothing); false when it ended unanswered (a host that shows no dialogs). On true, kind
    // is the one chosen and typed the ID box's text (for ID_OWN).
    virtual bool ask(int defaultKind, const CString& message, const CString& id, const CStringArray& idsInUse,
                     CWnd* parent, int& kind, CString& typed) = 0;
};

// Text and picture conversion of the insertion.
class CZynInsertionIF {
public:
    static constexpr const char* kServiceName = "text and picture conversion (insertion)";
    virtual ~CZynInsertionIF() = default;
    // The text escaped as markup with its line ends as line breaks (CZynFileInsert::br_insert_mem).
    virtual void textToMarkup(const CString& text, CString& out) = 0;
    // Converts a picture file to the format the page takes (CZynElemFunc::convertImageFormat).
    virtual bool convertImageFormat(CString& path) = 0;
    // The same for a site's file, recorded in the site's conversion records; the converted
    // file or null.
    virtual BasePropertyIF* convertImageFormat(SiteIF* site, BasePropertyIF* image) = 0;
};
