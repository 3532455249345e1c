// Run-time class information of the window layer's classes, which IsKindOf and dynamic
// creation read: each class names its base, from CCmdTarget down.
#pragma once

class CObject;

struct CRuntimeClass {
    const char* m_lpszClassName;
    const CRuntimeClass* m_pBaseClass;
    CObject* (*m_pfnCreateObject)();
    // Walks from this class up to the root and compares addresses, which works because each class
    // has one static record. A class counts as derived from itself.
    bool IsDerivedFrom(const CRuntimeClass* base) const {
        for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
            if (c == base) return true;
        return false;
    }
    // Null for a class set up with IMPLEMENT_DYNAMIC, which stores no factory.
    CObject* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
};

#define RUNTIME_CLASS(cls) (&cls::class##cls)

// Leaves the class in its public section, so members declared after it are public unless another
// access label follows.
#define DECLARE_DYNAMIC(cls)                                                          \
public:                                                                               \
    static const CRuntimeClass class##cls;                                            \
    const CRuntimeClass* GetRuntimeClass() const override { return &class##cls; }

#define DECLARE_DYNCREATE(cls) \
    DECLARE_DYNAMIC(cls)       \
    static CObject* CreateObject();

#define IMPLEMENT_DYNAMIC(cls, base) \
    const CRuntimeClass cls::class##cls = {#cls, RUNTIME_CLASS(base), nullptr};

// The class needs a constructor callable without arguments. The object comes from new, and the
// caller of CreateObject gets the pointer.
#define IMPLEMENT_DYNCREATE(cls, base)                                     \
    CObject* cls::CreateObject() { return new cls; }                       \
    const CRuntimeClass cls::class##cls = {#cls, RUNTIME_CLASS(base), &cls::CreateObject};
