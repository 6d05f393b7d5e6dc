// KQML messages taken apart: performative, keywords, positions, content, language and task id,
// and texts turned into expressions and back.
#include <doctest/doctest.h>

#include "addons/kqml/KifParse.h"
#include "addons/kqml/qzKqmlMessage.h"

#include <string>

namespace {

// A message read as the KQML layer reads it, freed at the end of the test.
struct Message {
    // The parse result is null when the text can't be read, so tests check `expression` with
    // REQUIRE before they look inside it. The message owns the whole tree: what the accessors
    // return points into it, must not be deleted separately and ends with the Message.
    explicit Message(const char* text) : expression(qzKqmlMakeExpression(text)) {}
    ~Message() { KifDelete(expression); }
    KifObject* expression;
};

// Copies by length rather than up to a terminator, giving a std::string that compares by content
// and that doctest can print.
std::string S(const qzString& text)
{
    return std::string(text.Chars(), text.Length());
}

}  // namespace

TEST_CASE("the accessors on a tell")
{
    Message tell("(tell :sender a :content (price x) :language KIF :task-id 17)");
    KifObject* m = tell.expression;
    REQUIRE(m);
    CHECK(S(qzKqmlGetPerformative(m)) == "tell");
    CHECK(S(qzKqmlGetFunctor(m)) == "tell");
    CHECK(qzKqmlIsPerformative(m) == 1);
    // The length counts the functor too: tell plus four keywords and four values makes 9. The
    // positions below count arguments only, from 0, so :sender is 0, the task id's value is 7, and
    // 8 is already past the end.
    CHECK(qzKqmlGetLength(m) == 9);
    CHECK(qzKqmlGetNth(0, m)->GetKind() == KIF_OBJCONST);
    CHECK(std::string(qzKqmlGetNth(0, m)->GetName()) == ":sender");
    CHECK(qzKqmlGetNth(-3, m) == qzKqmlGetNth(0, m));  // a negative index gives the first
    CHECK(S(qzKqmlGetNthString(1, m)) == "a");
    CHECK(S(qzKqmlGetNthString(7, m)) == "17");
    CHECK(qzKqmlGetNth(8, m) == KifNull);
    CHECK(S(qzKqmlGetNthString(8, m)).empty());
    CHECK(qzKqmlGetNth(100, m) == KifNull);

    KifObject* content = qzKqmlGetContent(m);
    REQUIRE(content);
    CHECK(content->GetKind() == KIF_FUNCTERM);
    CHECK(content == qzKqmlGetNth(3, m));  // part of the message, not a copy
    CHECK(qzKqmlGetOutputData(m) == content);
    CHECK(S(qzKqmlGetKeywordValueString("content", m)) == "(price x)");
    CHECK(S(qzKqmlGetOutputDataString(m)) == "(price x)");
    // Capability and input data look one level down, into the content: for (price x) the functor
    // price is the capability and x is input 0. The message's own functor is the performative.
    CHECK(S(qzKqmlGetCapability(m)) == "price");
    CHECK(S(qzKqmlGetFunction(m)) == "price");
    CHECK(qzKqmlGetInputArgCount(m) == 1);
    CHECK(S(qzKqmlGetInputDataString(0, m)) == "x");
    CHECK(qzKqmlGetInputData(1, m) == KifNull);
    CHECK(S(qzKqmlGetLanguage(m)) == "KIF");
    CHECK(qzKqmlGetTaskId(m) == 17);

    CHECK(qzKqmlGetKeywordValue("Content", m) == nullptr);  // case counts
    CHECK(qzKqmlGetKeywordValue(":content", m) == nullptr);  // the colon is put in front
    CHECK(qzKqmlGetKeywordValue("receiver", m) == nullptr);
    CHECK(S(qzKqmlGetType(m)) == "FUNCTERM");
    CHECK(S(qzKqmlMakeString(m)) == "(tell :sender a :content (price x) :language KIF :task-id 17)");
}

