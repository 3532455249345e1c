// Markup declarations kept as written: processing instructions (the XML declaration, PHP
// blocks, other <? ?> instructions) and the DOCTYPE declaration.
#pragma once

#include "platform/dom/Node.h"

#include <string>

class ProcessingInstruction : public Node {
public:
    // The target (the name after "<?": "xml", "php", ...) and the rest of the text.
    std::u16string getTarget() const;
    std::u16string getData() const;
    std::u16string getNodeName() const override { return getTarget(); }
    // The whole instruction as written, "<?...?>".
    std::u16string getNodeValue() const override { return getSource(); }
    std::u16string getSource() const;
    // Replaces the instruction: either the whole text "<?...?>" or what stands inside it. The
    // change is recorded for undo.
    void setSource(const std::u16string& source);
    bool isXmlDeclaration() const;
    bool isPhp() const;

protected:
    Node* shallowCopy(Document* doc) const override;

private:
    friend class Document;
    friend class ZynHtmlParser;
    friend class ZynUndoLog;
    ProcessingInstruction(Document* doc, std::u16string inner, int close)
        : Node(doc, PROCESSING_INSTRUCTION_NODE), inner_(std::move(inner)), close_(uint8_t(close)) {}

    std::u16string inner_;  // between "<?" and the close
    uint8_t close_;         // 0 "?>", 1 ">", 2 unterminated
};

// The DOCTYPE declaration of a page, kept as written.
class DocumentTypeNode : public Node {
public:
    std::u16string getNodeName() const override;  // the root name, "HTML"
    std::u16string getNodeValue() const override { return source_; }
    const std::u16string& getSource() const { return source_; }
    std::u16string getPublicId() const;
    std::u16string getSystemId() const;
    // Replaces the declaration's text; the change is recorded for undo.
    void setSource(const std::u16string& source);

protected:
    Node* shallowCopy(Document* doc) const override;

private:
    friend class Document;
    friend class ZynHtmlParser;
    friend class ZynUndoLog;
    DocumentTypeNode(Document* doc, std::u16string source)
        : Node(doc, DOCUMENT_TYPE_NODE), source_(std::move(source)) {}

    std::u16string source_;  // "<!DOCTYPE ...>"
};
