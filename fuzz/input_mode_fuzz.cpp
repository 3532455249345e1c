// Feeds arbitrary text (UTF-8) to the input-mode META's content reader. Checks: a content
// read is written as a content that reads back as the same mode (in free layout with the
// same page size and parameters), and that content is written again unchanged; a page size set is read back.
#include "FuzzEntry.h"

#include "editing/InputModeMetaData.h"
#include "platform/windows/CString.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The parts of a written content ("mode; key=value; ...") in sorted order: the parameters
// come out of a map whose order may differ between two objects holding the same ones.
std::vector<std::u16string> partsOf(const std::u16string& content) {
    std::vector<std::u16string> parts;
    std::size_t at = 0;
    for (;;) {
        const std::size_t next = content.find(u"; ", at);
        parts.push_back(content.substr(at, next == std::u16string::npos ? next : next - at));
        if (next == std::u16string::npos) break;
        at = next + 2;
    }
    std::sort(parts.begin(), parts.end());
    return parts;
}

}  // namespace

ZYN_FUZZ_ENTRY(input_mode)(const uint8_t* data, size_t size) {
    if (size > 16384) return 0;
    const std::u16string text = zynUtf8ToUtf16(std::string_view(reinterpret_cast<const char*>(data), size));
    CInputModeMetaData first;
    if (!first.parse(text.c_str())) return 0;
    CString written;
    first.write(written);
    CInputModeMetaData second;
    if (!second.parse(written.GetString())) zynFuzzFail("a written content does not read");
    if (second.getMode() != first.getMode()) zynFuzzFail("a written content reads as another mode");
    // Only free layout writes its parameters: the other modes keep no page size.
    if (first.getMode() == InputMode::DOCINPUTMODE_FREELAYOUT &&
        (second.getPageWidth() != first.getPageWidth() || second.getPageHeight() != first.getPageHeight()))
        zynFuzzFail("a written content reads as another page size");
    CString again;
    second.write(again);
    if (partsOf(again.str()) != partsOf(written.str())) zynFuzzFail("a written content is not written back as read");

    // A page size set on what was read is written and read back.
    second.setMode(2);
    second.setPageWidth(640);
    second.setPageHeight(480);
    second.write(written);
    CInputModeMetaData third;
    if (!third.parse(written.GetString()) || third.getMode() != 2 || third.getPageWidth() != 640 ||
        third.getPageHeight() != 480)
        zynFuzzFail("a page size set does not read back");
    return 0;
}
