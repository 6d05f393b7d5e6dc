// The KIF reader: a scanner and a hand-written parser of the KIF grammar.
//
// The grammar is an LALR(1) grammar; this parser follows it by recursive descent and keeps the
// depth that the grammar's shift-reduce stack would have (one entry for the start state, one for
// every token shifted and every finished phrase that waits for the rest of its production). A
// text whose parse would need more entries than the stack holds fails as that stack overflowing
// would, so the recursion here is bounded by the same limit. Where the grammar is ambiguous
// (inside "quote") the production listed first wins, as a generated parser resolves it.
#include "addons/kqml/KifParse.h"

#include <cstring>
#include <memory>
#include <string>

namespace {

enum Token {
    T_END,
    T_LPAREN,
    T_RPAREN,
    T_INDVAR,
    T_SEQVAR,
    T_STRING,
    T_NUMBER,
    T_WORD,
    T_TRUE,
    T_FALSE,
    // sentence operators
    T_EQ,
    T_NEQ,
    T_NOT,
    T_AND,
    T_OR,
    T_IMPLIES,
    T_IMPLIEDBY,
    T_EQUIV,
    T_FORALL,
    T_EXISTS,
    // term operators
    T_LISTOF,
    T_SETOF,
    T_QUOTE,
    T_APOSTROPHE,
    T_IF,
    T_SETOFALL,
    // rule operators
    T_RULE,
    T_RULEBACK,
    T_CONSIS,
    // definition operators
    T_DEFOBJECT,
    T_DEFFUNCTION,
    T_DEFRELATION,
    T_DEFINED,
    T_DEFIMPLIES,
    T_DEFAMP,
    // the reading's prefix
    T_PREFIX_TERM,
    T_PREFIX_FORM
};

struct Spelling {
    const char* text;
    Token token;
};

// Keywords: read only when written wholly in small letters or wholly in capitals.
const Spelling keywords[] = {
    {"true", T_TRUE},       {"false", T_FALSE},       {"quote", T_QUOTE},         {"and", T_AND},
    {"or", T_OR},           {"not", T_NOT},           {"forall", T_FORALL},       {"exists", T_EXISTS},
    {"if", T_IF},           {"listof", T_LISTOF},     {"setof", T_SETOF},         {"setofall", T_SETOFALL},
    {"defobject", T_DEFOBJECT}, {"deffunction", T_DEFFUNCTION}, {"defrelation", T_DEFRELATION},
    {"consis", T_CONSIS}};

const Spelling operators[] = {{"=", T_EQ},         {"/=", T_NEQ},      {"=>", T_IMPLIES}, {"<=", T_IMPLIEDBY},
                              {"<=>", T_EQUIV},    {"=>>", T_RULE},    {"<<=", T_RULEBACK}, {":=", T_DEFINED},
                              {":=>", T_DEFIMPLIES}, {":&", T_DEFAMP}, {"'", T_APOSTROPHE}};

bool IsSeparator(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\n';
}

// Carriage return, form feed, vertical tab and bytes above 127 are word characters too.
bool IsWordChar(unsigned char c)
{
    return c && !IsSeparator(c) && c != '(' && c != ')';
}

bool IsDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

bool SameCase(const char* run, size_t length, const char* keyword, bool upper)
{
    for (size_t i = 0; i < length; ++i) {
        char k = keyword[i];
        if (upper && k >= 'a' && k <= 'z')
            k = char(k - 'a' + 'A');
        if (run[i] != k)
            return false;
    }
    return true;
}

// -?[0-9]+(\.[0-9]+)?([eE][+-]?[0-9]+)? over the whole run.
bool IsNumber(const char* run, size_t length)
{
    size_t i = 0;
    if (run[i] == '-')
        ++i;
    if (i >= length || !IsDigit(run[i]))
        return false;
    while (i < length && IsDigit(run[i]))
        ++i;
    if (i + 1 < length && run[i] == '.' && IsDigit(run[i + 1])) {
        i += 2;
        while (i < length && IsDigit(run[i]))
            ++i;
    }
    if (i < length && (run[i] == 'e' || run[i] == 'E')) {
        size_t j = i + 1;
        if (j < length && (run[j] == '+' || run[j] == '-'))
            ++j;
        if (j < length && IsDigit(run[j])) {
            while (j < length && IsDigit(run[j]))
                ++j;
            i = j;
        }
    }
    return i == length;
}

// The length of a string token starting at the double quote, or 0 when it is not closed.
size_t StringLength(const char* quote)
{
    size_t i = 1;
    for (;;) {
        char c = quote[i];
        if (!c)
            return 0;
        if (c == '\\') {
            if (!quote[i + 1])
                return 0;
            i += 2;
        } else if (c == '"') {
            return i + 1;
        } else {
            ++i;
        }
    }
}

// Splits the text into tokens. Where several token patterns match, the longest match wins, and
// between matches of one length the pattern listed first: so a keyword, number or string followed
// at once by more word characters is one word.
class Scanner {
public:
    explicit Scanner(const char* text) : text(text) {}

