// The shape store of the image-map editor: three ordered lists of coordinate strings,
// rectangles, circles and polygons, whose indices are the shapes' indices within their
// kind (the canvas and the editor's messages address shapes by kind and index). There is
// one store, theImgMapList; each editing run starts it empty with Create. The lists are
// plain string arrays: unsorted, the same text may occur twice.
#pragma once

#include "platform/windows/Arrays.h"
#include "platform/windows/CObject.h"
#include "platform/windows/CString.h"

class CWnd;

class CZynImgMapList : public CObject {
public:
    CZynImgMapList() = default;
    ~CZynImgMapList() override = default;
    CZynImgMapList(const CZynImgMapList&) = delete;
    CZynImgMapList& operator=(const CZynImgMapList&) = delete;

    // Starts an editing run of the dialog: the three lists empty, room reserved for a
    // large map.
    BOOL Create(CWnd* dialog);

    // Each operation once per kind. Append answers the new index; insert puts the text
    // before index (-1 appends) and answers its index, -1 for an index past the end;
    // delete answers the count left, -1 for a bad index; text copies the item (empty and
    // -1 for a bad index) and answers its length; find answers the first item after start
    // (-1: from the top) whose text is exactly text, -1 when none.
    int AddRect(const CString& text) { return add(m_rects, text); }
    int InsertRect(int index, const CString& text) { return insert(m_rects, index, text); }
    int DeleteRect(int index) { return remove(m_rects, index); }
    int GetRectText(int index, CString& out) const { return textOf(m_rects, index, out); }
    int GetRectCount() const { return m_rects.GetSize(); }
    int FindRect(int start, const CString& text) const { return find(m_rects, start, text); }

    int AddCircle(const CString& text) { return add(m_circles, text); }
    int InsertCircle(int index, const CString& text) { return insert(m_circles, index, text); }
    int DeleteCircle(int index) { return remove(m_circles, index); }
    int GetCircleText(int index, CString& out) const { return textOf(m_circles, index, out); }
    int GetCircleCount() const { return m_circles.GetSize(); }
    int FindCircle(int start, const CString& text) const { return find(m_circles, start, text); }

    int AddPoly(const CString& text) { return add(m_polys, text); }
    int InsertPoly(int index, const CString& text) { return insert(m_polys, index, text); }
    int DeletePoly(int index) { return remove(m_polys, index); }
    int GetPolyText(int index, CString& out) const { return textOf(m_polys, index, out); }
    int GetPolyCount() const { return m_polys.GetSize(); }
    int FindPoly(int start, const CString& text) const { return find(m_polys, start, text); }

    // Items each list has room for when a run starts.
    static constexpr int kReservedItems = 100;

private:
    static int add(CStringArray& list, const CString& text);
    static int insert(CStringArray& list, int index, const CString& text);
    static int remove(CStringArray& list, int index);
    static int textOf(const CStringArray& list, int index, CString& out);
    static int find(const CStringArray& list, int start, const CString& text);

    CStringArray m_rects;
    CStringArray m_circles;
    CStringArray m_polys;
};

// The one store of the process.
extern CZynImgMapList theImgMapList;
