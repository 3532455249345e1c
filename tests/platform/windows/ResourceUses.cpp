// Reading the library's sources for the resource ids it asks for. The reader is a small
// text analysis, not a compiler: comments are dropped and literals blanked, then each call
// that looks a resource up is found by name and its argument is followed back through the
// definitions the code gives it (see ResourceUses.h). What it cannot follow is reported, so
// a new way of passing an id shows up instead of being skipped.
#include "ResourceUses.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <tuple>

namespace zyntest {

// Gives the word a report uses for a kind of resource. The switch has no default, so a compiler
// that warns about unhandled enumerators can point at a kind added later.
const char* resourceKindName(ResourceKind kind) {
    switch (kind) {
    case ResourceKind::String: return "string";
    case ResourceKind::Bitmap: return "bitmap";
    case ResourceKind::Icon: return "icon";
    case ResourceKind::Cursor: return "cursor";
    case ResourceKind::Menu: return "menu";
    case ResourceKind::Dialog: return "dialog";
    }
    // Reached only by a value that is none of the enumerators, such as one made by a cast.
    return "?";
}

namespace {

namespace fs = std::filesystem;

// The test behind the word boundaries in this reader. It takes ASCII letters, digits and the
// underscore and does not depend on the locale. Digits count, so whether a text can be a name is
// asked of isIdentifier, which also looks at the first character.
bool isIdent(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; }

// Narrows a view from both ends and copies once at the end. The casts are needed because
// std::isspace is undefined for a negative char, which a byte outside ASCII can be.
std::string trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return std::string(s);
}

// True for one plain name: an empty text, a leading digit, or something like A::b or a+b fails.
// The resolvers use it as their last check before they look a name up.
bool isIdentifier(const std::string& s) {
    if (s.empty() || (s[0] >= '0' && s[0] <= '9')) return false;
    return std::all_of(s.begin(), s.end(), isIdent);
}

// The code without comments, each literal's content blanked (quotes kept, so a literal is
// still seen as one); offsets and lines are those of the file.
std::string stripped(const std::string& s) {
    // The scan reads s and writes to the copy, so what is blanked cannot change a later test.
    // Nothing is inserted or removed, which is what keeps the offsets equal.
    std::string out(s);
    // Newlines are kept because where() counts them to find a line. The check against out.size()
    // lets a caller pass an end just past the text, as happens when a literal breaks off after a
    // backslash.
    auto blank = [&](std::size_t from, std::size_t to) {
        for (std::size_t k = from; k < to && k < out.size(); ++k)
            if (out[k] != '\n') out[k] = ' ';
    };
    std::size_t i = 0;
    while (i < s.size()) {
        if (s.compare(i, 2, "//") == 0) {
            std::size_t e = s.find('\n', i);
            if (e == std::string::npos) e = s.size();
            blank(i, e);
            i = e;
        } else if (s.compare(i, 2, "/*") == 0) {
            std::size_t e = s.find("*/", i + 2);
            e = e == std::string::npos ? s.size() : e + 2;
            blank(i, e);
            i = e;
        } else if (s[i] == 'R' && i + 1 < s.size() && s[i + 1] == '"' &&
                   (i == 0 || !isIdent(s[i - 1]) || s[i - 1] == 'u' || s[i - 1] == 'U' || s[i - 1] == 'L' || s[i - 1] == '8')) {
            // The text between the quote and the bracket is the raw string's own delimiter and has
            // to come back at its end: R"sql(a)sql" gives sql, and so )sql" closes it. A quote or
            // a bracket inside the string therefore does not end it early.
            std::size_t open = s.find('(', i + 2);
            if (open == std::string::npos) break;
            const std::string close = ")" + s.substr(i + 2, open - i - 2) + "\"";
            std::size_t e = s.find(close, open);
            e = e == std::string::npos ? s.size() : e + close.size();
            // Delimiter and brackets are blanked with the content; the two quotes stay. A bracket
            // left standing here would upset matchClose and the other functions that count depth.
            blank(i + 2, e - 1);
            i = e;
        } else if (s[i] == '"' || (s[i] == '\'' && (i == 0 || !isIdent(s[i - 1])))) {
            // A single quote straight after an identifier character does not get here, so the
            // separator in 1'000 opens no literal. The loop below steps over a backslash together
            // with the character after it, so \" does not end the string, and it stops at a
            // newline if the closing quote is missing.
            const char quote = s[i];
            std::size_t k = i + 1;
            while (k < s.size() && s[k] != quote && s[k] != '\n') k += s[k] == '\\' ? 2 : 1;
            blank(i + 1, k);
            i = k + 1;
        } else {
            ++i;
        }
    }
    return out;
}

// One file as the scanner sees it. The stem joins a source to its header, since both give the same
// one, and the folder is the next wider circle when a name is looked up.
struct Source {
    std::string rel;     // "insertion/InsertTableDlg.cpp"
    std::string folder;  // "insertion"
    std::string stem;    // "insertion/InsertTableDlg"
    std::string code;
    // The paths as written between the quotes. callSites compares them with a stem plus .h, so
    // they match when written from the source root.
    std::set<std::string> includes;  // "platform/windows/Resources.h"
};

// A function that passes an id on: its callers are read for the id.
struct Pattern {
    // The name looked for as a whole word; the fields after it narrow down which of its
    // occurrences count as calls.
    std::string name;
    std::string qualifier;  // "ZynResources::": only calls written with it
    std::string ownerClass; // a member function: only calls on an object of that class
    ResourceKind kind = ResourceKind::String;
    // Place of the id among the arguments, counted from 0. A call with no argument at that place
    // is passed over.
    int index = 0;
    bool kindFromFirstArg = false;  // findImage(ZynImageResource::Bitmap, id)
    // The name is a class, so Name object(...), Name object{...} and make_unique<Name>(...) count
    // as calls too.
    bool ctor = false;
    bool ignoreUnresolved = false;  // CString::Format takes a text format as well
    // A function of a file's own (not a member): only calls in its folder, or in a file
    // that includes its header. -1: everywhere.
    long definedIn = -1;
    int minArgs = 0;  // an overload is told from the others by its number of arguments
    int maxArgs = 99;
    // Decides when two patterns are the same for the set of known ones in run(). CPropertyPage
    // stands there twice, as a dialog at 0 and as a string at 1, and both are kept because kind
    // and index differ. The flags ctor, kindFromFirstArg and ignoreUnresolved are not compared, so
    // of two patterns that differ only in these the first one added stays.
    bool operator<(const Pattern& o) const {
        return std::tie(name, qualifier, ownerClass, kind, index, definedIn, minArgs, maxArgs) <
               std::tie(o.name, o.qualifier, o.ownerClass, o.kind, o.index, o.definedIn, o.minArgs, o.maxArgs);
    }
};

// The result when an id turns out to be a function's parameter: the function and the place of the
// parameter. It holds no kind of resource, because that comes from the pattern being followed;
// run() puts the two together into a new Pattern.
struct Forward {
    std::string function;
    std::string ownerClass;
    int index;
    bool ctor;
    // Index of the file for a free function or a lambda, -1 for a member or a constructor.
    long definedIn;
    std::string qualifier;  // "Namespace::" of a function in a namespace
    int minArgs = 0;        // the parameters without a default
    int maxArgs = 99;
};

// What following one expression gave. The four parts do not exclude each other: a conditional may
// give a number from one branch and a forward from the other. An outcome with all four empty is
// neither a find nor a failure, for example a function whose returns are all 0.
struct Outcome {
    std::set<unsigned> ids;
    bool text = false;
    std::vector<std::string> unresolved;
    std::vector<Forward> forwards;
    // Joins another result to this one. Ids are a set; the two lists may come to hold duplicates,
    // which does no harm, because run() adds a known pattern once and asks of unresolved only
    // whether it is empty.
    void add(const Outcome& o) {
        ids.insert(o.ids.begin(), o.ids.end());
        text = text || o.text;
        unresolved.insert(unresolved.end(), o.unresolved.begin(), o.unresolved.end());
        forwards.insert(forwards.end(), o.forwards.begin(), o.forwards.end());
    }
    // The reason names the part that could not be followed. The report in run() shows the whole
    // argument instead.
    static Outcome fail(const std::string& why) {
        Outcome o;
        o.unresolved.push_back(why);
        return o;
    }
};

// One place that gives a name its value, as definitionAt reads it and resolveDef evaluates it. The
// kind says which fields count: Expr uses expr, List uses list, Param uses forward, and OutArg
// uses the function and index of forward. Text and Unknown need no field.
struct Def {
    enum Kind { Expr, List, Text, Param, OutArg, Unknown } kind = Expr;
    std::size_t file = 0;
    // Where the name stands. The value is resolved as seen from here, so in id = id + 1 the id on
    // the right is looked for among the definitions before this one.
    std::size_t pos = 0;
    std::string expr;
    std::vector<std::string> list;
    Forward forward{};
    // A parameter or a loop variable: seen only by the code up to scopeEnd of its own file.
    bool local = false;
    // npos sets no end, so the definition then counts up to the end of its file.
    std::size_t scopeEnd = std::string::npos;
};

// Finds the resource ids by working backwards from the lookups. run() keeps a list of call
// patterns, callSites finds their calls, and resolveExpr follows the argument with the help of
// resolveIdent, resolveField and resolveReturns, which call it again for the expressions they
// find. When that ends at a parameter, the function becomes a pattern itself. The sources must not
// change after construction, since the caches and patterns hold file indexes and offsets into
// them.
class Scanner {
public:
    // The class names are gathered before anything is resolved, because definitionAt needs those
    // of all files to recognise a constructor.
    explicit Scanner(std::vector<Source> sources) : sources_(std::move(sources)) {
        for (const Source& s : sources_) collectClassNames(s.code);
    }