    void Next()
    {
        while (IsSeparator(text[pos]))
            ++pos;
        start = text + pos;
        unsigned char c = text[pos];
        if (!c) {
            token = T_END;
            length = 0;
            return;
        }
        if (c == '(' || c == ')') {
            token = c == '(' ? T_LPAREN : T_RPAREN;
            length = 1;
            ++pos;
            return;
        }
        size_t run = 0;
        while (IsWordChar(start[run]))
            ++run;
        if (c == '"') {
            size_t quoted = StringLength(start);
            if (quoted && quoted >= run) {
                token = T_STRING;
                length = quoted;
                pos += quoted;
                return;
            }
        }
        bool lineStart = pos == 0 || text[pos - 1] == '\n';
        token = Classify(start, run, lineStart);
        length = run;
        pos += run;
    }

    Token token = T_END;
    const char* start = nullptr;
    size_t length = 0;

private:
    static Token Classify(const char* run, size_t length, bool lineStart)
    {
        if (length >= 2 && run[0] == '?')
            return T_INDVAR;
        if (length >= 2 && run[0] == '@')
            return T_SEQVAR;
        for (const Spelling& k : keywords)
            if (std::strlen(k.text) == length && (SameCase(run, length, k.text, false) || SameCase(run, length, k.text, true)))
                return k.token;
        if (IsNumber(run, length))
            return T_NUMBER;
        for (const Spelling& o : operators)
            if (std::strlen(o.text) == length && std::memcmp(run, o.text, length) == 0)
                return o.token;
        // The reading's prefix only at the start of a line; elsewhere ":T" is a word.
        if (lineStart && length == 2 && run[0] == ':' && (run[1] == 'T' || run[1] == 'F'))
            return run[1] == 'T' ? T_PREFIX_TERM : T_PREFIX_FORM;
        return T_WORD;
    }

    const char* text;
    size_t pos = 0;
};

struct KifDeleter {
    void operator()(KifObject* node) const { KifDelete(node); }
};
using Node = std::unique_ptr<KifObject, KifDeleter>;

// A list built left to right: the first item makes the sequence, each further one is appended.
class ListBuilder {
public:
    void Add(Node item)
    {
        if (!head) {
            head.reset(last = new KifSequence(item.release()));
        } else {
            last->Append(item.release());
            last = static_cast<KifSequence*>(last->GetRest());
        }
    }
    bool Empty() const { return !head; }
    Node Take() { return std::move(head); }

private:
    Node head;
    KifSequence* last = nullptr;
};

bool IsTermStart(Token t)
{
    return t == T_INDVAR || t == T_WORD || t == T_STRING || t == T_NUMBER || t == T_LPAREN;
}

bool IsSentenceStart(Token t)
{
    return t == T_LPAREN || t == T_TRUE || t == T_FALSE;
}

// Each phrase function starts on the phrase's first token and leaves the token after it current.
// On success the phrase occupies one stack entry above the depth it started at; on failure the
// result is null and everything the phrase built is freed.
class Parser {
public:
    explicit Parser(const char* text) : scan(text) { scan.Next(); }

    KifObject* Parse()
    {
        Node result;
        if (scan.token == T_PREFIX_TERM) {
            if (!Shift())
                return nullptr;
            result = Term();
        } else if (scan.token == T_PREFIX_FORM) {
            if (!Shift())
                return nullptr;
            result = Form();
        }
        if (!result || scan.token != T_END)
            return nullptr;
        return result.release();
    }

private:
    std::string Text() const { return std::string(scan.start, scan.length); }

    bool Shift()
    {
        if (++depth > KIF_STACK_LIMIT)
            return false;
        scan.Next();
        return true;
    }

    bool Expect(Token t) { return scan.token == t && Shift(); }

    // A leaf made from the current token, shifted.
    template <class Leaf> Node LeafOf(const std::string& text)
    {
        Node leaf(new Leaf(text.c_str()));
        if (!Shift())
            return nullptr;
        return leaf;
    }

    // The phrase's stack entry replaces what it shifted.
    Node Reduced(int base, Node phrase)
    {
        depth = base + 1;
        return phrase;
    }

