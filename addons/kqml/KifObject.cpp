// KIF expression nodes: construction, ownership, the getters' defaults, variable collection and
// the printers.
#include "addons/kqml/KifObject.h"

#include <cstring>

namespace {

// Constant-initialised (its constructor is constexpr), so it is usable from any static initialiser.
KifNullObj kifNullObject;

// Turns a null pointer into KifNull. Constructors pass their children through this, so
// destructors, printers and collectors can call methods on a child without testing for null.
KifObject* Child(KifObject* node)
{
    return node ? node : KifNull;
}

// Returns a new[] array that the caller must release with delete[]. The length is given explicitly
// and the terminator added here, so the source need not be terminated at that point.
char* NewText(const char* text, size_t length)
{
    char* copy = new char[length + 1];
    std::memcpy(copy, text, length);
    copy[length] = 0;
    return copy;
}

// Writes the parts of one printed node as KifJoin joins texts: the non-empty parts with single
// blanks between them.
class Parts {
public:
    // `start` marks where this node's parts begin in a buffer that may already hold outer text. A
    // part gets a leading blank only if something was written after that mark, which keeps a blank
    // from following the opening parenthesis.
    explicit Parts(std::string& out) : out(out), start(out.size()) {}
    void Text(const char* text)
    {
        if (!*text)
            return;
        if (out.size() > start)
            out += ' ';
        out += text;
    }
    void Node(const KifObject* node)
    {
        // Whether a node prints anything is known only after it has written, so the blank goes in
        // first and is taken back if nothing follows. With "(AND" in the buffer and an empty
        // child, the buffer grows to "(AND " and is cut back to "(AND".
        size_t mark = out.size();
        if (mark > start)
            out += ' ';
        size_t begin = out.size();
        node->WriteText(out);
        if (out.size() == begin)
            out.resize(mark);
    }
    // The node's text in parentheses of its own: "()" when it is empty.
    void Parenthesized(const KifObject* node)
    {
        // No rollback here, unlike Node: the parentheses themselves are output, so the blank is
        // needed even when the node writes nothing.
        if (out.size() > start)
            out += ' ';
        out += '(';
        node->WriteText(out);
        out += ')';
    }

private:
    std::string& out;
    size_t start;
};

// The node's text in parentheses: a keyword (or none) and the children joined.
template <class... Children> void Group(std::string& out, const char* keyword, const Children*... children)
{
    // The parenthesis must be written before Parts is built, since Parts takes the buffer's size
    // as its start; the other way round, the first part would be preceded by a blank. The comma
    // fold then writes the children from left to right, so "=" with x and y gives "(= x y)", and
    // an empty keyword with no child text gives "()".
    out += '(';
    Parts parts(out);
    parts.Text(keyword);
    (parts.Node(children), ...);
    out += ')';
}

// Indexed directly by the kind value in KifTypeName, so the strings must stay in the order of the
// kind constants. A string left out at the end would leave a null pointer in its slot.
const char* const kindNames[KIF_KIND_COUNT] = {
    "EXPRESSION", "SENTENCE",    "TERM",        "NODE",        "LIST",        "WORD",       "CONSIS_",
    "OBJECTDEF",  "FUNCTIONDEF", "RELATIONDEF", "CONSTANT_",   "INDVAR_",     "NUMBER_",    "STRING_",
    "FUNCONST",   "RELCONST",    "OBJCONST",    "SEQVAR_",     "LISTTERM",    "SETTERM",    "QUOTERM",
    "LOGTERM",    "IFTERM",      "FUNCTERM",    "EQUATION",    "CONJUNCTION", "DISJUNCTION", "IMPLICATION",
    "EQUIVALENCE", "QUANTSENT",  "UNIVERSENT",  "EXISTENSENT", "RELSENT",     "LOGCONST",   "KIFOPERATOR",
    "TERMOP",     "SENTOP",      "DEFOP",       "INEQUALITY",  "NEGATION",    "RULEOP",     "RULE",
    "SETOFALLTERM", "KIFOBJ",    "SEQUENCE",    "KIFNULLOBJ",  "UKCONST"};

// A true result is what permits the static_cast to KifSequence elsewhere. The argument must not be
// a null pointer; the end of a chain is KifNull.
bool IsCell(const KifObject* node)
{
    return node != KifNull && node->GetKind() == KIF_SEQUENCE;
}

// The last cell of a chain that is not empty.
KifSequence* LastCell(KifObject* chain)
{
    // The caller must make sure that `chain` itself is a cell, because only the following ones are
    // tested before the cast. The walk stops at the last cell even if its rest is some other node.
    KifObject* cell = chain;
    while (IsCell(cell->GetRest()))
        cell = cell->GetRest();
    return static_cast<KifSequence*>(cell);
}

}  // namespace

