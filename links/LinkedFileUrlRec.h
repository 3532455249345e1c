// Linked-file records: the URL record of a file that a page links and that holds URLs of
// its own (a feed, a channel file, a Flash-contents XML file, a script or a JSON data
// store). The record owns a rewriter for the file, the sub-manipulator, which adds the
// file's URLs to the page rewriter's records with node records pointing into the file; the
// page rewriter converts and writes them with its own, and the record saves the file at
// its new place when it closes (at the page rewriter's clean-up).
//
// A linked file is written only at a copy that the site layer made in the current write
// run (ZOZUtil::addResources), inside the run's roots: never over the file it was read
// from, never over a file that was there before the run. A save that is wanted anywhere
// else is named in the run's refused list instead.
#pragma once

#include "links/UrlRec.h"

class CLinkedFileUrlManipulator;
class CUrlManipulator;
class CZynUrlManSiteAdapterIF;
class CZynXmlFileData;
class Node;
class SiteIF;

class CLinkedFileUrlRec : public CUrlRec {
public:
    CLinkedFileUrlRec(CZynUrlManSiteAdapterIF& adapter, const CString& url,
                      const CString& writtenText, const CString& ownerPath, bool copy);
    ~CLinkedFileUrlRec() override;

    // Adds the linked file's URLs to target (the page rewriter); 0 without a
    // sub-manipulator.
    virtual int enumLinkedUrls(CUrlManipulator* target, SiteIF* site, Node* scope);
    // Loads the linked file and makes the sub-manipulator (closing what was open).
    virtual void openLinkedFile(const CString& url) = 0;
    // Saves the file when it is due and allowed, then releases the sub-manipulator and the
    // file data.
    virtual void closeLinkedFile() = 0;

    // The URL the record was made for: where the linked file was read from.
    const CString& getLoadedUrl() const { return loadedUrl; }
    virtual CLinkedFileUrlManipulator* getSubManipulator() const = 0;
    // The data of the linked file as its kind reads it (an XML file's), or null.
    virtual CZynXmlFileData* linkedData() const { return nullptr; }
    // The file is written by whoever asked for the page's links (a site run, which writes
    // each file once for its own place): the record never saves it, nor reports it refused.
    void leaveSaveToCaller() { savedByCaller_ = true; }

protected:
    // The local path to save the linked file at, or empty when it is not to be saved: it is
    // due when a writer wrote this record or its target moved, and allowed only at a file
    // the current write run creates. A due save that is not allowed is reported to the run.
    CString saveTarget() const;

    CZynUrlManSiteAdapterIF* siteAdapter = nullptr;  // not owned
    CString loadedUrl;

private:
    bool savedByCaller_ = false;
};
