// Java drops: class files and archives as APPLET, JSP plug-in or bean elements or links,
// JSP files as bean elements, the toolkit's drop dialog for the kind it serves, and the
// sample applets whose page is inserted with the applet's folder as its CODEBASE. The Java
// drop menu is with the other drop menus (ZynCopyPasteMenus.cpp).
#include "insertion/ZynCopyPaste.h"

#include "document/QelHTMLDocUtil.h"
#include "editing/DomUtil.h"
#include "insertion/JavaClassFile.h"
#include "insertion/ZynBeanInJarDlg.h"
#include "platform/common/AutoCodeConv.h"
#include "platform/common/PathFunctions.h"
#include "platform/common/Url.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/domutil/DomUtBaseCore.h"
#include "platform/files/MappedFile.h"
#include "platform/host/CZynCoreAdapterIF.h"
#include "platform/host/ViewHints.h"
#include "platform/toolkit/Engineers.h"
#include "platform/toolkit/ToolkitDropFeatures.h"
#include "platform/toolkit/TktUtil.h"
#include "platform/windows/NoCaseMatch.h"

#include <cwctype>

namespace {

// Turns dropped Java and JSP files, and sample applet pages, into elements of the open page.
// dropJavaClass and dropJsp only choose an element kind; doDropJava then builds the element, lets
// the user confirm it where that option is on, and inserts it. dropWithToolkitDialog falls back on
// dropJavaClass, while insertSampleApplet takes a route of its own and parses a whole page to get
// at its applet. New nodes stay outside the page until the insertion, so a failure after their
// creation has to delete them.
constexpr LPARAM kEditHint = VIEWHINT_EDIT | VIEWHINT_CONTENT;
// The JSP version value of JSP 0.91 pages.
constexpr int kJsp091 = 91;

// The file name without its extension ("beans" for "/home/me/lib/beans.jar").
CString bareFileName(const CString& path) {
    CString name = getBaseName(path.GetString());
    const int dot = name.ReverseFind(u'.');
    // A dot in first place does not count as the start of an extension, so a name like ".beans"
    // stays whole instead of becoming empty.
    if (dot > 0) name = name.Left(dot);
    return name;
}

void deleteIfDetached(Document* document, Node* node) {
    // A node that has a parent belongs to a tree and is left to it; null arguments do nothing.
    if (document && node && !node->getParentNode()) document->deleteNodes(node);
}

// The parsed run first..last with the holder it waits in.
void deleteParsed(Document* document, Node* first) {
    if (!document || !first) return;
    // Parsed nodes may wait in a document fragment, and deleting that fragment removes the whole
    // run. Without a parent only first is deleted, and under any other parent nothing is.
    Node* holder = first->getParentNode();
    if (holder && holder->getNodeType() == Node::DOCUMENT_FRAGMENT_NODE) document->deleteNodes(holder);
    else if (!holder) document->deleteNodes(first);
}

}  // namespace

// ---- Class names ---------------------------------------------------------------------------------

CString CZynCopyPaste::javaClassName(const CString& path) {
    CString standard = path;
    if (is_protocol(standard.GetString(), u"file")) standard = strip_file_colon(standard.GetString());
    conv_std_path(standard);
    if (standard.IsEmpty()) return CString(u"Object");

    if (standard[0] == u'/') {
        // A full path says nothing of the package: the class file itself names its class, and
        // anything else is known by its file name.
        CString name;
        // Only a class file is opened for its declared name. Such names are stored with slashes
        // ("com/acme/MyBean"), hence the replacement.
        if (CZynTktUtil::whatKindOfFile(standard, false) == TKT_JAVA_CLASS) {
            name = JavaClassFile::declaredNameOfFile(standard);
            name.Replace(u"/", u".");
        }
        // An archive, or a class file that yielded no name, ends here: "/home/me/MyBean.jar" gives
        // "MyBean".
        if (name.IsEmpty()) name = bareFileName(standard);
        return name.IsEmpty() ? CString(u"Object") : name;
    }

    // A relative path is the package path of the class ("com/acme/MyBean.class").
    CString name = standard;
    name.Replace(u"/", u".");
    // The replacement keeps positions, so a slash at or after lastDot in the original shows that
    // the last part has no extension. "com/acme/MyBean.class" has its last dot at 15 with no slash
    // from there on and is cut to "com.acme.MyBean"; in "com/acme/MyBean" position 8 was a slash,
    // so nothing is cut.
    const int lastDot = name.ReverseFind(u'.');
    if (lastDot >= 0 && standard.Find(u'/', lastDot) < 0) name = name.Left(lastDot);
    return name.IsEmpty() ? CString(u"Object") : name;
}

