/*
 * Reads table styles from an XML file once, in the constructor, and afterwards only answers
 * lookups by index or id. Styles that are incomplete are left out while reading, so indexes count
 * the kept styles, not the elements of the file.
 */
#include "platform/scriptdata/CZynTableXmlData.h"
#include "platform/files/FileStatus.h"

#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace {

CString text(const char* utf8) { return CString::fromUtf8(utf8 ? utf8 : ""); }

// The whole file, when it is a regular file of at most limit bytes.
bool readSmallFile(const std::string& path, std::size_t limit, std::string& out) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    // The size is checked before any memory is taken for the content.
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > limit) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(static_cast<std::size_t>(size), '\0');
    in.read(out.data(), static_cast<std::streamsize>(size));
    // A file that became shorter after its size was taken counts as unreadable.
    return static_cast<std::size_t>(in.gcount()) == size;
}

}  // namespace

CZynTableXmlData::CZynTableXmlData(const CString& path) {
    std::string bytes;
    if (path.IsEmpty() || !readSmallFile(zynNativePath(path.GetString()), kMaxFileSize, bytes)) return;
    pugi::xml_document document;
    if (!document.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_auto)) return;
    pugi::xml_node root = document.child("tablestyles");
    if (!root) return;
    for (pugi::xml_node node : root.children("style")) {
        Style style;
        style.name = text(node.attribute("name").value());
        style.id = text(node.attribute("id").value());
        for (pugi::xml_node cls : node.children("class")) style.classes.push_back(text(cls.child_value()).Trim());
        // A style needs a name and exactly kClassCount classes. If the second of three is skipped,
        // the third gets index 1.
        if (style.name.IsEmpty() || static_cast<int>(style.classes.size()) != kClassCount) continue;
        styles_.push_back(style);
    }
    // Set even when no style was kept: it tells that the file was read and had the right root.
    ok_ = true;
}

const CZynTableXmlData::Style* CZynTableXmlData::style(int index) const {
    return index >= 0 && index < GetTblNumber() ? &styles_[static_cast<std::size_t>(index)] : nullptr;
}

CString CZynTableXmlData::GetNthTblName(int index) const {
    const Style* s = style(index);
    return s ? s->name : CString();
}

CString CZynTableXmlData::GetTableID(int index) const {
    const Style* s = style(index);
    return s ? s->id : CString();
}

bool CZynTableXmlData::GetAllTblClass(int index, CStringArray& classes) const {
    // The caller's list is emptied even when the index is out of range.
    classes.RemoveAll();
    const Style* s = style(index);
    if (!s) return false;
    for (const CString& c : s->classes) classes.Add(c);
    return true;
}

int CZynTableXmlData::FindIndexByID(const CString& id) const {
    // A style without an id is kept with an empty one, so an empty id must not match. Among equal
    // ids the first wins.
    if (id.IsEmpty()) return -1;
    for (int i = 0; i < GetTblNumber(); ++i)
        if (styles_[static_cast<std::size_t>(i)].id == id) return i;
    return -1;
}
