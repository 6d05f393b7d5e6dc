// The card of the card benchmarks: a card kind with nothing to show or load.
#ifndef MORVA_BENCH_BENCH_CARD_H
#define MORVA_BENCH_BENCH_CARD_H

#include "app/cards/Card.h"

namespace morvabench {

class BenchCard : public vkCard
{
public:
    qzWindow* CreateCanvas(vkCardFrame*) override { return nullptr; }
    int LoadFile(int) override { return 1; }
    int CloseFile() override { return 1; }
    qzMenuBar* CreateMenuBar() override { return nullptr; }
};

}  // namespace morvabench

#endif