    Node Term()
    {
        switch (scan.token) {
        case T_INDVAR:
            return LeafOf<KifIndVar>(Text());
        case T_WORD:
            return LeafOf<KifObjConst>(Text());
        case T_STRING:
            return LeafOf<KifString>(std::string(scan.start + 1, scan.length - 2));
        case T_NUMBER:
            return LeafOf<KifNumber>(Text());
        case T_LPAREN: {
            int base = depth;
            if (!Shift())
                return nullptr;
            return TermAfterParen(base);
        }
        default:
            return nullptr;
        }
    }

    Node TermAfterParen(int base)
    {
        switch (scan.token) {
        case T_WORD: {
            Node function = LeafOf<KifFunConst>(Text());
            if (!function)
                return nullptr;
            Node arguments;
            if (scan.token != T_RPAREN && !(arguments = Arguments()))
                return nullptr;
            if (!Expect(T_RPAREN))
                return nullptr;
            return Reduced(base, Node(new KifFuncTerm(function.release(), arguments.release())));
        }
        case T_LISTOF:
        case T_SETOF: {
            bool list = scan.token == T_LISTOF;
            if (!Shift())
                return nullptr;
            Node items;
            if (scan.token != T_RPAREN && !(items = Arguments()))
                return nullptr;
            if (!Expect(T_RPAREN))
                return nullptr;
            if (list)
                return Reduced(base, Node(new KifListTerm(items.release())));
            return Reduced(base, Node(new KifSetTerm(items.release())));
        }
        case T_IF: {
            if (!Shift())
                return nullptr;
            Node condition = Sentence();
            Node thenTerm = condition ? Term() : nullptr;
            if (!thenTerm)
                return nullptr;
            Node elseTerm;
            if (scan.token != T_RPAREN && !(elseTerm = Term()))
                return nullptr;
            if (!Expect(T_RPAREN))
                return nullptr;
            return Reduced(base, Node(new KifIfTerm(condition.release(), thenTerm.release(), elseTerm.release())));
        }
        case T_QUOTE: {
            if (!Shift())
                return nullptr;
            Node quoted = Quoted();
            if (!quoted || !Expect(T_RPAREN))
                return nullptr;
            return Reduced(base, Node(new KifQuoteTerm(quoted.release())));
        }
        case T_SETOFALL: {
            if (!Shift())
                return nullptr;
            Node term = Term();
            Node sentence = term ? Sentence() : nullptr;
            if (!sentence || !Expect(T_RPAREN))
                return nullptr;
            return Reduced(base, Node(new KifSetOfAllTerm(term.release(), sentence.release())));
        }
        default:
            return nullptr;
        }
    }

    // One or more items, as long as the current token starts one. The list holds one stack entry,
    // and each further item is parsed above it.
    template <class Starts, class Item> Node ListOf(Starts starts, Item item)
    {
        int base = depth;
        ListBuilder list;
        while (starts(scan.token)) {
            Node next = item();
            if (!next)
                return nullptr;
            list.Add(std::move(next));
            depth = base + 1;
        }
        if (list.Empty())
            return nullptr;
        return list.Take();
    }

    // Sequence variables and terms.
    Node Arguments()
    {
        return ListOf([](Token t) { return t == T_SEQVAR || IsTermStart(t); },
                      [this] { return scan.token == T_SEQVAR ? LeafOf<KifSeqVar>(Text()) : Term(); });
    }

    Node Variables()
    {
        return ListOf([](Token t) { return t == T_INDVAR; }, [this] { return LeafOf<KifIndVar>(Text()); });
    }

    Node Sentences()
    {
        return ListOf(IsSentenceStart, [this] { return Sentence(); });
    }

    Node Premises()
    {
        return ListOf(IsSentenceStart, [this] { return Premise(); });
    }

    Node Sentence()
    {
        switch (scan.token) {
        case T_TRUE:
        case T_FALSE: {
            Node constant(new KifLogConst(scan.token == T_TRUE));
            if (!Shift())
                return nullptr;
            return constant;
        }
        case T_LPAREN: {
            int base = depth;
            if (!Shift())
                return nullptr;
            return SentenceAfterParen(base);
        }
        default:
            return nullptr;
        }
    }

