// Pages and style-sheet files for the CSS tests: a document read from markup, and a
// temporary folder for linked files that is removed after the test.
#pragma once

#include "platform/css/CssFileIO.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace csstest {

class TempFolder {
public:
    TempFolder() {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::temp_directory_path() /
                ("zyn-css-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }

    // A file of the folder (folders on the way are made).
    CString write(const std::string& name, const std::string& bytes) const {
        const auto p = path_ / name;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
        return file(name);
    }
    std::string read(const std::string& name) const {
        std::string bytes;
        zyncss::readFileBytes(file(name), bytes);
        return bytes;
    }
    CString file(const std::string& name) const { return CString::fromUtf8((path_ / name).string()); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A document read from markup, deleted with the holder.
class Page {
public:
    explicit Page(const std::u16string& markup) : doc_(DOMImpl::createDocument(u"HTML")) {
        doc_->parse(markup.c_str(), static_cast<int>(markup.size()));
    }
    ~Page() { DOMImpl::deleteDocument(doc_); }
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;

    Document* doc() const { return doc_; }
    Element* byId(const std::u16string& id) const { return doc_->getElementByID(id); }
    std::u16string source() const { return doc_->getSource(); }

private:
    Document* doc_;
};

}  // namespace csstest
