// URL conversion of markup written for another file: one reference, one attribute (with the
// fetch of a remote picture into the HTTP cache), and every URL-bearing attribute of a
// document by element kind.
#include "insertion/ZynFileInsert.h"

#include "editing/DomUtil.h"
#include "page_features/DomUtIPTitle.h"
#include "platform/common/LinkForm.h"
#include "platform/common/PathFunctions.h"
#include "platform/common/Url.h"
#include "platform/common/ZynFlvItemParser.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/domutil/VozAdoUtFlv.h"
#include "platform/image/picoImage.h"
#include "platform/site/ZOZUtil.h"
#include "platform/toolkit/Engineers.h"
#include "platform/toolkit/ZynHttp.h"
#include "platform/windows/NoCaseMatch.h"

#include <climits>
#include <iterator>
#include <string>

namespace {

// Compared with exact case at the start of a FLASHVARS value. What follows it is converted as a
// URL of its own, so the prefix has to come off first and go back on afterwards (convPrefixed).
const char16_t kFlashContentsPrefix[] = u"zynflcconfig=";
const char16_t kTitleCallHead[] = u"zyniptitle";

bool beginsWith(const CString& text, const char16_t* prefix) { return text.Find(prefix) == 0; }

bool isRemote(const CString& url) { return beginsWithNoCase(url, u"http://") || beginsWithNoCase(url, u"https://"); }

CString attributeOf(const Element* element, const char16_t* name) { return CString(element->getAttribute(name)); }
CString attributeOf(const Element* element, const CString& name) { return CString(element->getAttribute(name.str())); }

// The document's BASE HREF (empty without one).
CString baseOf(Document* document) {
    // Stays empty for a null document, and convertUrl reads an empty base as "no BASE": the
    // markup's URLs are then resolved against src alone.
    CString base;
    if (document) DomUtil(document, nullptr).getBaseURL(base, nullptr);
    return base;
}

// Null for a null node as well as for text, comment or document nodes, so callers need one null
// test. The cast is valid only because the node type is checked first.
Element* asElement(Node* node) {
    return node && node->getNodeType() == Node::ELEMENT_NODE ? static_cast<Element*>(node) : nullptr;
}

}  // namespace

// ---- One reference ---------------------------------------------------------------------------------

bool CZynFileInsert::convertUrl(const CString& src, const CString& base, const CString& url, CString& out,
                                bool absolute) {
    if (url.IsEmpty()) return false;
    const Url reference(url);
    // "#top" has no path but a fragment and is refused, so it goes on pointing into whatever page
    // receives the markup. "page.html#top" has a path and is converted like any other URL.
    if (reference.get_element(zyn::URL_PATH).IsEmpty() && !reference.get_element(zyn::URL_FRAGMENT).IsEmpty())
        return false;  // a place in the same page
    const Url source(src);
    const CString scheme = source.get_element(zyn::URL_SCHEME);
    CString abs;
    // All three conditions are needed: a BASE overrides the page's own address, a source without
    // host or scheme is a local path, and a file: URL can carry a host without being a web page.
    // Such sources take the other branch, which resolves through the site.
    if (base.IsEmpty() && !source.get_element(zyn::URL_HOST).IsEmpty() && !scheme.IsEmpty() &&
        scheme.CompareNoCase(u"file") != 0) {
        // A remote page: root-relative links are read against its server.
        const CString docRoot = ZOZUtil::getSiteDocRoot(site, src, 0, nullptr);
        abs = ZOZUtil::getAbsUrl(url, src, base, docRoot);
    } else {
        abs = ZOZUtil::getAbsUrl(site, url, src, base, 0, nullptr);
    }
    // out has not been touched up to here, so on failure the caller still holds the value as
    // written.
    if (abs.IsEmpty()) return false;
    if (absolute) {
        out = abs;
        return true;
    }
    // The first character of url picks the form asked for: "/img/a.gif" is its own model and stays
    // root-relative, while "img/a.gif" or a full URL takes "./" and becomes relative to the
    // document. Reading url[0] relies on the empty test at the top.
    const CString model = url[0] == u'/' ? url : CString(u"./");
    const CString rel = ZOZUtil::getRelUrl(site, model, abs, src, base, 0, nullptr);
    if (rel.IsEmpty()) return false;
    // A link written escaped stays escaped; the page it goes into is written in its own
    // charset later, which the save checks.
    out = zynlink::inFormOf(rel, url, 0);
    return true;
}

