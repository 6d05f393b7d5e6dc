// Benchmark helper for script functions: the best time of that many evaluations of one expression.
#ifndef MORVA_BENCH_SCRIPT_H
#define MORVA_BENCH_SCRIPT_H

#include "bench/bench.h"

#include "scripthost/ClipsEngine.h"

#include <string>

namespace morvabench {

inline double Evaluations(void* env, const std::string& expression, int calls)
{
    return Seconds([&] {
        DATA_OBJECT result;
        for (int i = 0; i < calls; i++)
            EnvEval(env, expression.c_str(), &result);
    }, 5);
}

// The integer answer of one expression, -1 for any other answer.
inline long EvaluateInteger(void* env, const std::string& expression)
{
    DATA_OBJECT result;
    EnvEval(env, expression.c_str(), &result);
    return result.type == INTEGER ? DOToLong(result) : -1;
}

}  // namespace morvabench

#endif
