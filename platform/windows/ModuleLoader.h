// Finds and loads one of the library's run-time modules (the picture codec, the font engine,
// the hash and cipher module) once per process, on first use, so that a program that never
// needs one neither maps nor relocates the outside libraries it links. Each module exports one
// factory; the interface it answers is the caller's (a small abstract class with a number the
// build derives from the interface's header, see cmake/ZynModule.cmake). The module is looked
// for, with no setting at all, in the first of: for a program of the build tree the module
// was built in (the tests, zynedit run from the build), the program's own folder and the
// module as built there; then, for every program, the installed library folder beside the
// program's bin folder, the program's own library search path (the run path the installed
// package links into every program, read by the loader itself so that a program whose dlopen
// is interposed, as a sanitizer's is, still finds it) and the library folder the build was configured to
// install into (cmake/ZynModule.cmake hands those places to the loader's source). An
// installed program never looks into a build tree, even one still lying where it was built.
// A module that is missing, cannot be loaded or answers another interface leaves get() null:
// what needed it fails, the reason told once on stderr and kept in problem().
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

class ZynModuleLoader {
public:
    // Where one module is looked for.
    struct Places {
        const char* fileName;     // libzyn_..._.so
        const char* buildPath;    // the module as built in this tree ("" when unknown)
        const char* buildRoot;    // the build tree's top folder: its programs may use buildPath
        const char* fromBinDir;   // the install's module folder, relative to its bin folder
        const char* installDir;   // the install's module folder as configured ("" when unknown)
    };
    // Makes the module's object from its factory symbol; on failure answers null with the
    // reason in problem, having started nothing (the module is then unloaded again).
    using Make = void* (*)(void* factory, const std::string& path, std::string& problem);

    // failure: what fails without the module, for the message ("pictures cannot be read or
    // written").
    ZynModuleLoader(Places places, const char* factoryName, Make make, const char* failure);

    // The module's object, loaded on the first call (thread-safe); null when no usable module
    // was found.
    void* get();
    // Why get() answered null; empty while it answers an object or before it was asked.
    std::string problem();
    // The reason a Make gives when the module answers another interface: "<path>: <what>
    // interface <offered>, this library needs <needed>".
    static std::string otherInterface(const std::string& path, const char* what, int offered, int needed);

    // The files tried, in order, by a program whose own folder is exeFolder ("" when unknown)
    // and whose library search path (run path first) is searchPath.
    static std::vector<std::string> candidates(const Places& places, const std::string& exeFolder,
                                               const std::vector<std::string>& searchPath = {});

    // Tests only: from now on the module is looked for at path alone (empty: the usual
    // places), and the object found so far is forgotten (a loaded module stays loaded).
    void setOnlyPathForTesting(const std::string& path);

private:
    void* loadFirst(std::string& problem);
    void* load(const std::string& path, std::string& problem);

    Places places_;
    const char* factoryName_;
    Make make_;
    const char* failure_;
    std::atomic<void*> object_{nullptr};
    std::mutex mutex_;
    // Under mutex_.
    bool tried_ = false;
    std::string problem_;
    std::string onlyPath_;
};
