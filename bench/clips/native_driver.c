/* Runs the rule workload in the script engine built for this machine and prints the best
   time of several runs, as the embedded benchmark does. With "watch" every watch item is on,
   as in the program after its start-up, and the trace is taken by a router that drops it, as
   the program's router does while its development window is closed. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "clips.h"

void UserFunctions(void) {}
void EnvUserFunctions(void* environment) { (void)environment; }

static const char* const traceNames[] = {"wtrace", "wdisplay", "wdialog", "wagenda", "wclips", "wwarning", NULL};

static int TraceQuery(void* environment, const char* name)
{
    (void)environment;
    for (int i = 0; traceNames[i]; i++)
        if (strcmp(name, traceNames[i]) == 0)
            return 1;
    return 0;
}
static int TracePrint(void* environment, const char* name, const char* text)
{
    (void)environment, (void)name, (void)text;
    return 1;
}
static int TraceGetc(void* environment, const char* name) { (void)environment, (void)name; return -1; }
static int TraceUngetc(void* environment, int c, const char* name) { (void)environment, (void)name; return c; }
static int TraceExit(void* environment, int code) { (void)environment, (void)code; return 1; }

static double Now(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

int main(int argc, char** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: %s rules.clp [runs [watch]]\n", argv[0]);
        return 2;
    }
    int runs = argc > 2 ? atoi(argv[2]) : 3;
    void* env = CreateEnvironment();
    if (argc > 3 && strcmp(argv[3], "watch") == 0) {
        EnvAddRouter(env, "trace", 10, TraceQuery, TracePrint, TraceGetc, TraceUngetc, TraceExit);
        EnvWatch(env, "all");
    }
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