bool CZynFileInsert::convertFlvItem(CString& out, CString& value, const CString& src, const CString& base,
                                    CZynFlvItemParser& parser, const CString& key, bool srcIsRemote,
                                    bool absolute) {
    // The result is in value, not in out: out serves convertUrl as a work area and stays unset for
    // an item beginning with "/". When the answer is false, value may still hold the unconverted
    // item, so callers must test the answer before using it.
    value = parser.getValue(key);
    if (value.IsEmpty()) return false;
    if (value[0] != u'/') {
        if (!convertUrl(src, base, value, out, absolute)) return false;
        value = out;
        return true;
    }
    // For a local source the item is left as written, because there is no server to put before it.
    if (!srcIsRemote) return false;
    // A root-relative item of a remote page names a file of that page's server.
    const Url source(src);
    // The colon is added only together with a port: port 8080 gives ":8080" between host and item,
    // no port gives nothing. No slash is added, since the item is known to begin with one. The
    // result is a full URL in relative mode too.
    const CString port = source.get_element(zyn::URL_PORT);
    value = source.get_element(zyn::URL_SCHEME) + u"://" + source.get_element(zyn::URL_HOST) +
            (port.IsEmpty() ? CString() : CString(u":") + port) + value;
    return true;
}

bool CZynFileInsert::convertPath(const CString& src, const CString& base, const CString& url, CString& out,
                                 bool absolute, CZynFlvItemParser* parser) {
    if (!parser) return convertUrl(src, base, url, out, absolute);
    const bool srcIsRemote = beginsWith(src, u"http://") || beginsWith(src, u"https://");
    const CString keys[] = {CString(), parser->fileKey, parser->imageKey, parser->captionsKey, parser->skinKey};
    bool any = false;
    // Each item is converted on its own: one that is missing or cannot be converted is skipped and
    // keeps its old value in the parser, while the others are still replaced.
    for (const CString& key : keys) {
        CString value, converted;
        if (!convertFlvItem(converted, value, src, base, *parser, key, srcIsRemote, absolute)) continue;
        parser->setValue(key, value);
        any = true;
    }
    // The string is written anew only after a change. Otherwise out stays as it was and the false
    // answer makes convertAttribute leave the attribute exactly as its author wrote it.
    if (any) out = parser->getStream();
    return any;
}

// ---- One attribute -----------------------------------------------------------------------------------

int CZynFileInsert::convertAttribute(bool absolute, Element* element, const CString& attrName, const CString& src,
                                     const CString& base, CZynFlvItemParser* parser) {
    if (!element) return 0;
    // The value as written: decoding it first would turn "%2e%2e%2f" into a climb and
    // "%23" into a fragment, and would write the decoded text back.
    const CString value = attributeOf(element, attrName);
    CString out;
    if (!convertPath(src, base, value, out, absolute, parser)) return 0;
    // Only a plain URL is tested, as a player string is several items and no single path. A
    // missing file without an ending separator still passes, so a link to a page that does not
    // exist yet is converted; only a path that ends in a separator and exists neither as file nor
    // as folder is refused.
    if (!parser && beginsWithNoCase(out, u"file:")) {
        const CString local = strip_file_colon(out.GetString());
        if (!is_file(local.GetString()) && !is_directory(local.GetString()) && hasEndYenMark(local.GetString()))
            return 0;
    }
    // The answer 1 means that the attribute was written, even if the converted value equals the
    // old one. Counts built on it are therefore not counts of visible changes.
    element->setAttribute(attrName.str(), out.str());
    return 1;
}

int CZynFileInsert::convertPath(bool absolute, Node* node, CString attrName, const CString& src,
                                CZynFlvItemParser* parser) {
    Element* element = asElement(node);
    if (!element) return 0;
    // The BASE is looked up again on each call. The pass over a whole document reads it once and
    // calls convertAttribute directly, which also keeps it independent of changes made during the
    // pass.
    return convertAttribute(absolute, element, attrName, src, baseOf(element->getOwnerDocument()), parser);
}

bool CZynFileInsert::convertToRelativePath(Node* node, CString attrName, const CString& src,
                                           CZynFlvItemParser* parser) {
    // Unlike conv, this does not skip a root-relative value: it goes through convertUrl, which
    // resolves it and writes it root-relative again.
    return convertPath(false, node, attrName, src, parser) != 0;
}

bool CZynFileInsert::convertToFullPath(Node* node, CString attrName, const CString& src, CZynFlvItemParser* parser) {
    return convertPath(true, node, attrName, src, parser) != 0;
}

