// Pictures of dialogs for people and for OCR: a window written as PNG into the test output
// folder (kept after the run), and the texts of its parts read back with Tesseract
// (tesseract-ocr with its Japanese and English data, installed by scripts/setup). Tests that
// read pictures skip cleanly where Tesseract is absent, as the browser checks do where
// Chromium is.
#pragma once

#include "platform/common/ChildProcess.h"
#include "platform/image/RasterPng.h"
#include "platform/image/WindowPng.h"
#include "platform/windows/PaintDC.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace zyntest {

inline std::filesystem::path testOutputDir() {
    std::filesystem::path dir(ZYN_TEST_OUTPUT_DIR);
    std::filesystem::create_directories(dir);
    return dir;
}

inline const char* tesseractProgram() { return "/usr/bin/tesseract"; }

// Why OCR cannot run here, or empty when it can.
inline std::string ocrMissing() {
    namespace fs = std::filesystem;
    if (!fs::exists(tesseractProgram())) return "tesseract is not installed";
    for (const char* dir : {"/usr/share/tesseract-ocr/5/tessdata", "/usr/share/tesseract-ocr/4.00/tessdata"})
        if (fs::exists(fs::path(dir) / "jpn.traineddata") && fs::exists(fs::path(dir) / "eng.traineddata")) return {};
    return "tesseract's Japanese or English data is not installed";
}

// Writes the window as <name>.png into the test output folder; the path, or empty on failure.
inline std::string writeDialogPng(CWnd* window, const std::string& name) {
    std::string path = (testOutputDir() / (name + ".png")).string();
    return ZynImage::writeWindowPng(window, CString::fromUtf8(path)) ? path : std::string();
}

