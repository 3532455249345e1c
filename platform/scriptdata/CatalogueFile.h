// Reading the template catalogues' XML files: the document, texts of attributes, and
// paths relative to the catalogue's folder.
#pragma once

#include "platform/windows/CString.h"

namespace pugi {
class xml_document;
class xml_node;
}  // namespace pugi

namespace ZynCatalogueFile {

// Loads the file (UTF-8 or with a byte-order mark; no DTD, no outside entities). False
// when it is missing, over 4 MiB or not well formed.
bool read(const CString& path, pugi::xml_document& xml);
// The folder of the file, ending with "/".
CString folderOf(const CString& path);
// The attribute's text; empty when absent.
CString textAttr(const pugi::xml_node& node, const char* name);
// The attribute as a path: a relative one joined to `base`; empty when absent.
CString pathAttr(const pugi::xml_node& node, const char* name, const CString& base);

}  // namespace ZynCatalogueFile
