#include "page_features/ZynBeanList.h"

#include "platform/dom/Document.h"

void CZynBeanList::getBeanList(std::set<BeanInfo>& beans) const {
    if (!document_) return;
    // The document's walk of its bean list keeps a cursor; reading leaves the list as it was.
    document_->getBeanListBegin();
    BeanInfo bean;
    while (document_->getBeanListNext(bean.id, bean.className)) beans.insert(bean);
    document_->getBeanListEnd();
}

void CZynBeanList::addOutBoundBean(const std::u16string& id, const std::u16string& className) {
    if (document_ && modifiable_) document_->addOutBoundBean(id, className);
}

void CZynBeanList::delOutBoundBean(const std::u16string& id) {
    if (document_ && modifiable_) document_->delOutBoundBean(id);
}