// The picture a PNG holds (empty when it cannot be read).
inline ZynRaster readPng(const std::string& png) {
    std::ifstream in(png, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ZynRaster picture;
    if (!ZynImage::decodeRasterPng(bytes.data(), bytes.size(), picture)) return ZynRaster();
    return picture;
}

// Tesseract reading one part of a picture in the background: started by startOcr, its text
// taken by text() (which waits for it), with every blank taken out (Japanese comes back with
// blanks between characters); empty when it cannot run. The part is made grey (light text on
// a dark ground turned dark on light), given a margin and enlarged smoothly (four times by
// default), as the glyphs of a 12-pixel dialog font are small for OCR. psm: Tesseract's page
// segmentation, "7" for one line, "6" for a block of lines, "11" for text scattered over a
// whole dialog; languages: Tesseract's, "jpn" or "jpn+eng". lines() gives the lines read, each
// without its blanks.
class OcrJob {
public:
    OcrJob() = default;
    OcrJob(const OcrJob&) = delete;
    OcrJob& operator=(const OcrJob&) = delete;
    ~OcrJob() { text(); }

    bool start(const ZynRaster& picture, CRect part, const char* psm, int k, const char* languages = "jpn") {
        CRect inside;
        if (!inside.IntersectRect(part, picture.bounds())) return false;
        const int w = inside.Width(), h = inside.Height(), pad = 10;
        std::vector<double> grey(static_cast<std::size_t>(w) * h);
        double sum = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                COLORREF c = picture.at(inside.left + x, inside.top + y);
                double v = (GetRValue(c) * 30 + GetGValue(c) * 59 + GetBValue(c) * 11) / 100.0;
                grey[static_cast<std::size_t>(y) * w + x] = v;
                sum += v;
            }
        if (sum / grey.size() < 128)
            for (double& v : grey) v = 255 - v;
        const int W = w + 2 * pad, H = h + 2 * pad;
        auto at = [&](int x, int y) {
            x -= pad;
            y -= pad;
            if (x < 0 || y < 0 || x >= w || y >= h) return 255.0;
            return grey[static_cast<std::size_t>(y) * w + x];
        };
        ZynRaster large(W * k, H * k);
        for (int Y = 0; Y < H * k; ++Y)
            for (int X = 0; X < W * k; ++X) {
                double fx = (X + 0.5) / k - 0.5, fy = (Y + 0.5) / k - 0.5;
                int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
                double tx = fx - x0, ty = fy - y0;
                double v = (at(x0, y0) * (1 - tx) + at(x0 + 1, y0) * tx) * (1 - ty) + (at(x0, y0 + 1) * (1 - tx) + at(x0 + 1, y0 + 1) * tx) * ty;
                auto g = static_cast<BYTE>(std::clamp(static_cast<int>(v + 0.5), 0, 255));
                large.put(X, Y, RGB(g, g, g));
            }
        static int serial = 0;
        base_ = (testOutputDir() / ("ocr-" + std::to_string(::getpid()) + "-" + std::to_string(++serial))).string();
        if (!ZynImage::writeRasterPng(large, CString::fromUtf8(base_ + ".png"))) return false;
        // One thread each: the parts are small, and the machine's cores are shared.
        ::setenv("OMP_THREAD_LIMIT", "1", 0);
        started_ = tesseract_.start(CString::fromUtf8(tesseractProgram()),
                                    {CString::fromUtf8(base_ + ".png"), CString::fromUtf8(base_), u"-l", CString::fromUtf8(languages), u"--psm",
                                     CString::fromUtf8(psm)});
        return started_;
    }

    std::u16string text() {
        if (base_.empty()) return out_;
        if (started_ && tesseract_.wait(120000) == ZynChildProcess::EXITED && tesseract_.exitCode() == 0) {
            std::ifstream in(base_ + ".txt", std::ios::binary);
            std::string utf8((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const CString read = CString::fromUtf8(utf8);
            std::u16string line;
            for (char16_t c : read.str()) {
                if (c == u'\n' || c == u'\f') {
                    if (!line.empty()) lines_.push_back(line);
                    line.clear();
                } else if (c != u' ' && c != u'\r' && c != u'\t' && c != 0x3000) {
                    out_ += c;
                    line += c;
                }
            }
            if (!line.empty()) lines_.push_back(line);
        }
        started_ = false;
        std::error_code ec;
        std::filesystem::remove(base_ + ".png", ec);
        std::filesystem::remove(base_ + ".txt", ec);
        base_.clear();
        return out_;
    }

    std::vector<std::u16string> lines() {
        text();
        return lines_;
    }

private:
    ZynChildProcess tesseract_;
    std::string base_;
    bool started_ = false;
    std::u16string out_;
    std::vector<std::u16string> lines_;
};

// The line of text Tesseract reads in one part of a picture (a caption, a button, a label).
inline std::u16string ocrLine(const ZynRaster& picture, CRect part) {
    OcrJob job;
    job.start(picture, part, "7", 4);
    return job.text();
}

// Where a dialog's parts lie on its picture: its caption bar, and a control (a check box's
// or radio button's text beside its box; a push button inside its frame).
inline CRect captionPart(CWnd* dialog) {
    CRect window, client;
    dialog->GetWindowRect(&window);
    dialog->GetClientRect(&client);
    dialog->ClientToScreen(&client);
    return CRect(client.left - window.left, 4, client.right - window.left, client.top - window.top - 1);
}

inline CRect controlPart(CWnd* dialog, UINT id) {
    CWnd* control = dialog->GetDlgItem(static_cast<int>(id));
    if (!control) return CRect();
    CRect window, r;
    dialog->GetWindowRect(&window);
    control->GetWindowRect(&r);
    r.OffsetRect(-window.left, -window.top);
    DWORD kind = control->GetStyle() & 0xF;
    bool box = kind == 0x2 || kind == 0x3 || kind == 0x4 || kind == 0x5 || kind == 0x6 || kind == 0x9;
    if (box) r.left += 16;
    else r.DeflateRect(3, 3);
    return r;
}

}  // namespace zyntest

#define ZYN_REQUIRE_OCR()                                                              \
    do {                                                                               \
        if (std::string why = zyntest::ocrMissing(); !why.empty()) GTEST_SKIP() << why; \
    } while (0)
