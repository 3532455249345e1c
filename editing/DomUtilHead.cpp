// DomUtil: HEAD, form, image-map and camera questions, passed to the part helpers built
// over the toolbox's document for one call.
#include "editing/DomUtil.h"

#include "platform/domutil/VozAdoUtForm.h"
#include "platform/domutil/VozAdoUtHead.h"
#include "platform/domutil/VozAdoUtImageMap.h"
#include "platform/domutil/VozAdoUtWebCamera.h"

// Answers questions about the page, and changes it, by handing each call to a short-lived helper
// made from the current getDocument() pointer and gone when the statement ends. Arguments and
// results pass through unchanged, so nothing is remembered here between two calls except what a
// helper leaves in the document. The BASE shortcuts take one step more and go through setBase and
// getBase, while the camera question is a static call without a helper object. The document
// pointer is not tested on the way, so handling of null rests with the helper.
bool DomUtil::createTitleString(CString& title, Node* scope) const {
    return CVozAdoUtHead(getDocument()).createTitleString(title, scope);
}

Element* DomUtil::setDocumentTitle(const CString& title, bool overwrite, Node* scope) {
    return CVozAdoUtHead(getDocument()).setDocumentTitle(title, overwrite, scope);
}

Element* DomUtil::getDocumentTitle(CString& title, bool compact, Node* scope) const {
    return CVozAdoUtHead(getDocument()).getDocumentTitle(title, compact, scope);
}

bool DomUtil::setPI(const std::u16string& text, const std::u16string& root) {
    return CVozAdoUtHead(getDocument()).setPI(text, root);
}

std::u16string DomUtil::getPI() const { return CVozAdoUtHead(getDocument()).getPI(); }

// Attribute name, key and content share one string type, so swapped arguments still compile; keep
// them in this order.
Element* DomUtil::setMeta(const std::u16string& attrName, const std::u16string& key,
                          const std::u16string& content, Element* head) {
    return CVozAdoUtHead(getDocument()).setMeta(attrName, key, content, head);
}

Element* DomUtil::setMetaEx(const std::u16string& attrName, const std::u16string& key,
                            const std::u16string& content, bool first, Element* head,
                            bool createHead) {
    // The caller's choice whether a missing HEAD may be made is passed on as given.
    return CVozAdoUtHead(getDocument()).setMetaEx(attrName, key, content, first, head, createHead);
}

std::u16string DomUtil::getMeta(const std::u16string& attrName, const std::u16string& key,
                                Element* head) const {
    return CVozAdoUtHead(getDocument()).getMeta(attrName, key, head);
}

Element* DomUtil::setMetaKeyWords(const std::vector<std::u16string>& words) {
    return CVozAdoUtHead(getDocument()).setMetaKeyWords(words);
}

// The list comes back by value and belongs to the caller: editing it changes nothing on the page
// until it is handed to setMetaKeyWords.
std::vector<std::u16string> DomUtil::getMetaKeyWords() const {
    return CVozAdoUtHead(getDocument()).getMetaKeyWords();
}

Element* DomUtil::setMetaDescription(const std::u16string& text) {
    return CVozAdoUtHead(getDocument()).setMetaDescription(text);
}

std::u16string DomUtil::getMetaDescription() const {
    return CVozAdoUtHead(getDocument()).getMetaDescription();
}

// The value comes before the attribute name and both are CString, so the compiler cannot catch a
// swap. The setters for target and URL differ only in the name they put in here.
Element* DomUtil::setBase(const CString& value, const CString& attrName, Node* scope) {
    return CVozAdoUtHead(getDocument()).setBase(value, attrName, scope);
}

bool DomUtil::getBase(CString& value, const CString& attrName, Node* scope) const {
    return CVozAdoUtHead(getDocument()).getBase(value, attrName, scope);
}

// For example, a target of "_blank" becomes setBase("_blank", "TARGET", scope).
Element* DomUtil::setBaseTarget(const CString& target, Node* scope) {
    return setBase(target, u"TARGET", scope);
}

bool DomUtil::getBaseTarget(CString& target, Node* scope) const {
    return getBase(target, u"TARGET", scope);
}

Element* DomUtil::setBaseURL(const CString& url, Node* scope) { return setBase(url, u"HREF", scope); }

// Shares getBase with getBaseTarget, so a change there reaches both readers.
bool DomUtil::getBaseURL(CString& url, Node* scope) const { return getBase(url, u"HREF", scope); }

Element* DomUtil::setIsIndex(const std::u16string& prompt, Element* head) {
    return CVozAdoUtHead(getDocument()).setIsIndex(prompt, head);
}

// The three feed link methods take href, title and type in the same order, all as CString, so a
// swap goes unnoticed by the compiler.
bool DomUtil::hasRssLink(const CString& href, const CString& title, const CString& type,
                         Node* scope) const {
    return CVozAdoUtHead(getDocument()).hasRssLink(href, title, type, scope);
}

Element* DomUtil::setRssLink(const CString& href, const CString& title, const CString& type,
                             bool replace, Node* scope) {
    return CVozAdoUtHead(getDocument()).setRssLink(href, title, type, replace, scope);
}

bool DomUtil::removeRssLink(const CString& href, const CString& title, const CString& type,
                            Node* scope) {
    return CVozAdoUtHead(getDocument()).removeRssLink(href, title, type, scope);
}

// const covers the toolbox object only. The create flag still reaches the helper, so do not read
// it as a promise that the document stays as it was.
Element* DomUtil::getMapElement(const CString& name, bool create, Node* start) const {
    return CVozAdoUtImageMap(getDocument()).getMapElement(name, create, start);
}

bool DomUtil::checkRadioButton(Element* input, bool checked, const CString& name) {
    return CVozAdoUtForm(getDocument()).checkRadioButton(input, checked, name);
}

bool DomUtil::getSubjectAddress(const CString& href, CString& address, CString& subject,
                                CString& rest) const {
    return CVozAdoUtForm(getDocument()).getSubjectAddress(href, address, subject, rest);
}

// This and the next two methods have the same shape: the helper gets the caller's own array, and
// nothing here empties it before the call.
int DomUtil::getLinkHref(CStringArray& out, bool unique, Node* scope) const {
    return CVozAdoUtForm(getDocument()).getLinkHref(out, unique, scope);
}

int DomUtil::getInputId(CStringArray& out, bool unique, Node* scope) const {
    return CVozAdoUtForm(getDocument()).getInputId(out, unique, scope);
}

int DomUtil::getEncType(CStringArray& out, bool unique, Node* scope) const {
    return CVozAdoUtForm(getDocument()).getEncType(out, unique, scope);
}

// Works from the node alone and never asks for the toolbox's document.
bool DomUtil::getWebCameraImgId(Node* node, CString& id) const {
    return CVozAdoUtWebCamera::getWebCameraImgId(node, id);
}
