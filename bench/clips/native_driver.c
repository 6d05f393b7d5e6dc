/* Runs the rule workload in the script engine built for this machine and prints the best
   time of several runs, as the embedded benchmark does. */
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

#include "clips.h"

void UserFunctions(void) {}
void EnvUserFunctions(void* environment) { (void)environment; }

static double Now(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

int main(int argc, char** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: %s rules.clp [runs]\n", argv[0]);
        return 2;
    }
    int runs = argc > 2 ? atoi(argv[2]) : 3;
    void* env = CreateEnvironment();
    double best = 1e30;
    for (int i = 0; i < runs; i++) {
        EnvClear(env);
        if (EnvLoad(env, argv[1]) != 1) {
            fprintf(stderr, "cannot load %s\n", argv[1]);
            return 1;
        }
        EnvReset(env);
        double start = Now();
        EnvRun(env, -1);
        double seconds = Now() - start;
        if (seconds < best)
            best = seconds;
    }
    printf("native seconds %.6f\n", best);
    DestroyEnvironment(env);
    return 0;
}
