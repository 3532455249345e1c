// The host's script dialog: toolkit dialog 100 (CZynDllFunctionEngineer::GetDialogAddr),
// where the user writes or edits a script of the page. The registered address is a function
// that makes the dialog for (host interface, script element, the element is new, 0, script
// kind, 0); the caller runs it modally, reads its two results when it ended with IDOK and
// deletes it.
#pragma once

#include "platform/windows/Dialog.h"

class CZynCoreAdapterIF;
class Element;

class CZynScriptDialogIF : public CDialog {
public:
    using CDialog::CDialog;
    // The user asked for the script to be removed from the page.
    virtual bool isDeleteRequested() const { return false; }
    // An element of the page's document to insert in place of the script the dialog was
    // given (the dialog made another kind of element); null to keep that script.
    virtual Element* getReplacementElement() const { return nullptr; }
};

using ZynScriptDialogFactory = CZynScriptDialogIF* (*)(CZynCoreAdapterIF* adapter, Element* script, bool isNew,
                                                      int reserved, int kind, int reserved2);

constexpr int ZYN_DIALOG_SCRIPT = 100;
