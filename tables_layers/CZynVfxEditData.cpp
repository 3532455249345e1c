#include "tables_layers/CZynVfxEditData.h"

#include "platform/css/CCSSStyleAttribute.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/scriptdata/CZynScrSvsData.h"
#include "platform/windows/Wnd.h"
#include "tables_layers/VfxEffectPage.h"
#include "tables_layers/VfxLayoutPage.h"
#include "tables_layers/VfxPropSheet.h"

namespace {

// The first effect entry of the layer; -1 when it has none.
int entryOf(const CZynScrSvsData& data, const CString& layer) {
    for (int i = 0; i < data.zynSsdGetSvsVfxDataCount(); ++i)
        if (data.zynSsdGetSvsVfxLayerID(i) == layer) return i;
    return -1;
}

// An entry of another layer with the same effect id; -1 when none.
int sameEffectOf(const CZynScrSvsData& data, const CString& parameter, int except) {
    for (int i = 0; i < data.zynSsdGetSvsVfxDataCount(); ++i) {
        if (i == except) continue;
        CString other = data.zynSsdGetSvsVfxEffectParam(i);
        if (!other.IsEmpty() && other[0] == parameter[0]) return i;
    }
    return -1;
}

// The leading whole number of a declared inline-style value; 0 otherwise.
int styleInt(CCSSDataManager* css, Element* element, const char16_t* property) {
    if (!css || !element) return 0;
    CCSSStyleAttribute style;
    CString value;
    if (!style.Set(css, element) || !style.GetStyle(property, value)) return 0;
    const std::u16string& s = value.str();
    size_t i = 0;
    bool negative = i < s.size() && s[i] == u'-';
    if (negative) ++i;
    long long n = 0;
    for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9' && n < 1000000000; ++i) n = n * 10 + (s[i] - u'0');
    return int(negative ? -n : n);
}

}  // namespace

// The caption of the unseen sheet.
constexpr UINT kHiddenCaption = 1753;

CZynVfxEditData::CZynVfxEditData(Document* document, Element* div, CCSSDataManager* css)
    : doc_(document), div_(div), css_(css) {
    if (!document || !div) return;
    focus_ = ::GetFocus();
    sheet_ = std::make_unique<CZynVfxPropSheet>(kHiddenCaption, nullptr, document, div, css, nullptr, 0, nullptr, 0);
    if (!sheet_->Create(CWnd::GetSafeOwner_(nullptr), WS_CHILD | WS_DISABLED, 0)) sheet_.reset();
}

CZynVfxEditData::~CZynVfxEditData() {
    sheet_.reset();
    if (focus_ && ::IsWindow(focus_) && ::GetFocus() != focus_) CWnd::FromHandle(focus_)->SetFocus();
}

bool CZynVfxEditData::sheetReady() const {
    return sheet_ && sheet_->m_hWnd && sheet_->effectPage()->m_hWnd && sheet_->effectPage()->hasDatabase();
}

CString CZynVfxEditData::layerId() const {
    const Node* div = div_.get();
    return div && div->isElement() ? CString(static_cast<const Element*>(div)->getAttribute(u"id"))
                                   : CString();
}

bool CZynVfxEditData::zynVedGetEffect(CString& parameter, bool& loop) {
    parameter.Empty();
    loop = false;
    CString layer = layerId();
    if (!doc_ || layer.IsEmpty()) return true;
    if (sheetReady()) {
        CZynVfxEffectPage* page = sheet_->effectPage();
        parameter = page->effectParameter;
        loop = page->loop != 0;
        sheet_->layoutPage()->OnCancel();
        page->OnCancel();
        return true;
    }
    CZynScrSvsData data(doc_);
    data.zynSsdCreateSvsData();
    int at = entryOf(data, layer);
    if (at >= 0) {
        parameter = data.zynSsdGetSvsVfxEffectParam(at);
        loop = data.zynSsdGetSvsVfxLoop(at) != 0;
    }
    return true;
}