TEST_CASE("keywords: first match from the left, also in a value position; none in the last position")
{
    // The arguments are 0 :language, 1 :language, 2 :x, 3 hello, 4 :task-id. The search for
    // language stops at 0 and answers with position 1, whatever stands there. At 4 nothing
    // follows, so there is no value and the task id falls back to 0.
    Message odd("(reply :language :language :x hello :task-id)");
    KifObject* m = odd.expression;
    REQUIRE(m);
    CHECK(std::string(qzKqmlGetKeywordValue("language", m)->GetName()) == ":language");
    CHECK(std::string(qzKqmlGetKeywordValue("x", m)->GetName()) == "hello");
    CHECK(qzKqmlGetKeywordValue("task-id", m) == nullptr);
    CHECK(qzKqmlGetTaskId(m) == 0);

    // A keyword's value that is itself the keyword in a value position.
    Message shifted("(tell :a :content :content c)");
    // The search goes word by word, not in keyword and value pairs. It meets :content at position
    // 1, as the value of :a, and answers with position 2, which is :content again and not c.
    CHECK(std::string(qzKqmlGetContent(shifted.expression)->GetName()) == ":content");

    // A long keyword name is matched at its full length, never cut to a shorter key.
    std::string longName(300, 'k');
    // The two keys share their first 198 letters and the longer one comes first. Were the name
    // looked up cut to 198 letters, the first check below would find the second key and give w.
    std::string text = "(tell :" + longName + " v :" + longName.substr(0, 198) + " w)";
    Message longer(text.c_str());
    REQUIRE(longer.expression);
    CHECK(S(qzKqmlGetKeywordValueString(longName.c_str(), longer.expression)) == "v");
    CHECK(S(qzKqmlGetKeywordValueString(longName.substr(0, 198).c_str(), longer.expression)) == "w");
}

TEST_CASE("values as text: strings lose their quotes, task ids read as decimal numbers")
{
    Message m("(tell :content \"hello world\" :language \"K\\\"IF\" :task-id \"  -42x\" :reply-with 12abc)");
    REQUIRE(m.expression);
    CHECK(S(qzKqmlGetOutputDataString(m.expression)) == "hello world");
    CHECK(S(qzKqmlGetLanguage(m.expression)) == "K\\\"IF");  // escapes stay as written
    // Leading blanks are skipped, the sign is taken, and reading ends at the first character that
    // is no digit.
    CHECK(qzKqmlGetTaskId(m.expression) == -42);
    CHECK(S(qzKqmlGetKeywordValueString("reply-with", m.expression)) == "12abc");
    CHECK(S(qzKqmlGetCapability(m.expression)).empty());  // a string content has no functor
    CHECK(qzKqmlGetInputArgCount(m.expression) == 0);

    // Without leading digits the id is 0, and numbers out of range stop at the limits of a 32-bit
    // long. The lowest is written as a subtraction because 2147483648 itself doesn't fit such a
    // long.
    const struct {
        const char* id;
        long value;
    } ids[] = {{"17", 17}, {"+5", 5}, {"007", 7}, {"x1", 0}, {"\"\"", 0}, {"99999999999999999999", 2147483647L},
               {"-99999999999999999999", -2147483647L - 1}};
    for (const auto& c : ids) {
        CAPTURE(c.id);
        std::string text = std::string("(tell :task-id ") + c.id + ")";
        Message t(text.c_str());
        REQUIRE(t.expression);
        CHECK(qzKqmlGetTaskId(t.expression) == c.value);
    }
}

TEST_CASE("a single word, null and nodes without arguments")
{
    // A bare word parses, but to a constant and not a function term. It therefore has no
    // performative and no arguments, though its length is still 1.
    Message ok("ok");
    KifObject* m = ok.expression;
    REQUIRE(m);
    CHECK(m->GetKind() == KIF_OBJCONST);
    CHECK(qzKqmlIsPerformative(m) == 0);
    CHECK(S(qzKqmlGetPerformative(m)).empty());
    CHECK(qzKqmlGetLength(m) == 1);
    CHECK(qzKqmlGetKeywordValue("content", m) == nullptr);
    CHECK(qzKqmlGetContent(m) == nullptr);
    // With no content at all the answer is nullptr; a content with too few arguments gives
    // KifNull, as in the first test.
    CHECK(qzKqmlGetInputData(0, m) == nullptr);
    CHECK(qzKqmlGetInputArgCount(m) == 0);
    CHECK(qzKqmlGetNth(0, m) == KifNull);
    CHECK(S(qzKqmlMakeString(m)) == "ok");

    // A text that fails to parse gives null, so these accessors must accept null without a check
    // by the caller.
    CHECK(S(qzKqmlGetType(nullptr)) == "null");
    CHECK(qzKqmlIsPerformative(nullptr) == 0);
    CHECK(S(qzKqmlGetFunctor(nullptr)).empty());
    CHECK(S(qzKqmlMakeString(nullptr)).empty());
    CHECK(qzKqmlMakeExpression("(tell") == nullptr);

    // With parentheses even a lone word is a function term; its length of 1 is the functor alone.
    Message empty("(tell)");
    CHECK(S(qzKqmlGetType(empty.expression)) == "FUNCTERM");
    CHECK(qzKqmlGetLength(empty.expression) == 1);
    CHECK(qzKqmlGetNth(0, empty.expression) == KifNull);

    // A sequence cell counts its elements; a list term its functor and items.
    Message list("(listof a b c)");
    // Four is listof plus a, b and c. The argument sequence leaves out the functor, giving 3, and
    // its rest also drops a, giving 2.
    CHECK(qzKqmlGetLength(list.expression) == 4);
    CHECK(qzKqmlGetLength(list.expression->GetArguments()) == 3);
    CHECK(qzKqmlGetLength(list.expression->GetArguments()->GetRest()) == 2);
}

