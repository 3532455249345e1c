/*
 * Turns a theme catalogue file into a list of genres that own their selections, then hands both
 * out through cursors kept in the object. Each constructor goes through read, which leaves the
 * list empty when the path is empty or the file cannot be read or parsed. Genre and selection
 * walks have one cursor each, so two walks of the same kind on one object disturb each other.
 * Pointers handed out belong to the catalogue and end with it. The default path comes from a
 * process-wide setting that setCatalogPath changes.
 */
#include "platform/scriptdata/CZynThemeXmlData.h"

#include "platform/common/VykCommon.h"
#include "platform/files/WholeFileRead.h"
#include "platform/windows/ProcessState.h"

#include <pugixml.hpp>

namespace {

// 4 * 1,048,576 = 4,194,304 bytes, the limit handed to zynReadWholeFile.
constexpr std::size_t kMaxCatalogSize = 4u << 20;

// The local static is built on first use, so it does not depend on the order in which other
// statics are set up.
CString& catalogSetting() {
    static CString path;
    return path;
}

void resetCatalogSetting() { catalogSetting().Empty(); }

CString attr(const pugi::xml_node& node, const char* name) {
    return CString::fromUtf8(node.attribute(name).as_string());
}

}  // namespace

// The destructor deletes the selections, so a copy needs its own; sharing the pointers would
// delete them twice. A field added to the class must be added here and in operator=.
CZynThemeXmlData::CGenre::CGenre(const CGenre& other)
    : CObject(),
      name(other.name),
      folderPath(other.folderPath),
      text3(other.text3),
      text4(other.text4),
      text5(other.text5),
      text6(other.text6),
      text7(other.text7),
      text8(other.text8),
      text9(other.text9),
      marker(other.marker) {
    copySelections(other);
}

CZynThemeXmlData::CGenre& CZynThemeXmlData::CGenre::operator=(const CGenre& other) {
    // Without this test a self-assignment would delete the selections before copying them.
    if (this == &other) return *this;
    name = other.name;
    folderPath = other.folderPath;
    text3 = other.text3;
    text4 = other.text4;
    text5 = other.text5;
    text6 = other.text6;
    text7 = other.text7;
    text8 = other.text8;
    text9 = other.text9;
    marker = other.marker;
    // copySelections appends, so the old entries must go first or both sets would stay.
    clearSelections();
    copySelections(other);
    return *this;
}

CZynThemeXmlData::CGenre::~CGenre() { clearSelections(); }

void CZynThemeXmlData::CGenre::copySelections(const CGenre& other) {
    for (POSITION p = other.selections.GetHeadPosition(); p;)
        selections.AddTail(new CSelection(*static_cast<CSelection*>(other.selections.GetNext(p))));
}

void CZynThemeXmlData::CGenre::clearSelections() {
    // GetNext moves p on before the object is deleted; RemoveAll then drops the pointers, which
    // are dangling by now.
    for (POSITION p = selections.GetHeadPosition(); p;) delete static_cast<CSelection*>(selections.GetNext(p));
    selections.RemoveAll();
}

CString CZynThemeXmlData::catalogPath() {
    if (!catalogSetting().IsEmpty()) return catalogSetting();
    // No separator is added, so the folder has to end with one. An empty result makes read return
    // at once.
    CString folder = CVykCommon::getProductFolder(15, 0);
    return folder.IsEmpty() ? CString() : folder + u"theme.xml";
}

void CZynThemeXmlData::setCatalogPath(const CString& path) {
    // The setting reaches catalogues default-constructed from now on; those already read keep
    // their content.
    ZynProcessState::registerReset(&resetCatalogSetting);
    catalogSetting() = path;
}

CZynThemeXmlData::CZynThemeXmlData() { read(catalogPath()); }

CZynThemeXmlData::CZynThemeXmlData(const CString& path) { read(path); }

CZynThemeXmlData::~CZynThemeXmlData() {
    for (POSITION p = genres_.GetHeadPosition(); p;) delete static_cast<CGenre*>(genres_.GetNext(p));
}

void CZynThemeXmlData::read(const CString& path) {
    if (path.IsEmpty()) return;
    std::string bytes;
    if (zynReadWholeFile(path, kMaxCatalogSize, bytes) != ZynReadResult::Ok) return;
    pugi::xml_document doc;
    // No DTD and no entities beyond XML's own: nothing outside the file is read.
    if (!doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default & ~pugi::parse_doctype)) return;
    // The root element's name is not checked, and a document without one gives no iterations.
    for (pugi::xml_node g : doc.document_element().children("genre")) {
        auto* genre = new CGenre;
        genre->name = attr(g, "name");
        genre->folderPath = attr(g, "folder");
        genre->text3 = attr(g, "text3");
        genre->text4 = attr(g, "text4");
        genre->text5 = attr(g, "text5");
        genre->text6 = attr(g, "text6");
        genre->text7 = attr(g, "text7");
        genre->text8 = attr(g, "text8");
        genre->text9 = attr(g, "text9");
        genre->marker = g.attribute("marker").as_uint(0);
        for (pugi::xml_node s : g.children("selection")) {
            auto* sel = new CSelection;
            sel->name = attr(s, "name");
            sel->themeId = attr(s, "themeId");
            sel->cssPath = attr(s, "cssPath");
            sel->listText = attr(s, "listText");
            sel->text5 = attr(s, "text5");
            sel->buttonDir = attr(s, "buttonDir");
            sel->logoDir = attr(s, "logoDir");
            sel->buttonMif = attr(s, "buttonMif");
            sel->logoMif = attr(s, "logoMif");
            genre->selections.AddTail(sel);
        }
        genres_.AddTail(genre);
    }
}

// The cursor stays one step ahead: with genres A and B this returns A and leaves it on B; the next
// call returns B and leaves null, after which GetNextGenre keeps returning null.
CZynThemeXmlData::CGenre* CZynThemeXmlData::GetHeadGenre() {
    genreAt_ = genres_.GetHeadPosition();
    return GetNextGenre();
}

CZynThemeXmlData::CGenre* CZynThemeXmlData::GetNextGenre() {
    if (!genreAt_) return nullptr;
    return static_cast<CGenre*>(genres_.GetNext(genreAt_));
}

CZynThemeXmlData::CSelection* CZynThemeXmlData::GetHeadSelection(CObList* selections) {
    // The list is remembered because GetNextSelection needs it to advance, so it must outlive the
    // walk. A null list ends the walk at once.
    selectionList_ = selections;
    selectionAt_ = selections ? selections->GetHeadPosition() : nullptr;
    return GetNextSelection();
}

CZynThemeXmlData::CSelection* CZynThemeXmlData::GetNextSelection() {
    if (!selectionList_ || !selectionAt_) return nullptr;
    return static_cast<CSelection*>(selectionList_->GetNext(selectionAt_));
}