    ResourceUses run();

private:
    std::vector<Source> sources_;
    std::set<std::string> classNames_;
    // The occurrences of each word asked for so far. The resolvers loop over a reference into this
    // map while deeper calls add further words; a std::map keeps references to its values valid
    // when others are inserted.
    std::map<std::string, std::vector<std::pair<std::size_t, std::size_t>>> wordCache_;
    // The result for each field name, and also the stop for a field whose table leads back to
    // itself.
    std::map<std::string, Outcome> fieldCache_;
    // How many calls of resolveExpr are nested at the moment; its guard raises and lowers it.
    int depth_ = 0;

    // Takes the name after each class or struct keyword. Forward declarations and the names after
    // enum class get in as well. The set has one use: telling a constructor from a free function
    // when no owner was found.
    void collectClassNames(const std::string& code) {
        for (const char* keyword : {"class ", "struct "}) {
            for (std::size_t p = code.find(keyword); p != std::string::npos; p = code.find(keyword, p + 1)) {
                if (p > 0 && isIdent(code[p - 1])) continue;
                std::size_t b = p + std::string_view(keyword).size();
                std::size_t e = b;
                while (e < code.size() && isIdent(code[e])) ++e;
                if (e > b) classNames_.insert(code.substr(b, e - b));
            }
        }
    }

    // Whole-word occurrences of a name in every file, (file, offset).
    const std::vector<std::pair<std::size_t, std::size_t>>& occurrences(const std::string& word) {
        auto it = wordCache_.find(word);
        if (it != wordCache_.end()) return it->second;
        // Files are searched in order and each from its start, so the result is sorted by file and
        // then by offset.
        std::vector<std::pair<std::size_t, std::size_t>> found;
        for (std::size_t f = 0; f < sources_.size(); ++f) {
            const std::string& c = sources_[f].code;
            for (std::size_t p = c.find(word); p != std::string::npos; p = c.find(word, p + 1)) {
                // Both neighbours are checked: a search for IDD passes over IDD_ABOUT and MY_IDD.
                if (p > 0 && isIdent(c[p - 1])) continue;
                if (p + word.size() < c.size() && isIdent(c[p + word.size()])) continue;
                found.emplace_back(f, p);
            }
        }
        // An empty result is stored too, so a name that is nowhere is searched for once.
        return wordCache_.emplace(word, std::move(found)).first->second;
    }

    // Returns the size of the text when only blanks follow, so a caller has to compare the result
    // before it reads a character there.
    static std::size_t skipSpaces(const std::string& c, std::size_t p) {
        while (p < c.size() && std::isspace(static_cast<unsigned char>(c[p]))) ++p;
        return p;
    }
    // The last non-space offset before p, or npos.
    static std::size_t backSpaces(const std::string& c, std::size_t p) {
        // Steps down before it reads, so the character at p itself is not looked at, and p may be
        // the size of the text.
        while (p > 0) {
            --p;
            if (!std::isspace(static_cast<unsigned char>(c[p]))) return p;
        }
        return std::string::npos;
    }
    // The bracket that closes the one at open, or npos.
    static std::size_t matchClose(const std::string& c, std::size_t open) {
        // Counts the three kinds of bracket together, without checking that the kinds pair up.
        // That relies on stripped() having blanked the literals and comments. Angle brackets are
        // not counted, as they are also the signs for less and greater. The character at open has
        // to be an opening bracket, which brings the depth to 1.
        int depth = 0;
        for (std::size_t k = open; k < c.size(); ++k) {
            const char ch = c[k];
            if (ch == '(' || ch == '[' || ch == '{') ++depth;
            else if (ch == ')' || ch == ']' || ch == '}') {
                if (--depth == 0) return k;
            }
        }
        return std::string::npos;
    }
    // The unclosed bracket of one of the kinds given before p, stopping at a statement's end.
    static std::size_t enclosingOpen(const std::string& c, std::size_t p, char wanted, bool crossStatements) {
        int depth = 0;
        while (p > 0) {
            const char ch = c[--p];
            if (ch == ')' || ch == ']' || ch == '}') ++depth;
            else if (ch == '(' || ch == '[' || ch == '{') {
                // The first bracket still open decides. In f(a, (b), x) the walk back from x
                // passes over (b) and stops at the bracket of f. If the first open one is of
                // another kind the answer is npos, so a name inside braces within a call is not
                // taken for a direct argument. To reach the brace of a block or class,
                // crossStatements has to be true, because finished statements lie in between.
                if (depth == 0) return ch == wanted ? p : std::string::npos;
                --depth;
            } else if (ch == ';' && depth == 0 && !crossStatements) {
                return std::string::npos;
            }
        }
        return std::string::npos;
    }
    // Cuts at the separators outside all brackets and trims the parts: f(a, b), c gives the two
    // parts f(a, b) and c. An empty text gives no part at all, so a call without arguments counts
    // 0, while a separator at the end gives an empty last part. Angle brackets are not counted
    // here either.
    static std::vector<std::string> splitTop(std::string_view s, char sep = ',') {
        std::vector<std::string> parts;
        int depth = 0;
        std::size_t start = 0;
        for (std::size_t k = 0; k < s.size(); ++k) {
            const char ch = s[k];
            if (ch == '(' || ch == '[' || ch == '{') ++depth;
            else if (ch == ')' || ch == ']' || ch == '}') --depth;
            else if (ch == sep && depth == 0) {
                parts.push_back(trim(s.substr(start, k - start)));
                start = k + 1;
            }
        }
        std::string last = trim(s.substr(start));
        if (!last.empty() || !parts.empty()) parts.push_back(last);
        return parts;
    }
    // The expression that starts at p and runs to the next ',', ';' or closing bracket of
    // its level.
    static std::string expressionAt(const std::string& c, std::size_t p) {
        // Steps over whole bracketed groups, so from the value in id = f(1, 2), n = 3 it returns
        // f(1, 2). A closing bracket at depth 0 belongs to what surrounds the expression and ends
        // it.
        int depth = 0;
        std::size_t k = p;
        for (; k < c.size(); ++k) {
            const char ch = c[k];
            if (ch == '(' || ch == '[' || ch == '{') ++depth;
            else if (ch == ')' || ch == ']' || ch == '}') {
                if (depth == 0) break;
                --depth;
            } else if ((ch == ',' || ch == ';') && depth == 0) {
                break;
            }
        }
        return trim(std::string_view(c).substr(p, k - p));
    }

    // Path and line for a report, the line being 1 plus the newlines before pos. This is right for
    // the real file because stripped() leaves each newline where it was.
    std::string where(std::size_t file, std::size_t pos) const {
        const std::string& c = sources_[file].code;
        return sources_[file].rel + ":" + std::to_string(1 + std::count(c.begin(), c.begin() + static_cast<long>(pos), '\n'));
    }

    // Whether the text before an identifier declares it with a text type.
    static bool declaredAsText(const std::string& c, std::size_t p) {
        // Looks at no more than 80 characters, which is enough for the type straight before a
        // name. Pointer and reference signs are taken off the end, then const, and this repeats:
        // const char16_t* const loses const, then the star, and leaves char16_t as the last word.
        // Of std::u16string just u16string is compared, since a colon ends the word.
        std::size_t from = p > 80 ? p - 80 : 0;
        std::string before(c.substr(from, p - from));
        for (;;) {
            std::string t = trim(before);
            while (!t.empty() && (t.back() == '*' || t.back() == '&')) t.pop_back();
            t = trim(t);
            // The character before const is checked, so that a type whose name merely ends in
            // const is not cut.
            if (t.size() >= 5 && t.compare(t.size() - 5, 5, "const") == 0 && (t.size() == 5 || !isIdent(t[t.size() - 6]))) {
                before = t.substr(0, t.size() - 5);
                continue;
            }
            std::size_t b = t.size();
            while (b > 0 && isIdent(t[b - 1])) --b;
            static const std::set<std::string> textTypes = {"CString", "char16_t", "LPCTSTR", "LPCWSTR", "LPTSTR", "u16string",
                                                            "u16string_view", "string", "string_view", "TCHAR", "wchar_t", "char"};
            return textTypes.count(t.substr(b)) != 0;
        }
    }

