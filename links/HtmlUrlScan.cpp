// The element scan of the page rewriter: where HTML keeps URLs. It walks the page (or a
// subtree) in document order without recursion and hands every URL-bearing attribute to
// addHtmlNodeUrl with its copy decision and node kind; URLs wrapped in other values (image
// titles, Flash-contents settings, FLV items, media-applet file lists, event handlers) are
// read out first. The style-sheet URLs follow in enumVirtualUrls.
#include "links/HtmlUrlManipulator.h"

#include "document/SwfSettings.h"
#include "editing/DomUtil.h"
#include "page_features/DomUtIPTitle.h"
#include "page_features/ZynElbSvc.h"
#include "links/UrlList.h"

#include "platform/common/PathFunctions.h"
#include "platform/dom/Attr.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/dom/NodeCast.h"
#include "platform/domutil/VozAdoUtFlv.h"
#include "platform/scriptdata/CZynEventUrl.h"
#include "platform/scriptdata/CZynRollOverStatus.h"
#include "platform/scriptdata/CZynRollOverSvc.h"
#include "platform/scriptdata/CZynScrCodeDataHd.h"
#include "platform/scriptdata/ZynBPassword.h"
#include "platform/site/ZOZUtil.h"
#include "platform/toolkit/Engineers.h"

#include <array>

