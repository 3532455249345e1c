// CVozAdoUtRuby: ruby annotations (RUBY with its RB, RT, RP and RTC parts).
#pragma once

class Document;
class Element;

class CVozAdoUtRuby {
public:
    explicit CVozAdoUtRuby(Document* document) : doc_(document) {}
    virtual ~CVozAdoUtRuby() = default;

    // Removes the annotation and keeps the base text: the readings (RT, RTC) and their
    // parentheses (RP) are deleted, the base (RB's content and text directly in the RUBY)
    // takes the RUBY's place. False for a null element, one that is not a RUBY, a RUBY of
    // another document or one without parent (nothing is changed then).
    bool deleteRuby(Element* ruby);

private:
    Document* doc_;
};