TEST_CASE("published exchanges, read as terms")
{
    const char* ask = "(ask-one :sender joe :content (PRICE IBM ?price) :receiver stock-server "
                      ":reply-with ibm-stock :language LPROLOG :ontology NYSE-TICKS)";
    Message question(ask);
    KifObject* q = question.expression;
    REQUIRE(q);
    // Thirteen is the functor plus six keyword and value pairs.
    CHECK(qzKqmlGetLength(q) == 13);
    CHECK(S(qzKqmlGetPerformative(q)) == "ask-one");
    CHECK(S(qzKqmlGetCapability(q)) == "PRICE");
    CHECK(qzKqmlGetInputArgCount(q) == 2);
    CHECK(S(qzKqmlGetInputDataString(1, q)) == "?price");
    CHECK(qzKqmlGetInputData(1, q)->GetKind() == KIF_INDVAR);
    CHECK(S(qzKqmlGetLanguage(q)) == "LPROLOG");
    // Writing the tree out gives back the same text, including upper and lower case, because the
    // source has single blanks throughout.
    CHECK(S(qzKqmlMakeString(q)) == ask);

    Message answer("(tell :sender stock-server :content (PRICE IBM 14) :receiver joe :in-reply-to ibm-stock "
                   ":language LPROLOG :ontology NYSE-TICKS)");
    REQUIRE(answer.expression);
    KifObject* price = qzKqmlGetInputData(1, answer.expression);
    // A number has its own kind, yet its name still holds the digits as text.
    CHECK(price->GetKind() == KIF_NUMBER);
    CHECK(std::string(price->GetName()) == "14");
    CHECK(S(qzKqmlGetKeywordValueString("in-reply-to", answer.expression)) == "ibm-stock");

    Message torque("(ask-one :content (val (torque m1)) :language KIF :ontology motors)");
    REQUIRE(torque.expression);
    CHECK(S(qzKqmlGetOutputDataString(torque.expression)) == "(val (torque m1))");

    // An equation is a sentence, no term: only quoted does it stand in a message.
    CHECK(qzKqmlMakeExpression("(tell :content (= (torque m1) (scalar 12 kgf)) :language KIF)") == nullptr);
    Message quoted("(tell :content (quote (= (torque m1) (scalar 12 kgf))) :language KIF)");
    REQUIRE(quoted.expression);
    // The operator is written back in capitals although it was read in small letters, so a quoted
    // content doesn't return character for character.
    CHECK(S(qzKqmlGetOutputDataString(quoted.expression)) == "(QUOTE (= (torque m1) (scalar 12 kgf)))");
    CHECK(qzKqmlGetContent(quoted.expression)->GetQuoted()->GetKind() == KIF_EQUATION);

    Message string("(tell :content \"(PRICE IBM 14)\" :language LPROLOG)");
    REQUIRE(string.expression);
    // A content given as a string stays one piece of text: the parentheses inside it are not read
    // as a term, and only the outer quotes go.
    CHECK(S(qzKqmlGetOutputDataString(string.expression)) == "(PRICE IBM 14)");

    Message advertise(
        "(advertise :sender stock-server :receiver broker :content (ask-one :sender broker :receiver stock-server "
        ":content (PRICE ?x ?y) :language LPROLOG) :language KQML)");
    // The inner message is part of the outer tree and is a function term like any other, so the
    // same accessors work on it.
    KifObject* inner = qzKqmlGetContent(advertise.expression);
    REQUIRE(inner);
    CHECK(inner->GetKind() == KIF_FUNCTERM);
    CHECK(S(qzKqmlGetCapability(advertise.expression)) == "ask-one");
    CHECK(S(qzKqmlGetCapability(inner)) == "PRICE");
    CHECK(S(qzKqmlGetLanguage(inner)) == "LPROLOG");
    // The search stays on the outer message's own arguments. Otherwise the inner :language, which
    // comes earlier in the text, would win and give LPROLOG.
    CHECK(S(qzKqmlGetLanguage(advertise.expression)) == "KQML");
}
