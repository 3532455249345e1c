// Loads each run-time module of the installed library (the picture codec, the font engine,
// the hash and cipher module) and prints where each stands: "<module>: loaded" or the reason
// the library gave. Exits 1 when any is missing.
#include "platform/common/CryptoLoader.h"
#include "platform/image/PictureCodecLoader.h"
#include "platform/windows/FontEngine.h"
#include "platform/windows/GdiObjects.h"

#include <cstdio>
#include <string>

namespace {

bool report(const char* module, bool loaded, const std::string& problem) {
    if (loaded)
        std::printf("%s: loaded\n", module);
    else
        std::printf("%s: not loaded: %s\n", module, problem.c_str());
    return loaded;
}

}  // namespace

int main() {
    // Each module is loaded before its problem is read: a call's arguments are evaluated in no
    // fixed order.
    const bool codec = ZynImage::pictureCodec() != nullptr;
    bool all = report("picture codec", codec, ZynImage::pictureCodecProblem());
    const bool crypto = ZynCrypto::crypto() != nullptr;
    all &= report("hash and cipher", crypto, ZynCrypto::cryptoProblem());
    LOGFONT font{};
    font.lfHeight = -12;
    ZynFonts::available(font);
    const std::string fontProblem = ZynFonts::moduleProblem();
    all &= report("font engine", fontProblem.empty(), fontProblem);
    return all ? 0 : 1;
}