    Node SentenceAfterParen(int base)
    {
        Token op = scan.token;
        switch (op) {
        case T_EQ:
        case T_NEQ: {
            if (!Shift())
                return nullptr;
            Node term1 = Term();
            Node term2 = term1 ? Term() : nullptr;
            if (!term2 || !Expect(T_RPAREN))
                return nullptr;
            if (op == T_EQ)
                return Reduced(base, Node(new KifEquation(term1.release(), term2.release())));
            return Reduced(base, Node(new KifInequality(term1.release(), term2.release())));
        }
        case T_NOT: {
            if (!Shift())
                return nullptr;
            Node sentence = Sentence();
            if (!sentence || !Expect(T_RPAREN))
                return nullptr;
            return Reduced(base, Node(new KifNegation(sentence.release())));
        }
        case T_AND:
        case T_OR: {
            if (!Shift())
                return nullptr;
            Node sentences = Sentences();
            if (!sentences || !Expect(T_RPAREN))
                return nullptr;
            if (op == T_AND)
                return Reduced(base, Node(new KifConjunction(sentences.release())));
            return Reduced(base, Node(new KifDisjunction(sentences.release())));
        }
        case T_IMPLIES: {
            // Every sentence but the last is an antecedent.
            if (!Shift())
                return nullptr;
            Node antecedents, consequent;
            if (!LeadingAndLast(antecedents, consequent, false))
                return nullptr;
            return Reduced(base, Node(new KifImplication(antecedents.release(), consequent.release())));
        }
        case T_IMPLIEDBY: {
            // The first sentence is the consequent, all others antecedents.
            if (!Shift())
                return nullptr;
            Node consequent = Sentence();
            Node antecedents = consequent ? Sentences() : nullptr;
            if (!antecedents || !Expect(T_RPAREN))
                return nullptr;
            return Reduced(base, Node(new KifImplication(antecedents.release(), consequent.release())));
        }
        case T_EQUIV: {
            if (!Shift())
                return nullptr;
            Node sentence1 = Sentence();
            Node sentence2 = sentence1 ? Sentence() : nullptr;
            if (!sentence2 || !Expect(T_RPAREN))
                return nullptr;
            return Reduced(base, Node(new KifEquivalence(sentence1.release(), sentence2.release())));
        }
        case T_FORALL:
        case T_EXISTS: {
            if (!Shift())
                return nullptr;
            Node variables;
            if (scan.token == T_INDVAR) {
                Node variable = LeafOf<KifIndVar>(Text());
                if (!variable)
                    return nullptr;
                variables.reset(new KifSequence(variable.release()));
            } else if (scan.token == T_LPAREN) {
                if (!Shift() || !(variables = Variables()) || !Expect(T_RPAREN))
                    return nullptr;
            } else {
                return nullptr;
            }
            Node body = Sentence();
            if (!body || !Expect(T_RPAREN))
                return nullptr;
            if (op == T_FORALL)
                return Reduced(base, Node(new KifUniverSent(variables.release(), body.release())));
            return Reduced(base, Node(new KifExistenSent(variables.release(), body.release())));
        }
        case T_WORD:
        case T_TRUE: {
            // A relation named by a word, or by "true" as it was written (then with arguments).
            Node relation = LeafOf<KifRelConst>(Text());
            if (!relation)
                return nullptr;
            Node arguments;
            if ((op == T_TRUE || scan.token != T_RPAREN) && !(arguments = Arguments()))
                return nullptr;
            if (!Expect(T_RPAREN))
                return nullptr;
            return Reduced(base, Node(new KifRelSent(relation.release(), arguments.release())));
        }
        default:
            return nullptr;
        }
    }

    // Two or more items up to the closing parenthesis: all but the last into `leading`, the last
    // (which must be a sentence) into `last`. Premises also take consistency conditions.
    bool LeadingAndLast(Node& leading, Node& last, bool premises)
    {
        int base = depth;
        ListBuilder list;
        Node pending;
        while (IsSentenceStart(scan.token)) {
            if (pending) {
                list.Add(std::move(pending));
                depth = base + 1;
            }
            pending = premises ? Premise() : Sentence();
            if (!pending)
                return false;
        }
        if (list.Empty() || pending->GetKind() == KIF_CONSIS || !Expect(T_RPAREN))
            return false;
        leading = list.Take();
        last = std::move(pending);
        return true;
    }

    // A sentence or a consistency condition.
    Node Premise()
    {
        if (scan.token != T_LPAREN)
            return Sentence();
        int base = depth;
        if (!Shift())
            return nullptr;
        if (scan.token != T_CONSIS)
            return SentenceAfterParen(base);
        if (!Shift())
            return nullptr;
        Node sentence = Sentence();
        if (!sentence || !Expect(T_RPAREN))
            return nullptr;
        return Reduced(base, Node(new KifConsis(sentence.release())));
    }

    Node Form()
    {
        if (scan.token != T_LPAREN)
            return Sentence();
        int base = depth;
        if (!Shift())
            return nullptr;
        return FormAfterParen(base);
    }

