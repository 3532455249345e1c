// Character nodes: text, comments and CDATA sections.
//
// The text of a Text node is the characters the page shows. A character written as a
// reference (&nbsp;, &copy;, &#12354;) is held as the two characters ESC (U+001B) and the
// character, so that it is written back as a reference: "&nbsp;" is U+001B U+00A0 (an ESC
// written in the page is held the same way, as U+001B U+001B). The
// references of the markup characters (&amp; &lt; &gt; &quot; &apos;) are held as the plain
// characters and written back escaped. A Text node read from a page also keeps its source as
// written until it is changed.
#pragma once

#include "platform/dom/Node.h"

#include <memory>
#include <string>
#include <string_view>

class CharacterData : public Node {
public:
    std::u16string getData() const { return data_; }
    const std::u16string& data() const { return data_; }
    int getLength() const { return int(data_.size()); }
    std::u16string getNodeValue() const override { return data_; }
    // Replaces the whole text (recorded for undo).
    virtual void setData(const std::u16string& data);
    void appendData(const std::u16string& data);
    // Offsets and counts are clamped to the text; a change that does nothing answers false.
    bool insertData(int offset, const std::u16string& data);
    bool deleteData(int offset, int count);
    std::u16string substringData(int offset, int count) const;
    // The node as written in the page (for a comment or CDATA section inside a META-like
    // element the whole markup, for text its source).
    std::u16string getMetaSource() const;

protected:
    CharacterData(Document* doc, NodeType type, std::u16string data)
        : Node(doc, type), data_(std::move(data)) {}
    // Changes the text between [offset, offset+count) to `insert`, recording it for undo
    // when `record` is set; answers whether anything changed.
    bool change(int offset, int count, const std::u16string& insert, bool record);
    virtual void dataChanged() {}

    std::u16string data_;

private:
    friend class ZynUndoLog;
    friend class ZynHtmlParser;
};

class Text : public CharacterData {
public:
    // How spaces of inserted text are written (Text::insert).
    enum SpaceMode {
        SPACE_VISIBLE = 0,  // a space that follows a space is held as &nbsp; so that it shows
        SPACE_NBSP = 1,     // every space is held as &nbsp;
        SPACE_RAW = 2,      // the text goes in exactly as given
    };

    std::u16string getNodeName() const override { return u"#text"; }
    // Only blanks (space, tab, line ends, form feed), or empty.
    bool isSpaceText() const;
    // Inserts text at the offset (clamped); answers the number of characters put in.
    int insert(int offset, const std::u16string& text, bool record = true, int mode = SPACE_RAW);
    // Deletes `count` characters from `offset` (clamped); false when nothing was deleted.
    bool Delete(int offset, int count, bool record = true);
    // Deletes one character at the offset (Delete key) or before it (Backspace; -1 means the
    // end). A reference (ESC and its character) and a surrogate pair go together.
    bool deleteChar(int offset, bool backspace);
    // Splits the node at the offset; the part after it becomes a new Text node inserted
    // after this one (or left detached when this one has no parent). Null for offsets at
    // the ends or outside.
    Text* splitText(int offset);
    // The text as written in the page: its kept source, else the text escaped.
    std::u16string getSource() const;
    bool hasSource() const { return source_ != nullptr; }
    // The source as written of the units [offset, offset + count), for a part split off
    // (empty when the text keeps none or a reference spans the cut); keepSource gives it to
    // the part, which keeps it when it stands for the part's text.
    std::u16string sourceOf(int offset, int count) const;
    void keepSource(const std::u16string& source);
    // Replaces the text by markup text with character references (parsed, kept as written).
    void setSource(const std::u16string& source);
    void parse(const std::u16string& source) { setSource(source); }
    void setData(const std::u16string& data) override;

protected:
    Node* shallowCopy(Document* doc) const override;
    void dataChanged() override { source_.reset(); }

private:
    friend class CharacterData;
    friend class Document;
    friend class ZynHtmlParser;
    friend class ZynSerializer;
    friend class ZynUndoLog;
    Text(Document* doc, std::u16string data) : CharacterData(doc, TEXT_NODE, std::move(data)) {}

    std::unique_ptr<std::u16string> source_;
};

class Comment : public CharacterData {
public:
    enum Kind {
        COMMENT_PLAIN = 0,  // <!-- ... -->
        COMMENT_JSP = 1,    // <%-- ... --%>
        COMMENT_BOGUS = 2,  // <! ... > (conditional-comment marks and other declarations)
        COMMENT_RAW = 3,    // markup that makes no node, kept as written (its data): an end tag
                            // that closes nothing, a tag the page ends inside
        COMMENT_CONDITIONAL = 4,  // <![if ...]> and <![endif]>: office conditional markup,
                                  // written back as <! ... > like a bogus one
    };
    static constexpr const char16_t* OPEN_TAG = u"<!--";
    static constexpr const char16_t* CLOSE_TAG = u"-->";
    static constexpr const char16_t* JSP_OPEN_TAG = u"<%--";
    static constexpr const char16_t* JSP_CLOSE_TAG = u"--%>";

    std::u16string getNodeName() const override { return u"#comment"; }
    int getKind() const { return kind_; }
    void setKind(int kind);
    bool isRawMarkup() const { return kind_ == COMMENT_RAW; }
    bool isConditionalMarkup() const { return kind_ == COMMENT_CONDITIONAL; }
    // The page ended inside the comment: it is written back without its close.
    bool isUnterminated() const { return unterminated_; }
    void setUnterminated(bool on) { unterminated_ = on; }
    std::u16string getSource() const;
    // getSource in its three pieces: the mark before the data, the data, the mark after it.
    struct SourceParts {
        std::u16string_view open, data, close;
    };
    SourceParts getSourceParts() const;
    // The mark that closes a comment of the kind (empty for raw markup).
    static std::u16string_view closeMark(int kind);

protected:
    Node* shallowCopy(Document* doc) const override;

private:
    friend class Document;
    friend class ZynHtmlParser;
    Comment(Document* doc, std::u16string data, int kind)
        : CharacterData(doc, COMMENT_NODE, std::move(data)), kind_(uint8_t(kind)) {}

    uint8_t kind_;
    bool unterminated_ = false;
};

// A CDATA section: the raw content of a SCRIPT, STYLE or server-side element (written as it
// stands), or a marked section <![CDATA[ ... ]]> of an XML page.
class CDATASection : public CharacterData {
public:
    std::u16string getNodeName() const override { return u"#cdata-section"; }
    // Written with <![CDATA[ and ]]> around it.
    bool isMarked() const { return marked_; }
    void setMarked(bool on) { marked_ = on; }
    bool isUnterminated() const { return unterminated_; }
    void setUnterminated(bool on) { unterminated_ = on; }
    std::u16string getSource() const;
    // getSource in its three pieces, as for a comment.
    Comment::SourceParts getSourceParts() const;

protected:
    Node* shallowCopy(Document* doc) const override;

private:
    friend class Document;
    friend class ZynHtmlParser;
    CDATASection(Document* doc, std::u16string data, bool marked)
        : CharacterData(doc, CDATA_SECTION_NODE, std::move(data)), marked_(marked) {}

    bool marked_;
    bool unterminated_ = false;
};
