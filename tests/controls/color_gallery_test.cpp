// The colour list and the gallery dialog: single selection by mouse and keys, the change
// message, the drawing of a set (swatch, picture from the cache, words, frames), and the
// dialog's theme list, opening selection and result.
#include "controls/ZynColorListCtrl.h"

#include "platform/common/VykCommon.h"
#include "platform/image/picoImage.h"
#include "platform/windows/Input.h"
#include "platform/windows/PaintDC.h"
#include "platform/windows/Resources.h"
#include "platform/windows/Script.h"
#include "platform/windows/Services.h"

#include "support/DialogProbe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Runs the colour list and the gallery dialog on a small gallery written to a temporary product
// root, then checks selection, posted messages, recorded drawing calls and the dialog's result.
// The list tests send mouse and key messages straight to the window; the dialog tests register
// their input with ZynScript before DoModal, which does not return until the dialog has ended.
// Sets are also numbered across themes: the first theme has five, 0 to 4, and the second two, 5
// and 6.
const char* const kGallery =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<colorgallery>\n"
    " <theme name=\"Basic\">\n"
    "  <color bgcolor=\"#FFFFFF\" text=\"#000000\" link=\"#0000FF\" vlink=\"#800080\" alink=\"#FF0000\"/>\n"
    "  <color bgcolor=\"#102030\" text=\"#FFFFFF\" link=\"#FFFF00\" vlink=\"#C0C0C0\" alink=\"#FF0000\""
    " background=\"tile.png\"/>\n"
    "  <color bgcolor=\"#EEEEEE\" text=\"#111111\" link=\"#2222AA\" vlink=\"#552255\" alink=\"#AA2222\""
    " background=\"missing.png\"/>\n"
    "  <color bgcolor=\"#ABCDEF\" text=\"#010101\" link=\"#020202\" vlink=\"#030303\" alink=\"#040404\"/>\n"
    "  <color bgcolor=\"#FEDCBA\" text=\"#010101\" link=\"#020202\" vlink=\"#030303\" alink=\"#040404\"/>\n"
    " </theme>\n"
    " <theme name=\"Second\">\n"
    "  <color bgcolor=\"#000000\" text=\"#FFFFFF\" link=\"#00FF00\" vlink=\"#008800\" alink=\"#FF00FF\"/>\n"
    "  <color bgcolor=\"#333333\" text=\"#CCCCCC\" link=\"#00FFFF\" vlink=\"#008888\" alink=\"#FF8800\"/>\n"
    " </theme>\n"
    "</colorgallery>\n";

struct GalleryFiles {
    fs::path dir;
    GalleryFiles() {
        // The process number in the name keeps test programs that run at the same time out of each
        // other's files.
        dir = fs::temp_directory_path() / ("zyn-gallery-" + std::to_string(::getpid()));
        fs::create_directories(dir / "folder14");
        std::ofstream(dir / "folder14" / "ColorGallery.xml") << kGallery;
        picoImage tile;
        std::vector<std::uint8_t> px(8 * 8 * 4, 0);
        // Four bytes make a pixel, in the order red, green, blue, alpha. Green and blue keep the
        // zero the vector was filled with.
        for (size_t i = 0; i < px.size(); i += 4) px[i] = px[i + 3] = 255;  // opaque red
        EXPECT_TRUE(tile.set_rgba(8, 8, px));
        EXPECT_GT(tile.write_png(CString::fromUtf8((dir / "folder14" / "tile.png").string()), nullptr), 0);
        CVykCommon::setProductRoot(CString::fromUtf8(dir.string()));
    }
    ~GalleryFiles() { fs::remove_all(dir); }
};

