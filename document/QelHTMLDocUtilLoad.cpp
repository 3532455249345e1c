// CQelHTMLDocUtil: the page loaders. A page file or a block of memory becomes the tree of
// the host's document: an autosaved copy or a project file may stand in for the file, an
// empty file becomes a skeleton page, the charset is detected again from what the page
// declares, pages whose frames load each other are refused, parse errors are checked, the
// HEAD is dressed, and the host is told when the load begins and ends.
//
// A refused load never loses the page that was open: a document the load made is released
// again, and a document that held a page gets that page back (its nodes are kept aside
// while the new page is read, not deleted).
#include "document/DocumentServices.h"
#include "document/PageLoadJob.h"

#include "document/CharsetDeclaration.h"
#include "document/QelDocUtilCore.h"
#include "editing/DomUtil.h"
#include "platform/common/CodeConv.h"
#include "platform/css/CCSSDataManager.h"
#include "platform/dom/Document.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/dom/ElementIndex.h"
#include "platform/files/MappedFile.h"
#include "platform/host/CZynCoreAdapterIF.h"
#include "platform/site/FileProperty.h"
#include "platform/site/SiteIF.h"
#include "platform/site/ZOZUtil.h"
#include "platform/toolkit/Engineers.h"
#include "platform/toolkit/PrqFileIF.h"
#include "platform/toolkit/TktUtil.h"
#include "platform/windows/Services.h"

#include <cerrno>
#include <cstring>

namespace {

// Keeps the document's undo log out of the load: reading a page is no edit to undo.
class RecordingOff {
public:
    explicit RecordingOff(Document* document) : document_(document) {
        if (document_) document_->enableRecord(false);
    }
    ~RecordingOff() { end(); }
    void end() {
        if (document_) document_->enableRecord(true);
        document_ = nullptr;
    }
    RecordingOff(const RecordingOff&) = delete;
    RecordingOff& operator=(const RecordingOff&) = delete;

private:
    Document* document_;
};

// A new project-file reader from the host's feature, or null.
CZynPrqFileIF* makeProjectReader() {
    CZynDllFunctionEngineer* functions = CZynDllFunctionEngineer::getInstance();
    auto factoryOf = functions ? reinterpret_cast<ZynPrqFileFactoryFunc>(
                                     functions->GetFunctionAddr(ZYN_FEATURE_PRQFILE))
                               : nullptr;
    CZynPrqFileFactoryIF* factory = factoryOf ? factoryOf() : nullptr;
    if (!factory) return nullptr;
    CZynPrqFileIF* reader = factory->createPrqFile();
    delete factory;
    return reader;
}

}  // namespace

// ---- The page kept aside ------------------------------------------------------------------

void ZynSavedPage::take(Document* document, CZynCoreAdapterIF* host) {
    saved = true;
    formatType = document->getFormatType();
    wellFormed = document->isWellFormed();
    codeChoices = document->getCodeChoices();
    if (host) {
        hostCharsets = true;
        charset = host->getCharset();
        inputCharset = host->getInputCharset();
        outCharset = host->getOutCharset();
    }
    document->eraseSelections();
    document->clearLayoutCursor();
    std::swap(errors, document->getErrorList().records());
    NodeList removed = document->removeChildNodes();
    for (Node* node : removed) children.emplace_back(node);
}

void ZynSavedPage::restore(Document* document, CZynCoreAdapterIF* host) {
    if (!saved) return;
    document->eraseSelections();
    document->clearLayoutCursor();
    while (Node* child = document->getLastChild()) document->deleteNodes(child);
    document->getErrorList().clear();
    for (NodeRef& child : children) document->appendChild(child.get());
    children.clear();
    std::swap(errors, document->getErrorList().records());
    errors.clear();
    document->setFormatType(formatType);
    document->wellFormed(wellFormed);
    document->setCodeChoices(std::move(codeChoices));
    if (host && hostCharsets) {
        host->setCharset(charset);
        host->setInputCharset(inputCharset);
        host->setOutCharset(outCharset);
    }
    saved = false;
}

void ZynSavedPage::discard(Document* document) {
    errors.clear();
    for (NodeRef& child : children)
        if (document && child && !child->getParentNode()) document->deleteNodes(child.get());
    children.clear();
    saved = false;
}

// ---- Loaders ------------------------------------------------------------------------------

bool CQelHTMLDocUtil::loadHtmlDocument(const CString& url, const char16_t* path, Document* doc,
                                       bool reload, bool makeFrameset, bool skipErrorCheck) {
    return _loadPageFile(url, path, nullptr, doc, reload, makeFrameset, skipErrorCheck);
}

