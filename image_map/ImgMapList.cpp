// The image-map shape store: three string lists addressed by index.
#include "image_map/ImgMapList.h"

#include "platform/windows/ProcessState.h"

CZynImgMapList theImgMapList;

namespace {
// A test's editing run must not leave its shapes to the next test.
void resetStore() { theImgMapList.Create(nullptr); }
}  // namespace

BOOL CZynImgMapList::Create(CWnd* dialog) {
    (void)dialog;  // the lists are not windows, so they need no parent
    ZynProcessState::registerReset(&resetStore);
    for (CStringArray* list : {&m_rects, &m_circles, &m_polys}) {
        list->RemoveAll();
        list->vector().reserve(kReservedItems);
    }
    return TRUE;
}

int CZynImgMapList::add(CStringArray& list, const CString& text) { return list.Add(text); }

int CZynImgMapList::insert(CStringArray& list, int index, const CString& text) {
    if (index == -1) return list.Add(text);
    if (index < 0 || index > list.GetSize()) return -1;
    list.InsertAt(index, text);
    return index;
}

int CZynImgMapList::remove(CStringArray& list, int index) {
    if (index < 0 || index >= list.GetSize()) return -1;
    list.RemoveAt(index);
    return list.GetSize();
}

int CZynImgMapList::textOf(const CStringArray& list, int index, CString& out) {
    if (index < 0 || index >= list.GetSize()) {
        out.Empty();
        return -1;
    }
    out = list[index];
    return out.GetLength();
}

int CZynImgMapList::find(const CStringArray& list, int start, const CString& text) {
    // Items are compared whole, so a text that only begins an item does not find it.
    for (int i = start < -1 ? 0 : start + 1; i < list.GetSize(); ++i)
        if (list[i] == text) return i;
    return -1;
}