struct ColorListTest : testing::Test {
    // Has to stay the first member: its constructor writes the gallery and sets the product root
    // before db is constructed, and its destructor removes the files after list and db are gone.
    GalleryFiles files;
    CWnd top, notify;
    CZynColorGalleryDB db;
    CZynColorListCtrl list;
    void SetUp() override {
        CString error;
        ASSERT_TRUE(ZynResources::loadFile(CString::fromUtf8(ZYN_SOURCE_DIR "/resources/zynedit.xml"), &error));
        // Stops the test if the temporary gallery was not the one read, before any count or index
        // is built on it.
        ASSERT_EQ(db.GetThemeCount(), 2);
        ASSERT_TRUE(top.CreateEx(0, u"ZynWnd", u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 500, 400), nullptr, 0));
        ASSERT_TRUE(notify.CreateEx(0, u"ZynWnd", u"", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    }
    // The window comes first, then the database, then the sizes, then the theme, which is looked
    // up in that database. Items of 95 by 100 with margins of 5 take 100 across and 105 down, so
    // the default width of 350 holds three columns, and the five sets of theme 0 make a row of
    // three and a row of two.
    void make(int width = 350, int theme = 0) {
        ASSERT_TRUE(list.Create(0, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, width, 300), &top, 20973));
        ASSERT_TRUE(list.SetColorDB(&db));
        list.SetItemSize(95, 100);
        list.SetItemMargin(5, 5);
        ASSERT_TRUE(list.LoadTheme(theme));
        // Set after the theme is loaded, so nothing from the loading can reach notify and the
        // first count starts at zero.
        list.m_pNotifyWnd = &notify;
    }
    // Change messages posted to the notify window since the last call.
    int changes() {
        int n = 0;
        MSG m;
        // Both ends of the range are the change message, so other messages stay in the queue.
        // Removing what is found lets the next call start from zero.
        while (PeekMessage(&m, notify.m_hWnd, list.getChangeMessage(), list.getChangeMessage(), PM_REMOVE)) {
            // The message carries no data; whoever receives it has to ask the list for the
            // selection.
            EXPECT_EQ(m.wParam, 0u);
            EXPECT_EQ(m.lParam, 0);
            ++n;
        }
        return n;
    }
    // Sends a press and a release in client coordinates, past the message queue, so the selection
    // has settled on return. The release leaves MK_LBUTTON out, as the button is up by then.
    void click(int x, int y, UINT keys = 0) {
        list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELPARAM(x, y));
        list.SendMessage(WM_LBUTTONUP, keys, MAKELPARAM(x, y));
    }
};

}  // namespace

TEST_F(ColorListTest, ThemesAndTheDatabase) {
    // Refused before the list has a window, and make can still set a real database afterwards.
    EXPECT_FALSE(list.SetColorDB(nullptr));
    make();
    EXPECT_EQ(list.GetItemCount(), 5);
    EXPECT_FALSE(list.LoadTheme(2));
    EXPECT_FALSE(list.LoadTheme(-1));
    list.ChangeAllItems(1);
    EXPECT_EQ(list.GetItemCount(), 2);
    // Item data holds the number across themes: the first set of theme 1 follows the five of theme
    // 0 and is 5. GetTotalIndex adds the same way, 5 + 1 = 6, and GetIndex takes 6 apart again.
    EXPECT_EQ(list.GetItemData(0), 5);  // global indexes
    EXPECT_EQ(db.GetTotalIndex(1, 1), 6);
    int theme = -1;
    EXPECT_EQ(db.GetIndex(6, theme), 1);
    EXPECT_EQ(theme, 1);
    EXPECT_EQ(db.GetTotalIndex(0, -1), -1);
    CZynColorGalleryDB::ColorGalleryData data;
    // Seven is the number of sets, one past the last valid index.
    EXPECT_FALSE(db.GetColorData(7, data));
    ASSERT_TRUE(db.GetColorData(1, data));
    EXPECT_EQ(data.background, CString::fromUtf8((files.dir / "folder14" / "tile.png").string()));
    data.text.text = u"#ffffff";  // a colour written in other case is the same colour
    EXPECT_EQ(db.GetDataIndex(data), 1);
}

