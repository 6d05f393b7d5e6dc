// KQML messages and KIF expressions, as DDE peers send them: the text (up to its first NUL) read
// as a term and as a form; what reads is printed, and the printed text must read again in the
// same reading and print the same.
#include "fuzz_harness.h"

#include "addons/kqml/KifParse.h"
#include "addons/kqml/qzKqmlMessage.h"

#include <string.h>

#include <string>

namespace {

const char* const dictionary[] = {"(",      ")",     "\"",     "\\\"",    "\\",       "?x",     "@r",      "true",
                                  "FALSE",  "quote", "'",      "listof",  "setofall", "if",     "forall",  "exists",
                                  "and",    "not",   "=",      "/=",      "=>",       "<=",     "<=>",     "=>>",
                                  "<<=",    ":=",    ":&",     "consis",  "defobject", "deffunction", "\n:T ",
                                  ":content", ":task-id", "-1.5e-7", "\r\n", "((((", "))))", nullptr};

void Seeds(std::vector<fuzz::Bytes>& out)
{
    out.push_back("(tell :sender a :content (price x) :language KIF :task-id 17)");
    out.push_back("(ask-one :sender joe :content (PRICE IBM ?price) :receiver stock-server :reply-with ibm-stock "
                  ":language LPROLOG :ontology NYSE-TICKS)");
    out.push_back("(tell :content (quote (= (torque m1) (scalar 12 kgf))) :language KIF :content \"a \\\"b\\\"\")");
    out.push_back("(f (listof @x ?y) (setof) (if (p) a b) (setofall ?x (and (p ?x) (not (q ?x)))) (quote '))");
    out.push_back("(forall (?x ?y) (=> (p ?x) (<=> (q ?y) (exists ?z (or (/= ?x ?z) true)))))");
    out.push_back("(<<= (grandparent ?x ?z) (parent ?x ?y) (consis (parent ?y ?z)))");
    out.push_back("(defrelation bachelor (?x) := (and (man ?x) (not (married ?x))))");
    out.push_back("(deffunction f (?x) := (g ?x -1.5e3))");
}

// ToText hands over an array that the caller must delete; copying it into a string first lets the
// callers compare and drop the result freely.
std::string Printed(KifObject* node)
{
    char* text = node->ToText();
    std::string printed(text);
    delete[] text;
    return printed;
}

void Run(fuzz::Input& input)
{
    // The input is counted bytes that may hold no NUL, so strnlen stops the scan at input.size,
    // and the string copy supplies the terminator KifParse needs. The five bytes (a), NUL, b give
    // the three characters (a).
    std::string text((const char*)input.data, strnlen((const char*)input.data, input.size));
    bool any = false;
    // The readings are independent: text that fails as a term is still tried as a form, and each
    // printed text is read back in the reading that produced it.
    for (int reading : {KIF_READ_TERM, KIF_READ_FORM}) {
        KifObject* node = KifParse(reading, text.c_str());
        if (!node)
            continue;
        any = true;
        std::string printed = Printed(node);
        // What a script reads of a message.
        qzKqmlGetPerformative(node);
        qzKqmlGetLength(node);
        qzKqmlGetTaskId(node);
        qzKqmlGetInputDataString(1, node);
        // The collected cells are released apart from the tree, and before it.
        KifDeleteCells(node->CollectVariables());
        KifDelete(node);
        // Text longer than the limit is excused from the round trip, while text of exactly the
        // limit is still checked. The node is already deleted here, so skipping leaks nothing.
        if (printed.size() > size_t(KIF_TEXT_LIMIT))
            continue;
        KifObject* again = KifParse(reading, printed.c_str());
        if (!again) {
            input.Fail("the printed text does not read again: %.300s", printed.c_str());
            continue;
        }
        std::string reprinted = Printed(again);
        KifDelete(again);
        // The comparison is between two printings, not with the input, so spacing that the first
        // printing changes is no failure.
        if (reprinted != printed)
            input.Fail("printed %.200s, then %.200s", printed.c_str(), reprinted.c_str());
    }
    // Refused only when both readings gave no node; one success is enough to count the input as
    // read.
    if (!any)
        input.Refused();
}

const fuzz::Reader reader = {"kif", ".txt", 3000, Seeds, nullptr, dictionary, Run, nullptr, nullptr, false};
fuzz::Registration registration(reader);

}  // namespace
