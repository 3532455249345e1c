// A frame manager of the tests: frames with names and rectangles in frameset units, hit by
// point, painting a grey square into the context it is given and noting its mapping.
#pragma once

#include "platform/host/CZynCoreAdapterIF.h"
#include "platform/host/FrmManagerIF.h"
#include "platform/windows/CDC.h"

#include <vector>

namespace zyntest {

// Acts as the frame side of a host: FramesHost hands out a FakeFrames, which answers from its
// vector of FakeFrame by name, point or number. hitTest gives numbers from 1 and getFrame takes
// the same ones, so a hit can be passed straight on. draw and hitTest note what they were given.
// The frame pointers point into the vector, so fill it before asking for any.
struct FakeFrame : CFrmFrameIF {
    CString name;
    CRect rect;
    bool drawable = true;
    FakeFrame(const char16_t* n, CRect r, bool d = true) : name(n), rect(r), drawable(d) {}
    CString getName() override { return name; }
    bool isDrawable() override { return drawable; }
    void getRect(RECT* r, RECT* inner) override {
        *r = rect;
        *inner = rect;
    }
};

struct FakeFrames : CFrmManagerIF {
    static constexpr COLORREF kPaint = RGB(128, 128, 128);
    CRect frameset;
    std::vector<FakeFrame> frames;
    int draws = 0;
    int mapMode = 0;
    CSize viewportExt, windowExt;
    std::vector<CPoint> hits;

    void getFramesetRect(RECT* r) override { *r = frameset; }
    void draw(CDC* dc) override {
        ++draws;
        mapMode = dc->GetMapMode();
        viewportExt = dc->GetViewportExt();
        windowExt = dc->GetWindowExt();
        dc->FillSolidRect(0, 0, 20, 20, kPaint);  // logical units
    }
    CFrmFrameIF* findFrame(const CString& name) override {
        for (FakeFrame& f : frames)
            if (f.name == name) return &f;
        return nullptr;
    }
    // The point is noted before the level is looked at, so hits holds refused calls too. Where
    // rectangles overlap, the earlier frame wins.
    int hitTest(int x, int y, int level) override {
        hits.emplace_back(x, y);
        if (level != 0) return 0;
        for (size_t i = 0; i < frames.size(); ++i)
            if (frames[i].rect.PtInRect(CPoint(x, y))) return static_cast<int>(i) + 1;
        return 0;
    }
    // Zero, the miss of hitTest, and numbers past the end give null; 1 is frames[0].
    CFrmFrameIF* getFrame(int number) override {
        return number >= 1 && number <= static_cast<int>(frames.size()) ? &frames[static_cast<size_t>(number) - 1] : nullptr;
    }
    void getFrameNames(CStringArray& names) override {
        for (const FakeFrame& f : frames) names.Add(f.name);
    }
};

struct FramesHost : CZynCoreAdapterIF {
    CFrmManagerIF* frames = nullptr;
    CFrmManagerIF* getFrmManager() override { return frames; }
};

}  // namespace zyntest