    Node FormAfterParen(int base)
    {
        switch (scan.token) {
        case T_RULE:
        case T_RULEBACK:
            return RuleAfterParen(base);
        case T_DEFOBJECT:
        case T_DEFFUNCTION:
        case T_DEFRELATION:
            return DefinitionAfterParen(base);
        default:
            return SentenceAfterParen(base);
        }
    }

    Node RuleAfterParen(int base)
    {
        bool forward = scan.token == T_RULE;
        if (!Shift())
            return nullptr;
        Node premises, conclusion;
        if (forward) {
            // Every item but the last is a premise.
            if (!LeadingAndLast(premises, conclusion, true))
                return nullptr;
        } else {
            // The first sentence is the conclusion, all others premises.
            conclusion = Sentence();
            if (!conclusion || !(premises = Premises()) || !Expect(T_RPAREN))
                return nullptr;
        }
        return Reduced(base, Node(new KifRule(premises.release(), conclusion.release())));
    }

    Node DefinitionAfterParen(int base)
    {
        Token kind = scan.token;
        if (!Shift() || scan.token != T_WORD)
            return nullptr;
        Node name;
        if (kind == T_DEFOBJECT)
            name = LeafOf<KifObjConst>(Text());
        else if (kind == T_DEFFUNCTION)
            name = LeafOf<KifFunConst>(Text());
        else
            name = LeafOf<KifRelConst>(Text());
        if (!name)
            return nullptr;
        Node variables;
        if (kind != T_DEFOBJECT && (!Expect(T_LPAREN) || !(variables = Variables()) || !Expect(T_RPAREN)))
            return nullptr;
        Node definition;
        if (scan.token == T_DEFINED) {
            if (!Shift())
                return nullptr;
            definition = kind == T_DEFRELATION ? Sentence() : Term();
            if (!definition)
                return nullptr;
        }
        if (!Expect(T_RPAREN))
            return nullptr;
        if (kind == T_DEFOBJECT)
            return Reduced(base, Node(new KifObjectDef(name.release(), definition.release())));
        if (kind == T_DEFFUNCTION)
            return Reduced(base, Node(new KifFunctionDef(name.release(), variables.release(), definition.release())));
        return Reduced(base, Node(new KifRelationDef(name.release(), variables.release(), definition.release())));
    }

    // What "quote" takes: a term, a sentence, a rule, an operator or a definition. A
    // parenthesised word is a relational sentence there, not a function term.
    Node Quoted()
    {
        Token t = scan.token;
        switch (t) {
        case T_INDVAR:
        case T_WORD:
        case T_STRING:
        case T_NUMBER:
            return Term();
        case T_TRUE:
        case T_FALSE:
            return Sentence();
        case T_LPAREN:
            break;
        case T_LISTOF:
        case T_SETOF:
        case T_QUOTE:
        case T_APOSTROPHE:
        case T_IF:
        case T_SETOFALL:
            return LeafOf<KifTermOp>(Text());
        case T_EQ:
        case T_NEQ:
        case T_NOT:
        case T_AND:
        case T_OR:
        case T_IMPLIES:
        case T_IMPLIEDBY:
        case T_EQUIV:
        case T_FORALL:
        case T_EXISTS:
            return LeafOf<KifSentOp>(Text());
        case T_RULE:
        case T_RULEBACK:
        case T_CONSIS:
            return LeafOf<KifRuleOp>(Text());
        case T_DEFOBJECT:
        case T_DEFFUNCTION:
        case T_DEFRELATION:
        case T_DEFINED:
        case T_DEFIMPLIES:
        case T_DEFAMP:
            return LeafOf<KifDefOp>(Text());
        default:
            return nullptr;
        }
        int base = depth;
        if (!Shift())
            return nullptr;
        switch (scan.token) {
        case T_LISTOF:
        case T_SETOF:
        case T_IF:
        case T_QUOTE:
        case T_SETOFALL:
            return TermAfterParen(base);
        default:
            return FormAfterParen(base);
        }
    }

    Scanner scan;
    int depth = 1;  // the start state
};

}  // namespace

KifObject* KifParse(int readTerm, const char* text)
{
    if (!text)
        return nullptr;
    size_t length = std::strlen(text);
    if (length > size_t(KIF_TEXT_LIMIT))
        return nullptr;
    // The reading's prefix, one blank and the text: the prefix is the first token of the grammar.
    char input[KIF_TEXT_LIMIT + 4];
    input[0] = ':';
    input[1] = readTerm ? 'T' : 'F';
    input[2] = ' ';
    std::memcpy(input + 3, text, length + 1);
    return Parser(input).Parse();
}
