// Pieces the readers and writers of both layout catalogue files ("cly" and "hly") share:
// the version rule, the texts and shared parts of a level, the files of a catalogue
// folder, the containment test for packages' paths and the writer's elements.
#pragma once

#include "layouts/StdLayoutRecords.h"
#include "platform/dom/Element.h"
#include "platform/scriptdata/CZynScrXmlData.h"
#include "platform/windows/CString.h"

#include <initializer_list>
#include <vector>

class CZynScrXmlData;
class Document;
class Element;
class Node;

namespace ZynLayoutFile {

// The C library's reading of a number: leading blanks, a sign, then digits; 0 when the
// text does not start with a number.
int leadingNumber(const CString& text);
// The root's version is empty, or equals the product's major version, or the product's
// major version is 0.
bool versionAccepted(Node* root);

// The files matching pattern ("*.cly") in folder, in name order; nothing for an empty
// folder text.
std::vector<CString> catalogueFiles(const CString& folder, const char16_t* pattern);

// description / name / grouplabel of the element into the entry: each taken when the file
// gives a text, the name falling back to the (new) description.
void readTexts(Node* node, CStdLayoutEntry& entry);
// The share children of node appended to list (first declaration of an id wins), each
// with the owner ids given and the source bits.
void readShares(Node* node, CSTDShareIdArray& list, const CString& ownerTheme,
                const CString& ownerDesign, const CString& ownerLayout, ZynStdLayoutType type);

// The absolute path of the element's first child called name, when it names a file.
CString existingChildPath(const CZynScrXmlData& data, Node* node, const char16_t* name);

// The chooser's texts of a layout element: its name (the description when it has none),
// its description, and its preview picture (the layout's own file when it is one, else its
// "preview" child when that names a file; empty when neither does).
struct LayoutItemTexts {
    CString title;
    CString description;
    CString preview;
};
LayoutItemTexts layoutItemTexts(const CZynScrXmlData& data, Node* layoutNode);

// Calls visit(layoutNode, texts) for every layout of a catalogue file (either kind), theme
// by theme and design by design, in document order. False when the file is not a
// catalogue this product reads.
template <class XmlData, class Visit>
bool forEachLayoutItem(XmlData& data, Visit visit) {
    Element* root = data.getRootElement();
    if (!root || !versionAccepted(root)) return false;
    data.updateBaseDirAttributes();
    ZynNodePtrArray themeNodes;
    data.getThemeNodeArray(themeNodes);
    for (int t = 0; t < themeNodes.GetSize(); ++t) {
        ZynNodePtrArray designNodes;
        XmlData::getDesignNodeArray(themeNodes.GetAt(t), designNodes);
        for (int d = 0; d < designNodes.GetSize(); ++d) {
            ZynNodePtrArray layoutNodes;
            XmlData::getLayoutNodeArray(designNodes.GetAt(d), layoutNodes);
            for (int l = 0; l < layoutNodes.GetSize(); ++l)
                visit(layoutNodes.GetAt(l), layoutItemTexts(data, layoutNodes.GetAt(l)));
        }
    }
    return true;
}

// The folders a package's catalogue file may name files in: the two tops (the CSS- or
// HTML-layout top, and the standard-layout top) of every installed package that holds the
// file; the file's own folder when no package holds it.
std::vector<CString> packageFolders(const CString& file, bool html);
// path (absolute) lies inside one of the folders, links resolved.
bool insideFolders(const CString& path, const std::vector<CString>& folders);

// Writer helpers: a child element appended to parent, holding the text when it is not
// empty (an element without text reads back as an empty text).
Element* appendTextChild(Document* doc, Element* parent, const char16_t* name,
                         const CString& text);
// The path relative to the output file; empty stays empty.
CString relativeTo(const CString& outPath, const CString& path);
// A new element with an id attribute.
Element* makeIdElement(Document* doc, const char16_t* name, const CString& id);
// Writes the theme's user shared parts (the source bits have a bit of the user mask).
bool hasUserShares(CSTDShareIdArray& list);
void writeUserShares(Document* doc, Element* theme, CSTDShareIdArray& list);

// The writer's template: the declaration, the heading comment and an empty root.
CString templateText(const char16_t* rootName);

// Writes the document to outPath (whole or not at all); when that succeeded, removes the
// other files matching pattern in the user folders (product folder numbers): the old
// user files, which the new file replaces. A failed write removes nothing.
bool saveAndReplaceUserFiles(CZynScrXmlData& data, const CString& outPath,
                             const char16_t* pattern, std::initializer_list<int> userFolders);

}  // namespace ZynLayoutFile
