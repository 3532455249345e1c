/*
 * Hands out the picture codec through one ZynModuleLoader, which gets the module's name and
 * places, the factory's symbol name and makeCodec to turn that symbol into a codec. The three
 * public functions share this loader, so the problem text and the testing path belong to the same
 * search that pictureCodec() makes.
 */
#include "platform/image/PictureCodecLoader.h"

#include "platform/image/PictureCodec.h"
#include "platform/image/picoImage.h"
#include "platform/windows/ModuleLoader.h"

// Where the build put the module and where it installs it (cmake/ZynModule.cmake).
#ifndef ZYN_MODULE_NAME
#define ZYN_MODULE_NAME "libzyn_image_magick.so"
#define ZYN_MODULE_BUILD_PATH ""
#define ZYN_MODULE_BUILD_ROOT ""
#define ZYN_MODULE_FROM_BINDIR "../lib/zynedit"
#define ZYN_MODULE_INSTALL_DIR ""
#endif

namespace ZynImage {

namespace {

// Passes picoImage's own limits to the module, so both sides refuse the same sizes. The factory
// fills offered even when it answers null, which lets the message name both interface numbers.
void* makeCodec(void* symbol, const std::string& path, std::string& problem) {
    auto factory = reinterpret_cast<PictureCodecFactory>(symbol);
    const CodecLimits limits{picoImage::kMaxSide, picoImage::kMaxBytes};
    int offered = 0;
    PictureCodec* codec = factory(kPictureCodecInterface, &offered, &limits);
    if (!codec)
        problem = ZynModuleLoader::otherInterface(path, "picture codec", offered, kPictureCodecInterface);
    return codec;
}

// A function-local static: built on the first call, not at program start.
ZynModuleLoader& loader() {
    static ZynModuleLoader l({ZYN_MODULE_NAME, ZYN_MODULE_BUILD_PATH, ZYN_MODULE_BUILD_ROOT, ZYN_MODULE_FROM_BINDIR,
                              ZYN_MODULE_INSTALL_DIR},
                             kPictureCodecFactoryName, &makeCodec, "pictures cannot be read or written");
    return l;
}

}  // namespace

PictureCodec* pictureCodec() { return static_cast<PictureCodec*>(loader().get()); }

std::string pictureCodecProblem() { return loader().problem(); }

void setPictureCodecModuleForTesting(const std::string& path) { loader().setOnlyPathForTesting(path); }

}  // namespace ZynImage
