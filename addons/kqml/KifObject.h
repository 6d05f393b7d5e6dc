// KIF expressions: the tree the KIF reader builds, one node class per syntactic category, each
// with a numeric kind, its children, accessors through one table of virtual operations shared by
// every class, and a printer that writes the node back as KIF text (keywords in capitals).
//
// The nodes are a small hierarchy of their own, outside the class library's class registry.
// Every absent child and the end of every sequence is the one shared empty node `KifNull`, which
// is never freed. Texts (names, printed texts) are heap texts (new[]); a node owns its name and
// its children and deletes its whole subtree with itself.
#ifndef MORVA_ADDONS_KQML_KIFOBJECT_H
#define MORVA_ADDONS_KQML_KIFOBJECT_H

#include <cstddef>
#include <string>

// Kind codes; KifTypeName gives their names. Codes 0, 1, 2, 3, 5, 10, 21, 29, 34 and 43 name
// categories that no node carries.
enum KifKind {
    KIF_EXPRESSION = 0,
    KIF_SENTENCE = 1,
    KIF_TERM = 2,
    KIF_NODE = 3,
    KIF_LIST = 4,
    KIF_WORD = 5,
    KIF_CONSIS = 6,
    KIF_OBJECTDEF = 7,
    KIF_FUNCTIONDEF = 8,
    KIF_RELATIONDEF = 9,
    KIF_CONSTANT = 10,
    KIF_INDVAR = 11,
    KIF_NUMBER = 12,
    KIF_STRING = 13,
    KIF_FUNCONST = 14,
    KIF_RELCONST = 15,
    KIF_OBJCONST = 16,
    KIF_SEQVAR = 17,
    KIF_LISTTERM = 18,
    KIF_SETTERM = 19,
    KIF_QUOTERM = 20,
    KIF_LOGTERM = 21,
    KIF_IFTERM = 22,
    KIF_FUNCTERM = 23,
    KIF_EQUATION = 24,
    KIF_CONJUNCTION = 25,
    KIF_DISJUNCTION = 26,
    KIF_IMPLICATION = 27,
    KIF_EQUIVALENCE = 28,
    KIF_QUANTSENT = 29,
    KIF_UNIVERSENT = 30,
    KIF_EXISTENSENT = 31,
    KIF_RELSENT = 32,
    KIF_LOGCONST = 33,
    KIF_KIFOPERATOR = 34,
    KIF_TERMOP = 35,
    KIF_SENTOP = 36,
    KIF_DEFOP = 37,
    KIF_INEQUALITY = 38,
    KIF_NEGATION = 39,
    KIF_RULEOP = 40,
    KIF_RULE = 41,
    KIF_SETOFALLTERM = 42,
    KIF_KIFOBJ = 43,
    KIF_SEQUENCE = 44,
    KIF_KIFNULLOBJ = 45,
    KIF_UKCONST = 46,
    KIF_KIND_COUNT = 47
};

class KifObject;
class KifNullObj;

// The shared empty node: every absent child and the end of every sequence. It is built at
// compile time, so it is ready before any static initialiser runs.
extern KifObject* const KifNull;

// The root of the node classes. The getters answer for the node's own kind; every other kind
// gives the root's answer (KifNull, null name, truth 0).
class KifObject {
public:
    virtual ~KifObject() {}
    virtual const char* GetName() const { return nullptr; }  // borrowed
    virtual KifObject* GetListItems() const;
    virtual KifObject* GetTerm1() const;
    virtual KifObject* GetTerm2() const;  // also a definition's term
    virtual KifObject* GetSentence1() const;
    virtual KifObject* GetSentence2() const;  // also a relation definition's sentence
    virtual KifObject* GetAntecedents() const;  // also a rule's premises
    virtual KifObject* GetConsequent() const;  // also a rule's conclusion
    virtual KifObject* GetSentence() const;
    virtual KifObject* GetSentences() const;
    virtual KifObject* GetVariables() const;
    virtual KifObject* GetRelation() const;
    virtual KifObject* GetArguments() const;
    virtual int GetTruth() const { return 0; }
    virtual KifObject* GetQuoted() const;
    virtual KifObject* GetCondition() const;
    virtual KifObject* GetThen() const;
    virtual KifObject* GetElse() const;
    virtual KifObject* GetFunction() const;
    virtual KifObject* GetObject() const;
    // A new chain of sequence cells holding the individual variables found (the nodes
    // themselves, not copies): the caller frees the cells with KifDeleteCells.
    virtual KifObject* CollectVariables();
    virtual KifObject* GetFirst() const;
    virtual KifObject* GetRest() const;
    // The node as KIF text: a new heap text the caller frees with delete[].
    virtual char* ToText() const;

