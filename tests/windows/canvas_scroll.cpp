// Canvas scroll arithmetic: maxima, increments and clipping, as tables of numbers.
#include <doctest/doctest.h>

#include "foundation/qzEvent.h"
#include "windows/qzCanvas.h"

TEST_CASE("the maximum position SetScrollbars allows")
{
    struct Row {
        int units, ppu, extent, maximum;
    };
    const Row rows[] = {
        {100, 20, 400, 82},  // (2000 - 400) / 20 + 2
        {10, 20, 400, 0},    // (200 - 400) / 20 + 2 = -8: at least 0
        {20, 20, 400, 2},    // no overflow still allows two units
        {21, 20, 410, 2},    // (420 - 410) / 20 + 2: integer division
        {0, 20, 400, 0},     // no units: no scrolling
        {-5, 20, 400, 0},
        {100, 0, 400, 0},    // no pixels per unit: no scrolling, no division by 0
        {100, -3, 400, 0},
    };
    for (const Row& r : rows) {
        CAPTURE(r.units);
        CAPTURE(r.ppu);
        CAPTURE(r.extent);
        CHECK(qzScrollbarsMaximum(r.units, r.ppu, r.extent) == r.maximum);
    }
}

TEST_CASE("the maximum position after a resize")
{
    struct Row {
        int units, ppu, extent, maximum;
    };
    const Row rows[] = {
        {100, 20, 400, 80},  // 1600 / 20
        {100, 20, 1990, 1},  // half a unit of overflow counts as one
        {100, 20, 1999, 1},
        {100, 20, 2000, 0},  // no overflow
        {100, 20, 3000, 0},  // negative: 0
        {100, 20, 410, 79},  // 79.5 truncated
        {100, 0, 400, 0},    // no pixels per unit: no scrolling
        {0, 20, 400, 0},
    };
    for (const Row& r : rows) {
        CAPTURE(r.units);
        CAPTURE(r.ppu);
        CAPTURE(r.extent);
        CHECK(qzResizeScrollMaximum(r.units, r.ppu, r.extent) == r.maximum);
    }
}

TEST_CASE("scroll codes make events; events make increments")
{
    struct Row {
        int code, type;
    };
    const Row codes[] = {
        {SB_LINEUP, 10053}, {SB_LINEDOWN, 10054}, {SB_PAGEUP, 10055}, {SB_PAGEDOWN, 10056},
        {SB_THUMBTRACK, 10057}, {SB_TOP, 10051}, {SB_BOTTOM, 10052}, {SB_THUMBPOSITION, 0},
        {SB_ENDSCROLL, 0},
    };
    for (const Row& r : codes) {
        CAPTURE(r.code);
        CHECK(qzScrollEventType(r.code) == r.type);
    }
    // Position 7 of 50 units, page 10, thumb at 30.
    struct Inc {
        int type, increment;
    };
    const Inc incs[] = {
        {10051, -7}, {10052, 43}, {10053, -1}, {10054, 1}, {10055, -10}, {10056, 10}, {10057, 23}, {10050, 0},
    };
    for (const Inc& r : incs) {
        CAPTURE(r.type);
        CHECK(qzScrollIncrement(r.type, 30, 7, 50, 10) == r.increment);
    }
}