CString CZynCopyPaste::beanIdOf(const CString& className) {
    // "com.acme.MyBean" has its last dot at 8, so the id is made from "MyBean". A class name
    // ending in a dot gives an empty id, which doDropJava then does not write.
    const int dot = className.ReverseFind(u'.');
    CString id = dot < 0 ? className : className.Mid(dot + 1);
    if (!id.IsEmpty() && std::iswupper(static_cast<wint_t>(id[0])))
        id.SetAt(0, static_cast<char16_t>(std::towlower(static_cast<wint_t>(id[0]))));
    return id;
}

// ---- Drops ---------------------------------------------------------------------------------------

bool CZynCopyPaste::dropJavaClass(const CString& path, const CString& url, bool isJar, bool notify,
                                  CZynCoreAdapterIF* adapter) {
    COptionEngineer* options = COptionEngineer::getInstance();
    Document* document = adapter ? adapter->getDocument() : nullptr;
    if (!options || !document) return false;
    const int jsp = document->getJSPVersion();
    int kind = 0;
    // With JSP version 0, modes 1 and 2 both fall back on an APPLET. They differ only for JSP
    // 0.91, where 1 gives the plug-in and 2 the bean; any other version gets the newer bean
    // element from both. An unknown mode drops nothing.
    switch (options->javaDropMode) {
    case 0: kind = EID_APPLET; break;
    case 1: kind = jsp == 0 ? EID_APPLET : jsp == kJsp091 ? EID_JSP091_PLUGIN : EID_JSP_USEBEAN; break;
    case 2: kind = jsp == 0 ? EID_APPLET : jsp == kJsp091 ? EID_JSP091_USEBEAN : EID_JSP_USEBEAN; break;
    case 3: kind = EID_A; break;
    default: return false;
    }
    return doDropJava(path, url, isJar, kind, notify, adapter);
}

bool CZynCopyPaste::dropJsp(const CString& path, const CString& url, bool notify, CZynCoreAdapterIF* adapter) {
    Document* document = adapter ? adapter->getDocument() : nullptr;
    if (!COptionEngineer::getInstance() || !document) return false;
    // Unlike dropJavaClass, version 0 is not singled out here: whatever is not 0.91 gets the newer
    // bean element.
    const int kind = document->getJSPVersion() == kJsp091 ? EID_JSP091_USEBEAN : EID_JSP_USEBEAN;
    return doDropJava(path, url, false, kind, notify, adapter);
}

