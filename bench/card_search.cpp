// Searching the titles of 10,000 cards, against a plain scan of the same strings.
//
// The search turns each title into capitals and looks for the search string in it, then sorts
// the matches by title; the baseline does the same capitals-and-substring test over a vector of
// the titles and sorts the matching strings, with no cards and no list. A string that matches
// nothing shows the scan alone; one that matches a hundredth of the cards and "*" (every card)
// add the sorting.
#include "bench/bench.h"
#include "bench/bench_card.h"

#include "app/cards/CardSearch.h"
#include "app/cards/MorvaGlobals.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char* const words[] = {"network", "plan", "Data", "flow", "Review", "draft", "model", "Summary", "notes", "index"};

std::string TitleOf(int i)
{
    return std::string(words[i % 10]) + " " + words[(i / 10) % 10] + " card " + std::to_string(i);
}

// The capitals-and-substring test over plain strings.
size_t PlainScan(const std::vector<std::string>& titles, const char* search)
{
    std::string wanted(search), title;
    for (char& c : wanted)
        if (c >= 'a' && c <= 'z')
            c = (char)(c - 'a' + 'A');
    std::vector<const char*> found;
    for (const std::string& t : titles) {
        title = t;
        for (char& c : title)
            if (c >= 'a' && c <= 'z')
                c = (char)(c - 'a' + 'A');
        if (wanted[0] == '*' || strstr(title.c_str(), wanted.c_str()))
            found.push_back(t.c_str());
    }
    std::sort(found.begin(), found.end(), [](const char* a, const char* b) { return strcmp(a, b) < 0; });
    return found.size();
}

}  // namespace

int main()
{
    const int count = 10000;
    std::vector<std::string> titles;
    std::vector<morvabench::BenchCard*> cards;
    for (int i = 0; i < count; i++) {
        titles.push_back(TitleOf(i));
        morvabench::BenchCard* card = new morvabench::BenchCard;
        card->SetTitle(titles.back().c_str());
        CardList.Append(card);
        cards.push_back(card);
    }

    std::printf("searching the titles of %d cards\n", count);
    for (const char* search : {"zebra", "REVIEW PLAN", "*"}) {
        size_t matches = 0, plainMatches = 0;
        double s = morvabench::Seconds([&] { matches = FindCardsMatching(search).size(); });
        double plain = morvabench::Seconds([&] { plainMatches = PlainScan(titles, search); });
        std::printf("  \"%s\": %zu matches, search %.2f ms, plain scan and sort %.2f ms (%zu), ratio %.2f\n", search, matches,
                    s * 1e3, plain * 1e3, plainMatches, s / plain);
    }

    for (morvabench::BenchCard* card : cards)
        delete card;
    return 0;
}