bool CZynVfxEditData::zynVedSetEffect(const CString& parameter, bool loop) {
    CString layer = layerId();
    if (!doc_ || layer.IsEmpty() || parameter.GetLength() != 4) return false;
    if (sheetReady()) {
        // Only the effect data is committed: the layout page would rewrite the DIV's style
        // and renumber its siblings.
        CZynVfxEffectPage* page = sheet_->effectPage();
        page->effectParameter = parameter;
        page->zynVfeLoadLayerEffect();
        page->loop = loop ? 1 : 0;
        page->loopCheck.SetCheck(loop ? BST_CHECKED : BST_UNCHECKED);
        page->OnOK();
        return true;
    }
    CZynScrSvsData data(doc_);
    if (!data.zynSsdCreateSvsData()) return false;
    int at = entryOf(data, layer);
    if (parameter[0] == kNoEffect) {
        // No effect: the layer keeps no entry.
        if (at < 0) return true;
        while (at >= 0) {
            data.zynSsdRemoveSvsVfxData(at);
            at = entryOf(data, layer);
        }
        commit(data);
        return true;
    }
    if (at < 0) {
        at = data.zynSsdAddSvsVfxData(CZynScrSvsData::kElementBody, CZynScrSvsData::kEventOnLoad);
        data.zynSsdSetSvsVfxLayerID(at, layer);
    }
    CString old = data.zynSsdGetSvsVfxEffectParam(at);
    bool sameEffect = !old.IsEmpty() && old[0] == parameter[0];
    if (!sameEffect) {
        int donor = sameEffectOf(data, parameter, at);
        if (donor >= 0) {
            data.zynSsdSetSvsVfxEntryName(at, data.zynSsdGetSvsVfxEntryName(donor));
            data.zynSsdSetSvsVfx1stDelayTime(at, data.zynSsdGetSvsVfx1stDelayTime(donor));
            data.zynSsdSetSvsVfxNxtDelayTime(at, data.zynSsdGetSvsVfxNxtDelayTime(donor));
        } else {
            data.zynSsdSetSvsVfxEntryName(at, CString(u"ZynVfx") + parameter[0]);
            data.zynSsdSetSvsVfx1stDelayTime(at, kDefaultFirstDelay);
            data.zynSsdSetSvsVfxNxtDelayTime(at, kDefaultNextDelay);
        }
    }
    data.zynSsdSetSvsVfxEffectParam(at, parameter);
    data.zynSsdSetSvsVfxLoop(at, loop ? 1 : 0);
    Element* div = static_cast<Element*>(div_.get());
    data.zynSsdSetSvsVfxPosLeft(at, styleInt(css_, div, u"left"));
    data.zynSsdSetSvsVfxPosTop(at, styleInt(css_, div, u"top"));
    commit(data);
    return true;
}

void CZynVfxEditData::zynVedClearEffect() {
    CString layer = layerId();
    if (!doc_ || layer.IsEmpty()) return;
    if (sheetReady()) {
        CZynVfxEffectPage* page = sheet_->effectPage();
        // A layer without an effect leaves the page as it is.
        if (page->effectParameter.IsEmpty()) return;
        page->effectList.SetCurSel(0);
        page->patternList.SetCurSel(-1);
        page->OnOK();
        return;
    }
    CZynScrSvsData data(doc_);
    data.zynSsdCreateSvsData();
    int at = entryOf(data, layer);
    if (at < 0) return;  // no effect: the page stays as it is
    while (at >= 0) {
        data.zynSsdRemoveSvsVfxData(at);
        at = entryOf(data, layer);
    }
    commit(data);
}

void CZynVfxEditData::commit(CZynScrSvsData& data) const {
    // One event entry per element and event, carrying the parameters of its layers.
    data.zynSsdRemoveSvsEvtData(-1);
    for (int i = 0; i < data.zynSsdGetSvsVfxDataCount(); ++i) {
        CString params = CZynScrSvsData::makeVfxParams(
            data.zynSsdGetSvsVfxLayerID(i), data.zynSsdGetSvsVfxEntryName(i),
            data.zynSsdGetSvsVfxEffectParam(i), data.zynSsdGetSvsVfx1stDelayTime(i),
            data.zynSsdGetSvsVfxNxtDelayTime(i), data.zynSsdGetSvsVfxLoop(i));
        CString element = data.zynSsdGetSvsVfxElementName(i);
        CString event = data.zynSsdGetSvsVfxEventName(i);
        int evt = data.zynSsdGetEvtIndex(element, event);
        if (evt < 0) data.zynSsdAddSvsEvtData(element, event, CString(), params);
        else data.zynSsdAddSvsEvtParams(evt, params);
    }
    for (int i = 0; i < data.zynSsdGetSvsEvtDataCount(); ++i)
        data.zynSsdSetSvsEvtHandler(i, CZynScrSvsData::makeVfxHandler(data.zynSsdGetSvsEvtParams(i)));
    data.zynSsdSaveSvsData();
    bool hasCode = data.zynSsdGetSvsNode() != nullptr;
    if (data.zynSsdGetSvsVfxDataCount() == 0) {
        if (hasCode) data.zynSsdRemoveVfxScriptCode();
    } else if (!hasCode) {
        data.zynSsdAddVfxScriptCode(CZynScrSvsData::defaultScriptCode());
    }
}