    // Whether an argument is a parameter's declaration (the call is a function's own head).
    static bool looksLikeDeclaration(const std::string& arg) {
        // A default value is cut off first, then the last word is taken as the name and the rest
        // has to look like a type. UINT id = 5 leaves UINT and is a declaration. IDS_TITLE has
        // nothing before the name, and a + b leaves a plus sign that no type holds, so both are
        // arguments.
        std::string left = trim(splitTop(arg, '=').front());
        if (left.empty() || !isIdent(left.back())) return false;
        std::size_t b = left.size();
        while (b > 0 && isIdent(left[b - 1])) --b;
        if (b == 0 || !(std::isspace(static_cast<unsigned char>(left[b - 1])) || left[b - 1] == '*' || left[b - 1] == '&')) return false;
        std::string type = trim(std::string_view(left).substr(0, b));
        while (!type.empty() && (type.back() == '*' || type.back() == '&')) type.pop_back();
        type = trim(type);
        // These words can stand before a value just as a type does.
        if (type.empty() || type == "return" || type == "new" || type == "case") return false;
        return std::all_of(type.begin(), type.end(), [](char ch) { return isIdent(ch) || ch == ':' || ch == '<' || ch == '>' || ch == ' ' || ch == '*'; });
    }

    // The end of the body of a function whose parameter list closes at close (past a
    // constructor's initialisers).
    static std::size_t bodyEnd(const std::string& c, std::size_t close) {
        if (close == std::string::npos) return std::string::npos;
        int depth = 0;
        for (std::size_t k = close + 1; k < c.size(); ++k) {
            const char ch = c[k];
            // A semicolon outside brackets means that this was a declaration without a body.
            if (ch == ';' && depth == 0) return std::string::npos;
            if (ch == '(' || ch == '[') ++depth;
            else if (ch == ')' || ch == ']') --depth;
            else if (ch == '{' && depth == 0) {
                // The letters t and e are the ends of const, noexcept and override, which may also
                // stand before a body. In : a_{1}, b_(2) { the first brace follows an underscore
                // and is skipped as a whole; the second follows a closing bracket and opens the
                // body.
                std::size_t before = backSpaces(c, k);
                // An initialiser's braces follow a member's name; the body follows ')' or '}'.
                if (before != std::string::npos && (c[before] == ')' || c[before] == '}' || c[before] == 't' || c[before] == 'e')) return matchClose(c, k);
                std::size_t e = matchClose(c, k);
                if (e == std::string::npos) return e;
                k = e;
            }
        }
        return std::string::npos;
    }

