// A fresh folder under the system's temporary folder for one test, removed with everything
// in it when the test ends.
#pragma once

#include "platform/windows/CString.h"

#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace zyntest {

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zyntest-XXXXXX").string();
        if (char* made = ::mkdtemp(pattern.data())) path_ = made;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder itself, ending with "/".
    CString path() const { return CString::fromUtf8(path_ + "/"); }
    // A path inside it.
    CString operator/(const char* name) const { return CString::fromUtf8(path_ + "/" + name); }
    std::string native(const char* name) const { return path_ + "/" + name; }

    // Writes a file inside it (folders on the way are made) and answers its path.
    CString write(const char* name, const std::string& bytes) const {
        std::filesystem::path p = std::filesystem::path(path_) / name;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
        return CString::fromUtf8(p.string());
    }
    std::string read(const char* name) const {
        std::ifstream in(std::filesystem::path(path_) / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Names of the entries of the folder (or a sub-folder), sorted.
    std::vector<std::string> entries(const char* sub = "") const {
        std::vector<std::string> names;
        for (auto& e : std::filesystem::directory_iterator(std::filesystem::path(path_) / sub))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::string path_;
};

}  // namespace zyntest
