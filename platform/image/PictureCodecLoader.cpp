#include "platform/image/PictureCodecLoader.h"

#include "platform/image/PictureCodec.h"
#include "platform/image/picoImage.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <vector>

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

// Where the build put the module and where it installs it (platform/image/CMakeLists.txt).
#ifndef ZYN_IMAGE_MODULE_NAME
#define ZYN_IMAGE_MODULE_NAME "libzyn_image_magick.so"
#endif
#ifndef ZYN_IMAGE_MODULE_BUILD_PATH
#define ZYN_IMAGE_MODULE_BUILD_PATH ""
#endif
#ifndef ZYN_IMAGE_MODULE_FROM_BINDIR
#define ZYN_IMAGE_MODULE_FROM_BINDIR "../lib/zynedit"
#endif
#ifndef ZYN_IMAGE_MODULE_INSTALL_DIR
#define ZYN_IMAGE_MODULE_INSTALL_DIR ""
#endif

namespace ZynImage {

namespace {

std::mutex gMutex;
std::atomic<PictureCodec*> gCodec{nullptr};
// Under gMutex.
bool gTried = false;
std::string gProblem;
std::string gOnlyPath;

std::string executableFolder() {
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof(buffer));
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof(buffer)) return {};
    std::string path(buffer, static_cast<std::size_t>(n));
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::vector<std::string> candidates() {
    if (!gOnlyPath.empty()) return {gOnlyPath};
    const std::string name = ZYN_IMAGE_MODULE_NAME;
    const std::string exe = executableFolder();
    std::vector<std::string> paths;
    if (!exe.empty()) paths.push_back(exe + "/" + name);
    if (*ZYN_IMAGE_MODULE_BUILD_PATH) paths.push_back(ZYN_IMAGE_MODULE_BUILD_PATH);
    if (!exe.empty()) paths.push_back(exe + "/" ZYN_IMAGE_MODULE_FROM_BINDIR "/" + name);
    paths.push_back(name);  // a bare name: the program's run path and the system's search
    if (*ZYN_IMAGE_MODULE_INSTALL_DIR) paths.push_back(std::string(ZYN_IMAGE_MODULE_INSTALL_DIR "/") + name);
    return paths;
}

// The codec of the module at path, or null with the reason in problem.
PictureCodec* load(const std::string& path, std::string& problem) {
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* why = ::dlerror();
        problem = why ? why : path + ": cannot be loaded";
        return nullptr;
    }
    auto factory = reinterpret_cast<PictureCodecFactory>(::dlsym(module, kPictureCodecFactoryName));
    if (!factory) {
        problem = path + ": not a picture codec module (no " + kPictureCodecFactoryName + ")";
        ::dlclose(module);
        return nullptr;
    }
    const CodecLimits limits{picoImage::kMaxSide, picoImage::kMaxBytes};
    int offered = 0;
    PictureCodec* codec = factory(kPictureCodecInterface, &offered, &limits);
    if (!codec) {
        // A module of another interface starts nothing before refusing, so it can go.
        problem = path + ": picture codec interface " + std::to_string(offered) + ", this library needs " +
                  std::to_string(kPictureCodecInterface);
        ::dlclose(module);
        return nullptr;
    }
    return codec;  // the module stays loaded for the life of the process
}

PictureCodec* loadFirst(std::string& problem) {
    std::string firstFailure;
    for (const std::string& path : candidates()) {
        const bool bare = path.find('/') == std::string::npos;
        if (!bare && ::access(path.c_str(), F_OK) != 0) continue;
        std::string why;
        if (PictureCodec* codec = load(path, why)) return codec;
        // A bare name that fails was, in all likelihood, not found anywhere.
        if (!bare && firstFailure.empty()) firstFailure = why;
    }
    if (!firstFailure.empty())
        problem = firstFailure;
    else if (!gOnlyPath.empty())
        problem = gOnlyPath + ": not found";
    else
        problem = std::string(ZYN_IMAGE_MODULE_NAME) +
                  " found neither beside the program, nor in the build tree, nor in the library folder";
    return nullptr;
}

}  // namespace

PictureCodec* pictureCodec() {
    if (PictureCodec* codec = gCodec.load(std::memory_order_acquire)) return codec;
    std::lock_guard<std::mutex> lock(gMutex);
    if (gTried) return gCodec.load(std::memory_order_relaxed);
    gTried = true;
    std::string problem;
    PictureCodec* codec = loadFirst(problem);
    if (!codec) {
        gProblem = problem;
        std::fprintf(stderr, "zynedit: pictures cannot be read or written: %s\n", problem.c_str());
        return nullptr;
    }
    gCodec.store(codec, std::memory_order_release);
    return codec;
}

std::string pictureCodecProblem() {
    std::lock_guard<std::mutex> lock(gMutex);
    return gProblem;
}

void setPictureCodecModuleForTesting(const std::string& path) {
    std::lock_guard<std::mutex> lock(gMutex);
    gOnlyPath = path;
    gTried = false;
    gProblem.clear();
    gCodec.store(nullptr, std::memory_order_release);
}

}  // namespace ZynImage