bool CQelHTMLDocUtil::loadPageFileBytes(const CString& url, const char16_t* path, std::string_view bytes,
                                        Document* doc, bool reload, bool makeFrameset, bool skipErrorCheck) {
    return _loadPageFile(url, path, &bytes, doc, reload, makeFrameset, skipErrorCheck);
}

bool CQelHTMLDocUtil::_loadPageFile(const CString& url, const char16_t* path, const std::string_view* given,
                                    Document* doc, bool reload, bool makeFrameset, bool skipErrorCheck) {
    try {
        LoadJob job;
        job.url = url;
        job.reload = reload;
        job.makeFrameset = makeFrameset;
        job.skipErrorCheck = skipErrorCheck;
        job.hostDocument = getDocument();
        const bool wasModified = isModified() != 0;

        Document* document = doc ? doc : job.hostDocument;
        bool created = false;
        if (!document) {
            document = _createDocument(getsif());
            created = document != nullptr;
        }
        if (!document) return false;
        setDocument(document);

        // A newer autosaved copy that the user wants is read in place of the file.
        CString readPath(path ? path : u"");
        bool restore = false;
        if (!given && checkAutosaveFile(readPath)) {
            CString autosave = readPath;
            if (getAutosaveFileName(autosave)) {
                readPath = autosave;
                restore = true;
            }
        }

        FileProperty property(getmysif(), ZOZUtil::PCPathtoURL(readPath));
        CString local = property.getFullPCPath();
        MappedFile file;
        int readError = given ? 0 : local.IsEmpty() ? ENOENT : file.open(local.GetString());
        if (readError != 0 && readError != ENOENT) {
            // A file that is there but cannot be read is no empty page.
            if (created) _destroyDocument(document);
            setDocument(job.hostDocument);
            return false;
        }
        bool haveBytes = readError == 0 && (given ? !given->empty() : file.getSize() > 0);

        // A project file is read through the host's reader.
        cleanupPrqFileIFAdapter();
        CZynTktDllEngineer* menus = CZynTktDllEngineer::getInstance();
        if (!given && CZynTktUtil::whatKindOfFile(readPath, true) == TKT_PROJECT && menus &&
            menus->IsEnableMenu(CZynTktDllEngineer::kMenuProjectFile)) {
            CZynPrqFileIF* reader = makeProjectReader();
            if (reader && reader->open(readPath)) prqFileIF = reader;
            else delete reader;
        }
        CString projectText;
        if (prqFileIF) {
            prqFileIF->prepare();
            projectText = prqFileIF->getText(1);
        }

        if (haveBytes) {
            job.doc = document;
            job.created = created;  // released again when the page is refused
            job.fileTime.reset(property.lastModified());
            if (!projectText.IsEmpty()) {
                // The project's text is handed over as it is (UTF-16), so nothing of it is
                // lost to a code page; it is saved in the system's charset unless it
                // declares another.
                job.wideText = true;
                job.wide = projectText.str();
                if (coreAdapter) {
                    coreAdapter->setCharset(CodeConv::GetDefaultCharset());
                    coreAdapter->setNewline(CodeConv::FindNewline(job.wide.data(), job.wide.size()));
                }
            } else if (given) {
                job.bytes = given->data();
                job.length = static_cast<unsigned long>(given->size());
            } else {
                job.bytes = file.getData();
                job.length = file.getSize();
                job.file = &file;
                job.filePath = local;
            }
        } else {
            // No bytes: the project's text, else the skeleton page of the document's kind
            // (a document made here is dropped, and the new page gets the kind new pages
            // have).
            bool wellFormed = document->isWellFormed();
            if (created) {
                COptionEngineer* options = COptionEngineer::getInstance();
                wellFormed = options && options->wellFormedDocuments != 0;
                _destroyDocument(document);
                setDocument(nullptr);
                job.doc = nullptr;
            } else {
                job.doc = document;
            }
            restore = false;
            if (coreAdapter) {
                coreAdapter->setCharset(CodeConv::CHARSET_EMPTY);
                coreAdapter->setNewline(CodeConv::NEWLINE_CRLF);
            }
            if (!projectText.IsEmpty()) {
                job.wideText = true;
                job.wide = projectText.str();
            } else {
                job.wideText = true;
                job.skeleton = wellFormed;
            }
        }
        if (created) job.hostDocument = nullptr;
        // A restored copy is a change the user has not saved yet.
        if (restore) setModifiedFlag(1);
        bool loaded = _loadPage(job);
        // The autosaved copy goes only once it is the open page: a refused load keeps it.
        if (restore) {
            if (loaded) deleteAutosaveFile(true);
            else setModifiedFlag(wasModified ? 1 : 0);
        }
        return loaded;
    } catch (...) {
        return false;
    }
}

