// Opening and saving is a fixed point: a page opened (charset found, errors corrected, HEAD
// dressed) and saved, then opened and saved again, gives the same bytes the second time.
// Run over the html5lib tree-construction inputs, read in place from the shared test data
// (skipped when it is absent).
#include "load_fixture.h"

#include "support/TestData.h"

namespace load_test {
namespace {

namespace fs = std::filesystem;

class RoundTrip : public LoadTest {
protected:
    void SetUp() override {
        LoadTest::SetUp();
        host.dress = true;
    }

    // Opens the bytes as a page and saves it in the charset it was read in.
    bool openAndSave(const std::string& bytes, std::string& saved) {
        Document* page = hostDocument();
        bool ok = loadBytes(bytes) && doc() == page;
        if (ok) {
            const std::u16string text = page->getSource();
            CodeConv converter;
            const char* out = converter.Export(text.c_str(), long(text.size()), host.charset, CodeConv::NEWLINE_OWN);
            ok = out != nullptr;
            if (ok) saved.assign(out, converter.GetExportLength());
        }
        // One page at a time: the document goes before the next input.
        host.setDocument(nullptr);
        host.testDocuments.pop_back();
        DOMImpl::deleteDocument(page);
        return ok;
    }
};

TEST_F(RoundTrip, SecondOpenAndSaveOfEveryHtml5libInputChangesNothing) {
    const fs::path dir = zyntest::testdataDir() / "html5lib" / "tree-construction";
    ZYN_REQUIRE_TESTDATA(dir);
    int inputs = 0, failures = 0;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.path().extension() == ".dat") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        for (const std::string& input : zyntest::html5libInputs(file)) {
            ++inputs;
            std::string first, second, third;
            if (!openAndSave(input, first)) continue;  // bytes no charset reads are refused
            ASSERT_TRUE(openAndSave(first, second)) << file.filename() << ": " << input;
            if (first != second && ++failures <= 10) {
                ADD_FAILURE() << file.filename() << ": " << input << "\nfirst:  " << first << "\nsecond: " << second;
            }
            // Nothing grows on further rounds either.
            ASSERT_TRUE(openAndSave(second, third));
            EXPECT_LE(third.size(), second.size()) << input;
        }
    }
    EXPECT_EQ(failures, 0);
    EXPECT_GT(inputs, 1000);
}

}  // namespace
}  // namespace load_test
