// CZynFileSelectUtil: the browse button beside an image path in the host's dialogs. The
// user chooses an image file, or (where the product offers the menu) a sample image from
// the product's materials; the chosen path goes into the dialog's text.
#pragma once

#include "platform/windows/CString.h"
#include "platform/windows/ResourceIds.h"

class CButton;
class CWnd;
class CZynCoreAdapterIF;

class CZynFileSelectUtil {
public:
    // The menu resource of the two sources and its commands.
    static constexpr UINT kSourceMenu = IDR_FILE_SOURCE;
    static constexpr UINT kImageFileCommand = 49388;
    static constexpr UINT kSampleCommand = 49389;

    // adapter: the document's host interface; not owned, may be null.
    explicit CZynFileSelectUtil(CZynCoreAdapterIF* adapter) : adapter_(adapter) {}
    virtual ~CZynFileSelectUtil() = default;

    // Lets the user choose an image for the field beside button. text: the field's current
    // text, handed to the image chooser; sampleKind: the sample chooser's kind. True with
    // path set to the choice; false, path unchanged, when nothing was chosen.
    bool selectImageMenu(CButton& button, CString& path, const CString& text, int sampleKind, CWnd* parent);

private:
    CZynCoreAdapterIF* adapter_;
};

// CZynHtmlUtil: markup reduced to its plain text.
class CZynHtmlUtil {
public:
    CZynHtmlUtil() = default;
    ~CZynHtmlUtil() = default;
    // The text of html with every tag taken out. fragment: html is a piece of markup (its
    // texts in order); otherwise it is parsed as the content of a BODY and the BODY's text
    // is answered.
    static CString removeHtmlTag(const CString& html, bool fragment);
};