// Emptiness is tested by comparing addresses with this pointer, so there must be just one such
// object; a second KifNullObj would not be recognised as empty.
KifObject* const KifNull = &kifNullObject;

// ---- root ----

KifObject* KifObject::GetListItems() const { return KifNull; }
// A node asked for a part its kind does not have answers KifNull rather than a null pointer, so
// getters can be chained without a check at each step.
KifObject* KifObject::GetTerm1() const { return KifNull; }
KifObject* KifObject::GetTerm2() const { return KifNull; }
KifObject* KifObject::GetSentence1() const { return KifNull; }
KifObject* KifObject::GetSentence2() const { return KifNull; }
KifObject* KifObject::GetAntecedents() const { return KifNull; }
KifObject* KifObject::GetConsequent() const { return KifNull; }
KifObject* KifObject::GetSentence() const { return KifNull; }
KifObject* KifObject::GetSentences() const { return KifNull; }
KifObject* KifObject::GetVariables() const { return KifNull; }
KifObject* KifObject::GetRelation() const { return KifNull; }
KifObject* KifObject::GetArguments() const { return KifNull; }
KifObject* KifObject::GetQuoted() const { return KifNull; }
KifObject* KifObject::GetCondition() const { return KifNull; }
KifObject* KifObject::GetThen() const { return KifNull; }
KifObject* KifObject::GetElse() const { return KifNull; }
KifObject* KifObject::GetFunction() const { return KifNull; }
KifObject* KifObject::GetObject() const { return KifNull; }
// A kind that does not override this contributes no variables, and collectors treat the KifNull
// result as an empty chain.
KifObject* KifObject::CollectVariables() { return KifNull; }
KifObject* KifObject::GetFirst() const { return KifNull; }
// Loops over a chain rely on this default: stepping past a node that has no rest gives KifNull,
// which ends them.
KifObject* KifObject::GetRest() const { return KifNull; }

// A kind without a printer of its own yields empty text, which Parts::Node then drops together
// with its blank.
void KifObject::WriteText(std::string&) const {}

// The tree is printed into one shared string and copied out once at the end. The caller owns the
// result and frees it with delete[].
char* KifObject::ToText() const
{
    std::string text;
    WriteText(text);
    return NewText(text.data(), text.size());
}

void* KifObject::operator new(size_t size)
{
    return ::operator new(size);
}

void KifObject::operator delete(void* block)
{
    // The null object has static storage that never came from operator new, so its block must not
    // be handed to the global delete.
    if (block != static_cast<void*>(&kifNullObject))
        ::operator delete(block);
}

// Accepts null and KifNull, so a destructor can pass each of its children without knowing whether
// it was supplied. Any other node must be owned by the caller and not be reachable from a second
// owner.
void KifDelete(KifObject* node)
{
    if (node && node != KifNull)
        delete node;
}

// Frees the cells but leaves their elements alive, for chains that merely refer to nodes owned
// elsewhere, such as the results of CollectVariables. Emptying each cell first matters because the
// KifSequence destructor deletes whatever element it still holds.
void KifDeleteCells(KifObject* chain)
{
    for (KifObject* cell = chain; IsCell(cell); cell = cell->GetRest())
        static_cast<KifSequence*>(cell)->TakeFirst();
    KifDelete(chain);
}