    // Reads one occurrence of a name and tells whether it gives the name a value, and in what
    // form; nullopt means a mere use. The characters around the name choose the form: a
    // container's adder, an array, an assignment, braces, a constructor's initialiser, a loop
    // variable, a bare declaration or a parameter. The order of the tests matters: text types are
    // recognised before parameters, so a text parameter ends the search instead of sending it to
    // the callers.
    std::optional<Def> definitionAt(std::size_t file, std::size_t p, const std::string& name) {
        const std::string& c = sources_[file].code;
        const std::size_t q = skipSpaces(c, p + name.size());
        const std::size_t prev = backSpaces(c, p);
        // A name at the very start of a file is treated as if a statement had just ended before
        // it.
        const char before = prev == std::string::npos ? ';' : c[prev];
        // A name after a dot, an arrow or two colons is left out here; resolveIdent looks for
        // definitions of the plain name.
        if (before == '.' || (before == '>' && prev > 0 && c[prev - 1] == '-')) return std::nullopt;
        if (before == ':' && prev > 0 && c[prev - 1] == ':') return std::nullopt;
        if (q >= c.size()) return std::nullopt;
        Def d;
        d.file = file;
        d.pos = p;
        // A value put into a container counts as a definition of the container: ids.push_back(5)
        // gives the expression 5. Each adder includes its opening bracket, so q + n - 1 is the
        // offset of that bracket.
        for (const char* adder : {".push_back(", ".emplace_back(", ".Add("}) {
            const std::size_t n = std::string_view(adder).size();
            if (c.compare(q, n, adder) == 0) {
                std::size_t close = matchClose(c, q + n - 1);
                if (close == std::string::npos) return std::nullopt;
                d.expr = trim(std::string_view(c).substr(q + n, close - q - n));
                return d;
            }
        }
        // Whether something that can end a type stands before the name. This tells UINT id = 5, a
        // declaration, from id = 5, an assignment.
        const bool typed = prev != std::string::npos && (isIdent(before) || before == '*' || before == '&' || before == '>');
        if (c[q] == '[') {
            std::size_t e = matchClose(c, q);
            if (e == std::string::npos) return std::nullopt;
            std::size_t r = skipSpaces(c, e + 1);
            if (r < c.size() && c[r] == '=' && c[r + 1] != '=' && !typed) {
                // name[i] = value
                d.expr = expressionAt(c, r + 1);
                return d;
            }
            // The equals sign is optional, so UINT ids[]{1, 2} is read like UINT ids[] = {1, 2}.
            // Without a type or without braces there are no values to list here.
            if (r < c.size() && c[r] == '=') r = skipSpaces(c, r + 1);
            if (r >= c.size() || c[r] != '{' || !typed) return std::nullopt;
            if (declaredAsText(c, p)) {
                d.kind = Def::Text;
                return d;
            }
            std::size_t close = matchClose(c, r);
            if (close == std::string::npos) return std::nullopt;
            d.kind = Def::List;
            d.list = splitTop(std::string_view(c).substr(r + 1, close - r - 1));
            return d;
        }
        // The second character is checked so that a comparison with == is not taken for an
        // assignment.
        if (c[q] == '=' && (q + 1 >= c.size() || c[q + 1] != '=')) {
            if (typed && declaredAsText(c, p)) {
                d.kind = Def::Text;
                return d;
            }
            d.expr = expressionAt(c, q + 1);
            return d;
        }
        if (c[q] == '{' && typed && before != ')') {
            if (declaredAsText(c, p)) {
                d.kind = Def::Text;
                return d;
            }
            std::size_t close = matchClose(c, q);
            if (close == std::string::npos) return std::nullopt;
            auto parts = splitTop(std::string_view(c).substr(q + 1, close - q - 1));
            // One value in braces is that value, as in UINT id{5}. Several make a list, and so do
            // empty braces, whose empty list resolves to nothing without counting as a failure.
            if (parts.size() == 1) d.expr = parts.front();
            else {
                d.kind = Def::List;
                d.list = parts;
            }
            return d;
        }
        // A member set in a constructor's initialisers, such as m_id(id). A function call after a
        // comma looks the same, so the name has to start with m_ or end in an underscore. The
        // expression is resolved from this position, where the constructor's own parameter is in
        // sight, and so leads on to the constructor's callers.
        if (c[q] == '(' && (before == ':' || before == ',') && (name.back() == '_' || name.rfind("m_", 0) == 0)) {
            std::size_t close = matchClose(c, q);
            if (close == std::string::npos) return std::nullopt;
            d.expr = trim(std::string_view(c).substr(q + 1, close - q - 1));
            return d;
        }
        if ((c[q] == ',' || c[q] == ']') && !typed) {
            // for (auto [a, name, b] : {tuple{...}, ...}): the name's place in each row.
            std::size_t bracket = enclosingOpen(c, p, '[', false);
            std::size_t closeBracket = bracket == std::string::npos ? std::string::npos : matchClose(c, bracket);
            std::size_t colon = closeBracket == std::string::npos ? std::string::npos : skipSpaces(c, closeBracket + 1);
            std::size_t open = bracket == std::string::npos ? std::string::npos : enclosingOpen(c, bracket, '(', false);
            if (colon < c.size() && c[colon] == ':' && c[colon + 1] != ':' && open != std::string::npos) {
                std::size_t close = matchClose(c, open);
                if (close == std::string::npos) return std::nullopt;
                const int index = static_cast<int>(splitTop(c.substr(bracket + 1, p - bracket - 1) + "x").size()) - 1;
                std::string range = trim(std::string_view(c).substr(colon + 1, close - colon - 1));
                // Rows can be read only where the range is written out in braces at the loop
                // itself.
                if (range.empty() || range.front() != '{') return std::nullopt;
                d.kind = Def::List;
                d.local = true;
                d.scopeEnd = loopEnd(c, close);
                // Each row is a braced group, after a type that may hold commas of its own.
                for (std::size_t k = 1; k + 1 < range.size(); ++k) {
                    // Text before a row's brace, such as std::tuple, is stepped over, and after a
                    // row k jumps to its end so that braces inside the row do not start another.
                    // From std::tuple{"CDialog", ResourceKind::Dialog, 0} index 2 takes the 0.
                    if (range[k] != '{') continue;
                    std::size_t end = matchClose(range, k);
                    if (end == std::string::npos) return std::nullopt;
                    std::vector<std::string> values = splitTop(std::string_view(range).substr(k + 1, end - k - 1));
                    k = end;
                    // A row too short for the index gives up the whole definition, rather than
                    // leaving a list that looks complete.
                    if (index >= static_cast<int>(values.size())) return std::nullopt;
                    d.list.push_back(values[index]);
                }
                return d;
            }
        }
        if (c[q] == ':' && (q + 1 >= c.size() || c[q + 1] != ':')) {
            std::size_t open = enclosingOpen(c, p, '(', false);
            if (open == std::string::npos) return std::nullopt;
            std::size_t f = backSpaces(c, open);
            // The word for before the bracket tells a loop from other places where a colon follows
            // a name, such as a conditional or a label.
            if (f == std::string::npos || f < 2 || c.compare(f - 2, 3, "for") != 0) return std::nullopt;
            std::size_t close = matchClose(c, open);
            if (close == std::string::npos) return std::nullopt;
            std::string range = trim(std::string_view(c).substr(q + 1, close - q - 1));
            d.local = true;
            d.scopeEnd = loopEnd(c, close);
            // Values written out in the loop become a list. Anything else, such as the name of a
            // table, is kept as an expression and followed further.
            if (!range.empty() && range.front() == '{') {
                d.kind = Def::List;
                d.list = splitTop(std::string_view(range).substr(1, range.size() - 2));
            } else {
                d.expr = range;
            }
            return d;
        }
        if (typed && (c[q] == ',' || c[q] == ')' || c[q] == '=' || c[q] == ';' || c[q] == '(' || c[q] == '{')) {
            if (declaredAsText(c, p)) {
                d.kind = Def::Text;
                return d;
            }
        }
        if (typed && c[q] == ';' && prev != std::string::npos && isIdent(c[prev])) {
            // Type name; then filled by a call that takes its address, f(..., &name).
            d.kind = Def::Unknown;
            // The scope ends with the block or class around the declaration, or with the file when
            // there is none. The search for the filling call stays within it.
            const std::size_t scopeEnd = enclosingOpen(c, p, '{', true) == std::string::npos ? c.size() : matchClose(c, enclosingOpen(c, p, '{', true));
            for (std::size_t a = c.find("&" + name, q); a != std::string::npos && a < scopeEnd; a = c.find("&" + name, a + 1)) {
                // Keeps &ids from matching when the name is id. The next test wants a bracket or
                // comma before the sign, which is so for an address passed as an argument but not
                // for a bitwise and.
                if (isIdent(c[a + 1 + name.size()])) continue;
                std::size_t before = backSpaces(c, a);
                if (before == std::string::npos || (c[before] != '(' && c[before] != ',')) continue;
                std::size_t open = enclosingOpen(c, a, '(', false);
                std::size_t fe = open == std::string::npos ? std::string::npos : backSpaces(c, open);
                if (fe == std::string::npos || !isIdent(c[fe])) continue;
                std::size_t fs = fe;
                while (fs > 0 && isIdent(c[fs - 1])) --fs;
                // Just the called function and the argument's place are filled in, which is all
                // resolveOutArg needs. The first such call in the scope is the one used.
                d.kind = Def::OutArg;
                d.forward.function = c.substr(fs, fe + 1 - fs);
                d.forward.index = static_cast<int>(splitTop(c.substr(open + 1, a - open - 1) + "x").size()) - 1;
                break;
            }
            // A member declared without a value is thus seen only inside its class's braces. Code
            // elsewhere that uses the member gets the places that assign it, not this empty
            // declaration.
            d.local = true;
            d.scopeEnd = scopeEnd;
            return d;
        }
        if (typed && (c[q] == ',' || c[q] == ')')) {
            // A parameter: the bracket before it is a function's, whose body follows.
            std::size_t open = enclosingOpen(c, p, '(', false);
            if (open == std::string::npos) return std::nullopt;
            std::size_t nameEnd = backSpaces(c, open);
            if (nameEnd != std::string::npos && c[nameEnd] == ']') {
                // A lambda: its callers call the variable that holds it.
                std::size_t bracket = c.rfind('[', nameEnd);
                // For auto show = [&](UINT id) this walks back from the capture list over the
                // equals sign to show, which becomes the function whose calls are read. A lambda
                // that is not given to a name cannot be followed this way.
                std::size_t eq = bracket == std::string::npos ? std::string::npos : backSpaces(c, bracket);
                if (eq == std::string::npos || c[eq] != '=') return std::nullopt;
                nameEnd = backSpaces(c, eq);
                if (nameEnd == std::string::npos || !isIdent(c[nameEnd])) return std::nullopt;
                std::size_t nameStart = nameEnd;
                while (nameStart > 0 && isIdent(c[nameStart - 1])) --nameStart;
                d.kind = Def::Param;
                d.local = true;
                d.scopeEnd = bodyEnd(c, matchClose(c, open));
                d.forward = {c.substr(nameStart, nameEnd + 1 - nameStart), "", static_cast<int>(splitTop(c.substr(open + 1, p - open - 1) + "x").size()) - 1,
                             false, static_cast<long>(file), ""};
                return d;
            }
            if (nameEnd == std::string::npos || !isIdent(c[nameEnd])) return std::nullopt;
            std::size_t nameStart = nameEnd;
            while (nameStart > 0 && isIdent(c[nameStart - 1])) --nameStart;
            std::string function = c.substr(nameStart, nameEnd + 1 - nameStart);
            std::size_t close = matchClose(c, open);
            if (close == std::string::npos) return std::nullopt;
            std::size_t after = skipSpaces(c, close + 1);
            // Each word is skipped once, in this order, so that the brace of a const or override
            // member is still found.
            for (const char* word : {"const", "noexcept", "override"}) {
                if (c.compare(after, std::string_view(word).size(), word) == 0) after = skipSpaces(c, after + std::string_view(word).size());
            }
            // Just a definition goes on: a body or a constructor's initialisers must follow. A
            // prototype ends in a semicolon and a call has something else after it; both stop
            // here.
            if (after >= c.size() || (c[after] != '{' && c[after] != ':')) return std::nullopt;
            std::string owner;
            // For CDlg::show(UINT id) the owner is CDlg.
            if (nameStart >= 2 && c.compare(nameStart - 2, 2, "::") == 0) {
                std::size_t e = nameStart - 2;
                std::size_t b = e;
                while (b > 0 && isIdent(c[b - 1])) --b;
                owner = c.substr(b, e - b);
            } else {
                std::size_t brace = enclosingOpen(c, open, '{', true);
                if (brace != std::string::npos) {
                    // A member defined in its class: the class's name precedes the brace.
                    std::size_t stmt = c.find_last_of(";}", brace);
                    // The head is the text from the last statement or block up to the brace. From
                    // class CDlg : public CDialog the first name after class is taken and the rest
                    // ignored, which gives CDlg. A namespace's name goes into the qualifier
                    // instead, so calls count when written with it; an unnamed namespace leaves
                    // the qualifier empty.
                    std::string head = c.substr(stmt == std::string::npos ? 0 : stmt + 1, brace - (stmt == std::string::npos ? 0 : stmt + 1));
                    std::istringstream words(head);
                    std::string w, last, space;
                    bool isClass = false, isNamespace = false;
                    while (words >> w) {
                        if (w == "class" || w == "struct") isClass = true;
                        else if (w == "namespace") isNamespace = true;
                        else if (isClass && last.empty() && isIdentifier(w)) last = w;
                        else if (isNamespace && space.empty() && isIdentifier(w)) space = w;
                    }
                    owner = last;
                    if (!space.empty()) d.forward.qualifier = space + "::";
                }
            }
            const std::string inside = c.substr(open + 1, p - open - 1);
            {
                std::vector<std::string> params = splitTop(std::string_view(c).substr(open + 1, close - open - 1));
                // With the upper bound run() can drop calls that pass more arguments than this
                // overload has parameters.
                d.forward.maxArgs = static_cast<int>(params.size());
                d.forward.minArgs = 0;  // a default may be given in the declaration only
            }
            d.kind = Def::Param;
            d.local = true;
            d.scopeEnd = bodyEnd(c, close);
            d.forward.function = function;
            d.forward.index = static_cast<int>(splitTop(inside + "x").size()) - 1;
            // A constructor bears its owner's name, or has no owner here but a name known as a
            // class. Its ownerClass is emptied because it is not called on an object, and
            // objectOfClass would turn its calls away.
            d.forward.ctor = function == owner || (owner.empty() && classNames_.count(function));
            d.forward.ownerClass = d.forward.ctor ? std::string() : owner;
            // Just a free function is tied to its file. Members are told apart by their class and
            // constructors by their name.
            d.forward.definedIn = owner.empty() && !d.forward.ctor ? static_cast<long>(file) : -1;
            return d;
        }
        return std::nullopt;
    }

