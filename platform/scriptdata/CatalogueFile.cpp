/*
 * Shared reading for catalogue files: read parses the file, folderOf gives the base for its
 * relative paths, and textAttr and pathAttr turn attributes into strings. A catalogue calls read
 * first and passes the result of folderOf to pathAttr.
 */
#include "platform/scriptdata/CatalogueFile.h"

#include "platform/common/PathFunctions.h"
#include "platform/files/WholeFileRead.h"

#include <pugixml.hpp>


namespace ZynCatalogueFile {

namespace {
constexpr std::size_t kMaxSize = std::size_t(4) << 20;
}

bool read(const CString& path, pugi::xml_document& xml) {
    if (path.IsEmpty()) return false;
    std::string bytes;
    if (zynReadWholeFile(path, kMaxSize, bytes) != ZynReadResult::Ok) return false;
    // The catalogues are plain data: no DOCTYPE is read, so no entity from outside the
    // file is ever expanded.
    return bool(xml.load_buffer(bytes.data(), bytes.size(), pugi::parse_default & ~pugi::parse_doctype,
                                pugi::encoding_auto));
}

CString folderOf(const CString& path) { return getBasePath(conv_std_path(path).GetString()); }

// as_string gives "" for a missing attribute, so absent and empty look the same to callers.
CString textAttr(const pugi::xml_node& node, const char* name) {
    return CString::fromUtf8(node.attribute(name).as_string());
}

CString pathAttr(const pugi::xml_node& node, const char* name, const CString& base) {
    CString value = conv_std_path(textAttr(node, name));
    // With base "/cat/", "table/a.html" is joined to it while "/pics/a.png" stays as it is. An
    // empty value must stay empty; joined, it would turn into the folder itself.
    if (value.IsEmpty() || value[0] == u'/' || base.IsEmpty()) return value;
    return concat_path(base.GetString(), value.GetString());
}

}  // namespace ZynCatalogueFile
