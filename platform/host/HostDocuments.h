// The host's document classes as the library sees them: the library hands documents back to
// the host (a clone) and reads the per-document helper that the host's HTML document keeps.
#pragma once

class CQelHTMLDocUtil;
class CZynCoreAdapterIF;

// A document of the host.
class CQelDoc {
public:
    virtual ~CQelDoc() = default;
};

// The host's HTML document: it makes the page's CQelHTMLDocUtil, keeps it as a member for the
// page's lifetime and answers it here (null while it has none).
class CQelHTMLDoc : public CQelDoc {
public:
    ~CQelHTMLDoc() override = default;
    virtual CQelHTMLDocUtil* getQelHTMLDocUtil() { return nullptr; }
    // The per-document interface the host keeps for this page (null while it has none);
    // the toolkit's CQelAdapter reaches the page's objects through it.
    virtual CZynCoreAdapterIF* getCoreAdapter() { return nullptr; }
};
