#define DOCTEST_CONFIG_IMPLEMENT
#include <doctest/doctest.h>

#include <stdio.h>
#include <windows.h>

namespace {

// Counts the test cases a run chose, so that a filter naming nothing (a mistyped file or case
// name) fails instead of passing with no test run.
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
    void test_case_start(const doctest::TestCaseData&) override {}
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

}  // namespace

DOCTEST_REGISTER_LISTENER("chosen_counter", 1, ChosenCounter);

int main(int argc, char** argv)
{
    // A crash must end the test, not wait for a box nobody can answer.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    doctest::Context context(argc, argv);
    int result = context.run();
    if (result == 0 && ChosenCounter::ran && ChosenCounter::chosen == 0) {
        fprintf(stderr, "no test case matches the filters given\n");
        return 1;
    }
    return result;
}