bool CZynCopyPaste::doDropJava(const CString& path, const CString& url, bool isJar, int elementKind, bool notify,
                               CZynCoreAdapterIF* adapter) {
    DomUtil* toolbox = adapter ? adapter->getDomUtil() : nullptr;
    Document* document = adapter ? adapter->getDocument() : nullptr;
    CQelHTMLDocUtil* docUtil = adapter ? adapter->getDocUtil() : nullptr;
    if (!toolbox || !document || !docUtil) return false;

    // This test has to come before the link branch, because an APPLET the page type does not
    // support is turned into a link and handled there.
    if (elementKind == EID_APPLET &&
        !docUtil->isAttrDefined(EID_APPLET, isJar ? CString(u"CODEBASE") : CString(u"CODE")))
        elementKind = EID_A;

    if (elementKind == EID_A) {
        if (!docUtil->isAttrDefined(EID_A, u"HREF")) return false;
        CString text;
        // The empty text leaves the choice of the link's wording to insertDroppedFileLink. That
        // call does not redraw, so it is done here.
        insertDroppedFileLink(url, text, TKT_JAVA_CLASS, adapter);
        if (notify) adapter->updateAllViews(nullptr, kEditHint, nullptr);
        return true;
    }

    Element* element = nullptr;
    if (elementKind == EID_APPLET || elementKind == EID_JSP091_PLUGIN) {
        element = document->createDefElement(elementKind);
        if (!element) return false;
        CString codebase = getBasePath(url.GetString());
        // A folder without a scheme is made a file URL, while one that already has a scheme keeps
        // it.
        if (!codebase.IsEmpty() && !Url(codebase).hasScheme()) codebase = cat_file_colon(codebase.GetString());
        conv_std_path(codebase);
        if (!codebase.IsEmpty()) DomUtBaseCore::setOrRemoveAttr(element, u"CODEBASE", codebase.str());
        const CString name = getBaseName(url.GetString());
        if (!name.IsEmpty()) {
            // At least five characters means that something precedes ".jar". "Clock.jar" gives
            // CODE "Clock.class" and ARCHIVE "Clock.jar", the class being assumed to share the
            // archive's name.
            if (isJar && elementKind == EID_APPLET && name.GetLength() >= 5 && endsWithNoCase(name, u".jar")) {
                const CString code = name.Left(name.GetLength() - 4) + u".class";
                DomUtBaseCore::setOrRemoveAttr(element, u"CODE", code.str());
                DomUtBaseCore::setOrRemoveAttr(element, u"ARCHIVE", name.str());
            } else {
                DomUtBaseCore::setOrRemoveAttr(element, u"CODE", name.str());
            }
        }
    } else if (elementKind == EID_JSP_USEBEAN || elementKind == EID_JSP091_USEBEAN) {
        CString className;
        if (isJar) {
            CZynBeanInJarDlgIFImpl beans(adapter);
            // The constructor already reads the archive, so the dialog is shown only for two or
            // more beans. It keeps a pointer to beans, which must therefore outlive it. Cancelling
            // returns before an element exists, so there is nothing to delete.
            CZynBeanInJarDlg picker(path, &beans, nullptr);
            if (picker.beanCount > 1 && picker.DoModal() != IDOK) return false;
            className = picker.getSelectedBean();
        }
        // The page's JSP version decides between the two bean elements.
        elementKind = document->getJSPVersion() == kJsp091 ? EID_JSP091_USEBEAN : EID_JSP_USEBEAN;
        element = document->createDefElement(elementKind);
        if (!element) return false;
        // Reached with an empty name for a file that is no archive, and for an archive in which no
        // bean was found.
        if (className.IsEmpty()) className = javaClassName(path);
        const CString id = beanIdOf(className);
        if (elementKind == EID_JSP091_USEBEAN) {
            DomUtBaseCore::setOrRemoveAttr(element, u"TYPE", className.str());
            if (!id.IsEmpty()) DomUtBaseCore::setOrRemoveAttr(element, u"NAME", id.str());
        } else {
            DomUtBaseCore::setOrRemoveAttr(element, u"CLASS", className.str());
            if (!id.IsEmpty()) DomUtBaseCore::setOrRemoveAttr(element, u"ID", id.str());
        }
    } else {
        return false;
    }

    COptionEngineer* options = COptionEngineer::getInstance();
    // A result of 0 means the user refused the element. It is not in the page yet, so it is
    // deleted here.
    if (options && options->dialogOnInsert && adapter->openElementDialog(element, adapter->getParentWnd()) == 0) {
        document->deleteNodes(element);
        return false;
    }
    // An element the page would not take is not reported as inserted.
    if (!docUtil->insertElement(element, notify, nullptr)) {
        deleteIfDetached(document, element);
        return false;
    }
    return true;
}

bool CZynCopyPaste::dropWithToolkitDialog(const CString& url, bool notify, CZynCoreAdapterIF* adapter) {
    // The refusal comes first, so in site mode neither the toolkit's dialog nor the fallback runs.
    if (!allowInSiteMode(true)) return false;
    CZynDllFunctionEngineer* functions = CZynDllFunctionEngineer::getInstance();
    // The function arrives as an untyped address; its real signature has to match
    // ZynDropFileDialog exactly.
    auto dialog = functions ? reinterpret_cast<ZynDropFileDialog>(functions->GetDialogAddr(ZYN_DIALOG_DROP_FILE))
                            : nullptr;
    if (dialog) {
        dialog(adapter, url, notify);
        if (notify && adapter) adapter->updateAllViews(nullptr, kEditHint, nullptr);
        return true;
    }
    // notify is passed as false so that the redraw happens once, below, and only when the drop was
    // taken.
    const bool dropped = dropJavaClass(CString(), url, false, false, adapter);
    if (dropped && notify && adapter) adapter->updateAllViews(nullptr, kEditHint, nullptr);
    return dropped;
}

// ---- Sample applets ------------------------------------------------------------------------------

