// Where tests put and find their files.
#ifndef MORVA_TESTS_TEST_PATHS_H
#define MORVA_TESTS_TEST_PATHS_H

#include <string>

namespace morvatest {

// Removes a folder with everything below it.
void RemoveTree(const std::string& folder);
// A fresh empty folder for one test (Windows path, no trailing backslash), under the build tree.
std::string ScratchDir(const std::string& name);
// The file the test printer writes its PostScript to.
std::string PrinterOutputPath();
// What the test printer wrote to the file once the job is complete (the spooler may hand it over
// a while after the document ends; up to half a minute on a loaded machine).
std::string FinishedPrinterOutput(const std::string& path);
// Reads a whole file; empty when it cannot be read.
std::string ReadFile(const std::string& path);
bool WriteFile(const std::string& path, const std::string& contents);
// The small volume (64 KB) the full-disk tests fill: its Windows path, or empty with the reason
// it is not there (it is mounted for the test run only where the tests run as root).
std::string SmallVolume(std::string* why);
// A device every write to fails on, as on a full disk.
const char* FullDevice();
// Waits until the file exists (a signal from another process), dispatching this thread's
// messages meanwhile; false after about a minute.
bool WaitForFile(const std::string& path);
// Runs one test case of this test program in a second process, with the environment variable set
// to the value there (the case does nothing without it), and waits up to a minute for it to end,
// handling this process's messages meanwhile.
// Its exit code, or -1 when it could not start or did not end.
int RunOwnTestCase(const std::string& testCase, const char* variable, const std::string& value);

}  // namespace morvatest

#endif
