// CZynThemeXmlData: the catalogue of page-effect themes, read from an XML file when the
// object is made. A genre groups themes (selections); the material tree lists the genres'
// theme-set folders, the page-effect tools look selections up by theme id.
//
// The catalogue file is catalogPath(): by default "theme.xml" in product folder 15 (the
// theme-set folder); the host may name another. Its form:
//   <themes>
//     <genre name="..." folder="..." text3=".." ... text9=".." marker="0">
//       <selection name=".." themeId=".." cssPath=".." listText=".." text5=".."
//                  buttonDir=".." logoDir=".." buttonMif=".." logoMif=".."/>
//     </genre>
//   </themes>
// An attribute left out reads as empty (marker as 0). A missing, unreadable or malformed
// file (or one over 4 MiB) is an empty catalogue; no DTD or outside entity is read.
#pragma once

#include "platform/windows/CObject.h"
#include "platform/windows/CString.h"
#include "platform/windows/Lists.h"
#include "platform/windows/ZynTypes.h"

class CZynThemeXmlData {
public:
    class CSelection : public CObject {
    public:
        CSelection() = default;
        CSelection(const CSelection&) = default;
        CSelection& operator=(const CSelection&) = default;
        ~CSelection() override = default;

        CString name;
        CString themeId;
        CString cssPath;
        CString listText;
        CString text5;
        CString buttonDir;
        CString logoDir;
        CString buttonMif;
        CString logoMif;
    };

    class CGenre : public CObject {
    public:
        CGenre() = default;
        CGenre(const CGenre& other);
        CGenre& operator=(const CGenre& other);
        ~CGenre() override;

        CString name;        // 1: the genre's display name
        CString folderPath;  // 2: the genre's folder
        CString text3;
        CString text4;  // the material tree's theme sets: 4, 5, 7, 8 and 9 are folders
        CString text5;
        CString text6;
        CString text7;
        CString text8;
        CString text9;
        CObList selections;  // of CSelection*, owned
        DWORD marker = 0;    // non-zero: the catalogue's special genre

    private:
        void copySelections(const CGenre& other);
        void clearSelections();
    };

    CZynThemeXmlData();
    explicit CZynThemeXmlData(const CString& path);
    CZynThemeXmlData(const CZynThemeXmlData&) = delete;
    CZynThemeXmlData& operator=(const CZynThemeXmlData&) = delete;
    virtual ~CZynThemeXmlData();

    // Genres in catalogue order; null after the last.
    CGenre* GetHeadGenre();
    CGenre* GetNextGenre();
    // Selections of a genre (its `selections`) in order; null after the last.
    CSelection* GetHeadSelection(CObList* selections);
    CSelection* GetNextSelection();
    int getGenreCount() const { return genres_.GetCount(); }

    static CString catalogPath();
    static void setCatalogPath(const CString& path);  // empty: the default again

private:
    void read(const CString& path);

    CObList genres_;  // of CGenre*, owned
    POSITION genreAt_ = nullptr;
    CObList* selectionList_ = nullptr;
    POSITION selectionAt_ = nullptr;
};