bool CQelHTMLDocUtil::loadHtmlDocument(const void* data, unsigned long length, Document* doc,
                                       bool reload, bool makeFrameset, bool skipErrorCheck,
                                       bool wideText) {
    return loadHtmlDocument(getmyabsurl(), static_cast<const char*>(data), length, nullptr, doc,
                            reload, makeFrameset, skipErrorCheck, wideText);
}

bool CQelHTMLDocUtil::loadHtmlDocument(const CString& url, const char* bytes, unsigned long length,
                                       SiteTimeIF* fileTime, Document* doc, bool reload,
                                       bool makeFrameset, bool skipErrorCheck, bool wideText) {
    std::unique_ptr<SiteTimeIF> time(fileTime);  // ours until handed to the host
    try {
        LoadJob job;
        job.url = url;
        job.fileTime = std::move(time);
        job.doc = doc;
        job.reload = reload;
        job.makeFrameset = makeFrameset;
        job.skipErrorCheck = skipErrorCheck;
        job.setInput(bytes, length, wideText);
        job.hostDocument = getDocument();
        return _loadPage(job);
    } catch (...) {
        return false;
    }
}

// ---- The core loader ----------------------------------------------------------------------

bool CQelHTMLDocUtil::_loadPage(LoadJob& job) {
    bool wasModified = isModified() != 0;
    CZynAppEngineer* app = CZynAppEngineer::getInstance();
    job.inputCharset = app ? app->getInputCharset() : 0;
    CodeConv::SetImportCharset(job.inputCharset);

    COptionEngineer* options = COptionEngineer::getInstance();
    if (!options) {
        // A document the path loader made for this load goes again.
        if (job.created && job.doc) {
            _destroyDocument(job.doc);
            setDocument(job.hostDocument);
        }
        return false;
    }
    if (!job.fileTime && !job.reload) {
        if (SiteIF* site = getsif()) job.fileTime.reset(site->createSiteTime(ZynPlatform::now(), 0));
    }
    job.document = job.doc ? job.doc : getDocument();
    if (!job.document) {
        job.document = _createDocument(getsif());
        job.created = job.document != nullptr;
    }
    if (!job.document) return false;

    if (coreAdapter) coreAdapter->onBeginLoadDocument();
    bool loaded = false;
    try {
        loaded = _runLoad(job);
    } catch (...) {
        // Whatever happened, the page that was open is given back.
        try {
            if (job.created) {
                _destroyDocument(job.document);
                setDocument(nullptr);
            } else {
                RecordingOff quiet(job.document);
                job.previous.restore(job.document, coreAdapter);
                setDocument(job.hostDocument);
            }
        } catch (...) {
        }
        loaded = false;
    }
    if (loaded && wasModified) setModifiedFlag(1);
    _endLoad();
    return loaded;
}