const char* KifTypeName(const KifObject* node)
{
    if (!node)
        return "NULL";
    int kind = node->GetKind();
    // The range check keeps a kind outside the table from indexing past its ends.
    return kind >= 0 && kind < KIF_KIND_COUNT ? kindNames[kind] : "UNKNOWN";
}

// ---- text utilities ----

char* KifCopyText(const char* text)
{
    // Null is stored as an empty string, so names built from this copy can be printed without a
    // null test.
    if (!text)
        text = "";
    return NewText(text, std::strlen(text));
}

// Takes over both arguments, which must be null or separate new[] arrays, and returns an array the
// caller owns. When just one text is non-empty that very array comes back, so neither argument may
// be used after the call.
char* KifJoin(char* first, char* second)
{
    bool hasFirst = first && *first, hasSecond = second && *second;
    if (hasFirst && hasSecond) {
        size_t a = std::strlen(first), b = std::strlen(second);
        // Two bytes are added for the blank and the terminator: "a" and "bc" need 1 + 2 + 2 = 5
        // bytes for "a bc". The second memcpy copies b + 1 bytes and so brings the terminator
        // along.
        char* joined = new char[a + b + 2];
        std::memcpy(joined, first, a);
        joined[a] = ' ';
        std::memcpy(joined + a + 1, second, b + 1);
        delete[] first;
        delete[] second;
        return joined;
    }
    if (hasFirst) {
        // The other text can still be an allocated array holding an empty string, so it has to be
        // freed here as well.
        delete[] second;
        return first;
    }
    if (hasSecond) {
        delete[] first;
        return second;
    }
    delete[] first;
    delete[] second;
    // With nothing to join the result is a fresh empty string, not null, so the caller can print
    // and free it like any other.
    return KifCopyText("");
}

// Consumes `text` and returns a new array; null is treated as empty and gives "()".
char* KifParenthesize(char* text)
{
    size_t length = text ? std::strlen(text) : 0;
    char* result = new char[length + 3];
    result[0] = '(';
    // `text` may be null when the length is 0, and memcpy must not be given a null pointer even
    // for zero bytes.
    if (length)
        std::memcpy(result + 1, text, length);
    result[length + 1] = ')';
    result[length + 2] = 0;
    delete[] text;
    return result;
}

// Links the chains in place without copying a cell, so `second` becomes part of `first` and must
// not be freed separately. The result is the new head and is never null. A non-empty `first` has
// to be a sequence cell, because its last cell is where the link goes.
KifObject* KifConcat(KifObject* first, KifObject* second)
{
    if (!first || first == KifNull)
        return Child(second);
    if (!second || second == KifNull)
        return first;
    LastCell(first)->SetRest(second);
    return first;
}

// ---- sequences ----

KifSequence::KifSequence(KifObject* element) : KifObject(KIF_SEQUENCE), element(Child(element)), rest(KifNull) {}

KifSequence::~KifSequence()
{
    KifDelete(element);
    // The chain is freed cell by cell, so a long list does not nest one destructor per cell.
    KifObject* next = rest;
    while (IsCell(next)) {
        KifSequence* cell = static_cast<KifSequence*>(next);
        next = cell->rest;
        // Cutting the link before the delete leaves the cell's own destructor no chain to follow.
        // `next` has already been saved, as the cell is gone after this step.
        cell->rest = KifNull;
        delete cell;
    }
    // Here `next` is either KifNull, which KifDelete ignores, or a final rest that is not a cell
    // and still belongs to this chain.
    KifDelete(next);
}

void KifSequence::Append(KifObject* expression)
{
    // A sequence built without an element is one cell holding KifNull, so the first Append fills
    // that cell instead of leaving an empty one in front. Later calls walk the whole chain to add
    // a cell, so the cost of an Append grows with the length.
    if (element == KifNull) {
        element = Child(expression);
        return;
    }
    LastCell(this)->SetRest(new KifSequence(expression));
}

