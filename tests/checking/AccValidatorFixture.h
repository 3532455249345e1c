// The validator installed for a test: its registry keys, its settings file and folders for
// the configuration, the stamp image and the material, under a temporary folder.
#pragma once

#include "checking/ExternAccValidator.h"
#include "platform/common/CodeConv.h"
#include "platform/common/Registry.h"
#include "platform/windows/UiHandler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace zyntest {

namespace fs = std::filesystem;

class AccValidator : public testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("zyn_accvalidator_" + std::to_string(::getpid()));
        fs::create_directories(folder / "conf");
        fs::create_directories(folder / "stamp");
        fs::create_directories(folder / "material");
        ZynUi::setHandler(&ui);
    }
    void TearDown() override { fs::remove_all(folder); }

    CString path(const std::string& relative) const { return CString::fromUtf8((folder / relative).string()); }

    // The validator installed: its registry keys and a settings file (Shift_JIS, as the
    // validator writes it) naming settings `name` with the given entries.
    void install(const std::string& entries, const std::string& name = "標準",
                 const std::string& moreSections = std::string()) {
        CHKLMRegistryBase settings(CExternAccValidator::kSettingsKey, 1);
        settings.SetValueString(u"link_url", u"https://validator.example/bf/validator/validator.php?ID=1");
        settings.SetValueString(u"configuration", path("conf"));
        CHKLMRegistryBase(CExternAccValidator::kMaterialKey, 1).SetValueString(u"Top", path("material"));
        std::string text =
            "[起動情報]\r\n設定情報=" + name + "\r\n[設定情報_" + name + "]\r\n" + entries + moreSections;
        CodeConv conv;
        std::u16string wide = CString::fromUtf8(text).str();
        const char* bytes = conv.Export(wide.c_str(), long(wide.size()), CodeConv::CHARSET_SHIFT_JIS);
        ASSERT_NE(bytes, nullptr);
        std::ofstream(folder / "conf" / "SLV.ini", std::ios::binary)
            << std::string(bytes, conv.GetExportLength());
    }

    fs::path folder;
    ZynScriptedUiHandler ui;
};

}  // namespace zyntest
