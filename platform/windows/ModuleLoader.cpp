#include "platform/windows/ModuleLoader.h"

#include "platform/windows/Services.h"

#include <cstdio>
#include <vector>

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

namespace {

// The folders the dynamic loader searches for the program's own libraries: its run path as
// read from its dynamic section ($ORIGIN expanded), with the library path of the environment
// and the system's folders, in the loader's order. dlopen() of a bare name searches the run
// path of the object that calls it; where dlopen is interposed (a sanitizer's run-time library
// is then the caller) that is not the program's, so the loader tries these folders itself.
std::vector<std::string> programSearchPath() {
    std::vector<std::string> folders;
    void* program = ::dlopen(nullptr, RTLD_NOW | RTLD_NOLOAD);
    if (!program) return folders;
    Dl_serinfo size{};
    if (::dlinfo(program, RTLD_DI_SERINFOSIZE, &size) == 0 && size.dls_size >= sizeof(Dl_serinfo)) {
        std::vector<unsigned char> buffer(size.dls_size);
        auto* info = reinterpret_cast<Dl_serinfo*>(buffer.data());
        info->dls_size = size.dls_size;
        info->dls_cnt = size.dls_cnt;
        if (::dlinfo(program, RTLD_DI_SERINFOSIZE, info) == 0 && ::dlinfo(program, RTLD_DI_SERINFO, info) == 0)
            for (unsigned i = 0; i < info->dls_cnt; ++i)
                if (info->dls_serpath[i].dls_name && *info->dls_serpath[i].dls_name)
                    folders.push_back(info->dls_serpath[i].dls_name);
    }
    ::dlclose(program);
    return folders;
}

}  // namespace


ZynModuleLoader::ZynModuleLoader(Places places, const char* factoryName, Make make, const char* failure)
    : places_(places), factoryName_(factoryName), make_(make), failure_(failure) {}

void* ZynModuleLoader::load(const std::string& path, std::string& problem) {
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* why = ::dlerror();
        problem = why ? why : path + ": cannot be loaded";
        return nullptr;
    }
    void* factory = ::dlsym(module, factoryName_);
    if (!factory) {
        problem = path + ": not the module looked for (no " + factoryName_ + ")";
        ::dlclose(module);
        return nullptr;
    }
    void* object = make_(factory, path, problem);
    if (!object) {
        // A module that refuses has started nothing, so it can go.
        ::dlclose(module);
        return nullptr;
    }
    return object;  // the module stays loaded for the life of the process
}

std::vector<std::string> ZynModuleLoader::candidates(const Places& places, const std::string& exeFolder,
                                                     const std::vector<std::string>& searchPath) {
    std::vector<std::string> paths;
    const std::string name = places.fileName;
    const std::string root = places.buildRoot ? places.buildRoot : "";
    const bool inBuildTree = !exeFolder.empty() && !root.empty() &&
                             (exeFolder + "/").compare(0, root.size() + 1, root + "/") == 0;
    if (inBuildTree) {
        paths.push_back(exeFolder + "/" + name);
        if (*places.buildPath) paths.push_back(places.buildPath);
    }
    if (!exeFolder.empty()) paths.push_back(exeFolder + "/" + places.fromBinDir + "/" + name);
    for (const std::string& folder : searchPath) paths.push_back(folder + "/" + name);
    paths.push_back(name);  // a bare name: the caller's run path and the system's search
    if (*places.installDir) paths.push_back(std::string(places.installDir) + "/" + name);
    return paths;
}

void* ZynModuleLoader::loadFirst(std::string& problem) {
    const std::vector<std::string> paths =
        onlyPath_.empty() ? candidates(places_, ZynPlatform::programFolder(), programSearchPath()) : std::vector<std::string>{onlyPath_};
    std::string firstFailure;
    for (const std::string& path : paths) {
        const bool bare = path.find('/') == std::string::npos;
        if (!bare && ::access(path.c_str(), F_OK) != 0) continue;
        std::string why;
        if (void* object = load(path, why)) return object;
        // A bare name that fails was, in all likelihood, not found anywhere.
        if (!bare && firstFailure.empty()) firstFailure = why;
    }
    if (!firstFailure.empty())
        problem = firstFailure;
    else if (!onlyPath_.empty())
        problem = onlyPath_ + ": not found";
    else
        problem = std::string(places_.fileName) +
                  " found neither in the library folder of the install nor on the program's library path";
    return nullptr;
}

void* ZynModuleLoader::get() {
    if (void* object = object_.load(std::memory_order_acquire)) return object;
    std::lock_guard<std::mutex> lock(mutex_);
    if (tried_) return object_.load(std::memory_order_relaxed);
    tried_ = true;
    std::string why;
    void* object = loadFirst(why);
    if (!object) {
        problem_ = why;
        std::fprintf(stderr, "zynedit: %s: %s\n", failure_, why.c_str());
        return nullptr;
    }
    object_.store(object, std::memory_order_release);
    return object;
}

std::string ZynModuleLoader::problem() {
    std::lock_guard<std::mutex> lock(mutex_);
    return problem_;
}

void ZynModuleLoader::setOnlyPathForTesting(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    onlyPath_ = path;
    tried_ = false;
    problem_.clear();
    object_.store(nullptr, std::memory_order_release);
}

std::string ZynModuleLoader::otherInterface(const std::string& path, const char* what, int offered, int needed) {
    return path + ": " + what + " interface " + std::to_string(offered) + ", this library needs " +
           std::to_string(needed);
}
