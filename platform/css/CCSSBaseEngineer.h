// The CSS library's engineer: a process-wide object that maps property names to the
// library's ids, holds the application's CSS adapter and the URL control, and carries the
// switch that makes managers read alternate style sheets too. It is absent until made
// (getInstance(true)) and removed again by destroyInstance() or a process-state reset.
#pragma once

#include "platform/windows/CString.h"

#include <memory>

class CCSSControl;

// What the application lets the CSS library do with files.
class CCSSZynAdapterIF {
public:
    virtual ~CCSSZynAdapterIF() = default;
    // May the style-sheet file at this path be changed? flags: none defined, pass 0.
    virtual bool canEditCssFile(const CString& /*path*/, int /*flags*/) { return true; }
};

class CCSSBaseEngineer {
public:
    // The engineer; with create, it is made when missing. Null without one.
    static CCSSBaseEngineer* getInstance(bool create = false);
    static void destroyInstance();

    ~CCSSBaseEngineer();
    CCSSBaseEngineer(const CCSSBaseEngineer&) = delete;
    CCSSBaseEngineer& operator=(const CCSSBaseEngineer&) = delete;

    // The library's id of a property name (case ignored), 0 when it has none.
    int GetPropertyId(const CString& name) const;
    CString GetPropertyName(int id) const;

    // The application's adapter (not owned), or null.
    CCSSZynAdapterIF* getAdapter() const { return adapter_; }
    void setAdapter(CCSSZynAdapterIF* adapter) { adapter_ = adapter; }

    // The URL control, owned by the engineer.
    CCSSControl* getControl() const { return control_.get(); }

    // When on, managers also read the style sheets that LINK elements name with
    // REL="alternate stylesheet" (on the next Update).
    bool getAlternateStyleSheet() const { return alternateStyleSheet_; }
    void setAlternateStyleSheet(bool on) { alternateStyleSheet_ = on; }

private:
    CCSSBaseEngineer();

    CCSSZynAdapterIF* adapter_ = nullptr;
    std::unique_ptr<CCSSControl> control_;
    bool alternateStyleSheet_ = false;
};