    int GetKind() const { return kind; }
    void SetKind(int code) { kind = code; }

    // Appends the node's text to `out`. ToText is this into a fresh text; the printers of the
    // node classes compose through it so that a tree prints in one pass.
    virtual void WriteText(std::string& out) const;

    // Deleting the shared empty node has no effect.
    static void* operator new(size_t size);
    static void operator delete(void* block);

protected:
    KifObject() : kind(KIF_EXPRESSION) {}
    constexpr explicit KifObject(int code) : kind(code) {}
    KifObject(const KifObject&) = delete;
    KifObject& operator=(const KifObject&) = delete;

private:
    int kind;
};

// Deletes a node with its subtree; null and KifNull are left alone.
void KifDelete(KifObject* node);
// Deletes the cells of a chain (as CollectVariables gives) but not the elements they hold.
void KifDeleteCells(KifObject* chain);
// "NULL" for null, else the name of the node's kind code.
const char* KifTypeName(const KifObject* node);

// Text utilities: each takes ownership of the heap texts it is given and returns a new one.
char* KifCopyText(const char* text);  // only this one copies without taking: null gives ""
char* KifJoin(char* first, char* second);  // "first second", or the non-empty one, or ""
char* KifParenthesize(char* text);  // "(text)"; null gives "()"
// Links two chains of cells (KifNull an empty chain) and returns the joined chain.
KifObject* KifConcat(KifObject* first, KifObject* second);

class KifNullObj : public KifObject {
public:
    constexpr KifNullObj() : KifObject(KIF_KIFNULLOBJ) {}
};

class KifExpression : public KifObject {
protected:
    KifExpression() {}
};

class KifTerm : public KifExpression {
protected:
    KifTerm() {}
};

class KifForm : public KifExpression {
protected:
    KifForm() {}
};

class KifSentence : public KifForm {
protected:
    KifSentence() {}
};

class KifLogSent : public KifSentence {
protected:
    KifLogSent() {}
};

class KifDefinition : public KifForm {
protected:
    KifDefinition() {}
};

class KifLogTerm : public KifTerm {
protected:
    KifLogTerm() {}
};

class KifSetOfAllBase : public KifTerm {
protected:
    KifSetOfAllBase() {}
};

// One cell of a sequence: an element and the next cell (KifNull after the last).
class KifSequence : public KifObject {
public:
    explicit KifSequence(KifObject* element);  // null becomes KifNull
    ~KifSequence() override;
    KifObject* GetFirst() const override { return element; }
    KifObject* GetRest() const override { return rest; }
    KifObject* CollectVariables() override;
    void WriteText(std::string& out) const override;
    // Replaces the rest pointer; the old rest is not deleted.
    void SetRest(KifObject* cell) { rest = cell ? cell : KifNull; }
    // Adds the expression (taken) at the end: into this cell when its element is KifNull,
    // else in a new cell after the last.
    void Append(KifObject* expression);
    // Gives the element up without deleting it; the cell then holds KifNull.
    KifObject* TakeFirst();

private:
    KifObject* element;
    KifObject* rest;
};

// Named leaves: words (terms) and atoms (sequence variables, operators).
class KifWord : public KifTerm {
public:
    ~KifWord() override;
    const char* GetName() const override { return name; }
    void WriteText(std::string& out) const override;

protected:
    explicit KifWord(const char* text);  // copied

private:
    char* name;
};

class KifAtom : public KifExpression {
public:
    ~KifAtom() override;
    const char* GetName() const override { return name; }
    void WriteText(std::string& out) const override;

protected:
    explicit KifAtom(const char* text);  // copied

private:
    char* name;
};

// The characters between the quotes, escapes as written; prints between double quotes.
class KifString : public KifWord {
public:
    explicit KifString(const char* text);
    void WriteText(std::string& out) const override;
};

class KifIndVar : public KifWord {  // named with its question mark
public:
    explicit KifIndVar(const char* text);
    KifObject* CollectVariables() override;
};

class KifNumber : public KifWord {  // the number as written
public:
    explicit KifNumber(const char* text);
};

class KifFunConst : public KifWord {
public:
    explicit KifFunConst(const char* text);
};

class KifRelConst : public KifWord {
public:
    explicit KifRelConst(const char* text);
};

class KifObjConst : public KifWord {
public:
    explicit KifObjConst(const char* text);
};

