// The subsystems the per-document helper calls: every page load binds the outside
// accessibility validator (page checking), the page preview and the choice of where an image
// is saved go through the editor's windows and dialogs (controls), the CSS-layout queries
// ask the layout catalogue (layouts), and the search for file: links is the page
// rewriter's (links). Those folders are built on this one, so each call is a
// small interface here that the subsystem implements and the host installs with the others
// at start (ZynServices::install(), editing/ServiceSlot.h).
#pragma once

#include "editing/ServiceSlot.h"
#include "platform/windows/CString.h"

class CCSSDataManager;
class CQelHTMLView;
class CWnd;
class CZynCoreAdapterIF;
class Document;
class Node;
class SiteIF;

// Page checking: binds the host's outside accessibility validator to a loaded page.
class CZynAccValidatorBindIF {
public:
    static constexpr const char* kServiceName = "accessibility validator binding (checking)";
    virtual ~CZynAccValidatorBindIF() = default;
    virtual void bindValidator(CZynCoreAdapterIF& adapter, Document* document) = 0;
};

// The controls: the editor's top-level window and file dialogs.
class CZynDocControlsIF {
public:
    static constexpr const char* kServiceName = "page preview and image file dialog (controls)";
    virtual ~CZynDocControlsIF() = default;
    // The file the preview of the view's window shows; empty when there is none.
    virtual CString previewFilePath(CQelHTMLView* view) = 0;
    // The file dialog of kind 2 (CZynOpenFileDialog::GetOpenFileEx): where an image is
    // saved, starting at initialPath; empty when cancelled.
    virtual CString chooseImageFile(SiteIF* site, const CString& containerUrl, const CString& initialPath,
                                    CWnd* parent) = 0;
};

// The layout catalogue: which CSS layout a page wears (CCssLayoutUtil).
class CZynCssLayoutQueryIF {
public:
    static constexpr const char* kServiceName = "CSS-layout query (layouts)";
    virtual ~CZynCssLayoutQueryIF() = default;
    virtual CString layoutId(Document* page) = 0;
    virtual CString themeId(Document* page) = 0;
};

// The page rewriter: whether the page (or scope) links a file with a file: URL, its
// roll-over images included.
class CZynFileUrlLinksIF {
public:
    static constexpr const char* kServiceName = "file: link search (links)";
    virtual ~CZynFileUrlLinksIF() = default;
    virtual bool hasFileUrlLink(Document* document, CCSSDataManager* cssManager, SiteIF* site, const CString& path,
                                Node* scope) = 0;
};