    // The values the definitions of a function put into its out-parameter at index:
    // p->Add(x), p.push_back(x).
    Outcome resolveOutArg(const std::string& function, int index) {
        // Follows a value that a function hands back through a parameter. For collect(1, &ids)
        // with index 1 it finds void collect(int n, Array* out), takes the name out from the
        // second parameter and resolves what the body adds to it. All definitions of that name are
        // read and their values joined.
        Outcome o;
        bool found = false;
        for (const auto& [f, p] : occurrences(function)) {
            const std::string& c = sources_[f].code;
            std::size_t open = skipSpaces(c, p + function.size());
            if (open >= c.size() || c[open] != '(') continue;
            std::size_t close = matchClose(c, open);
            if (close == std::string::npos) continue;
            std::vector<std::string> params = splitTop(std::string_view(c).substr(open + 1, close - open - 1));
            // This tells a definition from a call: in a call the text at this place does not look
            // like a type with a name.
            if (index >= static_cast<int>(params.size()) || !looksLikeDeclaration(params[index])) continue;
            std::size_t body = skipSpaces(c, close + 1);
            if (c.compare(body, 8, "override") == 0) body = skipSpaces(c, body + 8);
            if (body >= c.size() || c[body] != '{') continue;
            std::size_t end = matchClose(c, body);
            // Takes off a default value and then keeps the last word, so Array* out = nullptr
            // leaves out.
            std::string param = trim(splitTop(params[index], '=').front());
            std::size_t b = param.size();
            while (b > 0 && isIdent(param[b - 1])) --b;
            param = param.substr(b);
            found = true;
            for (const char* adder : {"->Add(", ".Add(", "->push_back(", ".push_back("}) {
                const std::string call = param + adder;
                // The bound keeps calls in later functions out, where the same parameter name
                // would mean something else. The check after it passes over a longer name that
                // ends in this one.
                for (std::size_t k = c.find(call, body); k != std::string::npos && k < end; k = c.find(call, k + 1)) {
                    if (isIdent(c[k - 1])) continue;
                    std::size_t argOpen = k + call.size() - 1;
                    std::size_t argClose = matchClose(c, argOpen);
                    if (argClose == std::string::npos) continue;
                    o.add(resolveExpr(c.substr(argOpen + 1, argClose - argOpen - 1), f, k));
                }
            }
        }
        // A failure means that no definition was found. A definition that adds nothing gives an
        // empty outcome instead.
        if (!found) return Outcome::fail(function);
        return o;
    }

    // The end of a loop's body: the closing brace, or the next semicolon when the body is a single
    // statement. The loop's variable is not seen after it.
    static std::size_t loopEnd(const std::string& c, std::size_t close) {
        std::size_t body = skipSpaces(c, close + 1);
        if (body < c.size() && c[body] == '{') return matchClose(c, body);
        return c.find(';', body);
    }

    // Turns a definition into its outcome. A parameter is not followed here: its forward is handed
    // up to run(), which then reads the callers.
    Outcome resolveDef(const Def& d, const std::string& name) {
        switch (d.kind) {
        case Def::OutArg: return resolveOutArg(d.forward.function, d.forward.index);
        case Def::Unknown: return Outcome::fail(name);
        case Def::Text: {
            Outcome o;
            o.text = true;
            return o;
        }
        case Def::Param: {
            Outcome o;
            o.forwards.push_back(d.forward);
            return o;
        }
        case Def::List: {
            Outcome o;
            for (const std::string& e : d.list) o.add(resolveExpr(e, d.file, d.pos));
            return o;
        }
        case Def::Expr:
            // A name defined as itself would lead nowhere new, so it fails at once instead of
            // using up the depth limit.
            if (d.expr == name) return Outcome::fail(name);
            return resolveExpr(d.expr, d.file, d.pos);
        }
        return Outcome::fail(name);
    }

    // Looks for definitions in widening circles: the same file, the header or source with the same
    // stem, the folder, and then everywhere. Just the nearest circle that has one is used, so
    // equal names in unrelated files do not mix while a closer definition exists.
    Outcome resolveIdent(const std::string& name, std::size_t file, std::size_t pos) {
        const auto& all = occurrences(name);
        std::vector<Def> sameFile, paired, folder, everywhere;
        for (const auto& [f, p] : all) {
            if (f == file && p == pos) continue;
            std::optional<Def> d = definitionAt(f, p, name);
            if (!d) continue;
            // A parameter or loop variable counts just for code in its own file, after its
            // declaration and before the end of its scope. Without this, each id parameter of a
            // file could answer for all the others.
            if (d->local && (f != file || pos < d->pos || (d->scopeEnd != std::string::npos && pos > d->scopeEnd))) continue;
            if (f == file) sameFile.push_back(*d);
            else if (sources_[f].stem == sources_[file].stem) paired.push_back(*d);
            else if (sources_[f].folder == sources_[file].folder) folder.push_back(*d);
            else everywhere.push_back(*d);
        }
        std::vector<Def> chosen;
        if (!sameFile.empty()) {
            // In the same file the last definition before the use wins: with definitions at
            // offsets 100, 250 and 400 and a use at 300 it is the one at 250. If all of them stand
            // after the use, as with a member set further down, all are taken, as the text does
            // not tell which applies.
            const Def* nearest = nullptr;
            for (const Def& d : sameFile)
                if (d.pos < pos && (!nearest || d.pos > nearest->pos)) nearest = &d;
            if (nearest) chosen.push_back(*nearest);
            else chosen = sameFile;
        } else if (!paired.empty()) {
            chosen = paired;
        } else if (!folder.empty()) {
            chosen = folder;
        } else {
            chosen = everywhere;
        }
        if (chosen.empty()) return Outcome::fail(name);
        Outcome o;
        for (const Def& d : chosen) o.add(resolveDef(d, name));
        return o;
    }

    // The ids a field of a structure holds in every table of that structure.
    Outcome resolveField(const std::string& field) {
        // Follows a field by its name alone: finds each structure that declares it, works out its
        // place among the members and reads that place in the structure's tables. The type of the
        // object is not looked at, so structures that share a field name give one joined result.
        auto cached = fieldCache_.find(field);
        if (cached != fieldCache_.end()) return cached->second;
        fieldCache_[field] = Outcome::fail(field);  // a table that refers to itself
        Outcome result;
        bool found = false;
        for (const auto& [f, p] : occurrences(field)) {
            const std::string& c = sources_[f].code;
            std::size_t q = skipSpaces(c, p + field.size());
            // What follows and what precedes the name has to fit a member's declaration; this
            // drops uses such as row.id before the costlier steps.
            if (q >= c.size() || (c[q] != ';' && c[q] != '=' && c[q] != '{' && c[q] != ',')) continue;
            std::size_t prev = backSpaces(c, p);
            if (prev == std::string::npos || !(isIdent(c[prev]) || c[prev] == '*' || c[prev] == ',')) continue;
            // Statements have to be crossed, because the members declared before this one end in
            // semicolons.
            std::size_t brace = enclosingOpen(c, p, '{', true);
            if (brace == std::string::npos) continue;
            std::size_t stmt = c.find_last_of(";{}", brace == 0 ? 0 : brace - 1);
            std::size_t headStart = stmt == std::string::npos ? 0 : stmt + 1;
            std::string head = c.substr(headStart, brace - headStart);
            std::istringstream words(head);
            std::string w, structName;
            bool isStruct = false;
            while (words >> w) {
                if (w == "struct" || w == "class") isStruct = true;
                else if (isStruct && structName.empty() && isIdentifier(w)) structName = w;
            }
            // The brace may also belong to a function or a loop; then the name is a variable and
            // not a field.
            if (!isStruct) continue;
            std::size_t close = matchClose(c, brace);
            if (close == std::string::npos) continue;
            // The field's place among the data members.
            int index = -1;
            int counted = 0;
            // Functions, static members, aliases and nested types have no place in a brace
            // initialiser, so they are not counted. With const char16_t* path; int kind; the field
            // kind has index 1, and a row {u"a.gif", 5} gives 5.
            for (const std::string& member : splitTop(std::string_view(c).substr(brace + 1, close - brace - 1), ';')) {
                if (member.empty() || member.find('(') != std::string::npos || member.rfind("static", 0) == 0 || member.rfind("using", 0) == 0 ||
                    member.rfind("enum", 0) == 0 || member.rfind("struct", 0) == 0)
                    continue;
                // One declaration may hold several members: int a, b takes two places.
                for (const std::string& declarator : splitTop(member)) {
                    std::string left = trim(splitTop(declarator, '=').front());
                    std::size_t b = left.size();
                    while (b > 0 && isIdent(left[b - 1])) --b;
                    if (left.substr(b) == field) index = counted;
                    ++counted;
                }
            }
            if (index < 0) continue;
            found = true;
            // Reads one table from its opening brace and adds the field's value from each row to
            // the result. Values are resolved in the table's file, as seen from the table's start.
            auto readTable = [&](std::size_t tf, std::size_t open) {
                const std::string& tc = sources_[tf].code;
                std::size_t end = matchClose(tc, open);
                if (end == std::string::npos) return;
                std::vector<std::string> rows = splitTop(std::string_view(tc).substr(open + 1, end - open - 1));
                // A std::array may be written with an additional pair of braces. {{ {a, 1}, {b, 2}
                // }} arrives as one row with braces inside it and is opened once more, giving two
                // rows. {{a, 1}} has no braces inside and stays a table of one row.
                if (rows.size() == 1 && !rows[0].empty() && rows[0].front() == '{') {
                    std::string inner = rows[0].substr(1, rows[0].size() - 2);
                    if (inner.find('{') != std::string::npos) rows = splitTop(inner);
                }
                for (const std::string& row : rows) {
                    if (row.size() < 2 || row.front() != '{') continue;
                    std::vector<std::string> values = splitTop(std::string_view(row).substr(1, row.size() - 2));
                    std::string value;
                    // A designated value, .id = 5, is found by its name. The place counts only if
                    // the row does not begin with a designator, and a row that leaves the field
                    // out adds nothing.
                    for (const std::string& v : values)
                        if (v.rfind("." + field, 0) == 0) value = trim(std::string_view(v).substr(v.find('=') + 1));
                    if (value.empty() && index < static_cast<int>(values.size()) && (values.empty() || values[0].front() != '.')) value = values[index];
                    if (!value.empty()) result.add(resolveExpr(value, tf, open));
                }
            };
            // A table declared with the structure: struct { ... } name[] = { ... }.
            std::size_t after = skipSpaces(c, close + 1);
            if (after < c.size() && isIdent(c[after])) {
                std::size_t brace2 = c.find_first_of(";{", after);
                if (brace2 != std::string::npos && c[brace2] == '{') readTable(f, brace2);
            }
            if (structName.empty()) continue;
            for (const auto& [tf, tp] : occurrences(structName)) {
                const std::string& tc = sources_[tf].code;
                std::size_t k = skipSpaces(tc, tp + structName.size());
                // In std::vector<Row> rows or std::array<Row, 3> rows the structure is a template
                // argument, and the table's name comes after the closing angle bracket.
                if (k < tc.size() && (tc[k] == '>' || tc[k] == ',')) {
                    std::size_t gt = tc.find('>', k);
                    if (gt == std::string::npos) continue;
                    k = skipSpaces(tc, gt + 1);
                }
                if (tc.compare(k, 5, "const") == 0) k = skipSpaces(tc, k + 5);
                std::size_t nameStart = k;
                // Reads a name that may be qualified, such as CDlg::rows, by stepping over the
                // double colons.
                for (;;) {
                    while (k < tc.size() && isIdent(tc[k])) ++k;
                    if (tc.compare(k, 2, "::") != 0) break;
                    k += 2;
                }
                // No name follows where the structure itself is defined, as in struct Row {, so
                // its body is not read as a table.
                if (k == nameStart) continue;
                k = skipSpaces(tc, k);
                if (k < tc.size() && tc[k] == '[') {
                    std::size_t e = matchClose(tc, k);
                    if (e == std::string::npos) continue;
                    k = skipSpaces(tc, e + 1);
                }
                if (k < tc.size() && tc[k] == '=') k = skipSpaces(tc, k + 1);
                if (k < tc.size() && tc[k] == '{') readTable(tf, k);
            }
        }
        if (!found) result = Outcome::fail(field);
        // Replaces the failure entered at the start, which served just while the field was being
        // worked out.
        fieldCache_[field] = result;
        return result;
    }