bool CZynCopyPaste::insertSampleApplet(const char16_t* htmlPath, CZynCoreAdapterIF* adapter) {
    DomUtil* toolbox = adapter ? adapter->getDomUtil() : nullptr;
    CQelHTMLDocUtil* docUtil = adapter ? adapter->getDocUtil() : nullptr;
    Document* document = adapter ? adapter->getDocument() : nullptr;
    if (!toolbox || !docUtil || !document || !htmlPath || !*htmlPath) return false;
    if (!docUtil->isAttrDefined(EID_APPLET, u"CODEBASE") || !docUtil->isTagDefined(EID_PARAM)) return false;

    // The sample's own folder becomes the CODEBASE, so class names relative to it still resolve
    // after the applet has moved into another page.
    CString base = cat_file_colon(getBasePath(htmlPath).GetString());
    conv_std_path(base);

    Node* insertAt = nullptr;
    int offset = 0;
    Node* first = nullptr;
    Node* last = nullptr;
    Element* extraA = nullptr;
    Element* extraB = nullptr;
    {
        // The block limits the life of the mapped file and the converter. text must not be used
        // beyond it; only the parsed nodes are carried out.
        MappedFile page;
        if (page.open(htmlPath, 0) != 0) return false;
        // The sample may come from anywhere: its charset is found from its bytes.
        CAutoCodeConv converter;
        const char16_t* text = converter.Import(page.getData(), page.getSize(), CodeConv::CHARSET_NONE, false);
        if (!text || converter.GetLength() == 0) return false;
        toolbox->getInsertedSubTree(text, static_cast<unsigned>(converter.GetLength()), &insertAt, offset, &first,
                                    &last, &extraA, &extraB, true, false, EID_APPLET, EID_BODY);
    }
    // The parse may hand back two further elements. Every exit from here on calls cleanUp, which
    // deletes them unless they have found a parent.
    auto cleanUp = [&] {
        deleteIfDetached(document, extraB);
        deleteIfDetached(document, extraA);
    };
    if (!first) {
        cleanUp();
        return false;
    }

    Element* applet = nullptr;
    if (first->isElement() && static_cast<Element*>(first)->getElementID() == EID_APPLET) {
        applet = static_cast<Element*>(first);
    } else {
        ZynElementArray found;
        // When the run does not start with the applet itself, it is searched for below first, and
        // the first match is taken.
        if (DomUtBase::getChildElement(found, first, EID_APPLET) > 0) applet = found[0];
    }
    if (!applet) {
        deleteParsed(document, first);
        cleanUp();
        return false;
    }

    // Set before the dialog opens, so the user sees the final value; a CODEBASE the sample brought
    // along is replaced.
    DomUtBaseCore::setOrRemoveAttr(applet, u"CODEBASE", base.str());
    COptionEngineer* options = COptionEngineer::getInstance();
    if (options && options->dialogOnInsert && !adapter->openInsertedElementDialog(applet)) {
        deleteParsed(document, first);
        cleanUp();
        return false;
    }

    // A node returned by the host overrides the insertion point found by the parse, and the applet
    // goes in at its offset 0.
    if (Node* target = adapter->preInsertForFLM(false)) {
        insertAt = target;
        offset = 0;
        if (first != applet) {
            // Only the applet goes where the host points.
            if (Node* parent = applet->getParentNode()) parent->removeChild(applet);
            // The applet must be out of the parsed tree by now, or it would be deleted with it.
            // last belonged to that tree, so it is cleared, which also skips the cursor step after
            // the insertion.
            deleteParsed(document, first);
            first = applet;
            last = nullptr;
        }
    }

    NodeRef holdFirst(first);
    // Read before the insertion, because afterwards first has its new parent and the fragment
    // could no longer be reached through it.
    Node* holder = first->getParentNode();
    toolbox->insertNode(insertAt, offset, 0, first, true, false);
    // Success is read from the tree: without an ancestor document the node is still outside the
    // page.
    if (!first->getAncestorDocument()) {
        // No place took the applet: nothing was inserted.
        deleteParsed(document, first);
        cleanUp();
        return false;
    }
    // The fragment is deleted only once the insertion has emptied it, so nodes still inside are
    // not lost.
    if (holder && holder->getNodeType() == Node::DOCUMENT_FRAGMENT_NODE && !holder->hasChildNodes())
        document->deleteNodes(holder);
    if (last) toolbox->getSubTreeCursorPos(first, last);
    cleanUp();
    // There is no notify argument here, so a successful insertion redraws in every case.
    adapter->updateAllViews(nullptr, kEditHint, nullptr);
    return true;
}