// Ownership of the element passes to the caller. The cell stays in the chain holding KifNull, so
// destroying it later no longer touches the element.
KifObject* KifSequence::TakeFirst()
{
    KifObject* taken = element;
    element = KifNull;
    return taken;
}

// Splices the chains found in the elements into one, in element order and with repeats kept: x,
// then a function term with arguments y and x, gives x, y, x. The cells are new, but the variables
// in them still belong to this tree, so release the result with KifDeleteCells.
KifObject* KifSequence::CollectVariables()
{
    KifObject* result = KifNull;
    KifSequence* last = nullptr;
    const KifObject* cell = this;
    for (; IsCell(cell); cell = cell->GetRest()) {
        KifObject* found = cell->GetFirst()->CollectVariables();
        if (found == KifNull)
            continue;
        if (last)
            last->SetRest(found);
        else
            result = found;
        // Remembering the end of what has been gathered lets the next link be made without walking
        // the result again from its head.
        last = LastCell(found);
    }
    if (cell != KifNull)  // a rest that is no cell
        result = KifConcat(result, const_cast<KifObject*>(cell)->CollectVariables());
    return result;
}

// Writes no parentheses of its own; the enclosing node supplies them. That is why the items of a
// sequence appear as direct siblings in the parent's text, as in "(AND p q)".
void KifSequence::WriteText(std::string& out) const
{
    Parts parts(out);
    const KifObject* cell = this;
    for (; IsCell(cell); cell = cell->GetRest())
        parts.Node(cell->GetFirst());
    if (cell != KifNull)
        parts.Node(cell);
}

// ---- named leaves ----

KifWord::KifWord(const char* text) : name(KifCopyText(text)) {}
KifWord::~KifWord() { delete[] name; }
void KifWord::WriteText(std::string& out) const { out += name; }

KifAtom::KifAtom(const char* text) : name(KifCopyText(text)) {}
KifAtom::~KifAtom() { delete[] name; }
void KifAtom::WriteText(std::string& out) const { out += name; }

// The kind is set in the body, after the KifWord base has been constructed, so this value is the
// one that remains. The other named leaves follow the same pattern.
KifString::KifString(const char* text) : KifWord(text) { SetKind(KIF_STRING); }
void KifString::WriteText(std::string& out) const
{
    // The quotes exist only in the printed form; the stored name is the text as it was passed in.
    out += '"';
    out += GetName();
    out += '"';
}

KifIndVar::KifIndVar(const char* text) : KifWord(text) { SetKind(KIF_INDVAR); }
// The cell points at this very variable, not at a copy, so it is valid only while the tree lives.
// Deleting the cell normally would delete the variable under its real owner; KifDeleteCells is the
// way to release it.
KifObject* KifIndVar::CollectVariables() { return new KifSequence(this); }

KifNumber::KifNumber(const char* text) : KifWord(text) { SetKind(KIF_NUMBER); }
KifFunConst::KifFunConst(const char* text) : KifWord(text) { SetKind(KIF_FUNCONST); }
KifRelConst::KifRelConst(const char* text) : KifWord(text) { SetKind(KIF_RELCONST); }
KifObjConst::KifObjConst(const char* text) : KifWord(text) { SetKind(KIF_OBJCONST); }
KifSeqVar::KifSeqVar(const char* text) : KifAtom(text) { SetKind(KIF_SEQVAR); }
KifTermOp::KifTermOp(const char* text) : KifOperator(text) { SetKind(KIF_TERMOP); }
KifSentOp::KifSentOp(const char* text) : KifOperator(text) { SetKind(KIF_SENTOP); }
KifDefOp::KifDefOp(const char* text) : KifOperator(text) { SetKind(KIF_DEFOP); }
KifRuleOp::KifRuleOp(const char* text) : KifOperator(text) { SetKind(KIF_RULEOP); }
KifUkConst::KifUkConst(const char* text) : KifAtom(text) { SetKind(KIF_UKCONST); }

// ---- terms ----

