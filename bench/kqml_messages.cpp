// Reading and printing KQML messages: 100,000 messages of about 200 characters each parsed as
// terms and printed back, against copying the same texts.
#include "bench/bench.h"

#include "addons/kqml/KifParse.h"

#include <cstring>
#include <string>
#include <vector>

// Builds all the texts before any timing, then times two loops over them: one parses each text,
// prints the term and frees both, the other allocates and copies the raw text. Both add up the
// lengths of what they produced, so each has a result to hand to Keep.
int main()
{
    const int count = 100000;
    std::vector<std::string> messages;
    messages.reserve(count);
    size_t characters = 0;
    for (int i = 0; i < count; ++i) {
        char text[400];
        // The remainders vary the fields at different periods: i = 1000 gives agent-30,
        // query-1000, a price of 0.5, "quote 12" and task-id 1000.
        std::snprintf(text, sizeof text,
                      "(ask-one :sender agent-%d :receiver stock-server :reply-with query-%d :language KIF "
                      ":ontology NYSE-TICKS :protocol kqml-dde :content (PRICE IBM ?price (listof %d.5 \"quote %d\" ?when)) "
                      ":task-id %d)",
                      i % 97, i, i % 1000, i % 13, i);
        messages.push_back(text);
        characters += messages.back().size();
    }

    double parsed = morvabench::Seconds(
        [&] {
            size_t printed = 0;
            for (const std::string& message : messages) {
                KifObject* expression = KifParse(KIF_READ_TERM, message.c_str());
                char* text = expression->ToText();
                printed += std::strlen(text);
                // The printed text is an array the caller owns, released apart from the term it
                // came from.
                delete[] text;
                KifDelete(expression);
            }
            morvabench::Keep((long long)printed);
        },
        3);
    double copied = morvabench::Seconds(
        [&] {
            size_t total = 0;
            for (const std::string& message : messages) {
                // One byte more than size() for the closing zero, which the strlen below relies
                // on.
                char* text = new char[message.size() + 1];
                std::memcpy(text, message.c_str(), message.size() + 1);
                total += std::strlen(text);
                delete[] text;
            }
            morvabench::Keep((long long)total);
        },
        3);
    // count / parsed is a rate: 0.5 s for the 100,000 texts would print 200,000.
    std::printf("%d messages of %.0f characters on average: %.0f messages per second parsed and printed\n", count,
                double(characters) / count, count / parsed);
    morvabench::Ratio("parse and print a message / copy its text", parsed, copied);
    return 0;
}
