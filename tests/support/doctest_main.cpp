#define DOCTEST_CONFIG_IMPLEMENT
#include <doctest/doctest.h>

#include <signal.h>
#include <stdio.h>
#include <windows.h>

#include "foundation/qzSysUtils.h"

namespace {

// The test case running, for the last words of a program that ends inside one.
char currentCase[512] = "(none)";

// Counts the test cases a run chose, so that a filter naming nothing (a mistyped file or case
// name) fails instead of passing with no test run; and remembers the test case running.
struct ChosenCounter : doctest::IReporter {
    static bool ran;
    static unsigned chosen;
    explicit ChosenCounter(const doctest::ContextOptions&) {}
    void report_query(const doctest::QueryData&) override {}
    void test_run_start() override {}
    void test_run_end(const doctest::TestRunStats& stats) override
    {
        ran = true;
        chosen = stats.numTestCasesPassingFilters;
    }
    void test_case_start(const doctest::TestCaseData& data) override
    {
        snprintf(currentCase, sizeof currentCase, "%s", data.m_name ? data.m_name : "");
    }
    void test_case_reenter(const doctest::TestCaseData&) override {}
    void test_case_end(const doctest::CurrentTestCaseStats&) override {}
    void test_case_exception(const doctest::TestCaseException&) override {}
    void subcase_start(const doctest::SubcaseSignature&) override {}
    void subcase_end() override {}
    void log_assert(const doctest::AssertData&) override {}
    void log_message(const doctest::MessageData&) override {}
    void test_case_skipped(const doctest::TestCaseData&) override {}
};
bool ChosenCounter::ran = false;
unsigned ChosenCounter::chosen = 0;

// Written with the system's own call: the C library may be what failed.
void SayToStderr(const char* text)
{
    DWORD written;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), text, (DWORD)strlen(text), &written, nullptr);
}

// A crash ends the program at once with a line naming the test case, the exception and where it
// happened (module and offset, for addr2line), and fails the test: left to the system, the crash
// starts the debugger, and the program's exit code may then read as success.
LONG WINAPI OnCrash(EXCEPTION_POINTERS* info)
{
    const EXCEPTION_RECORD* record = info->ExceptionRecord;
    char module[MAX_PATH] = "?";
    HMODULE base = nullptr;
    if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           (LPCSTR)record->ExceptionAddress, &base))
        GetModuleFileNameA(base, module, sizeof module);
    char text[1200];
    snprintf(text, sizeof text, "test program crashed in test case \"%s\": exception %08lx at %s+0x%llx\n", currentCase,
             (unsigned long)record->ExceptionCode, module,
             (unsigned long long)((const char*)record->ExceptionAddress - (const char*)base));
    fflush(stdout);
    SayToStderr(text);
    TerminateProcess(GetCurrentProcess(), 70);
    return EXCEPTION_EXECUTE_HANDLER;
}

// The library's fatal-error exit shows a box, which in a test nobody answers: the test would hang
// until its time ran out. It ends the program instead, saying why.
void OnFatalError(const char* text)
{
    char line[2600];
    snprintf(line, sizeof line, "fatal error in test case \"%s\": %s\n", currentCase, text ? text : "");
    fflush(stdout);
    SayToStderr(line);
    TerminateProcess(GetCurrentProcess(), 71);
}

void OnAbort(int)
{
    char text[700];
    snprintf(text, sizeof text, "test program aborted in test case \"%s\"\n", currentCase);
    fflush(stdout);
    SayToStderr(text);
}

}  // namespace

DOCTEST_REGISTER_LISTENER("chosen_counter", 1, ChosenCounter);

int main(int argc, char** argv)
{
    // A crash must end the test, not wait for a box nobody can answer.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    SetUnhandledExceptionFilter(OnCrash);
    signal(SIGABRT, OnAbort);
    // Tests that catch the fatal error themselves put this one back when done.
    qzFatalErrorHook = OnFatalError;
    doctest::Context context(argc, argv);
    int result = context.run();
    if (result == 0 && ChosenCounter::ran && ChosenCounter::chosen == 0) {
        fprintf(stderr, "no test case matches the filters given\n");
        return 1;
    }
    return result;
}