namespace {

CString valueOf(const Element* element, const char16_t* name) {
    return element ? CString(element->getAttribute(name)) : CString();
}

bool equalsNoCase(const CString& value, const char16_t* literal) { return value.CompareNoCase(literal) == 0; }

bool beginsWith(const CString& value, const char16_t* literal) { return value.str().rfind(literal, 0) == 0; }

constexpr const char16_t* kFlashContentsHead = u"zynflcconfig=";
constexpr int kFlashContentsHeadLength = 13;

// The FLV item types an attribute holds, in the order they are recorded.
constexpr std::array<int, 5> kPlayerItems = {0, 1, 3, 4, 2};
constexpr std::array<int, 4> kKeyedItems = {1, 3, 4, 2};

// The LINK relations that name a host to reach early, not a file: every other relation
// (stylesheet, icon, preload, prefetch, modulepreload, search, license, author, the
// navigation links of generated books...) names a page or file whose link must follow it.
constexpr const char16_t* kHostOnlyRelTokens[] = {u"dns-prefetch", u"preconnect"};

// A value that names a file of this machine or the web, not a class or an object kind
// ("clsid:...", "java:...").
bool isFileOrWebUrl(const CString& value) {
    if (value.IsEmpty()) return false;
    if (!is_full_url(value.GetString())) return true;
    return is_protocol(value.GetString(), u"file") || is_protocol(value.GetString(), u"http") ||
           is_protocol(value.GetString(), u"https");
}

Element* firstChildParam(Element* object, const char16_t* name) {
    for (Node* n = object->getFirstChild(); n; n = n->getNextSibling()) {
        Element* e = zyndom::asElement(n);
        if (e && e->getElementID() == EID_PARAM && equalsNoCase(valueOf(e, u"name"), name)) return e;
    }
    return nullptr;
}

// A file name that a media project lists: a plain relative name (sub-folders allowed). A
// name with a scheme, an absolute one or one that climbs out of its folder would let a
// project file name any file of the machine.
bool isSafeProjectName(const CString& name) {
    const std::u16string& s = name.str();
    if (s.empty() || s[0] == u'/' || s[0] == u'\\') return false;
    if (is_full_url(s.c_str()) || is_full_path(s.c_str())) return false;
    if (s.find(u':') != std::u16string::npos) return false;
    std::size_t start = 0;
    while (start <= s.size()) {
        std::size_t end = s.find_first_of(u"/\\", start);
        if (end == std::u16string::npos) end = s.size();
        if (s.compare(start, end - start, u"..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

// The media-authoring product's entries: the files of a media project (relative to its
// folder), and, for one of them, whether it travels with the page and the further files it
// needs (32 strings, entries 1 to 31 used; the 2 others unused).
using MediaProjectFiles = int (*)(const char16_t* projectPath, CStringArray& names);
using MediaFileParts = int (*)(const char16_t* filePath, CStringArray& parts, CStringArray& other);
constexpr int kMediaProjectFilesEntry = 107;
constexpr int kMediaFilePartsEntry = 108;

int CHtmlUrlManipulator::enumUrls(SiteIF* site, const CString& path, Node* scope) {
    return enumVirtualUrls(site, path, CString(), scope);
}

int CHtmlUrlManipulator::enumVirtualUrls(SiteIF* site, const CString& path, const CString& cssPath,
                                         Node* scope) {
    int sum = enumNodeUrls(site, scope);
    sum += enumVirtualCssUrls(path, cssPath);
    pageSizeMode_ = false;
    return sum;
}

int CHtmlUrlManipulator::addAttr(SiteIF* site, Element* element, const char16_t* name, const CString& docRoot,
                                 bool copy, const CString* text, int eventIndex, int passwordIndex,
                                 int feedIndex, int itemType) {
    Attr* attr = element ? element->getAttributeNode(name) : nullptr;
    if (!attr) return 0;
    return addHtmlNodeUrl(site, element, attr, docRoot, copy, text ? text->GetString() : nullptr, -1, eventIndex,
                          passwordIndex, feedIndex, itemType);
}

int CHtmlUrlManipulator::enumNodeUrls(SiteIF* site, Node* scope) {
    if (!document_) {
        pageSizeMode_ = false;
        return 0;
    }
    const bool usesScriptLibrary = CZynScrCodeDataHd(document_).zynScdGetZynScrLibElement() > 0;
    Node* root = scope ? scope : document_;
    rollOverStatus();
    const CString docRoot = ZOZUtil::getSiteDocRoot(site, srcPath_, docRootMode_, nullptr);
    for (Node* node = root->getFirstChild(); node; node = document_->findNextNode(node, root, false, false)) {
        Element* element = zyndom::asElement(node);
        if (!element) continue;
        scanElement(site, element, docRoot);
        const int id = element->getElementID();
        if (id != 0 && id != EID_ZYN_MOBILE && usesScriptLibrary) scanEvents(site, element, docRoot);
    }
    pageSizeMode_ = false;
    return 0;
}

void CHtmlUrlManipulator::scanEvents(SiteIF* site, Element* element, const CString& docRoot) {
    for (Attr* attr : element->getEventAttrNodes()) {
        if (!attr) continue;
        CZynEventUrl* parser = eventUrlParser();
        parser->setEventString(CString(attr->getValue()));
        CString url;
        for (int i = 0; parser->getUrl(i, url); ++i)
            addHtmlNodeUrl(site, element, attr, docRoot, true, url.GetString(), -1, i, -1, -1, -1);
    }
}

void CHtmlUrlManipulator::scanElement(SiteIF* site, Element* e, const CString& docRoot) {
    switch (e->getElementID()) {
    case EID_BODY:
    case EID_TD:
    case EID_TH:
    case EID_TR: addAttr(site, e, u"background", docRoot); break;
    case EID_DIV:
        if (follow_[FOLLOW_DOJO_JSON]) addAttr(site, e, u"url", docRoot);
        break;
    case EID_FORM: addAttr(site, e, u"action", docRoot); break;
    // The profiles a HEAD names, a list of URLs separated by blanks.
    case EID_HEAD: addListAttr(site, e, u"profile", docRoot, false); break;
    // A refresh's target: the URL inside its CONTENT ("0; URL=next.html").
    // A tile's picture and the file of tile settings that a META names by its CONTENT
    // ("none" asks for no settings file).
    case EID_META: {
        const CString name = valueOf(e, u"name");
        if (equalsNoCase(valueOf(e, u"http-equiv"), u"refresh"))
            addListAttr(site, e, u"content", docRoot, false);
        else if (equalsNoCase(name, u"msapplication-TileImage") ||
                 (equalsNoCase(name, u"msapplication-config") && !equalsNoCase(valueOf(e, u"content").Trim(), u"none")))
            addAttr(site, e, u"content", docRoot);
        break;
    }
    // A quotation's or a change's source document: a link, never copied.
    case EID_BLOCKQUOTE:
    case EID_Q:
    case EID_DEL:
    case EID_INS: addAttr(site, e, u"cite", docRoot, false); break;
    case EID_BUTTON: addAttr(site, e, u"formaction", docRoot); break;
    case EID_HTML: addAttr(site, e, u"manifest", docRoot); break;
    case EID_FRAME:
    case EID_IFRAME: {
        addAttr(site, e, u"src", docRoot, false);
        const CString src = valueOf(e, u"src");
        if (!src.IsEmpty()) {
            const CString url = ZOZUtil::getAbsUrl(src, srcPath_, baseUrl_, docRoot);
            if (frameSourceKeys_.insert(ZOZUtil::compareKey(url).str()).second) frameSources_.push_back(url);
        }
        addAttr(site, e, u"longdesc", docRoot, false);
        break;
    }
    case EID_INPUT:
        addAttr(site, e, u"src", docRoot);
        addAttr(site, e, u"formaction", docRoot);
        break;
    case EID_SCRIPT: addAttr(site, e, u"src", docRoot); break;
    case EID_OL:
    case EID_UL: addAttr(site, e, u"imgsrc", docRoot); break;
    case EID_TABLE:
        addAttr(site, e, u"background", docRoot);
        addAttr(site, e, u"imgsrc", docRoot);
        break;
    case EID_ZYN_MOBILE: addAttr(site, e, u"img", docRoot); break;
    case EID_ZYN_FLASH:
    case EID_ZYN_MOVIE: addAttr(site, e, u"file", docRoot, false); break;
    case EID_ZYN_SOUND: addAttr(site, e, u"file", docRoot); break;
    case EID_SRV_SCRIPTLET:
    case EID_SRV_EXPRESSION:
    case EID_JSP_GETPROPERTY:
    case EID_JSP091_PLUGIN:
        if (Element* attached = e->getATV()) addAttr(site, attached, u"imgsrc", docRoot);
        break;
    case EID_JSP_FALLBACK: addAttr(site, e, u"codebase", docRoot, false); break;
    case EID_BGSOUND: addAttr(site, e, u"src", docRoot); break;
    case EID_A:
    case EID_AREA: scanLink(site, e, docRoot); break;
    case EID_IMG: scanImage(site, e, docRoot); break;
    case EID_LINK: scanLinkElement(site, e, docRoot); break;
    case EID_EMBED: scanEmbed(site, e, docRoot); break;
    case EID_OBJECT: scanObject(site, e, docRoot); break;
    case EID_APPLET: scanApplet(site, e, docRoot); break;
    case EID_UNKNOWN: scanByTagName(site, e, docRoot); break;
    default: break;
    }
}

void CHtmlUrlManipulator::scanByTagName(SiteIF* site, Element* e, const CString& docRoot) {
    const CString tag(e->getTagName());
    if (equalsNoCase(tag, u"video")) {
        addAttr(site, e, u"src", docRoot);
        addAttr(site, e, u"poster", docRoot);
    } else if (equalsNoCase(tag, u"audio") || equalsNoCase(tag, u"track")) {
        addAttr(site, e, u"src", docRoot);
    } else if (equalsNoCase(tag, u"source")) {
        addAttr(site, e, u"src", docRoot);
        addListAttr(site, e, u"srcset", docRoot, true);
    } else if (equalsNoCase(tag, u"image") || equalsNoCase(tag, u"use") || equalsNoCase(tag, u"feImage")) {
        // An SVG picture, a symbol of another file (an icon sprite's "icons.svg#home") or a
        // filter's picture: its file by HREF, or by the older XLINK:HREF.
        addAttr(site, e, u"href", docRoot);
        addAttr(site, e, u"xlink:href", docRoot);
    }
}

void CHtmlUrlManipulator::addListAttr(SiteIF* site, Element* e, const char16_t* name, const CString& docRoot,
                                      bool copy) {
    Attr* attr = e->getAttributeNode(name);
    if (!attr) return;
    const std::u16string value = attr->getValue();
    const std::vector<zynlinks::UrlSpan> spans = zynlinks::urlListSpans(name, value);
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const CString item(value.substr(spans[i].begin, spans[i].end - spans[i].begin));
        lastNodeRec_ = nullptr;
        addHtmlNodeUrl(site, e, attr, docRoot, copy, item.GetString(), -1, -1, -1, -1, -1);
        if (!lastNodeRec_) continue;
        lastNodeRec_->kind = NODE_LIST_ITEM;
        lastNodeRec_->listIndex = int(i);
    }
    lastNodeRec_ = nullptr;
}

void CHtmlUrlManipulator::scanLink(SiteIF* site, Element* e, const CString& docRoot) {
    if (rollOverStatus()->isRollOverSource(e)) {
        // A roll-over source's click handler is its own; it is never a protected link.
        auto* targets = new RovrTargetArray;
        rollOverSvc()->getRollOverTargetInfoArray(e, *targets);
        targetArrays_.Add(targets);
        if (!pageSizeMode_) addAttr(site, e, u"href", docRoot);
        return;
    }
    if (pageSizeMode_) return;
    addAttr(site, e, u"href", docRoot);
    // The addresses told of a click, a list separated by blanks: links, never copied.
    addListAttr(site, e, u"ping", docRoot, false);
    // A link to a password-protected target: its click handler carries the target. The key
    // record that comes with it is a secret the scan has no use for; it is dropped here.
    CString target;
    CString keyRecord;
    if (CZynBPassword::GetProtectedPathAndPassword(srcPath_, e, target, keyRecord) == 0)
        addAttr(site, e, u"onclick", docRoot, true, &target, -1, 0);
    keyRecord.Empty();
}

void CHtmlUrlManipulator::scanImage(SiteIF* site, Element* e, const CString& docRoot) {
    if (!rollOverStatus()->isRollOverTarget(e)) {
        addAttr(site, e, u"usemap", docRoot, false);
        addAttr(site, e, u"mapfile", docRoot);
        if (Attr* mapFile = e->getAttributeNode(u"mapfile")) {
            const CString value(mapFile->getValue());
            if (!value.IsEmpty()) mapFiles_.emplace_back(ZOZUtil::getAbsUrl(value, srcPath_, baseUrl_, docRoot), mapFile);
        }
        addAttr(site, e, u"src", docRoot);
        addAttr(site, e, u"lowsrc", docRoot);
        addListAttr(site, e, u"srcset", docRoot, true);
        addAttr(site, e, u"authortimeimagesrc", docRoot);
        addAttr(site, e, u"longdesc", docRoot, false);
    }
    // The title's description file: the first argument of the title call, as a script
    // string; a value that is no such call names no file.
    const CString onload = valueOf(e, u"onload");
    CString path;
    if (beginsWith(onload, u"zyniptitle") && DomUtIPTitle::readTitleCall(onload, path))
        addAttr(site, e, u"onload", docRoot, true, &path);
}

void CHtmlUrlManipulator::scanLinkElement(SiteIF* site, Element* e, const CString& docRoot) {
    const CString rel = valueOf(e, u"rel");
    const CString type = valueOf(e, u"type");
    std::wstring rels(rel.str().begin(), rel.str().end());
    for (wchar_t& c : rels)
        if (c >= L'A' && c <= L'Z') c = wchar_t(c + 32);
    if (hasRelToken(e, rels, L"alternate") && !hasRelToken(e, rels, L"stylesheet") &&
        (equalsNoCase(type, u"application/rss+xml") || equalsNoCase(type, u"application/atom+xml"))) {
        // A feed: its own items are read as well.
        addAttr(site, e, u"href", docRoot, true, nullptr, -1, -1, 0);
    } else {
        // Followed unless every relation names a host only.
        bool namesFile = false;
        for (std::size_t start = 0; start <= rels.size();) {
            std::size_t end = rels.find(L' ', start);
            if (end == std::wstring::npos) end = rels.size();
            const std::wstring token = rels.substr(start, end - start);
            if (!token.empty()) {
                bool hostOnly = false;
                for (const char16_t* known : kHostOnlyRelTokens)
                    hostOnly = hostOnly || token == std::wstring(known, known + std::char_traits<char16_t>::length(known));
                namesFile = namesFile || !hostOnly;
            }
            start = end + 1;
        }
        if (namesFile || rels.find_first_not_of(L" \t\r\n\f") == std::wstring::npos) addAttr(site, e, u"href", docRoot);
    }
    // The pictures a preload names for each width, as an IMG's SRCSET names them.
    addListAttr(site, e, u"imagesrcset", docRoot, true);
}

void CHtmlUrlManipulator::scanEmbed(SiteIF* site, Element* e, const CString& docRoot) {
    const bool flv = equalsNoCase(valueOf(e, u"type"), VozAdoUtFlv::getFlvString(u"embed_type").GetString());
    if (flv) {
        for (int item : kKeyedItems) addAttr(site, e, u"flashvars", docRoot, true, nullptr, -1, -1, -1, item);
        for (int item : kPlayerItems) addAttr(site, e, u"src", docRoot, true, nullptr, -1, -1, -1, item);
    } else {
        addAttr(site, e, u"src", docRoot);
    }
    const CString flashVars = valueOf(e, u"flashvars");
    if (e->getAttributeNode(u"flashvars") && beginsWith(flashVars, kFlashContentsHead)) {
        const CString file = flashVars.Mid(kFlashContentsHeadLength);
        addAttr(site, e, u"flashvars", docRoot, true, &file);
    }
}

void CHtmlUrlManipulator::scanObject(SiteIF* site, Element* object, const CString& docRoot) {
    // The object's own files. A CODEBASE of this machine is the folder DATA, CLASSID and
    // ARCHIVE are read from: it is followed as the link to that folder, and they travel with
    // it. A CODEBASE on another machine (a player's download place) is no base for them.
    const CString codebase = valueOf(object, u"codebase");
    if (isFileOrWebUrl(codebase) && !is_protocol(codebase.GetString(), u"http") &&
        !is_protocol(codebase.GetString(), u"https")) {
        addAttr(site, object, u"codebase", docRoot, false);
    } else {
        addAttr(site, object, u"data", docRoot);
        if (isFileOrWebUrl(valueOf(object, u"classid"))) addAttr(site, object, u"classid", docRoot);
        addListAttr(site, object, u"archive", docRoot, true);
    }
    addAttr(site, object, u"usemap", docRoot, false);
    Element* movies[3] = {VozAdoUtFlv::getShockwaveFlvMovieElement(object, 0),
                          VozAdoUtFlv::getShockwaveFlvMovieElement(object, 1),
                          VozAdoUtFlv::getShockwaveFlvMovieElement(object, 2)};
    const bool isFlash = ZynSwfSettings::isFlashObject(object);
    const bool isSami = VozAdoUtFlv::isSamiObject(object);
    const bool isFlc = DomUtil(object->getOwnerDocument()).isFlashContentsObject(object);
    const bool hasChildren = object->getFirstChild() != nullptr;
    CString base;
    const auto withBase = [&](const CString& v) {
        if (!hasEndYenMark(base.GetString())) addLastYenMark(base);
        return base + v;
    };
    if (movies[0] || movies[1] || movies[2] || isFlash || isSami || isFlc) {
        for (Node* n = object->getFirstChild(); n; n = n->getNextSibling()) {
            Element* param = zyndom::asElement(n);
            if (!param || param->getElementID() != EID_PARAM || !equalsNoCase(valueOf(param, u"name"), u"BASE"))
                continue;
            const CString value = valueOf(param, u"value");
            if (value.IsEmpty()) continue;
            base = value;
            addAttr(site, param, u"value", docRoot, false);
            break;
        }
    }
    if ((isFlash || isSami || isFlc) && hasChildren) {
        for (Node* n = object->getFirstChild(); n; n = n->getNextSibling()) {
            Element* param = zyndom::asElement(n);
            if (!param || param->getElementID() != EID_PARAM) continue;
            const CString name = valueOf(param, u"name");
            if (name.IsEmpty() || !param->getAttributeNode(u"value")) continue;
            const CString value = valueOf(param, u"value");
            if (equalsNoCase(name, u"MOVIE") || equalsNoCase(name, u"SRC")) {
                if (value.IsEmpty()) continue;
                if (!base.IsEmpty()) {
                    const CString text = withBase(value);
                    addAttr(site, param, u"value", docRoot, true, &text);
                } else {
                    addAttr(site, param, u"value", docRoot);
                }
            }
            CString sami = VozAdoUtFlv::getSamiMovie(param);
            if (sami.IsEmpty()) sami = VozAdoUtFlv::getSamiFile(param);
            if (!sami.IsEmpty()) {
                if (!base.IsEmpty()) {
                    const CString text = withBase(sami);
                    addAttr(site, param, u"value", docRoot, true, &text);
                } else {
                    addAttr(site, param, u"value", docRoot);
                }
            }
            if (isFlc && equalsNoCase(name, u"FLASHVARS") && beginsWith(value, kFlashContentsHead)) {
                const CString file = value.Mid(kFlashContentsHeadLength);
                addAttr(site, param, u"value", docRoot, true, &file);
            }
        }
        for (Node* n = object->getFirstChild(); n; n = n->getNextSibling()) {
            Element* param = zyndom::asElement(n);
            if (param && param->getElementID() == EID_PARAM && equalsNoCase(valueOf(param, u"name"), u"PREVIEWIMAGE") &&
                !valueOf(param, u"value").IsEmpty()) {
                addAttr(site, param, u"value", docRoot);
                break;
            }
        }
    } else if (hasChildren && !object->getAttributeNode(u"classid") && object->getAttributeNode(u"type")) {
        // An object a plug-in of its TYPE plays: the PARAM naming its movie names a file.
        for (Node* n = object->getFirstChild(); n; n = n->getNextSibling()) {
            Element* param = zyndom::asElement(n);
            if (param && param->getElementID() == EID_PARAM && equalsNoCase(valueOf(param, u"name"), u"MOVIE") &&
                !valueOf(param, u"value").IsEmpty())
                addAttr(site, param, u"value", docRoot);
        }
    }
    CTypedPtrArray<CPtrArray, Element*> subjects;
    elb::getFixupSubjectParamArray(object, subjects);
    for (Element* param : subjects) addAttr(site, param, u"value", docRoot);
    for (int m = 0; m < 3; ++m) {
        if (!movies[m] || !hasChildren || valueOf(movies[m], u"value").IsEmpty()) continue;
        if (m < 2) {
            for (int item : kPlayerItems) addAttr(site, movies[m], u"value", docRoot, true, nullptr, -1, -1, -1, item);
        } else {
            for (int item : kKeyedItems) addAttr(site, movies[m], u"value", docRoot, true, nullptr, -1, -1, -1, item);
        }
    }
}

void CHtmlUrlManipulator::scanApplet(SiteIF* site, Element* applet, const CString& docRoot) {
    CString codebase = valueOf(applet, u"codebase");
    const CString code = valueOf(applet, u"code");
    const bool hasArchive = applet->getAttributeNode(u"archive") != nullptr;
    Element* lvxParam = nullptr;
    CString lvx;
    if (equalsNoCase(valueOf(applet, u"name"), u"Lumivox") && applet->getFirstChild()) {
        lvxParam = firstChildParam(applet, u"LVXFILE");
        lvx = valueOf(lvxParam, u"value");
    }
    if (lvx.IsEmpty()) {
        if (!codebase.IsEmpty()) {
            const CString className = !code.IsEmpty() ? code : getCodebaseLeaf(codebase.GetString()) + u".class";
            if (!hasEndYenMark(codebase.GetString())) addLastYenMark(codebase);
            addAttr(site, applet, u"codebase", docRoot, false);
            const CString text = codebase + className;
            addAttr(site, applet, u"code", docRoot, !hasArchive, &text);
        } else {
            addAttr(site, applet, u"code", docRoot, !hasArchive);
        }
        addAttr(site, applet, u"archive", docRoot);
        return;
    }

    if (!codebase.IsEmpty()) {
        if (!hasEndYenMark(codebase.GetString())) addLastYenMark(codebase);
        addAttr(site, applet, u"codebase", docRoot, false);
    } else {
        codebase = getBasePath(srcPath_.GetString());
    }
    const CString mediaUrl = ZOZUtil::getAbsUrl(codebase, srcPath_, baseUrl_, docRoot) + lvx;
    const CString mediaPath = ZOZUtil::URLtoPCPath(mediaUrl);
    CStringArray names;
    const CZynDllFunctionEngineer* functions = CZynDllFunctionEngineer::getInstance();
    auto listFiles = functions ? reinterpret_cast<MediaProjectFiles>(functions->GetDialogAddr(kMediaProjectFilesEntry))
                               : nullptr;
    auto fileParts = functions ? reinterpret_cast<MediaFileParts>(functions->GetDialogAddr(kMediaFilePartsEntry))
                               : nullptr;
    if (listFiles && !mediaPath.IsEmpty()) listFiles(mediaPath.GetString(), names);
    CStringArray parts;
    parts.SetSize(32);
    CStringArray other;
    other.SetSize(2);
    for (int i = 0; i < names.GetSize(); ++i) {
        if (!isSafeProjectName(names[i])) continue;
        const CString file = getBasePath(mediaPath.GetString()) + names[i];
        if (fileParts && fileParts(file.GetString(), parts, other) == 1) {
            const CString text = codebase + getBaseName(file.GetString());
            addAttr(site, lvxParam, u"value", docRoot, true, &text);
        }
    }
    if (!hasArchive) {
        const CString text = codebase + code;
        addAttr(site, applet, u"code", docRoot, true, &text);
        for (int i = 1; i < 32 && i < parts.GetSize(); ++i) {
            if (parts[i].IsEmpty() || !isSafeProjectName(parts[i])) continue;
            const CString more = codebase + parts[i];
            addAttr(site, applet, u"code", docRoot, true, &more);
        }
    } else {
        addAttr(site, applet, u"archive", docRoot);
    }
}

bool CHtmlUrlManipulator::hasRelToken(Element* element, const std::wstring& rel, const std::wstring& token) {
    if (!element || rel.empty() || token.empty()) return false;
    std::size_t start = 0;
    while (start < rel.size()) {
        std::size_t end = rel.find(L' ', start);
        if (end == std::wstring::npos) end = rel.size();
        if (end > start && rel.compare(start, end - start, token) == 0) return true;
        start = end + 1;
    }
    return false;
}

CString CHtmlUrlManipulator::getCodebaseLeaf(const char16_t* codebase) {
    if (!codebase) return CString();
    CString path(codebase);
    conv_std_path(path);
    if (path.GetLength() > 0 && path[path.GetLength() - 1] == u'/') path = path.Left(path.GetLength() - 1);
    const int slash = path.ReverseFind(u'/');
    return slash < 0 ? CString() : path.Mid(slash + 1);
}
