#include "document/ZynSrcManager.h"

#include "editing/DomUtil.h"

CZynSrcManager::CZynSrcManager(Document* doc) : document(doc) {
    if (doc) domUtil = new DomUtil(doc, nullptr);
}

CZynSrcManager::~CZynSrcManager() { delete domUtil; }
