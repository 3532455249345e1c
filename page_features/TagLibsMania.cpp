/*
 * Answers questions about custom tag prefixes and body-less actions from the descriptors of the
 * site's tag libraries. The first question with a non-empty prefix makes libraries() fetch and
 * parse the descriptors into a list that later questions search. NeoTagLibsMania keeps no such
 * list and goes to its provider on every call.
 */
#include "page_features/TagLibsMania.h"

#include "platform/site/SiteIF.h"
#include "platform/windows/Arrays.h"

#include <pugixml.hpp>

#include <set>
#include <string_view>

namespace {

std::string toUtf8(const std::u16string& text) { return CString(text).toUtf8(); }

std::u16string fromUtf8(const char* text) { return CString::fromUtf8(text ? text : "").str(); }

// Text of blanks alone becomes empty. For "\n  empty \n", first is 3 and last is 7, so the five
// letters remain.
std::u16string trimmed(std::u16string text) {
    const std::u16string_view blanks = u" \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::u16string::npos) return {};
    const size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

// The text of the first child element of `node` with one of the two names.
std::u16string childText(const pugi::xml_node& node, const char* name, const char* oldName) {
    // The second name is tried only when the first element is absent; a first element that is
    // present but empty still wins.
    pugi::xml_node child = node.child(name);
    if (!child) child = node.child(oldName);
    return trimmed(fromUtf8(child.child_value()));
}

}  // namespace

struct TagLibsManiaImpl::Library {
    std::u16string prefix;
    std::set<std::u16string> emptyActions;
};

// Constructor and destructor are defined here because the header only declares Library, and
// destroying the vector needs the complete type.
TagLibsManiaImpl::TagLibsManiaImpl() = default;
TagLibsManiaImpl::~TagLibsManiaImpl() = default;

std::u16string TagLibsManiaImpl::getTLD(const std::u16string& uri) const {
    SiteIF* provider = getProvider();
    if (!provider || uri.empty()) return {};
    return provider->getTagLibDescriptor(CString(uri), nullptr).str();
}

bool TagLibsManiaImpl::isTagLibPrefix(const std::u16string& prefix) const {
    return findLibrary(prefix) != nullptr;
}

bool TagLibsManiaImpl::isEmptyAction(const std::u16string& prefix,
                                     const std::u16string& name) const {
    const Library* library = findLibrary(prefix);
    return library && library->emptyActions.count(name) != 0;
}

const TagLibsManiaImpl::Library* TagLibsManiaImpl::findLibrary(const std::u16string& prefix) const {
    if (prefix.empty()) return nullptr;
    // When two libraries share a prefix, the first in the provider's URI order answers. The
    // pointer stays valid because the list doesn't change once filled.
    for (const Library& library : libraries())
        if (library.prefix == prefix) return &library;
    return nullptr;
}

const std::vector<TagLibsManiaImpl::Library>& TagLibsManiaImpl::libraries() const {
    if (libraries_) return *libraries_;
    // Set before the provider is asked, so a missing provider also leaves an empty list behind and
    // isn't looked for again.
    libraries_ = std::make_unique<std::vector<Library>>();
    SiteIF* provider = getProvider();
    if (!provider) return *libraries_;
    CStringArray uris;
    provider->getTagLibURIs(uris, nullptr);
    for (const CString& uri : uris) {
        const std::string text = toUtf8(getTLD(uri.str()));
        if (text.empty()) continue;
        pugi::xml_document tld;
        // The text was converted to UTF-8 above, so that encoding is forced, whatever the XML
        // declaration names. A descriptor that fails to parse is skipped and the others still
        // load.
        if (!tld.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8))
            continue;
        const pugi::xml_node root = tld.child("taglib");
        if (!root) continue;
        Library library;
        library.prefix = childText(root, "short-name", "shortname");
        if (library.prefix.empty()) continue;
        for (const pugi::xml_node& tag : root.children("tag")) {
            const std::u16string name = childText(tag, "name", "name");
            const std::u16string body = childText(tag, "body-content", "bodycontent");
            // A tag without a body element yields empty text, which differs from the word "empty",
            // so it isn't recorded.
            if (!name.empty() && CString(body).CompareNoCase(u"empty") == 0)
                library.emptyActions.insert(name);
        }
        libraries_->push_back(std::move(library));
    }
    return *libraries_;
}

std::u16string NeoTagLibsMania::getTLD(const std::u16string& uri, CWnd* parent) const {
    SiteIF* provider = getProvider();
    if (!provider || uri.empty()) return {};
    return provider->getTagLibDescriptor(CString(uri), parent).str();
}

void NeoTagLibsMania::getAllTagLibURIs(std::vector<std::u16string>& uris, CWnd* parent) const {
    SiteIF* provider = getProvider();
    if (!provider) return;
    CStringArray found;
    provider->getTagLibURIs(found, parent);
    for (int i = 0; i < found.GetSize(); ++i) uris.push_back(found[i].str());
}