KifList::KifList(KifObject* items) : items(Child(items)) { SetKind(KIF_LIST); }
// Nodes own their children and delete them here, so a child must not be placed under two parents.
KifList::~KifList() { KifDelete(items); }
KifObject* KifList::CollectVariables() { return items->CollectVariables(); }
// An empty keyword is skipped by Parts::Text, so the items alone are printed: "(a b)", or "()" for
// an empty list.
void KifList::WriteText(std::string& out) const { Group(out, "", items); }

KifListTerm::KifListTerm(KifObject* items) : items(Child(items)) { SetKind(KIF_LISTTERM); }
KifListTerm::~KifListTerm() { KifDelete(items); }
KifObject* KifListTerm::CollectVariables() { return items->CollectVariables(); }
void KifListTerm::WriteText(std::string& out) const { Group(out, "LISTOF", items); }

KifSetTerm::KifSetTerm(KifObject* items) : items(Child(items)) { SetKind(KIF_SETTERM); }
KifSetTerm::~KifSetTerm() { KifDelete(items); }
KifObject* KifSetTerm::CollectVariables() { return items->CollectVariables(); }
void KifSetTerm::WriteText(std::string& out) const { Group(out, "SETOF", items); }

KifQuoteTerm::KifQuoteTerm(KifObject* quoted) : quoted(Child(quoted)) { SetKind(KIF_QUOTERM); }
KifQuoteTerm::~KifQuoteTerm() { KifDelete(quoted); }
void KifQuoteTerm::WriteText(std::string& out) const { Group(out, "QUOTE", quoted); }

KifIfTerm::KifIfTerm(KifObject* condition, KifObject* thenTerm, KifObject* elseTerm)
    : condition(Child(condition)), thenTerm(Child(thenTerm)), elseTerm(Child(elseTerm))
{
    SetKind(KIF_IFTERM);
}
KifIfTerm::~KifIfTerm()
{
    KifDelete(condition);
    KifDelete(thenTerm);
    KifDelete(elseTerm);
}
// An absent part is dropped without a placeholder, so the text does not show which one was
// missing: a condition c with only a then term t, or only an else term t, prints "(IF c t)" in
// both cases.
void KifIfTerm::WriteText(std::string& out) const { Group(out, "IF", condition, thenTerm, elseTerm); }

KifFuncTerm::KifFuncTerm(KifObject* function, KifObject* arguments)
    : function(Child(function)), arguments(Child(arguments))
{
    SetKind(KIF_FUNCTERM);
}
KifFuncTerm::~KifFuncTerm()
{
    KifDelete(function);
    KifDelete(arguments);
}
// Only the arguments are searched; a variable standing in the function position is not reported.
KifObject* KifFuncTerm::CollectVariables() { return arguments->CollectVariables(); }
// The argument sequence prints without parentheses, so function f with arguments a and b becomes
// "(f a b)".
void KifFuncTerm::WriteText(std::string& out) const { Group(out, "", function, arguments); }

KifSetOfAllTerm::KifSetOfAllTerm(KifObject* term, KifObject* sentence) : term(Child(term)), sentence(Child(sentence))
{
    SetKind(KIF_SETOFALLTERM);
}
KifSetOfAllTerm::~KifSetOfAllTerm()
{
    KifDelete(term);
    KifDelete(sentence);
}
// This keyword is lower case, unlike the other word keywords here, which matters to code that
// compares printed text.
void KifSetOfAllTerm::WriteText(std::string& out) const { Group(out, "setofall", term, sentence); }

// ---- sentences ----

KifEquation::KifEquation(KifObject* term1, KifObject* term2) : term1(Child(term1)), term2(Child(term2))
{
    SetKind(KIF_EQUATION);
}
KifEquation::~KifEquation()
{
    KifDelete(term1);
    KifDelete(term2);
}
KifObject* KifEquation::CollectVariables()
{
    KifObject* first = term1->CollectVariables();
    // Either side may be KifNull, which KifConcat handles. The variables of the first term come
    // first, so x = f(y) gives x, y.
    return KifConcat(first, term2->CollectVariables());
}
void KifEquation::WriteText(std::string& out) const { Group(out, "=", term1, term2); }