    // Reads a literal, not a named constant: 0x1F4u loses its suffix and gives 500, while IDS_X or
    // -5 gives nullopt. A text longer than 12 characters is refused.
    static std::optional<unsigned> number(const std::string& e) {
        std::string s = e;
        while (!s.empty() && (s.back() == 'u' || s.back() == 'U' || s.back() == 'l' || s.back() == 'L')) s.pop_back();
        // A name made up of suffix letters alone, such as u, has nothing left at this point and is
        // not a number.
        if (s.empty()) return std::nullopt;
        int base = 10;
        std::size_t start = 0;
        if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
            base = 16;
            start = 2;
        }
        unsigned long v = 0;
        for (std::size_t k = start; k < s.size(); ++k) {
            const char ch = s[k];
            int d = ch >= '0' && ch <= '9' ? ch - '0' : base == 16 && std::isxdigit(static_cast<unsigned char>(ch)) ? std::tolower(ch) - 'a' + 10 : -1;
            if (d < 0 || s.size() > 12) return std::nullopt;
            v = v * base + static_cast<unsigned>(d);
        }
        return static_cast<unsigned>(v);
    }

    // The values a function of the file or its folder returns (0, "none", left out).
    Outcome resolveReturns(const std::string& function, const std::string& scope, std::size_t file, const std::string& e) {
        // Joins the values of the return statements in the function's definitions. Without a scope
        // just files of the caller's folder are read. With one, the file has to name the function
        // with that scope or hold the namespace or class.
        Outcome o;
        bool found = false;
        for (const auto& [f, p] : occurrences(function)) {
            const std::string& c = sources_[f].code;
            if (scope.empty() ? sources_[f].folder != sources_[file].folder
                              : c.compare(p >= scope.size() + 2 ? p - scope.size() - 2 : 0, scope.size() + 2, scope + "::") != 0 &&
                                    c.find("namespace " + scope) == std::string::npos && c.find("class " + scope) == std::string::npos)
                continue;
            std::size_t q = skipSpaces(c, p + function.size());
            std::size_t prev = backSpaces(c, p);
            // A name before the function, the end of its return type, and a body after the
            // brackets mark a definition; calls drop out at one of these tests.
            if (q >= c.size() || c[q] != '(' || prev == std::string::npos || !isIdent(c[prev])) continue;
            std::size_t close = matchClose(c, q);
            if (close == std::string::npos) continue;
            std::size_t body = skipSpaces(c, close + 1);
            if (c.compare(body, 5, "const") == 0) body = skipSpaces(c, body + 5);
            if (body >= c.size() || c[body] != '{') continue;
            std::size_t end = matchClose(c, body);
            if (end == std::string::npos) continue;
            found = true;
            for (std::size_t r = c.find("return", body); r != std::string::npos && r < end; r = c.find("return", r + 6)) {
                // Passes over longer words that contain return.
                if (isIdent(c[r - 1]) || isIdent(c[r + 6])) continue;
                std::string value = expressionAt(c, r + 6);
                if (value == "0") continue;
                o.add(resolveExpr(value, f, r));
            }
        }
        if (!found) return Outcome::fail(e);
        // Takes out a 0 that came from inside an expression as well, as in return wide ? 101 : 0.
        o.ids.erase(0);
        return o;
    }