class KifSeqVar : public KifAtom {  // named with its at sign
public:
    explicit KifSeqVar(const char* text);
};

class KifOperator : public KifAtom {
protected:
    explicit KifOperator(const char* text) : KifAtom(text) {}
};

class KifTermOp : public KifOperator {
public:
    explicit KifTermOp(const char* text);
};

class KifSentOp : public KifOperator {
public:
    explicit KifSentOp(const char* text);
};

class KifDefOp : public KifOperator {
public:
    explicit KifDefOp(const char* text);
};

class KifRuleOp : public KifOperator {
public:
    explicit KifRuleOp(const char* text);
};

class KifUkConst : public KifAtom {
public:
    explicit KifUkConst(const char* text);
};

// A plain parenthesised list of items.
class KifList : public KifExpression {
public:
    explicit KifList(KifObject* items);
    ~KifList() override;
    KifObject* GetListItems() const override { return items; }
    KifObject* CollectVariables() override;
    void WriteText(std::string& out) const override;

private:
    KifObject* items;
};

class KifListTerm : public KifTerm {
public:
    explicit KifListTerm(KifObject* items);
    ~KifListTerm() override;
    KifObject* GetArguments() const override { return items; }
    KifObject* CollectVariables() override;
    void WriteText(std::string& out) const override;

private:
    KifObject* items;
};

class KifSetTerm : public KifTerm {
public:
    explicit KifSetTerm(KifObject* items);
    ~KifSetTerm() override;
    KifObject* GetArguments() const override { return items; }
    KifObject* CollectVariables() override;
    void WriteText(std::string& out) const override;

private:
    KifObject* items;
};

class KifQuoteTerm : public KifTerm {
public:
    explicit KifQuoteTerm(KifObject* quoted);
    ~KifQuoteTerm() override;
    KifObject* GetQuoted() const override { return quoted; }
    void WriteText(std::string& out) const override;

private:
    KifObject* quoted;
};

class KifIfTerm : public KifLogTerm {
public:
    KifIfTerm(KifObject* condition, KifObject* thenTerm, KifObject* elseTerm);
    ~KifIfTerm() override;
    KifObject* GetCondition() const override { return condition; }
    KifObject* GetThen() const override { return thenTerm; }
    KifObject* GetElse() const override { return elseTerm; }
    void WriteText(std::string& out) const override;

private:
    KifObject* condition;
    KifObject* thenTerm;
    KifObject* elseTerm;
};

class KifFuncTerm : public KifTerm {
public:
    KifFuncTerm(KifObject* function, KifObject* arguments);
    ~KifFuncTerm() override;
    KifObject* GetFunction() const override { return function; }
    KifObject* GetArguments() const override { return arguments; }
    KifObject* CollectVariables() override;
    void WriteText(std::string& out) const override;

private:
    KifObject* function;
    KifObject* arguments;
};

class KifSetOfAllTerm : public KifSetOfAllBase {
public:
    KifSetOfAllTerm(KifObject* term, KifObject* sentence);
    ~KifSetOfAllTerm() override;
    KifObject* Term() const { return term; }
    KifObject* Sentence() const { return sentence; }
    void WriteText(std::string& out) const override;

private:
    KifObject* term;
    KifObject* sentence;
};

class KifEquation : public KifSentence {
public:
    KifEquation(KifObject* term1, KifObject* term2);
    ~KifEquation() override;
    KifObject* GetTerm1() const override { return term1; }
    KifObject* GetTerm2() const override { return term2; }
    KifObject* CollectVariables() override;
    void WriteText(std::string& out) const override;

private:
    KifObject* term1;
    KifObject* term2;
};

class KifInequality : public KifSentence {
public:
    KifInequality(KifObject* term1, KifObject* term2);
    ~KifInequality() override;
    KifObject* GetTerm1() const override { return term1; }
    KifObject* GetTerm2() const override { return term2; }
    void WriteText(std::string& out) const override;

private:
    KifObject* term1;
    KifObject* term2;
};

class KifNegation : public KifLogSent {
public:
    explicit KifNegation(KifObject* sentence);
    ~KifNegation() override;
    KifObject* GetSentence() const override { return sentence; }
    void WriteText(std::string& out) const override;

private:
    KifObject* sentence;
};

class KifConjunction : public KifLogSent {
public:
    explicit KifConjunction(KifObject* sentences);
    ~KifConjunction() override;
    KifObject* GetSentences() const override { return sentences; }
    KifObject* CollectVariables() override;
    void WriteText(std::string& out) const override;

private:
    KifObject* sentences;
};