bool CZynFileInsert::convFlvAttribute(Element* element, bool absolute, const CString& src, const CString& attrName,
                                      const CString& base) {
    if (!element) return false;
    const CString value = attributeOf(element, attrName);
    if (value.IsEmpty()) return false;
    // The parser is built from the attribute's present value and then stands in for it:
    // convertAttribute reads the value too, but with a parser the conversion works on the parser's
    // items alone.
    CZynFlvItemParser parser(value);
    return convertAttribute(absolute, element, attrName, src, base, &parser) != 0;
}

bool CZynFileInsert::convertFlvAttr(Element* element, bool absolute, const CString& src, const CString& attrName) {
    if (!element) return false;
    return convFlvAttribute(element, absolute, src, attrName, baseOf(element->getOwnerDocument()));
}

void CZynFileInsert::fetchIntoCache(Element* element, const CString& attrName) {
    // Reads the attribute again after the conversion, so "img/a.gif" from a remote page arrives
    // here as a full address. Every early return below leaves that address in place, so a failed
    // fetch still gives a working remote reference.
    const CString value = attributeOf(element, attrName);
    if (!isRemote(value)) return;
    std::string data;
    long status = 0;
    unsigned long size = 0;
    int redirects = 0;
    CString error;
    if (!CZynHttp::getHttpData(value, data, status, size, redirects, true, error, true, false)) return;
    // Looked up with the same address as the fetch. A successful fetch does not have to leave a
    // cache file, so its existence is checked before the page is made to name it.
    const CString cache = CZynHttp::getCachePath(value, false);
    if (cache.IsEmpty() || !is_file(cache.GetString())) return;
    // The cache file stands in for the remote address only when it holds a picture: an
    // error page or anything else served under an image's name is not put into a page.
    if (data.empty() || data.size() > static_cast<std::size_t>(INT_MAX)) return;
    picoImage picture;
    if (!picture.read(reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()))) return;
    const CString fileUrl = ZOZUtil::PCPathtoURL(cache);
    if (!fileUrl.IsEmpty()) element->setAttribute(attrName.str(), fileUrl.str());
}

bool CZynFileInsert::convAttribute(Element* element, bool absolute, const CString& src, const CString& attrName,
                                   const CString& base, bool fetchRemote) {
    if (!element) return false;
    const CString value = attributeOf(element, attrName);
    if (value.IsEmpty()) return false;
    if (!absolute) {
        // A root-relative value is left untouched here, before convertUrl could resolve and
        // rewrite it. convPrefixed and convTitleCall get false for it as well and put their
        // original text back.
        if (value[0] == u'/') return false;
        return convertAttribute(false, element, attrName, src, base, nullptr) != 0;
    }
    // The conversion has to come first, since the fetch needs a full address. The fetch also runs
    // when the conversion failed, and its outcome does not change the answer, which tells only
    // whether the URL was converted.
    const bool converted = convertAttribute(true, element, attrName, src, base, nullptr) != 0;
    if (fetchRemote) fetchIntoCache(element, attrName);
    return converted;
}

bool CZynFileInsert::conv(Element* element, bool absolute, const CString& src, const CString& attrName,
                          bool fetchRemote) {
    if (!element) return false;
    return convAttribute(element, absolute, src, attrName, baseOf(element->getOwnerDocument()), fetchRemote);
}

bool CZynFileInsert::convPrefixed(Element* element, bool absolute, const CString& src, const CString& attrName,
                                  const CString& base, const CString& prefix) {
    const CString previous = attributeOf(element, attrName);
    // The attribute itself is the work area, because convAttribute reads and writes the element:
    // "zynflcconfig=a/b.xml" becomes "a/b.xml", is converted there and gets the prefix back. The
    // cut goes by length alone, so the caller must have checked that the value begins with the
    // prefix.
    element->setAttribute(attrName.str(), previous.Mid(prefix.GetLength()).str());
    if (convAttribute(element, absolute, src, attrName, base, false)) {
        element->setAttribute(attrName.str(), (prefix + attributeOf(element, attrName)).str());
        return true;
    }
    // Without this the attribute would be left without its prefix, for example when the rest is
    // empty or, in relative mode, begins with "/".
    element->setAttribute(attrName.str(), previous.str());
    return false;
}