TEST_F(ColorListTest, ClicksKeepOneSelectionAndTellTheNotifyWindowOnce) {
    make();
    // With columns 100 apart and rows 105 apart, (150, 10) lies in the second column of the first
    // row, item 1, and (10, 150) in the first column of the second row, item 3. x = 320 is right
    // of the third column, and such a click clears the selection. The rows build on each other:
    // the fourth posts nothing because item 4 is selected already.
    struct Case {
        const char* name;
        int x, y;
        UINT keys;
        int selected, posted;
    } cases[] = {
        {"plain click", 150, 10, 0, 1, 1},
        {"shift-click acts as a plain click", 10, 150, MK_SHIFT, 3, 1},
        {"ctrl-click acts as a plain click", 150, 150, MK_CONTROL, 4, 1},
        {"the same item again", 150, 150, 0, 4, 0},
        {"outside every item", 320, 10, 0, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        click(c.x, c.y, c.keys);
        EXPECT_EQ(list.GetSelectedItem(), c.selected);
        EXPECT_EQ(changes(), c.posted);
    }
    EXPECT_EQ(CWnd::GetFocus(), &list);
    list.SetSelectedItem(2);
    EXPECT_EQ(changes(), 1);
    // Clearing by call posts nothing, whereas the click outside every item, above, cleared the
    // selection and did post.
    list.SetSelectedItem(-1);
    EXPECT_EQ(list.GetSelectedItem(), -1);
    EXPECT_EQ(changes(), 0);
}

TEST_F(ColorListTest, ArrowKeysStayInsideTheGrid) {
    make();  // 5 items in 3 columns: a short last row
    // The grid is 0 1 2 over 3 4. Up and Down move by three: 1 goes to 4 and back, while 2 would
    // need an item 5 and stays. Left and Right stop at the ends of a row instead of passing to the
    // next one.
    struct Case {
        const char* name;
        int from;
        UINT key;
        int to;
    } cases[] = {
        {"right", 0, VK_RIGHT, 1},         {"right at a row's end", 2, VK_RIGHT, 2},
        {"right on the last item", 4, VK_RIGHT, 4}, {"left at a row's start", 3, VK_LEFT, 3},
        {"left", 4, VK_LEFT, 3},           {"up in the first row", 1, VK_UP, 1},
        {"up", 4, VK_UP, 1},               {"down where an item is below", 1, VK_DOWN, 4},
        {"down where none is below", 2, VK_DOWN, 2}, {"down in the last row", 3, VK_DOWN, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list.SetSelectedItem(c.from);
        // Throws away the message of the SetSelectedItem before it, so that the count below is
        // that of the key alone.
        changes();
        list.SendMessage(WM_KEYDOWN, c.key);
        EXPECT_EQ(list.GetSelectedItem(), c.to);
        EXPECT_EQ(changes(), c.to != c.from ? 1 : 0);
    }
}

TEST_F(ColorListTest, ANarrowListIgnoresTheArrowKeys) {
    // At 90 the list is narrower than one item of 95, so no column fits. The key has no grid to
    // move in, and the click at (10, 10) hits no item and clears the selection.
    make(90);
    list.SetSelectedItem(1);
    list.SendMessage(WM_KEYDOWN, VK_LEFT);
    EXPECT_EQ(list.GetSelectedItem(), 1);
    click(10, 10);
    EXPECT_EQ(list.GetSelectedItem(), -1);
}

TEST_F(ColorListTest, DrawingASet) {
    make();
    ZynRaster raster(120, 120);
    CDC dc(raster);
    const RECT rect{10, 10, 105, 110};
    CZynListCtrlCustom::Item item;
    // Draws one hand-made item with everything marked as pending. The mask is set anew each time
    // because drawItem draws only what it marks, and old calls are cleared so that the counts
    // belong to this draw.
    auto draw = [&](int data, UINT state) {
        raster.clearCalls();
        item.data = data;
        item.state = state;
        item.redrawMask = CZynListCtrlCustom::kRedrawAll;
        list.drawItem(&dc, &rect, 0, &item);
    };

    draw(0, 0);  // unselected, no picture
    ASSERT_EQ(raster.callsNamed("FillSolidRect").size(), 1u);
    // The swatch lies three pixels inside the rectangle on each side: 10 + 3 = 13, 105 - 3 = 102
    // and 110 - 3 = 107. The last number is the set's background colour.
    EXPECT_EQ(raster.callsNamed("FillSolidRect")[0].args, (std::vector<long>{13, 13, 102, 107, 0xFFFFFF}));
    EXPECT_TRUE(raster.callsNamed("DrawRgba").empty());
    const auto words = raster.callsNamed("TextOut");
    ASSERT_EQ(words.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(words[i].text, ZynResources::getString(2202 + i).str());
        // The first word starts five pixels inside the swatch, at 18, and each further one 20
        // lower: 18, 38, 58, 78.
        EXPECT_EQ(words[i].args[0], 18);
        EXPECT_EQ(words[i].args[1], 18 + 20 * i);
    }
    EXPECT_EQ(raster.pixel(10, 10), RGB(0, 0, 0));        // the black line
    EXPECT_EQ(raster.pixel(11, 11), RGB(255, 255, 255));  // the white frame under it
    EXPECT_EQ(raster.pixel(12, 60), RGB(255, 255, 255));

    draw(3, CZynListCtrlCustom::kStateSelected);  // selected, the list without the focus
    // Selected, the three frame pixels take one colour, so x = 12 is still frame and x = 13
    // already swatch. Unselected, they were one black and two white.
    EXPECT_EQ(raster.pixel(10, 10), 0xC86464u);
    EXPECT_EQ(raster.pixel(12, 60), 0xC86464u);
    // A COLORREF keeps red in its lowest byte, so the set's #ABCDEF reads as 0xEFCDAB.
    EXPECT_EQ(raster.pixel(13, 60), 0xEFCDABu);  // the swatch
    // The focus changes the frame colour and nothing in the item does, so the list has to be asked
    // for it while drawing.
    list.SetFocus();
    draw(3, CZynListCtrlCustom::kStateSelected);
    EXPECT_EQ(raster.pixel(10, 10), 0x780000u);

    // Nothing pending: nothing drawn.
    raster.clearCalls();
    item.redrawMask = 0;
    list.drawItem(&dc, &rect, 0, &item);
    EXPECT_TRUE(raster.calls().empty());
}

TEST_F(ColorListTest, BackgroundPicturesComeFromTheCache) {
    make();
    ZynRaster raster(120, 120);
    CDC dc(raster);
    const RECT rect{0, 0, 95, 100};
    CZynListCtrlCustom::Item item;
    // Set 1 is the one whose background is tile.png, the file that exists.
    item.data = 1;
    item.redrawMask = CZynListCtrlCustom::kRedrawAll;
    list.drawItem(&dc, &rect, 1, &item);
    const size_t tiles = raster.callsNamed("DrawRgba").size();
    // Three pixels of frame on each side leave 89 by 94. Eleven tiles cover 88 pixels, so a
    // twelfth, partly used, is needed both across and down.
    EXPECT_EQ(tiles, 12u * 12u);  // 8-pixel tiles over 89 x 94
    EXPECT_EQ(raster.pixel(3, 3), RGB(255, 0, 0));

    // Read once per theme load: the file's end does not stop the drawing.
    fs::remove(files.dir / "folder14" / "tile.png");
    raster.clearCalls();
    item.redrawMask = CZynListCtrlCustom::kRedrawAll;
    list.drawItem(&dc, &rect, 1, &item);
    EXPECT_EQ(raster.callsNamed("DrawRgba").size(), tiles);
    list.ChangeAllItems(0);  // a new load reads again, and finds nothing
    raster.clearCalls();
    item.redrawMask = CZynListCtrlCustom::kRedrawAll;
    list.drawItem(&dc, &rect, 1, &item);
    EXPECT_TRUE(raster.callsNamed("DrawRgba").empty());
    // The swatch is still filled: a picture that cannot be read costs the picture and not the
    // colour.
    EXPECT_EQ(raster.callsNamed("FillSolidRect").size(), 1u);

    // An unreadable picture: the colour alone.
    raster.clearCalls();
    item.data = 2;
    item.redrawMask = CZynListCtrlCustom::kRedrawAll;
    list.drawItem(&dc, &rect, 2, &item);
    EXPECT_TRUE(raster.callsNamed("DrawRgba").empty());
    EXPECT_EQ(raster.callsNamed("TextOut").size(), 4u);
}

namespace {
struct GalleryProbe : CZynColorGalleryDlg {
    using CZynColorGalleryDlg::CZynColorGalleryDlg;
    // Neither a valid index nor the -1 for no selection, so a value of -2 shows that the opening
    // was not reached.
    int themeAtOpen = -2, itemAtOpen = -2;
    bool gridMade = false;
    BOOL OnInitDialog() override {
        // The base class fills the lists and makes the opening selection, so it has to run before
        // they are read. Reading here, and not after DoModal, catches the state before any
        // scripted step changes it.
        BOOL r = CZynColorGalleryDlg::OnInitDialog();
        themeAtOpen = themeList_.GetCurSel();
        itemAtOpen = colorList_.GetSelectedItem();
        // The control found under the grid's number must be the dialog's own list object, and wide
        // enough for at least one column.
        gridMade = GetDlgItem(kGridId) == &colorList_ && colorList_.GetColumns() > 0;
        return r;
    }
};

CZynColorGalleryDB::ColorGalleryData colours(const char16_t* bg, const char16_t* text, const char16_t* link,
                                             const char16_t* vlink, const char16_t* alink) {
    // The theme name is left unset, so the dialog has to recognise a set by its colours.
    CZynColorGalleryDB::ColorGalleryData d;
    d.bgcolor = CZynColorGalleryDB::makeColor(bg);
    d.text = CZynColorGalleryDB::makeColor(text);
    d.link = CZynColorGalleryDB::makeColor(link);
    d.vlink = CZynColorGalleryDB::makeColor(vlink);
    d.alink = CZynColorGalleryDB::makeColor(alink);
    return d;
}
}  // namespace

TEST_F(ColorListTest, GalleryOpensOnThePagesSetAndAnswersTheChosenOne) {
    GalleryProbe dlg;
    // These are the colours of the second set of the second theme, hence 1 and 1 below. The text
    // colour is written in small letters here and in capitals in the gallery, and still matches.
    dlg.m_result = colours(u"#333333", u"#cccccc", u"#00FFFF", u"#008888", u"#FF8800");
    ZynScript::when(CZynColorGalleryDlg::IDD).ok();
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(dlg.gridMade);
    EXPECT_EQ(dlg.themeAtOpen, 1);
    EXPECT_EQ(dlg.itemAtOpen, 1);
    EXPECT_EQ(dlg.m_result.bgcolor.text, u"#333333");
    EXPECT_EQ(dlg.m_result.themeName, u"Second");

    // Colours of no set: theme 0 and its first set; picking a theme selects its first set.
    GalleryProbe other;
    other.m_result = colours(u"red", u"red", u"red", u"red", u"red");
    ZynScript::when(CZynColorGalleryDlg::IDD).pick(CZynColorGalleryDlg::kThemeListId, 1).ok();
    ASSERT_EQ(other.DoModal(), IDOK);
    EXPECT_EQ(other.themeAtOpen, 0);
    EXPECT_EQ(other.itemAtOpen, 0);
    EXPECT_EQ(other.m_result.bgcolor.text, u"#000000");
    EXPECT_EQ(other.m_result.themeName, u"Second");
    // A step the dialog could not carry out would be left over here, and the result above might
    // then be right by chance.
    EXPECT_EQ(ZynScript::unapplied().GetSize(), 0);
}

// As a person sees it: the grid's sets fit its width and height, so it shows no bar (no
// empty track under the grid); the theme list, short, shows neither of its bars.
TEST_F(ColorListTest, GalleryShowsOnlyTheScrollBarsWithSomethingToScroll) {
    zyntest::Probed<CZynColorGalleryDlg> dlg;
    DWORD grid = 0, themes = 0;
    ZynRaster picture;
    CRect gridPlace;
    // The windows are gone once DoModal returns, so styles, picture and position are copied out
    // just before OK.
    dlg.beforeOk = [&](CZynColorGalleryDlg& d) {
        grid = d.colorList().GetStyle();
        themes = d.GetDlgItem(CZynColorGalleryDlg::kThemeListId)->GetStyle();
        picture = zynRenderWindowPicture(&d);
        CRect window;
        d.GetWindowRect(&window);
        d.colorList().GetWindowRect(&gridPlace);
        // GetWindowRect gives screen coordinates, while the picture starts at the dialog's own
        // corner.
        gridPlace.OffsetRect(-window.left, -window.top);
    };
    ZynScript::when(CZynColorGalleryDlg::IDD).ok();
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_FALSE(grid & (WS_HSCROLL | WS_VSCROLL));
    EXPECT_FALSE(themes & (WS_HSCROLL | WS_VSCROLL));
    // No track across the bottom of the grid.
    CRect bottom(gridPlace.left, gridPlace.bottom - GetSystemMetrics(SM_CYHSCROLL) - 2, gridPlace.right - GetSystemMetrics(SM_CXVSCROLL) - 2, gridPlace.bottom);
    // One row of pixels is the limit: a few stray pixels of this grey pass, but a track, several
    // rows high, would go over it.
    EXPECT_LT(picture.countPixels(RGB(224, 224, 224), &bottom), bottom.Width()) << "no horizontal track";
}

// A double click on a set chooses it and ends the dialog, as a click and OK do.
TEST_F(ColorListTest, GalleryADoubleClickOnASetChoosesIt) {
    CRect second;
    {
        CZynColorGalleryDlg shown;
        ASSERT_TRUE(shown.Create(CZynColorGalleryDlg::IDD));
        // Opens the dialog once without a modal loop just to learn where item 1 lies. The block
        // ends before the dialog under test is opened.
        ASSERT_TRUE(shown.colorList().GetItemRect(1, &second));
        shown.DestroyWindow();
    }
    GalleryProbe dlg;
    dlg.m_result = colours(u"red", u"red", u"red", u"red", u"red");
    // Picking the theme alone would select its first set, #000000; the double click moves on to
    // the second, #333333. The script has no OK step, so IDOK can come only from the double click.
    ZynScript::when(CZynColorGalleryDlg::IDD).pick(CZynColorGalleryDlg::kThemeListId, 1).doubleClickIn(CZynColorGalleryDlg::kGridId, second.CenterPoint());
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_result.bgcolor.text, u"#333333");
    EXPECT_EQ(dlg.m_result.themeName, u"Second");
    EXPECT_EQ(ZynScript::unapplied().GetSize(), 0);
}

TEST_F(ColorListTest, GalleryCancelAndOkWithoutASetLeaveTheResult) {
    GalleryProbe cancelled;
    cancelled.m_result = colours(u"red", u"", u"", u"", u"");
    // The pick changes the selection inside the dialog, but m_result is not touched when it is
    // cancelled.
    ZynScript::when(CZynColorGalleryDlg::IDD).pick(CZynColorGalleryDlg::kThemeListId, 1).cancel();
    ASSERT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(cancelled.m_result.bgcolor.text, u"red");

    GalleryProbe none;
    none.m_result = colours(u"red", u"", u"", u"", u"");
    // A click beside the last item of the grid leaves no set selected.
    ZynScript::when(CZynColorGalleryDlg::IDD).clickIn(CZynColorGalleryDlg::kGridId, CPoint(250, 150)).ok();
    // The answer is IDOK although no set was chosen, so a caller learns that from the unchanged
    // result and not from the return value.
    ASSERT_EQ(none.DoModal(), IDOK);
    EXPECT_EQ(none.m_result.bgcolor.text, u"red");
    EXPECT_EQ(ZynScript::unapplied().GetSize(), 0);
}

// Tab goes through the dialog as it is laid out: the themes, the grid of sets beside them,
// then OK and Cancel; Shift+Tab goes back the same way.
TEST_F(ColorListTest, TabFollowsTheDialogsLayout) {
    // A command number the probe handles itself: wherever the script sends it, the control that
    // has the focus at that moment is noted, and other commands go on to the dialog.
    constexpr UINT probe = 40001;
    struct TabProbe : CZynColorGalleryDlg {
        std::vector<int> focus;
        BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
            if (LOWORD(wParam) != probe) return CZynColorGalleryDlg::OnCommand(wParam, lParam);
            CWnd* f = CWnd::GetFocus();
            focus.push_back(f ? f->GetDlgCtrlID() : 0);
            return TRUE;
        }
    } dlg;
    // Three Tabs lead from the themes over grid and OK to Cancel, with a note at each stop. Two
    // Shift+Tabs then pass OK and end on the grid, noted once, which makes five entries.
    ZynScript::when(CZynColorGalleryDlg::IDD)
        .command(probe)
        .key(VK_TAB).command(probe)
        .key(VK_TAB).command(probe)
        .key(VK_TAB).command(probe)
        .key(VK_TAB, ZYN_SHIFT).key(VK_TAB, ZYN_SHIFT).command(probe)
        .cancel();
    ASSERT_EQ(dlg.DoModal(), IDCANCEL);
    const int themes = CZynColorGalleryDlg::kThemeListId, grid = CZynColorGalleryDlg::kGridId;
    EXPECT_EQ(dlg.focus, (std::vector<int>{themes, grid, IDOK, IDCANCEL, grid}));
    EXPECT_TRUE(ZynScript::unapplied().IsEmpty());
    // The script is shared between tests, so nothing of it is carried into the next.
    ZynScript::clear();
}