KifInequality::KifInequality(KifObject* term1, KifObject* term2) : term1(Child(term1)), term2(Child(term2))
{
    SetKind(KIF_INEQUALITY);
}
KifInequality::~KifInequality()
{
    KifDelete(term1);
    KifDelete(term2);
}
void KifInequality::WriteText(std::string& out) const { Group(out, "/=", term1, term2); }

KifNegation::KifNegation(KifObject* sentence) : sentence(Child(sentence)) { SetKind(KIF_NEGATION); }
KifNegation::~KifNegation() { KifDelete(sentence); }
void KifNegation::WriteText(std::string& out) const { Group(out, "NOT", sentence); }

KifConjunction::KifConjunction(KifObject* sentences) : sentences(Child(sentences)) { SetKind(KIF_CONJUNCTION); }
KifConjunction::~KifConjunction() { KifDelete(sentences); }
KifObject* KifConjunction::CollectVariables() { return sentences->CollectVariables(); }
void KifConjunction::WriteText(std::string& out) const { Group(out, "AND", sentences); }

KifDisjunction::KifDisjunction(KifObject* sentences) : sentences(Child(sentences)) { SetKind(KIF_DISJUNCTION); }
KifDisjunction::~KifDisjunction() { KifDelete(sentences); }
void KifDisjunction::WriteText(std::string& out) const { Group(out, "OR", sentences); }

KifImplication::KifImplication(KifObject* antecedents, KifObject* consequent)
    : antecedents(Child(antecedents)), consequent(Child(consequent))
{
    SetKind(KIF_IMPLICATION);
}
KifImplication::~KifImplication()
{
    KifDelete(antecedents);
    KifDelete(consequent);
}
// Several antecedents print side by side with the consequent, so p and q implying r becomes "(=> p
// q r)"; position alone marks the last one as the consequent.
void KifImplication::WriteText(std::string& out) const { Group(out, "=>", antecedents, consequent); }

KifEquivalence::KifEquivalence(KifObject* sentence1, KifObject* sentence2)
    : sentence1(Child(sentence1)), sentence2(Child(sentence2))
{
    SetKind(KIF_EQUIVALENCE);
}
KifEquivalence::~KifEquivalence()
{
    KifDelete(sentence1);
    KifDelete(sentence2);
}
void KifEquivalence::WriteText(std::string& out) const { Group(out, "<=>", sentence1, sentence2); }

// Sets no kind of its own; the universal and existential constructors do that once this base is
// built.
KifQuantSent::KifQuantSent(KifObject* variables, KifObject* body) : variables(Child(variables)), body(Child(body)) {}
KifQuantSent::~KifQuantSent()
{
    KifDelete(variables);
    KifDelete(body);
}
void KifQuantSent::WriteQuantified(std::string& out, const char* keyword) const
{
    out += '(';
    Parts parts(out);
    parts.Text(keyword);
    // The variable list keeps its parentheses even when empty, giving "(FORALL () p)", so the body
    // cannot be mistaken for the list.
    parts.Parenthesized(variables);
    parts.Node(body);
    out += ')';
}

KifUniverSent::KifUniverSent(KifObject* variables, KifObject* body) : KifQuantSent(variables, body)
{
    SetKind(KIF_UNIVERSENT);
}
void KifUniverSent::WriteText(std::string& out) const { WriteQuantified(out, "FORALL"); }

KifExistenSent::KifExistenSent(KifObject* variables, KifObject* body) : KifQuantSent(variables, body)
{
    SetKind(KIF_EXISTENSENT);
}
void KifExistenSent::WriteText(std::string& out) const { WriteQuantified(out, "EXISTS"); }