    // Follows an expression to ids, text, forwards or a failure. The forms are tried in order:
    // casts and brackets are peeled off, then come literals, a conditional, a sum, text accessors,
    // calls, fields, table elements and at last a plain name. The order counts, since each step
    // relies on the earlier ones having been ruled out; a call, for example, is told by its last
    // bracket alone.
    Outcome resolveExpr(std::string e, std::size_t file, std::size_t pos) {
        // The destructor lowers the depth on each of the many ways out of this function.
        struct DepthGuard {
            int& d;
            explicit DepthGuard(int& x) : d(x) { ++d; }
            ~DepthGuard() { --d; }
        } guard(depth_);
        e = trim(e);
        // Names defined through each other, a from b and b from a, would go round without end. The
        // limit turns that into a failure, which is then reported.
        if (depth_ > 12 || e.empty()) return Outcome::fail(e);
        // Brackets and casts around the value.
        for (bool changed = true; changed;) {
            // One pass may uncover the next layer: static_cast<UINT>((IDS_X)) loses the cast first
            // and the inner brackets in the next round. The loop ends when a pass changes nothing.
            changed = false;
            // The first bracket has to close at the very end; (a) + (b) starts and ends with
            // brackets too but must not lose them.
            if (e.front() == '(' && matchClose(e, 0) == e.size() - 1) {
                e = trim(std::string_view(e).substr(1, e.size() - 2));
                changed = true;
            }
            for (const char* cast : {"static_cast<", "reinterpret_cast<"}) {
                if (e.rfind(cast, 0) == 0) {
                    std::size_t open = e.find('(');
                    if (open != std::string::npos && matchClose(e, open) == e.size() - 1) {
                        e = trim(std::string_view(e).substr(open + 1, e.size() - open - 2));
                        changed = true;
                    }
                }
            }
            for (const char* type : {"UINT", "unsigned", "int", "DWORD", "UINT_PTR", "WORD"}) {
                const std::size_t n = std::string_view(type).size();
                if (e.compare(0, n, type) == 0 && e.size() > n && e[n] == '(' && matchClose(e, n) == e.size() - 1) {
                    e = trim(std::string_view(e).substr(n + 1, e.size() - n - 2));
                    changed = true;
                }
            }
            // A dereference or an address leads to the same name, so the sign is dropped.
            if (!e.empty() && (e.front() == '*' || e.front() == '&')) {
                e = trim(std::string_view(e).substr(1));
                changed = true;
            }
            // Has to come before the next round, which reads the first character.
            if (e.empty()) return Outcome::fail(e);
        }
        // Literals are known by their quotes, which stripped() kept. A nullptr counts as text, so
        // that a caller who passes no text is not reported as unresolved.
        if (e.front() == '"' || e.rfind("u\"", 0) == 0 || e.rfind("u8\"", 0) == 0 || e.rfind("L\"", 0) == 0 || e.rfind("U\"", 0) == 0 ||
            e.rfind("uR\"", 0) == 0 || e.rfind("R\"", 0) == 0 || e == "nullptr") {
            Outcome o;
            o.text = true;
            return o;
        }
        if (auto n = number(e)) {
            Outcome o;
            o.ids.insert(*n);
            return o;
        }
        // cond ? a : b
        {
            // The condition itself is not read; both branches count, as either may be used. wide ?
            // 101 : 102 gives 101 and 102.
            std::vector<std::string> q = splitTop(e, '?');
            if (q.size() == 2) {
                std::vector<std::string> branches = splitTop(q[1], ':');
                if (branches.size() == 2) {
                    Outcome o = resolveExpr(branches[0], file, pos);
                    o.add(resolveExpr(branches[1], file, pos));
                    return o;
                }
            }
        }
        // base + n
        {
            std::vector<std::string> terms = splitTop(e, '+');
            if (terms.size() >= 2 && !terms[0].empty()) {
                Outcome left = resolveExpr(terms[0], file, pos);
                // One text term makes the whole sum text: adding to a string joins strings, and no
                // id comes of it.
                if (left.text) return left;
                for (std::size_t t = 1; t < terms.size(); ++t) {
                    if (resolveExpr(terms[t], file, pos).text) {
                        Outcome o;
                        o.text = true;
                        return o;
                    }
                }
                if (auto n = terms.size() == 2 ? number(terms[1]) : std::nullopt) {
                    Outcome o = left;
                    o.ids.clear();
                    // With a base of 100, base + 3 gives 103. Just a literal can be added in this
                    // way; a sum with a variable, or with more than two terms, ends as a failure
                    // below.
                    for (unsigned id : left.ids) o.ids.insert(id + *n);
                    return o;
                }
                return Outcome::fail(e);
            }
        }
        // x.GetString() is the text x holds.
        for (const char* tail : {".GetString()", "->GetString()", ".c_str()"}) {
            const std::size_t n = std::string_view(tail).size();
            if (e.size() > n && e.compare(e.size() - n, n, tail) == 0) return resolveExpr(e.substr(0, e.size() - n), file, pos);
        }
        if (e.back() == ')') {
            // A call: a resource's text is text, other results cannot be followed.
            if (e.find("getString(") != std::string::npos || e.find("findString(") != std::string::npos || e.find("Format") != std::string::npos ||
                e.rfind("CString(", 0) == 0) {
                Outcome o;
                o.text = true;
                return o;
            }
            std::size_t open = e.find('(');
            const std::string callee = trim(std::string_view(e).substr(0, open));
            const std::size_t colons = callee.rfind("::");
            const std::string function = colons == std::string::npos ? callee : callee.substr(colons + 2);
            const std::string scope = colons == std::string::npos ? std::string() : callee.substr(0, colons);
            // Follows f(...) and Scope::f(...) to the values they return. A call on an object, or
            // a scope of several parts, does not pass the test and fails.
            if (isIdentifier(function) && (scope.empty() || isIdentifier(scope))) return resolveReturns(function, scope, file, e);
            return Outcome::fail(e);
        }
        // a.field, a[i].field, f(x).field, a->field
        {
            std::size_t b = e.size();
            while (b > 0 && isIdent(e[b - 1])) --b;
            if (b > 0 && b < e.size() && (e[b - 1] == '.' || (e[b - 1] == '>' && b > 1 && e[b - 2] == '-'))) {
                std::string base = trim(std::string_view(e).substr(0, e[b - 1] == '.' ? b - 1 : b - 2));
                // Through this the field is a member of the surrounding class, so it is looked up
                // like a plain name; other objects go by the field's name in the structures.
                if (base == "this") return resolveIdent(e.substr(b), file, pos);
                return resolveField(e.substr(b));
            }
        }
        // a[i]: every element of the table a.
        if (e.back() == ']') {
            // Cuts at the first bracket, so a table of several dimensions is taken whole as well.
            // The index is not evaluated.
            std::size_t open = e.find('[');
            return resolveExpr(e.substr(0, open), file, pos);
        }
        // A::B::name
        std::size_t colon = e.rfind("::");
        std::string name = colon == std::string::npos ? e : e.substr(colon + 2);
        if (!isIdentifier(name)) return Outcome::fail(e);
        return resolveIdent(name, file, pos);
    }

    // Whether a call obj.f(...) is made on an object of the class given.
    bool objectOfClass(std::size_t file, std::size_t callPos, const std::string& ownerClass) {
        // Handles the three ways to write the call. For object.f and object->f the object's
        // declaration is looked for; for Class::f the class is compared directly; for a bare f it
        // is enough that the file defines or mentions members of the class.
        const std::string& c = sources_[file].code;
        std::size_t prev = backSpaces(c, callPos);
        if (prev == std::string::npos) return false;
        std::size_t end;
        if (c[prev] == '.') {
            end = prev;
        } else if (c[prev] == '>' && prev > 0 && c[prev - 1] == '-') {
            end = prev - 1;
        } else if (c[prev] == ':' && prev > 0 && c[prev - 1] == ':') {
            // Class::f(...)
            std::size_t e = prev - 1;
            std::size_t b = e;
            while (b > 0 && isIdent(c[b - 1])) --b;
            return c.compare(b, e - b, ownerClass) == 0 && e - b == ownerClass.size();
        } else {
            // f(...): a call in the class's own code.
            return c.find(ownerClass + "::") != std::string::npos || c.find("class " + ownerClass) != std::string::npos;
        }
        std::size_t b = backSpaces(c, end);
        // The object has to be a plain name. For the result of a call, as in get().f(), there is
        // no declaration to look for.
        if (b == std::string::npos || !isIdent(c[b])) return false;
        std::size_t s = b;
        while (s > 0 && isIdent(c[s - 1])) --s;
        const std::string object = c.substr(s, b + 1 - s);
        if (object == "this") return true;
        for (const auto& [f, p] : occurrences(object)) {
            // Declarations count from the call's own file and its folder, where a member's header
            // would stand.
            if (f != file && sources_[f].folder != sources_[file].folder) continue;
            std::size_t t = backSpaces(sources_[f].code, p);
            const std::string& tc = sources_[f].code;
            while (t != std::string::npos && (tc[t] == '*' || tc[t] == '&')) t = backSpaces(tc, t);
            if (t == std::string::npos || !isIdent(tc[t])) continue;
            std::size_t ts = t;
            while (ts > 0 && isIdent(tc[ts - 1])) --ts;
            // The whole word before the name is compared, after stars and ampersands were skipped,
            // so CDlgBar* bar does not pass for CDlg.
            if (tc.compare(ts, t + 1 - ts, ownerClass) == 0 && t + 1 - ts == ownerClass.size()) return true;
        }
        return false;
    }

    // One call found: the file, the offset of the function's name and the arguments as trimmed
    // text.
    struct Site {
        std::size_t file;
        std::size_t pos;
        std::vector<std::string> args;
    };

    // Collects the calls that fit a pattern. Each test turns away occurrences that belong to
    // something else: another qualifier, an object of another class, or a file that cannot know a
    // function local to one folder.
    std::vector<Site> callSites(const Pattern& pattern) {
        std::vector<Site> sites;
        for (const auto& [f, p] : occurrences(pattern.name)) {
            const std::string& c = sources_[f].code;
            if (!pattern.qualifier.empty()) {
                // The qualifier has to touch the name. For ZynResources:: the 14 characters before
                // it are compared, so the same name without the qualifier is passed over.
                const std::size_t n = pattern.qualifier.size();
                if (p < n || c.compare(p - n, n, pattern.qualifier) != 0) continue;
            }
            std::size_t q = skipSpaces(c, p + pattern.name.size());
            if (q >= c.size()) continue;
            bool objectNamed = false;
            if (c[q] != '(' && pattern.ctor) {
                // Name object(...), Name object{...}, make_unique<Name>(...).
                if (c[q] == '>') {
                    q = skipSpaces(c, q + 1);
                } else if (isIdent(c[q])) {
                    while (q < c.size() && isIdent(c[q])) ++q;
                    q = skipSpaces(c, q);
                    objectNamed = true;
                }
            }
            // Braces count as a call just after an object's name. Otherwise the class's own
            // definition, with its name followed by a brace, would be read as one.
            if (q >= c.size() || (c[q] != '(' && !(objectNamed && c[q] == '{'))) continue;
            if (!pattern.ownerClass.empty() && !objectOfClass(f, p, pattern.ownerClass)) continue;
            if (pattern.definedIn >= 0) {
                const Source& home = sources_[static_cast<std::size_t>(pattern.definedIn)];
                // Another folder's file counts if it includes the header beside the defining file,
                // for example insertion/InsertTableDlg.h.
                if (sources_[f].folder != home.folder && !sources_[f].includes.count(home.stem + ".h")) continue;
            }
            std::size_t close = matchClose(c, q);
            if (close == std::string::npos) continue;
            Site site{f, p, splitTop(std::string_view(c).substr(q + 1, close - q - 1))};
            // A definition or prototype has the same shape as a call but holds declarations
            // between its brackets.
            if (std::any_of(site.args.begin(), site.args.end(), looksLikeDeclaration)) continue;
            sites.push_back(std::move(site));
        }
        return sites;
    }

};

