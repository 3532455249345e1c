/*
 * Checks zynedit's output classes without starting the program. One test gathers what reaches the
 * write hook in a string; the other sends two streams to one temporary file and reads it back.
 */
#include "tools/CliOutput.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

class Collected : public zynedit::CliOutput {
public:
    std::string text;

protected:
    void write(const char* bytes, std::size_t length) override { text.append(bytes, length); }
};

}  // namespace

TEST(OutputPrinting, PrintsTextsCharactersAndWholeNumbers) {
    Collected out;
    const std::string word = "pages";
    out << "saved " << 0 << ' ' << word << ", " << std::size_t(286435) << " bytes, " << -7 << ' ' << LLONG_MIN
        << ' ' << ULLONG_MAX << ' ' << static_cast<const char*>(nullptr) << "end";
    EXPECT_EQ(out.text, "saved 0 pages, 286435 bytes, -7 -9223372036854775808 18446744073709551615 end");
}

// Standard error written after standard output keeps its place when both go to one file.
TEST(OutputPrinting, ErrorsFollowWhatWasPrintedBeforeThem) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    const int fd = fileno(file);
    {
        zynedit::CliFileOutput out(fd);
        // The error stream is given the output stream, so that text printed earlier can go to the
        // file ahead of the error.
        zynedit::CliFileOutput err(fd, &out);
        out << "open: a.html\n";
        err << "zynedit: cannot save\n";
        out << "not saved\n";
    }
    // Read once the inner block has ended both streams; pread takes its own offset, so the file
    // position left by the writes does not matter.
    std::string text(256, '\0');
    text.resize(static_cast<std::size_t>(::pread(fd, text.data(), text.size(), 0)));
    std::fclose(file);
    EXPECT_EQ(text, "open: a.html\nzynedit: cannot save\nnot saved\n");
}
