// The image-map dialog's area commands: new shapes and copies, numeric coordinates, moving
// rows, link attributes through the host, removing the existing map, and the list's menu.
#include "ImgMapTestDialog.h"

#include "image_map/CoordStrings.h"
#include "image_map/ImgMapValueDlg.h"
#include "platform/windows/Input.h"
#include "platform/windows/Menu.h"

using namespace zyntest;

namespace {

class AreaCommands : public ImgMapDialogTest {
protected:
    // Four shape rows and the default row.
    void openFour(const char* mapTag = "<map name=m>") {
        // Area number i has the box 0,0,i+1,i+1 and the link i.html, so a row can be recognised by
        // either column after it has moved. A test can pass another opening tag with content
        // behind it, but the name must stay m to match usemap.
        open(std::string("<img src=photo.png usemap=#m>") + mapTag +
             "<area coords='0,0,1,1' href=0.html><area coords='0,0,2,2' href=1.html>"
             "<area coords='0,0,3,3' href=2.html><area coords='0,0,4,4' href=3.html></map>");
    }
    // Reads column 3, the link, from top to bottom. The default row has no link and shows up as a
    // final empty string.
    std::vector<std::string> links() {
        std::vector<std::string> out;
        for (int i = 0; i < dlg->GetList().GetItemCount(); ++i) out.push_back(dlg->GetList().GetItemText(i, 3).toUtf8());
        return out;
    }
    // Sends the command as a menu would. SendMessage returns after the handler has run, so the
    // list can be read straight away.
    void command(UINT id) { dlg->SendMessage(WM_COMMAND, id, 0); }
};

// Each command runs in a freshly opened dialog without a map, so the expected list is just the new
// row above the default row.
TEST_F(AreaCommands, NewShapesGoToTheTopSelectedWithTheDefaultLast) {
    struct Case {
        UINT command;
        int kind;
        const char* coords;
    } cases[] = {{CZynImgMap::kCommandNewRect, IMGMAP_KIND_RECT, "0,0,50,50"},
                 {CZynImgMap::kCommandNewCircle, IMGMAP_KIND_CIRCLE, "0,0,50,50"},
                 {CZynImgMap::kCommandNewPoly, IMGMAP_KIND_POLY, "0,0,50,0,50,50,0,50"}};
    for (const Case& c : cases) {
        open("<img src=photo.png>");
        command(c.command);
        ASSERT_EQ(rows(), (std::vector<std::string>{label(c.kind) + "|" + c.coords + "|||",
                                                    label(IMGMAP_KIND_DEFAULT) + "||||"}));
        EXPECT_EQ(selected(), 0);
        CString stored;
        // The store keeps a separate index for each kind, so the one new shape is at 0 of its own
        // kind. A circle is stored as its enclosing box, which is why its text has four numbers
        // like a rectangle's.
        if (c.kind == IMGMAP_KIND_RECT) theImgMapList.GetRectText(0, stored);
        else if (c.kind == IMGMAP_KIND_CIRCLE) theImgMapList.GetCircleText(0, stored);
        else theImgMapList.GetPolyText(0, stored);
        EXPECT_EQ(stored.toUtf8(), c.coords);
        EXPECT_TRUE(host.calls.empty());  // no link step follows
        dlg->DestroyWindow();
    }
}

// The picture is 300 wide, yet the polygon reaches x 319 and y 199, the last pixel of the canvas,
// so that the usual shift of the copy has no room.
TEST_F(AreaCommands, ACopyIsPlacedBesideItsOriginalWithoutItsLink) {
    open("<img src=photo.png usemap=#m><map name=m>"
         "<area shape=poly coords='315,195,319,195,319,199' href=a.html alt=A target=_top></map>");
    select(0);
    dlg->OnImgmapButtonCopy();
    ASSERT_EQ(dlg->GetList().GetItemCount(), 3);
    EXPECT_EQ(selected(), 0);
    const std::string row = rows()[0];
    EXPECT_EQ(row.substr(0, label(IMGMAP_KIND_POLY).size()), label(IMGMAP_KIND_POLY));
    // Columns 2, 3 and 4 are empty, which leaves just their three separators at the end: link, alt
    // text and target were not taken over. The moved coordinates are checked separately below,
    // where each number is 7 less than the original's, 315 becoming 308 and 195 becoming 188.
    EXPECT_EQ(row.substr(row.size() - 3), "|||");
    // Seven further right and down would leave the canvas (320 x 200 for this picture, its
    // height reduced, room for the scroll bar beside): the copy is taken back to touch it.
    EXPECT_EQ(dlg->GetList().GetItemText(0, 1), CString(u"308,188,312,188,312,192"));
    // The original stays in the store beside its copy. Together with the default row that makes
    // the three list rows.
    EXPECT_EQ(theImgMapList.GetPolyCount(), 2);
    // The default row is never copied.
    select(2);
    dlg->OnMenuitemCopy();
    EXPECT_EQ(dlg->GetList().GetItemCount(), 3);
}

TEST_F(AreaCommands, EditingCoordinatesReplacesTheStoredShapeOnlyOnOk) {
    open("<img src=photo.png usemap=#m><map name=m><area coords='1,2,30,40'></map>");
    select(0);
    // The answer has to be scripted before the command, because the value dialog opens and closes
    // inside the call.
    ZynScript::when(1576u).cancel();
    dlg->OnMenuitemEditpos();
    EXPECT_EQ(dlg->GetList().GetItemText(0, 1), CString(u"1,2,30,40"));
    EXPECT_EQ(selected(), 0);
    ZynScript::when(1576u).setText(21158, u"5").ok();
    dlg->OnMenuitemEditpos();
    // One field was typed into, so only the first number changes, from 1 to 5, and the other three
    // are carried over.
    EXPECT_EQ(dlg->GetList().GetItemText(0, 1), CString(u"5,2,30,40"));
    CString stored;
    theImgMapList.GetRectText(0, stored);
    EXPECT_EQ(stored, dlg->GetList().GetItemText(0, 1));
    // The edited shape takes the place of the old one; an added second rectangle would make this
    // 2.
    EXPECT_EQ(theImgMapList.GetRectCount(), 1);
}

TEST_F(AreaCommands, RowsMoveUpAndDownAboveTheDefaultRow) {
    openFour();
    select(2);
    // Swaps row 2 with row 3. The selection follows the moved area, which is why 3 is selected
    // afterwards and the next command acts on the same area.
    command(CZynImgMap::kCommandSendBackward);
    EXPECT_EQ(links(), (std::vector<std::string>{"0.html", "1.html", "3.html", "2.html", ""}));
    EXPECT_EQ(selected(), 3);
    command(CZynImgMap::kCommandSendBackward);  // the default row never moves
    EXPECT_EQ(links(), (std::vector<std::string>{"0.html", "1.html", "3.html", "2.html", ""}));
    select(0);
    command(CZynImgMap::kCommandBringForward);
    EXPECT_EQ(selected(), 0);
    // The spin control moves the same way.
    NMUPDOWN updown;
    // A hand-filled notification stands for a click on the arrows. A positive delta moves the row
    // down, so 0.html and 1.html change places.
    updown.hdr.hwndFrom = dlg->m_spin.m_hWnd;
    updown.hdr.idFrom = CZynImgMap::IDC_SPIN;
    updown.hdr.code = UDN_DELTAPOS;
    updown.iDelta = 1;
    dlg->SendMessage(WM_NOTIFY, CZynImgMap::IDC_SPIN, reinterpret_cast<LPARAM>(&updown));
    EXPECT_EQ(links(), (std::vector<std::string>{"1.html", "0.html", "3.html", "2.html", ""}));
    // Each row keeps its AREA through the moves.
    dlg->OnOK();
    ASSERT_TRUE(ended());
    NodeList areas = dlg->GetMapElement()->getChildElementsByName(u"AREA");
    // The four shapes and one AREA for the default row.
    ASSERT_EQ(areas.getLength(), 5);
    // The area that began as second, with the box 0,0,2,2, is now first. OK writes its corners as
    // two pairs with a space between them, unlike the commas in the page.
    EXPECT_EQ(attr(dynamic_cast<Element*>(areas.item(0)), u"COORDS"), "0,0 2,2");
}

// The stray text inside the MAP is what makes CanReorder false. The order must then hold even when
// the commands are sent directly and not through the disabled arrows.
TEST_F(AreaCommands, AMapWithForeignContentKeepsItsOrder) {
    openFour("<map name=m>stray text");
    ASSERT_FALSE(dlg->CanReorder());
    select(1);
    EXPECT_FALSE(dlg->m_spin.IsWindowEnabled());
    command(CZynImgMap::kCommandSendBackward);
    command(CZynImgMap::kCommandBringForward);
    EXPECT_EQ(links(), (std::vector<std::string>{"0.html", "1.html", "2.html", "3.html", ""}));
    // The menu still shows them enabled.
    ZynScript::steps().menuCancel();
    // The tracked menu stays readable after it closes, so its flags can be checked once the
    // scripted cancel has returned.
    dlg->trackPopupMenuForList(nullptr, TPM_RETURNCMD, 0, 0, dlg.get());
    const auto& shown = zynLastTrackedMenu().items;
    for (const auto& item : shown)
        if (item.id == CZynImgMap::kCommandBringForward || item.id == CZynImgMap::kCommandSendBackward) {
            EXPECT_EQ(item.flags & MF_GRAYED, 0u) << item.id;
        }
}

TEST_F(AreaCommands, TheListMenuIsMergedAfterTheCoordinatesCommand) {
    openFour();
    select(0);
    // The menu is tracked inside the notification below, so its answer must be queued beforehand.
    ZynScript::steps().menuPick(CZynImgMap::kCommandNewRect);
    NMHDR hdr{dlg->GetList().m_hWnd, CZynImgMap::IDC_LIST, NM_RCLICK};
    dlg->SendMessage(WM_NOTIFY, CZynImgMap::IDC_LIST, reinterpret_cast<LPARAM>(&hdr));
    const auto& items = zynLastTrackedMenu().items;
    size_t at = 0;
    while (at < items.size() && items[at].id != CZynImgMap::kCommandEditPos) ++at;
    // Guards the four indexes that follow, and also fails if the coordinates command was not
    // found, since at then equals the number of items.
    ASSERT_LT(at + 4, items.size());
    EXPECT_NE(items[at + 1].flags & MF_SEPARATOR, 0u);
    EXPECT_EQ(items[at + 2].id, CZynImgMap::kCommandCopy);
    EXPECT_EQ(items[at + 3].id, CZynImgMap::kCommandDelete);
    EXPECT_EQ(items[at + 4].id, CZynImgMap::kCommandConf);
    // Looks the flags up by command, so these checks do not depend on the place of an item in the
    // menu.
    auto flagsOf = [&](UINT id) {
        for (const auto& item : items)
            if (item.id == id) return item.flags;
        return ZYN_MENU_NO_ITEM;
    };
    EXPECT_EQ(flagsOf(CZynImgMap::kCommandCopy) & MF_GRAYED, 0u);
    EXPECT_EQ(flagsOf(CZynImgMap::kCommandEditPos) & MF_GRAYED, 0u);
    EXPECT_NE(flagsOf(CZynImgMap::kCommandBringForward) & MF_GRAYED, 0u);  // row 0
    EXPECT_EQ(flagsOf(CZynImgMap::kCommandSendBackward) & MF_GRAYED, 0u);
    EXPECT_EQ(zynLastTrackedMenu().picked, CZynImgMap::kCommandNewRect);

    // Shift+F10 on the default row: shape commands grayed, copy too.
    select(dlg->GetList().GetItemCount() - 1);
    ZynScript::steps().menuCancel();
    // A key message does not carry the state of Shift, so it is set apart from the message and
    // released again right after, before it can affect anything later.
    zynSetKeyDown(VK_SHIFT, true);
    dlg->GetList().SendMessage(WM_KEYDOWN, VK_F10, 0);
    zynSetKeyDown(VK_SHIFT, false);
    // A cancelled menu reports 0 as the picked command.
    EXPECT_EQ(zynLastTrackedMenu().picked, 0u);
    const auto& second = zynLastTrackedMenu().items;
    for (const auto& item : second)
        if (item.id == CZynImgMap::kCommandEditPos || item.id == CZynImgMap::kCommandCopy ||
            item.id == CZynImgMap::kCommandSendBackward) {
            EXPECT_NE(item.flags & MF_GRAYED, 0u) << item.id;
        }
}

// Plays the user's part in the element dialog: on answer 1 the element gets a link, on another
// answer it is left as it was. The base class records the call in both cases.
class LinkHost : public RecordingHost {
public:
    int openElementDialog(Element* e, CWnd* parent) override {
        int answer = RecordingHost::openElementDialog(e, parent);
        if (answer == 1) e->setAttribute(u"HREF", u"chosen.html");
        return answer;
    }
};

TEST_F(AreaCommands, LinkAttributesComeFromTheHostsDialog) {
    LinkHost linkHost;
    open("<img src=photo.png>");
    // open() has tied its dialog to the fixture's host. That dialog is dropped and a new one is
    // made on the same document with linkHost.
    dlg.reset();
    linkHost.document = doc.get();
    linkHost.absUrl = host.absUrl;
    dlg = std::make_unique<CZynImgMap>(img(), &linkHost, nullptr);
    ASSERT_TRUE(dlg->Create(CZynImgMap::IDD, nullptr));
    dlg->OnMenuitemNew(CZynImgMap::kCommandNewRect);
    // Cancelled: the AREA made for the row goes again.
    linkHost.elementDialogAnswer = 0;
    dlg->OnImgmapButtonConf();
    // The item data holds the pointer to the row's AREA element, and 0 means the row has none.
    EXPECT_EQ(dlg->GetList().GetItemData(0), 0u);
    EXPECT_EQ(dlg->GetList().GetItemText(0, 3), CString());
    // Accepted: the AREA is the row's, and the link its.
    linkHost.elementDialogAnswer = 1;
    dlg->OnMenuitemConf();
    auto* area = reinterpret_cast<Element*>(dlg->GetList().GetItemData(0));
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(dlg->GetList().GetItemText(0, 3), CString(u"chosen.html"));
    // The shape made before the link dialog keeps its coordinates when the AREA is attached.
    EXPECT_EQ(dlg->GetList().GetItemText(0, 1), CString(u"0,0,50,50"));
    EXPECT_EQ(dlg->GetCurTool(), IMGMAP_TOOL_SELECT);
    EXPECT_EQ(selected(), 0);
    // linkHost is a local variable and is gone before TearDown runs, so the dialog pointing at it
    // must end here.
    dlg->DestroyWindow();
    dlg.reset();
}

// The map holds three rectangles, one circle and one polygon, an AREA without a shape counting as
// a rectangle. Both answers empty the list and the store; they differ in whether the dialog stays
// open.
TEST_F(AreaCommands, RemovingTheClientMapEmptiesTheList) {
    for (int answer : {IDYES, IDNO}) {
        open("<img src=photo.png usemap=#m><map name=m><area coords='0,0,1,1'><area coords='0,0,2,2'>"
             "<area shape=circle coords='9,9,3'><area coords='0,0,4,4'><area shape=poly coords='1,1,5,1,5,5'></map>");
        EXPECT_TRUE(dlg->m_btnDelMap.IsWindowEnabled());
        // Two questions come up in turn: the scripted dialog is accepted, then the queued answer
        // goes to the message box.
        ZynScript::when(1369u).ok();
        ZynScript::ui().queueAnswer(answer);
        dlg->OnImgmapButtonDelmap();
        EXPECT_EQ(doc->getElementsByTagName(u"MAP").getLength(), 0);
        EXPECT_EQ(rows(), std::vector<std::string>{label(IMGMAP_KIND_DEFAULT) + "||||"});
        EXPECT_EQ(theImgMapList.GetRectCount() + theImgMapList.GetCircleCount() + theImgMapList.GetPolyCount(), 0);
        EXPECT_TRUE(dlg->GetMapName().IsEmpty());
        // Yes leaves the dialog open, which reads as -1, while No closes it as cancelled.
        EXPECT_EQ(dlg->GetModalResult(), answer == IDNO ? IDCANCEL : -1);
        dlg->DestroyWindow();
    }
}

// The image names its map by a relative path. Running the name handler without a change leaves the
// button enabled, and a full path to a different file disables it.
TEST_F(AreaCommands, TheRemovalButtonKnowsAServerMapByItsPath) {
    write(dir / "maps" / "m.map", "#%# Style:NCSA\r\nrect a.html 0,0 5,5\r\n");
    open("<img src=photo.png ismap mapfile='maps/m.map'>");
    EXPECT_TRUE(dlg->m_btnDelMap.IsWindowEnabled());
    dlg->OnChangeImgmapEditMapname();
    EXPECT_TRUE(dlg->m_btnDelMap.IsWindowEnabled());
    setName(CString::fromUtf8((dir / "maps" / "other.map").string()));
    dlg->OnChangeImgmapEditMapname();
    EXPECT_FALSE(dlg->m_btnDelMap.IsWindowEnabled());
}

TEST_F(AreaCommands, MenuSelectionReachesTheHostAndColumnsTheirChooser) {
    open("<img src=photo.png>");
    // The low word of the parameter carries the command and the high word the menu flags, here
    // none.
    dlg->SendMessage(WM_MENUSELECT, MAKEWPARAM(CZynImgMap::kCommandCopy, 0), 0);
    ASSERT_EQ(host.callNames(), std::vector<std::string>{"OnMenuSelect"});
    EXPECT_EQ(host.calls[0].text, CString(u"53380"));
    // The queued result sets the width of column 2 to 77, which is then read back from the list
    // itself.
    ZynScript::ui().queueDialog(IDOK, {{u"width2", u"77"}});
    command(CZynImgMap::kCommandChooseColumn);
    ASSERT_EQ(ZynScript::ui().dialogs().GetSize(), 1);
    EXPECT_EQ(ZynScript::ui().dialogs()[0].kind, CString(u"CZynListColumnAccUtil"));
    EXPECT_EQ(ZynScript::ui().dialogs()[0].in.at(u"count"), CString(u"5"));
    EXPECT_EQ(dlg->GetList().GetColumnWidth(2), 77);
}

// Both kinds of separator split the path. Without one the whole text is the name and the folder is
// empty. With a trailing separator the name is the whole path, while the folder loses the
// separator.
TEST(SplitFileName, NameAndFolder) {
    struct Case {
        const char16_t* path;
        const char16_t* name;
        const char16_t* folder;
    } cases[] = {{u"/a/b/map.map", u"map.map", u"/a/b"}, {u"c:\\maps\\m.map", u"m.map", u"c:\\maps"},
                 {u"map.map", u"map.map", u""},           {u"/a/b/", u"/a/b/", u"/a/b"}};
    for (const Case& c : cases) {
        CString folder;
        EXPECT_EQ(SplitFileName(c.path, folder), CString(c.name));
        EXPECT_EQ(folder, CString(c.folder));
    }
}

}  // namespace
