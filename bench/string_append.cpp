// Measures the cost of the bench harness itself: appending to std::string versus a reserved one.
#include "bench/bench.h"

#include <string>

int main()
{
    double plain = morvabench::Seconds([] {
        std::string s;
        for (int i = 0; i < 200000; ++i)
            s += 'x';
        morvabench::Keep(s.size());
    });
    double reserved = morvabench::Seconds([] {
        std::string s;
        s.reserve(200000);
        for (int i = 0; i < 200000; ++i)
            s += 'x';
        morvabench::Keep(s.size());
    });
    morvabench::Ratio("append without reserve / with reserve", plain, reserved);
    return 0;
}