// Starts from the functions known to look a resource up and works through a growing list. For void
// show(UINT id) { LoadString(id); } the argument ends at a parameter, so show with index 0 becomes
// a pattern and its callers are read next, as far up as the id is handed on.
ResourceUses Scanner::run() {
    ResourceUses result;
    result.filesRead = sources_.size();
    std::set<Pattern> known;
    std::vector<Pattern> pending;
    auto add = [&](Pattern p) {
        // A pattern is put on the list the first time it is seen. This lets the loop end even
        // where functions pass an id round in a circle.
        if (known.insert(p).second) pending.push_back(p);
    };
    const std::string zr = "ZynResources::";
    add({"getString", zr, "", ResourceKind::String, 0});
    add({"findString", zr, "", ResourceKind::String, 0});
    add({"findMenu", zr, "", ResourceKind::Menu, 0});
    add({"findDialog", zr, "", ResourceKind::Dialog, 0});
    {
        Pattern image{"findImage", zr, "", ResourceKind::Bitmap, 1};
        // The id is the second argument; Bitmap is the kind used when the first one names neither
        // an icon nor a cursor.
        image.kindFromFirstArg = true;
        add(image);
    }
    add({"LoadString", "", "", ResourceKind::String, 0});
    add({"AfxMessageBox", "", "", ResourceKind::String, 0});
    add({"afxMessageBox", "", "", ResourceKind::String, 0});
    {
        Pattern format{"Format", "", "", ResourceKind::String, 0};
        format.ignoreUnresolved = true;
        add(format);
    }
    // The first four arguments may each be an id, so each gets a pattern of its own. A call with
    // fewer arguments is skipped for the missing ones by the count check below.
    for (int i = 0; i < 4; ++i) add({"LoadBitmaps", "", "", ResourceKind::Bitmap, i});
    add({"LoadIcon", "", "", ResourceKind::Icon, 1});
    add({"LoadMenu", "", "", ResourceKind::Menu, 0});
    add({"Create", "CDialog::", "", ResourceKind::Dialog, 0});
    for (auto [name, kind, index] : {std::tuple{"CDialog", ResourceKind::Dialog, 0}, std::tuple{"CPropertyPage", ResourceKind::Dialog, 0},
                                     std::tuple{"CPropertyPage", ResourceKind::String, 1}, std::tuple{"CPropertySheet", ResourceKind::String, 0}}) {
        Pattern p{name, "", "", kind, index};
        // These are base classes, so an initialiser such as CDialog(IDD, parent) in a derived
        // class's constructor is found as a call like any other.
        p.ctor = true;
        add(p);
    }
    // Keeps a use from being listed twice when the same id is reached at the same place in
    // different ways. Ids on different lines are kept apart, as the place is part of the key.
    std::set<std::tuple<ResourceKind, unsigned, std::string>> seen;
    while (!pending.empty()) {
        Pattern pattern = pending.back();
        pending.pop_back();
        for (const Site& site : callSites(pattern)) {
            const int count = static_cast<int>(site.args.size());
            // Drops calls that leave out the argument in question and calls of an overload with
            // another number of parameters.
            if (count <= pattern.index || count < pattern.minArgs || count > pattern.maxArgs) continue;
            ResourceKind kind = pattern.kind;
            if (pattern.kindFromFirstArg) {
                const std::string& k = site.args[0];
                kind = k.find("Icon") != std::string::npos ? ResourceKind::Icon : k.find("Cursor") != std::string::npos ? ResourceKind::Cursor : ResourceKind::Bitmap;
            }
            const std::string& arg = site.args[pattern.index];
            // A resource's handle carries its id behind kResourceBit: reading it back looks up
            // again the id that LoadIcon or LoadBitmap was given where the handle was made,
            // and that call is read for it.
            if (arg.find("kResourceBit") != std::string::npos) continue;
            // Resolved from the place of the call, so a variable gets the value set last before
            // it.
            Outcome o = resolveExpr(arg, site.file, site.pos);
            const std::string at = where(site.file, site.pos);
            for (unsigned id : o.ids)
                if (seen.emplace(kind, id, at).second) result.uses.push_back({kind, id, at});
            for (const Forward& f : o.forwards) {
                // The new pattern takes the kind worked out for this call. When a function hands
                // its id to findImage as an icon, its callers are then read for icons without a
                // look at their first argument.
                Pattern p{f.function, f.qualifier, f.ownerClass, kind, f.index};
                p.ctor = f.ctor;
                p.definedIn = f.definedIn;
                p.minArgs = f.minArgs;
                p.maxArgs = f.maxArgs;
                p.ignoreUnresolved = pattern.ignoreUnresolved;
                add(p);
            }
            // A part that could not be followed is reported even if other parts gave ids. An
            // argument that is plain text gives neither a use nor a report.
            if (!o.unresolved.empty() && !pattern.ignoreUnresolved)
                result.unresolved.push_back({kind, pattern.name + "(" + arg + ")", at});
        }
    }
    // Dialog classes name their template as IDD.
    for (std::size_t f = 0; f < sources_.size(); ++f) {
        const std::string& c = sources_[f].code;
        for (std::size_t p = c.find("IDD"); p != std::string::npos; p = c.find("IDD", p + 1)) {
            // Takes IDD as a whole word, so constants such as IDD_ABOUT are passed over.
            if ((p > 0 && isIdent(c[p - 1])) || (p + 3 < c.size() && isIdent(c[p + 3]))) continue;
            std::size_t q = skipSpaces(c, p + 3);
            if (q < c.size() && c[q] == '=' && c[q + 1] != '=') {
                // For enum { IDD = 130 } the expression ends at the brace and gives 130. Just a
                // literal number is taken here.
                if (auto n = number(expressionAt(c, q + 1))) result.uses.push_back({ResourceKind::Dialog, *n, where(f, p)});
            }
        }
    }
    return result;
}

}  // namespace

// Gathers the .cpp and .h files below the library's folders, loads and strips each one, and hands
// them all to one Scanner. They have to be complete before the scan starts, since a name in one
// file may be defined in any other.
ResourceUses scanResourceUses(const std::string& sourceRoot) {
    static const std::set<std::string> notLibrary = {"tests", "bench", "fuzz", "examples", "scripts", "cmake", "resources"};
    std::vector<Source> sources;
    std::vector<fs::path> paths;
    // Just folders directly under the root are entered, so a source lying in the root itself is
    // not read.
    for (const fs::directory_entry& top : fs::directory_iterator(sourceRoot)) {
        const std::string name = top.path().filename().string();
        // Hidden folders and those whose name starts with build, such as build-debug, are left out
        // with the listed ones.
        if (!top.is_directory() || notLibrary.count(name) || name.front() == '.' || name.rfind("build", 0) == 0) continue;
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(top.path())) {
            const std::string ext = e.path().extension().string();
            if (e.is_regular_file() && (ext == ".cpp" || ext == ".h")) paths.push_back(e.path());
        }
    }
    // Directory iteration has no fixed order. Sorting gives the files the same indexes on each
    // run, and with them the reports the same order.
    std::sort(paths.begin(), paths.end());
    for (const fs::path& path : paths) {
        // Binary mode keeps the bytes as they are in the file, without a translation of line ends.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        Source s;
        // The generic form uses forward slashes on each platform, as include lines do, so stems
        // and includes can be compared as text.
        s.rel = fs::relative(path, sourceRoot).generic_string();
        s.folder = fs::path(s.rel).parent_path().generic_string();
        s.stem = (fs::path(s.rel).parent_path() / fs::path(s.rel).stem()).generic_string();
        s.code = stripped(text.str());
        const std::string raw = text.str();
        // Read from the raw text, because stripped() has blanked what stands between the quotes.
        // The text searched for is 10 characters long, so the path starts at k + 10.
        for (std::size_t k = raw.find("#include \""); k != std::string::npos; k = raw.find("#include \"", k + 1)) {
            std::size_t b = k + 10;
            std::size_t e = raw.find('"', b);
            if (e != std::string::npos) s.includes.insert(raw.substr(b, e - b));
        }
        sources.push_back(std::move(s));
    }
    return Scanner(std::move(sources)).run();
}

}  // namespace zyntest