bool CQelHTMLDocUtil::_runLoad(LoadJob& job) {
    COptionEngineer* options = COptionEngineer::getInstance();
    Document* document = job.document;
    RecordingOff recording(document);
    bool modified = false;

    // What the document held is kept aside until the new page is accepted.
    if (!job.created) job.previous.take(document, coreAdapter);

    // A page that plainly holds the charset it declares is read in it at once; any other is
    // read in the charset detection finds, and its declaration weighed after (_redetectCharset).
    const int declared = _readAsDeclared(job);
    _convertAndParse(job, declared ? declared : job.inputCharset);
    // The declarations look for METAs, the frame loop check after them for FRAMEs, the style
    // sheets' manager for STYLEs and LINKs, a save under another name for the BASE its links
    // are read against: one walk of the page lists them all.
    ZynElementIndex::expectKinds(document, {EID_META, EID_FRAME, EID_STYLE, EID_LINK, EID_BASE});
    const auto readDeclarations = [&] {
        loadDeclarations = ZynDeclaredCharset();
        if (job.undecodable) return;
        DomUtil toolbox(document);
        loadDeclarations = zyndoc::pageDeclarations(document, toolbox, job.bomCharset);
    };
    readDeclarations();
    // Read as ASCII for a declaration of a charset the converter does not read, as UTF-8 for
    // one of UTF-16 (the bytes read were not UTF-16: ZynDeclaredCharset::namedIn).
    const int treeDeclared = loadDeclarations.charset();
    const bool treeUtf16 = !loadDeclarations.bom && (treeDeclared == CodeConv::CHARSET_UTF16LE ||
                                                     treeDeclared == CodeConv::CHARSET_UTF16BE);
    const bool treeAgrees = declared == CodeConv::CHARSET_ASCII ? loadDeclarations.unread()
                            : declared == CodeConv::CHARSET_UTF8 && treeUtf16 ? true
                                                                               : treeDeclared == declared;
    if (declared && !treeAgrees && _pageBytesAgain(job)) {
        // The tree declares otherwise than the bytes seemed to: read as any page.
        _convertAndParse(job, job.inputCharset);
        readDeclarations();
    } else if (declared) {
        // Written as it declares, as a page read again in its declaration is.
        setOutCharset(declared);
    }
    if (options->defaultCodePage == 932 && CodeConv::GetImportCharset() == CodeConv::CHARSET_AUTO)
        _redetectCharset(job);
    if (coreAdapter) setInputCharset(coreAdapter->getCharset());
    loadCharsetInBytes = job.charsetInBytes && !job.undecodable;
    loadCharsetGuessed = !job.undecodable && !job.wideText && !job.skeleton && !job.charsetInBytes &&
                         !loadDeclarations.any() && !CodeConv::IsCharsetCode(job.inputCharset);
    loadCharsetGuessedFromText = !job.undecodable && !job.wideText && !job.skeleton && job.charsetGuessed &&
                                 !loadDeclarations.any() && !CodeConv::IsCharsetCode(job.inputCharset);

    if (job.makeFrameset && !job.undecodable) {
        DomUtil toolbox(document);
        const int frameKinds[] = {EID_FRAME, EID_FRAMESET};
        ZynElementArray frames;
        Element* html = document->getHTMLElement(true);
        if (toolbox.getElementByTagIdEx(frames, frameKinds, 2, false, nullptr) == 0 && html) {
            if (Element* frameset = toolbox.createElementbyId(EID_FRAMESET)) {
                frameset->setAttribute(u"COLS", u"100%");
                html->appendChild(frameset);
                setNoframes(nullptr, true);
            }
        }
    }

    // Bytes that no charset reads are refused like a looping frameset (without a message:
    // the caller is told by the answer).
    bool refused = job.undecodable || checkInfinityLoop(job.url, document);
    if (!job.reload) {
        initCssMgr(job.url);
        initPvcDtd();
    }

    bool loaded = false;
    if (!refused) {
        bool fatal = false;
        if (!job.skipErrorCheck) {
            bool report = options->showLoadErrors != 0;
            int mode = options->loadErrorCheckMode;
            if (getLatestNoSrcMode()) {
                report = false;
                mode = 0;
            }
            if (coreAdapter && coreAdapter->isRegionEditMode()) {
                report = false;
                mode = 2;
            }
            if (checkDocument(report, mode, fatal)) modified = true;
        }
        if (coreAdapter && !coreAdapter->hasOpenFileMode())
            coreAdapter->setOpenFileMode(queryOpenFileMode(true));
        if (fatal) setNoframes(nullptr, true);
        else if (dressUp) _dressUpDocument(CQelDocUtilCore::kOccasionLoad, true, false);
        _checkDocType();
        if (job.fileTime) _loadFileTime(job.fileTime.release());
        if (job.reload) {
            if (CCSSDataManager* css = getCssDataManager()) css->Update(0);
        }
        formatSource(fatal, false);
        if (!job.reload) document->endUpdate();
        // The old page is gone for good, and so is its undo history.
        job.previous.discard(document);
        recording.end();
        document->clearUndo();
        loaded = true;
        if (modified) setModifiedFlag(1);
    } else if (job.created) {
        recording.end();
        _destroyDocument(document);
        job.document = nullptr;
        setDocument(nullptr);
    } else {
        job.previous.restore(document, coreAdapter);
        setDocument(job.hostDocument);
    }
    if (job.reload) {
        if (CCSSDataManager* css = getCssDataManager()) css->Update(0);
    }
    return loaded;
}

void CQelHTMLDocUtil::_endLoad() {
    initWallpaperTestMode();
    if (coreAdapter) {
        coreAdapter->onEndLoadDocument();
        // Only a host with an outside validator needs the binding.
        if (coreAdapter->getExternAccValidator())
            if (CZynAccValidatorBindIF* checking = zynService<CZynAccValidatorBindIF>())
                checking->bindValidator(*coreAdapter, getDocument());
    }
    updateCSSLayoutStatus();
}
