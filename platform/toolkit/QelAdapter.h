// CQelAdapter: the toolkit's stateless way from a host document to the objects of its page.
// Every answer comes from the per-document interface the document hands out
// (CQelHTMLDoc::getCoreAdapter); a null document, or one without an interface, answers null.
#pragma once

#include "platform/windows/ZynTypes.h"

class CCSSDataManager;
class CQelHTMLDoc;
class CQelHTMLDocUtil;
class CQelTopWndBase;
class CQelView;
class Document;
class Node;

class CQelAdapter {
public:
    static Document* getDocument(CQelHTMLDoc* document);
    static Document* getDocument(CQelHTMLDoc& document) { return getDocument(&document); }
    // The page's helper: the interface's, else the one the document keeps as a member.
    static CQelHTMLDocUtil* getDocUtil(CQelHTMLDoc* document);
    static CQelHTMLDocUtil* getDocUtil(CQelHTMLDoc& document) { return getDocUtil(&document); }
    static CCSSDataManager* getCssDataManager(CQelHTMLDoc* document);
    static CCSSDataManager* getCssDataManager(CQelHTMLDoc& document) {
        return getCssDataManager(&document);
    }
    // Shows the node in the view as a parse error's position is shown; nothing without a view.
    static void showErrorPosition(CQelView* view, Node& node);

    // The editor's top-level window that holds the view: the view's nearest window, itself
    // or a parent, that answers topWndMessage. Null without a view or such a window.
    static CQelTopWndBase* getQelTopWndBase(CQelView* view);
    // The registered message ("ZynQelTopWndBase") a top-level editor window answers with its
    // own address as a CQelTopWndBase*; other windows answer 0.
    static UINT topWndMessage();
};
