// The tag-library bridge: a document that reads a JSP page asks its TagLibIF about the
// custom tag libraries of the page; the bridge answers from the descriptors (TLDs) that a
// provider, the site interface, gives for the site's tag-library URIs.
//
//     TagLibsMania bridge(site);   // site may be null: no tag library is known
//     bridge.setTagLib(*document); // before the document parses JSP text
//
// A descriptor is the XML text of a TLD: its <short-name> (or <shortname>) is the prefix
// the page uses for the library, and each <tag> with <body-content> (or <bodycontent>)
// "empty" is an action without a body. The bridge belongs to the caller and must outlive
// the document's use of it; it is made for one operation and reads the descriptors once,
// at the first question.
#pragma once

#include "platform/dom/Document.h"
#include "platform/dom/TagLibIF.h"
#include "platform/windows/CString.h"

#include <memory>
#include <string>
#include <vector>

class CWnd;
class SiteIF;

class TagLibsManiaImpl : public TagLibIF {
public:
    TagLibsManiaImpl();
    ~TagLibsManiaImpl() override;

    // Makes this bridge the document's tag-library provider. (Inline, so that a caller that
    // only hands a bridge on needs nothing else of this library.)
    void setTagLib(Document& document) const {
        document.setTagLibIF(const_cast<TagLibsManiaImpl*>(this));
    }

    // The descriptor the provider gives for the URI (asked without a parent window); empty
    // without a provider.
    virtual std::u16string getTLD(const std::u16string& uri) const;
    // The provider; null when there is none.
    virtual SiteIF* getProvider() const = 0;

    // TagLibIF: the prefix is the short name of one of the provider's libraries.
    bool isTagLibPrefix(const std::u16string& prefix) const override;
    // TagLibIF: the library of that prefix declares the action with an empty body.
    bool isEmptyAction(const std::u16string& prefix, const std::u16string& name) const override;

private:
    struct Library;
    const std::vector<Library>& libraries() const;
    const Library* findLibrary(const std::u16string& prefix) const;

    mutable std::unique_ptr<std::vector<Library>> libraries_;
};

class TagLibsMania : public TagLibsManiaImpl {
public:
    // provider: the site interface (not owned; may be null).
    explicit TagLibsMania(SiteIF* provider = nullptr) : provider_(provider) {}
    SiteIF* getProvider() const override { return provider_; }

private:
    SiteIF* provider_;
};

// The host's side of the bridge: the same provider asked for a descriptor, or for every
// tag-library URI it knows, with a parent window for any user interface the provider shows.
// A class of the host answers the provider.
class NeoTagLibsMania {
public:
    virtual ~NeoTagLibsMania() = default;
    // The provider; null when there is none.
    virtual SiteIF* getProvider() const = 0;

    // The descriptor of the URI; empty without a provider.
    std::u16string getTLD(const std::u16string& uri, CWnd* parent) const;
    // Appends every tag-library URI of the provider, in its order, to uris (not emptied
    // first); nothing without a provider.
    void getAllTagLibURIs(std::vector<std::u16string>& uris, CWnd* parent) const;
};
