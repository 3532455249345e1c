// CZynTableLayoutUtil: a table exported as a CSV file. Fields follow RFC 4180 (a field
// holding a comma, a double quote or a line end is quoted, its quotes doubled), every grid
// position of a row is a field, and the file is written whole or not at all.
#include "platform/windows/ResourceIds.h"
#include "tables_layers/CZynTableLayoutUtil.h"

#include "platform/dom/Element.h"
#include "platform/domutil/DomUtTblMatrix.h"
#include "platform/files/AtomicFile.h"
#include "platform/windows/FileDialog.h"
#include "platform/windows/Resources.h"

#include <string>

namespace {

constexpr UINT kCsvFilterString = IDS_FILTER_CSV;

void appendField(std::u16string& out, const std::u16string& field) {
    if (field.find_first_of(u",\"\r\n") == std::u16string::npos) {
        out += field;
        return;
    }
    out += u'"';
    for (char16_t ch : field) {
        if (ch == u'"') out += u'"';
        out += ch;
    }
    out += u'"';
}

}  // namespace

CString CZynTableLayoutUtil::getCsvText(Element* element) {
    Element* table = getTableElement(element);
    if (!table) return CString();
    createMatrix(table, false);
    const int rows = cellMatrix->getRowCount();
    // Every row has as many fields as the widest one, so that columns stay in line.
    const int cols = cellMatrix->getMaxColCount();
    std::u16string text;
    for (int r = 0; r < rows; ++r) {
        if (r > 0) text += u"\r\n";
        for (int c = 0; c < cols; ++c) {
            if (c > 0) text += u',';
            if (cellMatrix->isCorner(c, r))
                appendField(text, getSource(cellMatrix->getIndex(c, r), false, false).str());
        }
    }
    return CString(text);
}

bool CZynTableLayoutUtil::TableToCsv(Element* element) {
    const CString text = getCsvText(element);
    if (text.IsEmpty()) return false;
    const CString filter = ZynResources::getString(kCsvFilterString);
    CFileDialog chooser(FALSE, u"csv", nullptr, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_ENABLESIZING,
                        filter.GetString(), nullptr);
    if (chooser.DoModal() != IDOK) return false;
    const CString path = chooser.GetPathName();
    if (path.IsEmpty()) return false;
    // UTF-16 little-endian whatever the machine's byte order, without byte-order mark.
    std::string bytes;
    bytes.reserve(std::size_t(text.GetLength()) * 2);
    for (char16_t ch : text.str()) {
        bytes += char(ch & 0xFF);
        bytes += char((ch >> 8) & 0xFF);
    }
    return zynWriteFileAtomic(path.GetString(), bytes.data(), bytes.size());
}
