/*
 * Loads pairs of folder and display names from an XML file into two parallel vectors, which lookUp
 * searches in either direction. A file that cannot be read or parsed leaves both empty, so lookups
 * then return an empty string.
 */
#include "platform/scriptdata/CZynContXmlStrData.h"

#include "platform/files/WholeFileRead.h"

#include <pugixml.hpp>

namespace {
constexpr std::size_t kMaxMapSize = 1u << 20;
}

CZynContXmlStrData::CZynContXmlStrData(const CString& path) {
    std::string bytes;
    if (path.IsEmpty() || zynReadWholeFile(path, kMaxMapSize, bytes) != ZynReadResult::Ok) return;
    pugi::xml_document doc;
    if (!doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default & ~pugi::parse_doctype)) return;
    for (pugi::xml_node item : doc.document_element().children("item")) {
        CString folder = CString::fromUtf8(item.attribute("folder").as_string());
        // Skipping before either push keeps the vectors equal in length. A missing name is still
        // stored, as an empty string.
        if (folder.IsEmpty()) continue;
        folders_.push_back(folder);
        names_.push_back(CString::fromUtf8(item.attribute("name").as_string()));
    }
}

void CZynContXmlStrData::GetStrMap(CStringList& folderNames, CStringList& displayNames) const {
    for (std::size_t i = 0; i < folders_.size(); ++i) {
        folderNames.AddTail(folders_[i]);
        displayNames.AddTail(names_[i]);
    }
}

// The first match wins, ignoring case. An empty result can mean no match or an item without a
// display name.
CString CZynContXmlStrData::lookUp(const CString& name, bool toDisplayName) const {
    const std::vector<CString>& from = toDisplayName ? folders_ : names_;
    const std::vector<CString>& to = toDisplayName ? names_ : folders_;
    for (std::size_t i = 0; i < from.size() && i < to.size(); ++i)
        if (from[i].CompareNoCase(name) == 0) return to[i];
    return CString();
}
