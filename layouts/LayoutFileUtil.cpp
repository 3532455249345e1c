/*
 * Supplies the steps that reading and writing a layout catalogue have in common. On reading, a
 * folder listing gives the files, the root's version decides whether one is accepted, and texts
 * and shared parts pass from elements into records. Paths are compared only after resolved() has
 * normalised them, both for the package containment test and for choosing old files to delete. On
 * writing, the save must succeed before other user files are removed.
 */
#include "layouts/LayoutFileUtil.h"

#include "platform/files/FileStatus.h"
#include "platform/common/ExtMaterial.h"
#include "platform/common/PathFunctions.h"
#include "platform/common/Version.h"
#include "platform/common/VykCommon.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/files/FolderListing.h"
#include "platform/scriptdata/CZynScrXmlData.h"

#include <filesystem>
#include <system_error>

namespace ZynLayoutFile {

// Parsing stops at the first character that is not a digit, so "12.3" gives 12 and "-7b" gives -7,
// while "v8" gives 0.
int leadingNumber(const CString& text) {
    int i = 0;
    const int n = text.GetLength();
    while (i < n && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\r' || text[i] == u'\n'))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    long long value = 0;
    while (i < n && text[i] >= u'0' && text[i] <= u'9') {
        value = value * 10 + (text[i++] - u'0');
        if (value > 0x7fffffffLL) value = 0x7fffffffLL;  // no overflow on long digit runs
    }
    return int(negative ? -value : value);
}

// Only the leading number of the version counts: with major version 9, "9.4" is accepted and
// "10.0" is refused. A text without a number reads as 0, so it is refused whenever the product has
// a positive major version.
bool versionAccepted(Node* root) {
    const CString version = CZynScrXmlData::getAttribute(root, u"version");
    if (version.IsEmpty()) return true;
    const int major = CZynZynVersion::getMajorVersion();
    return major <= 0 || leadingNumber(version) == major;
}

std::vector<CString> catalogueFiles(const CString& folder, const char16_t* pattern) {
    std::vector<CString> files;
    if (folder.IsEmpty()) return files;
    CString dir = folder;
    // The listing's names are appended directly to dir, so the separator has to be there first.
    if (!hasEndYenMark(dir.GetString())) addLastYenMark(dir);
    for (const CString& name : zynListFolder(dir.GetString(), pattern, true, false))
        files.push_back(dir + name);
    return files;
}

void readTexts(Node* node, CStdLayoutEntry& entry) {
    const CString desc = CZynScrXmlData::getChildText(node, u"description");
    if (!desc.IsEmpty()) entry.desc = desc;
    const CString name = CZynScrXmlData::getChildText(node, u"name");
    // Unlike the description and group, the name is overwritten on every call. When the element
    // gives neither text, it becomes the description the entry already had.
    entry.name = name.IsEmpty() ? entry.desc : name;
    const CString group = CZynScrXmlData::getChildText(node, u"grouplabel");
    if (!group.IsEmpty()) entry.groupName = group;
}

void readShares(Node* node, CSTDShareIdArray& list, const CString& ownerTheme,
                const CString& ownerDesign, const CString& ownerLayout, ZynStdLayoutType type) {
    ZynNodePtrArray shares;
    CZynLayoutXmlData::getShareNodeArray(node, shares);
    for (int i = 0; i < shares.GetSize(); ++i) {
        Node* share = shares.GetAt(i);
        const CString desc = CZynScrXmlData::getChildText(share, u"description");
        CString name = CZynScrXmlData::getChildText(share, u"name");
        if (name.IsEmpty()) name = desc;
        const CString id = CZynScrXmlData::getAttribute(share, u"partsid");
        bool known = false;
        // The search covers parts the caller's list already held as well as those added by this
        // loop, so an id repeated in a later file does not change the source bits of the earlier
        // part.
        for (int k = 0; k < list.GetSize() && !known; ++k)
            known = list.GetAt(k) && list.GetAt(k)->isSameId(id);
        if (known) continue;  // the first declaration stays, with its type
        auto* part = new CSTDShareId(id, name, desc, ownerTheme, ownerDesign, ownerLayout, type);
        part->setShareType(CZynScrXmlData::getAttribute(share, u"type"));
        list.Add(part);
    }
}

LayoutItemTexts layoutItemTexts(const CZynScrXmlData& data, Node* layoutNode) {
    LayoutItemTexts texts;
    texts.description = CZynScrXmlData::getChildText(layoutNode, u"description");
    texts.title = CZynScrXmlData::getChildText(layoutNode, u"name");
    if (texts.title.IsEmpty()) texts.title = texts.description;
    const CString own = data.getAbsoluteFilePath(layoutNode);
    if (!own.IsEmpty() && is_file(own.GetString())) texts.preview = own;
    // Read last, so a preview child that names an existing file replaces the layout's own file,
    // which remains only as the fallback.
    const CString previewChild = existingChildPath(data, layoutNode, u"preview");
    if (!previewChild.IsEmpty()) texts.preview = previewChild;
    return texts;
}

CString existingChildPath(const CZynScrXmlData& data, Node* node, const char16_t* name) {
    ZynNodePtrArray children;
    if (CZynScrXmlData::getChildElements(node, name, children) == 0) return CString();
    const CString path = data.getAbsoluteFilePath(children.GetAt(0));
    return !path.IsEmpty() && is_file(path.GetString()) ? path : CString();
}

namespace {
std::filesystem::path resolved(const CString& path) {
    std::error_code ec;
    // weakly_canonical follows links in the part of the path that exists and accepts a missing
    // tail. The error code keeps a failure from throwing; the fallback then tidies the path by its
    // text alone, without following links.
    std::filesystem::path p = std::filesystem::weakly_canonical(zynNativePath(path.GetString()), ec);
    if (ec) p = std::filesystem::path(zynNativePath(path.GetString())).lexically_normal();
    return p;
}

// Compares whole path elements, not characters, so a folder "pack" does not contain
// "package/a.css". A path equal to the folder counts as under it.
bool under(const std::filesystem::path& path, const std::filesystem::path& folder) {
    auto f = folder.begin(), p = path.begin();
    for (; f != folder.end(); ++f, ++p) {
        if (f->empty()) continue;  // the trailing separator of a folder
        if (p == path.end() || *p != *f) return false;
    }
    return true;
}
}  // namespace

std::vector<CString> packageFolders(const CString& file, bool html) {
    std::vector<CString> folders;
    CZynExtMaterial2 packages;
    const int count = packages.enumReg(0);
    const std::filesystem::path where = resolved(file);
    for (int i = 0; i < count; ++i) {
        const CString tops[2] = {html ? packages.getHTMLLayoutTop(i) : packages.getCSSLayoutTop(i),
                                 packages.getStdLayoutTop(i)};
        bool holds = false;
        for (const CString& top : tops)
            if (!top.IsEmpty() && under(where, resolved(top))) holds = true;
        if (!holds) continue;
        // One matching top admits both tops of the package, so a catalogue found under the
        // standard-layout top may also name files under the CSS or HTML top.
        for (const CString& top : tops)
            if (!top.IsEmpty()) folders.push_back(top);
    }
    if (folders.empty()) folders.push_back(getBasePath(file.GetString()));
    return folders;
}

bool insideFolders(const CString& path, const std::vector<CString>& folders) {
    // A relative path would be resolved against the process's current folder, which has no tie to
    // the package, so it is refused first.
    if (path.IsEmpty() || !is_full_path(path.GetString())) return false;
    const std::filesystem::path where = resolved(path);
    for (const CString& folder : folders)
        if (!folder.IsEmpty() && under(where, resolved(folder))) return true;
    return false;
}

Element* appendTextChild(Document* doc, Element* parent, const char16_t* name,
                         const CString& text) {
    Element* child = doc->createElement(name);
    if (!child) return nullptr;
    if (!text.IsEmpty()) child->appendChild(doc->createTextNode(text.GetString()));
    parent->appendChild(child);
    return child;
}

CString relativeTo(const CString& outPath, const CString& path) {
    if (path.IsEmpty()) return CString();
    return relative_path(outPath.GetString(), path.GetString());
}

Element* makeIdElement(Document* doc, const char16_t* name, const CString& id) {
    Element* element = doc->createElement(name);
    if (element) element->setAttribute(u"id", id.GetString());
    return element;
}

bool hasUserShares(CSTDShareIdArray& list) {
    for (int i = 0; i < list.GetSize(); ++i)
        if (list.GetAt(i) && (list.GetAt(i)->getLayoutType() & STDLAYOUT_USER_MASK)) return true;
    return false;
}

void writeUserShares(Document* doc, Element* theme, CSTDShareIdArray& list) {
    for (int i = 0; i < list.GetSize(); ++i) {
        const CSTDShareId* part = list.GetAt(i);
        // One common bit with the user mask is enough, the same test as in hasUserShares, so both
        // functions agree on what there is to write.
        if (!part || !(part->getLayoutType() & STDLAYOUT_USER_MASK)) continue;
        Element* share = doc->createElement(u"share");
        share->setAttribute(u"partsid", part->getId().GetString());
        if (!part->getShareType().IsEmpty())
            share->setAttribute(u"type", part->getShareType().GetString());
        if (!part->getDesc().IsEmpty()) appendTextChild(doc, share, u"description", part->getDesc());
        if (!part->getName().IsEmpty()) appendTextChild(doc, share, u"name", part->getName());
        theme->appendChild(share);
    }
}

CString templateText(const char16_t* rootName) {
    CString text = u"<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"
                   u"<!--\r\n"
                   u"\r\n"
                   u"     Materials Data for each theme(Genre)\r\n"
                   u"\r\n"
                   u"     Written by the editor: the user's own layouts and shared parts.\r\n"
                   u"\r\n"
                   u"-->\r\n";
    text += CString(u"<") + rootName + u">\r\n</" + rootName + u">\r\n";
    return text;
}

bool saveAndReplaceUserFiles(CZynScrXmlData& data, const CString& outPath,
                             const char16_t* pattern, std::initializer_list<int> userFolders) {
    if (!data.zynSxdSaveXmlData2(outPath, true, true)) return false;
    const std::filesystem::path written = resolved(outPath);
    for (int number : userFolders) {
        for (const CString& file : catalogueFiles(CVykCommon::getProductFolder(number, 0), pattern)) {
            // Both sides are resolved, so the new file is recognised even when the listing spells
            // its path differently; without this test it would be deleted with the old ones.
            if (resolved(file) == written) continue;
            std::error_code ec;
            // A file that cannot be removed is passed over, and the result stays true because the
            // new catalogue is already written.
            std::filesystem::remove(zynNativePath(file.GetString()), ec);
        }
    }
    return true;
}

}  // namespace ZynLayoutFile
