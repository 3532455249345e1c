// The CSS library's file manager: the process-wide record of the manager of the page the
// user works on, for callers that are given none. It is absent until made (Instance(true))
// and removed by destroyInstance() or a process-state reset. Callers hold it for the
// duration of a call with AddRef and Release; it lives on while the process holds it.
#pragma once

class CCSSDataManager;

class CCSSFileManager {
public:
    // The file manager; with create, it is made when missing. Null without one.
    static CCSSFileManager* Instance(bool create = false);
    static void destroyInstance();

    void AddRef() { ++refs_; }
    void Release() {
        if (refs_ > 0) --refs_;
    }
    int GetRefCount() const { return refs_; }

    // The manager of the active page (not owned), or null.
    CCSSDataManager* GetCurrentObject() const { return current_; }
    void SetCurrentObject(CCSSDataManager* manager) { current_ = manager; }
    // A manager going away is forgotten.
    void forget(const CCSSDataManager* manager) {
        if (current_ == manager) current_ = nullptr;
    }

private:
    CCSSFileManager() = default;
    CCSSDataManager* current_ = nullptr;
    int refs_ = 0;
};
