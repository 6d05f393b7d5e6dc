// A script function of the application against the engine's own arithmetic: 100,000
// evaluations of "(link-get-type <link>)" and of "(+ 1 1)", with 10 and with 10,000 links in
// the index. The lookup by (0, link id) goes through the index object table, so the ratio should
// stay about the same however many links there are (the last line, near 1).
#include "bench/bench.h"
#include "bench/bench_card.h"

#include "app/cards/IndexObjects.h"
#include "app/cards/Items.h"
#include "app/cards/MorvaGlobals.h"
#include "app/scriptapi/ApplicationScriptFunctions.h"
#include "scripthost/ScriptEngine.h"
#include "scripthost/ClipsEngine.h"
#include "bench/bench_script.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using morvabench::BenchCard;

const int calls = 100000;

struct Index {
    BenchCard from, to;
    std::vector<vkItem*> items;
    std::vector<vkLink*> links;

    explicit Index(int count)
    {
        from.SetId(1);
        to.SetId(2);
        for (int i = 0; i < 20; i++) {
            vkItem* item = new vkItem;
            item->card = i < 10 ? &from : &to;
            item->SetId(100 + i);
            item->card->AddItem(item);
            items.push_back(item);
        }
        for (int i = 0; i < count; i++) {
            vkLink* link = new vkLink;
            link->SetTypeName("Default link");
            link->Connect(items[i % 10], items[10 + (i * 7) % 10], nullptr);
            link->SetId(1000 + i);
            links.push_back(link);
        }
    }
    ~Index()
    {
        for (vkLink* link : links) {
            link->Disconnect();
            delete link;
        }
    }
    long Middle() const { return links[links.size() / 2]->GetId(); }
};

// The cost of "(link-get-type l)" over that of "(+ 1 1)".
double Ratio(void* env, int links)
{
    Index index(links);
    std::string call = "(link-get-type " + std::to_string(index.Middle()) + ")";
    DATA_OBJECT result;
    EnvEval(env, call.c_str(), &result);
    if (result.type != STRING || std::string(DOToString(result)) != "Default link")
        std::printf("%s answered wrongly\n", call.c_str());
    double function = morvabench::Evaluations(env, call, calls);
    double arithmetic = morvabench::Evaluations(env, "(+ 1 1)", calls);
    char what[80];
    std::snprintf(what, sizeof what, "link-get-type / (+ 1 1), %d links", links);
    morvabench::Ratio(what, function, arithmetic);
    return function / arithmetic;
}

}  // namespace

int main()
{
    InstallApplicationScripting();
    if (!StartScriptEngine())
        return 1;
    void* env = ScriptEnvironment();
    std::printf("%d evaluations each\n", calls);
    double few = Ratio(env, 10);
    double many = Ratio(env, 10000);
    std::printf("%-60s ratio %.2f\n", "the ratio with 10,000 links / with 10 links", few > 0 ? many / few : 0.0);
    return 0;
}
