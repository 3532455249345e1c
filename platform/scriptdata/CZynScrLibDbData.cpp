/*
 * Loads a snippet file into memory, parses it as XML and keeps just its description and snippet
 * counts, not the snippets themselves.
 */
#include "platform/scriptdata/CZynScrLibDbData.h"
#include "platform/files/FileStatus.h"

#include <pugixml.hpp>

#include <cstring>
#include <fstream>
#include <string>

bool CZynScrLibDbData::zynSldReadSnipetsDbData(const CString& path, int /*mode*/) {
    // Clearing first means that a false return further down leaves no data of an earlier file
    // behind.
    zynSldDestroyDbData();
    if (path.IsEmpty()) return false;
    std::ifstream in(zynNativePath(path.GetString()), std::ios::binary);
    if (!in) return false;
    std::string bytes;
    char buffer[65536];
    // The last block usually fails the read yet still delivers bytes, so gcount is tested too:
    // 70000 bytes arrive as 65536 and then 4464.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (bytes.size() > kMaxFileSize) return false;
    }
    pugi::xml_document doc;
    if (!doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_utf8)) return false;
    pugi::xml_node root = doc.document_element();
    if (std::strcmp(root.name(), "videdaru") != 0) return false;
    int topLevel = 0;
    std::vector<int> groups;
    for (pugi::xml_node child : root.children()) {
        if (std::strcmp(child.name(), "snippet") == 0) {
            ++topLevel;
        } else if (std::strcmp(child.name(), "group") == 0) {
            int count = 0;
            for (pugi::xml_node snippet : child.children("snippet")) {
                (void)snippet;
                ++count;
            }
            groups.push_back(count);
        }
    }
    // The members are set only now, after the size, parse and root checks have passed.
    description_ = CString::fromUtf8(root.attribute("description").as_string());
    topLevel_ = topLevel;
    groups_ = std::move(groups);
    return true;
}

void CZynScrLibDbData::zynSldDestroyDbData() {
    description_.Empty();
    topLevel_ = 0;
    groups_.clear();
}

int CZynScrLibDbData::zynSldGetDataCount(int group) const {
    if (group == 0) {
        int all = topLevel_;
        for (int count : groups_) all += count;
        return all;
    }
    // Groups count from 1 while the vector counts from 0: with two groups, 2 reads groups_[1] and
    // 3 answers 0.
    if (group < 0 || group > int(groups_.size())) return 0;
    return groups_[static_cast<std::size_t>(group - 1)];
}