KifRelSent::KifRelSent(KifObject* relation, KifObject* arguments)
    : relation(Child(relation)), arguments(Child(arguments))
{
    SetKind(KIF_RELSENT);
}
KifRelSent::~KifRelSent()
{
    KifDelete(relation);
    KifDelete(arguments);
}
// As with function terms, only the arguments are searched and the relation itself is left out.
KifObject* KifRelSent::CollectVariables() { return arguments->CollectVariables(); }
void KifRelSent::WriteText(std::string& out) const { Group(out, "", relation, arguments); }

KifLogConst::KifLogConst(int truth) : truth(truth) { SetKind(KIF_LOGCONST); }
// Any non-zero value prints as TRUE, not just 1.
void KifLogConst::WriteText(std::string& out) const { out += truth ? "TRUE" : "FALSE"; }

KifConsis::KifConsis(KifObject* sentence) : sentence(Child(sentence)) { SetKind(KIF_CONSIS); }
KifConsis::~KifConsis() { KifDelete(sentence); }
void KifConsis::WriteText(std::string& out) const { Group(out, "CONSIS", sentence); }

// ---- definitions and rules ----

namespace {

// "(KEYWORD name (variables) := definition)": the variables only when `variables` is given, the
// definition part only when there is a definition.
void WriteDefinition(std::string& out, const char* keyword, const KifObject* name, const KifObject* variables,
                     const KifObject* definition)
{
    out += '(';
    Parts parts(out);
    parts.Text(keyword);
    parts.Node(name);
    // A null pointer and KifNull mean different things here: null says this form has no variable
    // list at all, while KifNull is an empty list and prints "()".
    if (variables)
        parts.Parenthesized(variables);
    // The test is against KifNull, so callers must pass a child that has been through Child.
    // Skipping the whole branch keeps a lone ":=" out of the text: an object a without a
    // definition prints "(DEFOBJECT a)".
    if (definition != KifNull) {
        parts.Text(":=");
        parts.Node(definition);
    }
    out += ')';
}

}  // namespace

KifObjectDef::KifObjectDef(KifObject* object, KifObject* definition)
    : object(Child(object)), definition(Child(definition))
{
    SetKind(KIF_OBJECTDEF);
}
KifObjectDef::~KifObjectDef()
{
    KifDelete(object);
    KifDelete(definition);
}
void KifObjectDef::WriteText(std::string& out) const
{
    // The null pointer leaves out the variable list, which an object definition does not have.
    WriteDefinition(out, "DEFOBJECT", object, nullptr, definition);
}

KifFunctionDef::KifFunctionDef(KifObject* function, KifObject* variables, KifObject* definition)
    : function(Child(function)), variables(Child(variables)), definition(Child(definition))
{
    SetKind(KIF_FUNCTIONDEF);
}
KifFunctionDef::~KifFunctionDef()
{
    KifDelete(function);
    KifDelete(variables);
    KifDelete(definition);
}
void KifFunctionDef::WriteText(std::string& out) const
{
    // `variables` is never null after construction, so the list is always printed: a function f
    // without parameters defined as 1 gives "(DEFFUNCTION f () := 1)".
    WriteDefinition(out, "DEFFUNCTION", function, variables, definition);
}

KifRelationDef::KifRelationDef(KifObject* relation, KifObject* variables, KifObject* definition)
    : relation(Child(relation)), variables(Child(variables)), definition(Child(definition))
{
    SetKind(KIF_RELATIONDEF);
}
KifRelationDef::~KifRelationDef()
{
    KifDelete(relation);
    KifDelete(variables);
    KifDelete(definition);
}
void KifRelationDef::WriteText(std::string& out) const
{
    WriteDefinition(out, "DEFRELATION", relation, variables, definition);
}

KifRule::KifRule(KifObject* premises, KifObject* conclusion) : premises(Child(premises)), conclusion(Child(conclusion))
{
    SetKind(KIF_RULE);
}
KifRule::~KifRule()
{
    KifDelete(premises);
    KifDelete(conclusion);
}
// Premises are laid out like the antecedents of an implication, with the conclusion last: "(=>> p
// q r)" for premises p and q.
void KifRule::WriteText(std::string& out) const { Group(out, "=>>", premises, conclusion); }