class KifDisjunction : public KifLogSent {
public:
    explicit KifDisjunction(KifObject* sentences);
    ~KifDisjunction() override;
    KifObject* GetSentences() const override { return sentences; }
    void WriteText(std::string& out) const override;

private:
    KifObject* sentences;
};

class KifImplication : public KifLogSent {
public:
    KifImplication(KifObject* antecedents, KifObject* consequent);
    ~KifImplication() override;
    KifObject* GetAntecedents() const override { return antecedents; }
    KifObject* GetConsequent() const override { return consequent; }
    void WriteText(std::string& out) const override;

private:
    KifObject* antecedents;
    KifObject* consequent;
};

class KifEquivalence : public KifLogSent {
public:
    KifEquivalence(KifObject* sentence1, KifObject* sentence2);
    ~KifEquivalence() override;
    KifObject* GetSentence1() const override { return sentence1; }
    KifObject* GetSentence2() const override { return sentence2; }
    void WriteText(std::string& out) const override;

private:
    KifObject* sentence1;
    KifObject* sentence2;
};

// Quantified sentences: the variables (a sequence of individual variables) and the body.
class KifQuantSent : public KifSentence {
public:
    ~KifQuantSent() override;
    KifObject* GetSentence() const override { return body; }
    KifObject* GetVariables() const override { return variables; }

protected:
    KifQuantSent(KifObject* variables, KifObject* body);
    void WriteQuantified(std::string& out, const char* keyword) const;

private:
    KifObject* variables;
    KifObject* body;
};

class KifUniverSent : public KifQuantSent {
public:
    KifUniverSent(KifObject* variables, KifObject* body);
    void WriteText(std::string& out) const override;
};

class KifExistenSent : public KifQuantSent {
public:
    KifExistenSent(KifObject* variables, KifObject* body);
    void WriteText(std::string& out) const override;
};

class KifRelSent : public KifSentence {
public:
    KifRelSent(KifObject* relation, KifObject* arguments);
    ~KifRelSent() override;
    KifObject* GetRelation() const override { return relation; }
    KifObject* GetArguments() const override { return arguments; }
    KifObject* CollectVariables() override;
    void WriteText(std::string& out) const override;

private:
    KifObject* relation;
    KifObject* arguments;
};

class KifLogConst : public KifSentence {
public:
    explicit KifLogConst(int truth);
    int GetTruth() const override { return truth; }
    void WriteText(std::string& out) const override;

private:
    int truth;
};

// A consistency condition among a rule's premises.
class KifConsis : public KifExpression {
public:
    explicit KifConsis(KifObject* sentence);
    ~KifConsis() override;
    KifObject* GetSentence() const override { return sentence; }
    void WriteText(std::string& out) const override;

private:
    KifObject* sentence;
};

class KifObjectDef : public KifDefinition {
public:
    KifObjectDef(KifObject* object, KifObject* definition);
    ~KifObjectDef() override;
    KifObject* GetTerm2() const override { return definition; }
    KifObject* GetObject() const override { return object; }
    void WriteText(std::string& out) const override;

private:
    KifObject* object;
    KifObject* definition;
};

class KifFunctionDef : public KifDefinition {
public:
    KifFunctionDef(KifObject* function, KifObject* variables, KifObject* definition);
    ~KifFunctionDef() override;
    KifObject* GetTerm2() const override { return definition; }
    KifObject* GetVariables() const override { return variables; }
    KifObject* GetFunction() const override { return function; }
    void WriteText(std::string& out) const override;

private:
    KifObject* function;
    KifObject* variables;
    KifObject* definition;
};

class KifRelationDef : public KifDefinition {
public:
    KifRelationDef(KifObject* relation, KifObject* variables, KifObject* definition);
    ~KifRelationDef() override;
    KifObject* GetSentence2() const override { return definition; }
    KifObject* GetVariables() const override { return variables; }
    KifObject* GetRelation() const override { return relation; }
    void WriteText(std::string& out) const override;

private:
    KifObject* relation;
    KifObject* variables;
    KifObject* definition;
};

// A rule: premises (sentences and consistency conditions) and a conclusion.
class KifRule : public KifForm {
public:
    KifRule(KifObject* premises, KifObject* conclusion);
    ~KifRule() override;
    KifObject* GetAntecedents() const override { return premises; }
    KifObject* GetConsequent() const override { return conclusion; }
    void WriteText(std::string& out) const override;

private:
    KifObject* premises;
    KifObject* conclusion;
};

#endif