bool CZynFileInsert::convTitleCall(Element* element, bool absolute, const CString& src, const CString& base) {
    const CString onload = attributeOf(element, u"ONLOAD");
    if (!beginsWith(onload, kTitleCallHead)) return false;
    // The call is read as a call, its URL as a script string: a handler that is no such
    // call (more code after it, another function) is left as it is.
    CString titlePath;
    if (!DomUtIPTitle::readTitleCall(onload, titlePath) || titlePath.IsEmpty()) return false;
    // For the time of the conversion ONLOAD holds the bare path instead of script, so each way out
    // from here must write a complete handler: the new call on success, the saved text on failure.
    element->setAttribute(u"ONLOAD", titlePath.str());
    if (convAttribute(element, absolute, src, u"ONLOAD", base, false)) {
        element->setAttribute(u"ONLOAD", DomUtIPTitle::writeTitleCall(attributeOf(element, u"ONLOAD")).str());
        return true;
    }
    element->setAttribute(u"ONLOAD", onload.str());
    return false;
}

// ---- A document by element kind ------------------------------------------------------------------------

int CZynFileInsert::convertPath(bool absolute, Document* doc, CCSSDataManager* css, const CString& src, Node* scope,
                                bool styleSheets, bool eventUrls, bool fetchRemote) {
    if (!doc) return 0;
    DomUtil util(doc, nullptr);
    CString base;
    // Read once before the loop, which also rewrites the HREF of BASE elements. Read later, it
    // could be the converted value, and the remaining URLs would be resolved against the wrong
    // place.
    util.getBaseURL(base, nullptr);
    // Only the kinds listed here are collected, so a new case in the switch below has no effect
    // until its kind is added here too.
    static const int kinds[] = {EID_A,      EID_AREA,       EID_LINK,      EID_BASE,      EID_APPLET,
                                EID_BLOCKQUOTE, EID_DEL,    EID_INS,       EID_Q,         EID_BODY,
                                EID_TABLE,  EID_TR,         EID_TD,        EID_TH,        EID_EMBED,
                                EID_FORM,   EID_FRAME,      EID_IFRAME,    EID_IMG,       EID_INPUT,
                                EID_PARAM,  EID_SCRIPT,     EID_ZYN_MOBILE, EID_ZYN_FLASH, EID_ZYN_MOVIE,
                                EID_ZYN_SOUND};
    ZynElementArray elements;
    util.getElementByTagIdEx(elements, kinds, static_cast<int>(std::size(kinds)), false, scope ? scope : doc);
    const COptionEngineer* options = COptionEngineer::getInstance();
    const bool mobileWeb = options && options->mwInstalled;
    int count = 0;
    // An absent or empty attribute makes convAttribute answer false, so the cases below can name
    // attributes without testing for them. Fetching is off unless asked for; only the SRC of IMG
    // and INPUT passes fetchRemote on.
    auto convOne = [&](Element* e, const char16_t* attr, bool fetch = false) {
        if (convAttribute(e, absolute, src, attr, base, fetch)) ++count;
    };
    auto flvOne = [&](Element* e, const char16_t* attr) {
        if (convFlvAttribute(e, absolute, src, attr, base)) ++count;
    };

    for (INT_PTR i = 0; i < elements.GetSize(); ++i) {
        Element* e = elements[i];
        switch (e->getElementID()) {
            case EID_A:
            case EID_AREA:
                // convertUrl turns away only references whose fragment is not empty. A bare "#",
                // often used for links that just run script, is therefore kept out here, or it
                // could become a link to the source page.
                if (attributeOf(e, u"HREF") != u"#") convOne(e, u"HREF");
                break;
            case EID_LINK:
            case EID_BASE:
                convOne(e, u"HREF");
                break;
            case EID_APPLET:
                if (attributeOf(e, u"NAME").CompareNoCase(u"Lumivox") == 0) {
                    // An applet without CODEBASE loads from the folder of its page, which changes
                    // when the markup moves. Writing "./" first gives the conversion something to
                    // work on, so the result names the folder of src.
                    if (attributeOf(e, u"CODEBASE").IsEmpty()) e->setAttribute(u"CODEBASE", u"./");
                    convOne(e, u"CODEBASE");
                } else {
                    convOne(e, u"CODEBASE");
                    convOne(e, u"ARCHIVE");
                }
                break;
            case EID_BLOCKQUOTE:
            case EID_DEL:
            case EID_INS:
            case EID_Q:
                convOne(e, u"CITE");
                break;
            case EID_BODY:
            case EID_TABLE:
            case EID_TR:
            case EID_TD:
            case EID_TH:
                convOne(e, u"BACKGROUND");
                break;
            case EID_EMBED: {
                const CString srcValue = attributeOf(e, u"SRC");
                bool player = false;
                if (!srcValue.IsEmpty()) {
                    CZynFlvItemParser parser(srcValue);
                    // SRC counts as a player string only when it has both the value under the
                    // empty key and a file item; otherwise it is converted as one URL. The answer
                    // is kept because it also decides how FLASHVARS is read.
                    player = !parser.getValue(CString()).IsEmpty() && !parser.getValue(parser.fileKey).IsEmpty();
                }
                if (player)
                    flvOne(e, u"SRC");
                else
                    convOne(e, u"SRC");
                const CString vars = attributeOf(e, u"FLASHVARS");
                if (!vars.IsEmpty()) {
                    // The prefix is tested first, since a prefixed value is neither a player
                    // string nor a plain URL.
                    if (beginsWith(vars, kFlashContentsPrefix)) {
                        if (convPrefixed(e, absolute, src, u"FLASHVARS", base, kFlashContentsPrefix)) ++count;
                    } else {
                        CZynFlvItemParser parser(vars);
                        // When SRC is a player, FLASHVARS is read as a player string even without
                        // a file item, as it may hold only other items such as the image or the
                        // captions. Taken as one URL, the whole string would be garbled.
                        if (!parser.getValue(parser.fileKey).IsEmpty() || player)
                            flvOne(e, u"FLASHVARS");
                        else
                            convOne(e, u"FLASHVARS");
                    }
                }
                // The plug-in page that Flash insertion writes; the misspelt name some pages
                // carry is converted as well.
                convOne(e, u"PLUGINSPAGE");
                convOne(e, u"PLUGINSPACE");
                break;
            }
            case EID_FORM:
                convOne(e, u"ACTION");
                break;
            case EID_FRAME:
            case EID_IFRAME:
                convOne(e, u"SRC");
                convOne(e, u"LONGDESC");
                break;
            case EID_IMG:
                // A roll-over image's SRC belongs to its roll-over data, converted with the
                // event URLs.
                if (!e->isRollOver()) convOne(e, u"SRC", fetchRemote);
                // The usual "#map" names a map in the same page and is left alone by convertUrl;
                // only a map in another file is converted.
                convOne(e, u"USEMAP");
                convOne(e, u"LONGDESC");
                if (convTitleCall(e, absolute, src, base)) ++count;
                break;
            case EID_INPUT:
                convOne(e, u"SRC", fetchRemote);
                convOne(e, u"USEMAP");
                break;
            case EID_PARAM: {
                const CString value = attributeOf(e, u"VALUE");
                if (value.IsEmpty()) break;
                const CString name = attributeOf(e, u"NAME");
                // NAME decides whether and how VALUE is read. Parameters with other names are left
                // as they are, because their VALUE can be any text, and converting a word or a
                // number would turn it into a path.
                if (name.CompareNoCase(u"PREVIEWIMAGE") == 0) {
                    convOne(e, u"VALUE");
                } else if (name.CompareNoCase(u"MOVIE") == 0 || name.CompareNoCase(u"SRC") == 0) {
                    flvOne(e, u"VALUE");
                } else if (VozAdoUtFlv::isSamiParam(e)) {
                    // A caption parameter is converted only if it names a caption file or a movie;
                    // otherwise its VALUE holds no URL to convert.
                    if (!VozAdoUtFlv::getSamiFile(e).IsEmpty() || !VozAdoUtFlv::getSamiMovie(e).IsEmpty())
                        convOne(e, u"VALUE");
                } else if (name.CompareNoCase(u"FLASHVARS") == 0 && beginsWith(value, kFlashContentsPrefix)) {
                    if (convPrefixed(e, absolute, src, u"VALUE", base, kFlashContentsPrefix)) ++count;
                }
                break;
            }
            case EID_SCRIPT:
                convOne(e, u"SRC");
                break;
            case EID_ZYN_MOBILE:
                if (mobileWeb) convOne(e, u"IMG");
                break;
            case EID_ZYN_FLASH:
            case EID_ZYN_MOVIE:
            case EID_ZYN_SOUND:
                convOne(e, u"FILE");
                break;
            default:
                break;
        }
    }
    if (eventUrls) {
        // This step also converts the SRC of roll-over images, which the loop passes over; without
        // eventUrls those keep their value. Only a positive answer is added, so the count cannot
        // be lowered by it.
        const int found = convertEventUrls(src, doc, css, absolute, scope);
        if (found > 0) count += found;
    }
    // Linked style sheets belong to the page as a whole, so they are skipped when only a part of
    // it is converted. A scope that is the document node itself counts as the whole page. The
    // sheets are not part of the returned count.
    if (styleSheets && (!scope || scope->getNodeType() == Node::DOCUMENT_NODE)) convertCssFiles(src, false);
    return count;
}
