/*
 * Loads the wizard's layout catalogue into a list of owned items and walks it with a single
 * cursor. Both constructors go through load, and GetHeadItem must come before GetNextItem, which
 * returns null until then.
 */
#include "platform/scriptdata/CZynTmplWzLayoutXmlData.h"
#include "platform/scriptdata/CatalogueFile.h"

#include "platform/common/VykCommon.h"

#include <pugixml.hpp>

CZynTmplWzLayoutXmlData::CZynTmplWzLayoutXmlData() {
    const CString folder = CVykCommon::getProductFolder(kProductFolder);
    // Without a product folder nothing is loaded and isLoaded stays false.
    if (!folder.IsEmpty()) load(folder + kFileName);
}

CZynTmplWzLayoutXmlData::CZynTmplWzLayoutXmlData(const CString& path) { load(path); }

CZynTmplWzLayoutXmlData::~CZynTmplWzLayoutXmlData() {
    for (POSITION p = items_.GetHeadPosition(); p;) delete static_cast<CLayoutItem*>(items_.GetNext(p));
    items_.RemoveAll();
}

void CZynTmplWzLayoutXmlData::load(const CString& path) {
    pugi::xml_document xml;
    if (!ZynCatalogueFile::read(path, xml)) return;
    // Unlike a missing attribute, a root of another name rejects the whole file.
    const pugi::xml_node root = xml.child("layouts");
    if (!root) return;
    // Relative thumbnail and template paths are resolved against this folder, so the items hold
    // paths that do not depend on the current directory.
    const CString base = ZynCatalogueFile::folderOf(path);
    using ZynCatalogueFile::pathAttr;
    using ZynCatalogueFile::textAttr;
    for (pugi::xml_node l : root.children("layout")) {
        auto* item = new CLayoutItem;
        item->id = textAttr(l, "id");
        item->wizardSwitch = textAttr(l, "wizard");
        item->quickBarSwitch = textAttr(l, "quickBar");
        item->name = textAttr(l, "name");
        item->listText = textAttr(l, "listText");
        item->description = textAttr(l, "description");
        item->thumbnailPath = pathAttr(l, "thumbnail", base);
        item->tableTemplatePath = pathAttr(l, "table", base);
        item->divTemplatePath = pathAttr(l, "div", base);
        items_.AddTail(item);
    }
    // Set even when there is no layout element: an empty but valid catalogue counts as loaded.
    loaded_ = true;
}

CZynTmplWzLayoutXmlData::CLayoutItem* CZynTmplWzLayoutXmlData::GetHeadItem() {
    pos_ = items_.GetHeadPosition();
    return GetNextItem();
}

CZynTmplWzLayoutXmlData::CLayoutItem* CZynTmplWzLayoutXmlData::GetNextItem() {
    if (!pos_) return nullptr;
    return static_cast<CLayoutItem*>(items_.GetNext(pos_));
}
