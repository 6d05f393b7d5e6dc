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
// Reads a whole file; empty when it cannot be read.
std::string ReadFile(const std::string& path);
bool WriteFile(const std::string& path, const std::string& contents);
// Waits until the file exists (a signal from another process), dispatching this thread's
// messages meanwhile; false after about a minute.
bool WaitForFile(const std::string& path);

}  // namespace morvatest

#endif
