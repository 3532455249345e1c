// --replace-invalid wherever it stands on the line.
#include "cli_fixture.h"

#include <string>
#include <vector>

using cli_test::CliTest;
using cli_test::RunResult;

// --replace-invalid works wherever it stands: given after the save, a page with more ill-formed
// bytes than can be kept opens with each as U+FFFD, as with the option before it; a page with a
// few keeps them for the saves before the option, which write them back as they were.
TEST_F(CliTest, ReplaceInvalidAfterTheSaveOpensAPageOfManyIllFormedBytes) {
    std::string many = "<html><head><meta charset=\"UTF-8\"><title>t</title></head><body><p>";
    for (int i = 0; i < 30; ++i) many += "caf\xE9 ";
    many += "</p></body></html>\n";
    write("many.html", many);
    RunResult result = run({"many.html", "--save-as", "out.html"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("--replace-invalid"), std::string::npos) << result.err;
    EXPECT_FALSE(exists("out.html"));
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"many.html", "--replace-invalid", "--save-as", "out.html"},
          std::vector<std::string>{"many.html", "--save-as", "out.html", "--replace-invalid"}}) {
        SCOPED_TRACE(args[1]);
        result = run(args);
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out.find("open: many.html"), result.out.rfind("open: many.html")) << result.out;
        EXPECT_NE(result.out.find("each read as U+FFFD"), std::string::npos) << result.out;
        std::string replaced = many;
        for (std::size_t at; (at = replaced.find('\xE9')) != std::string::npos;) replaced.replace(at, 1, "\xEF\xBF\xBD");
        EXPECT_EQ(read("out.html"), replaced);
        EXPECT_EQ(read("many.html"), many);
    }

    const std::string few = "<html><head><meta charset=\"UTF-8\"><title>t</title></head><body><p>" +
                            std::string(400, 'x') + " caf\xE9</p></body></html>\n";
    write("few.html", few);
    result = run({"few.html", "--save-as", "kept.html", "--save-as", "replaced.html", "--replace-invalid"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(read("kept.html"), few);
    std::string replaced = few;
    replaced.replace(replaced.find('\xE9'), 1, "\xEF\xBF\xBD");
    EXPECT_EQ(read("replaced.html"), replaced);
}
