// Shared set-up of the PostScript context tests: default settings, captured error boxes, files.
#ifndef MORVA_TESTS_GRAPHICS_PS_FIXTURE_H
#define MORVA_TESTS_GRAPHICS_PS_FIXTURE_H

#include <string>
#include <vector>

#include "dc_fixture.h"
#include "graphics/qzPostScriptDC.h"
#include "support/test_paths.h"

namespace pstest {

// Error boxes the context showed since the fixture was made.
inline std::vector<std::string>& Reports()
{
    static std::vector<std::string> reports;
    return reports;
}

inline int CaptureBox(const char* text, const char*, int, qzWindow*)
{
    Reports().push_back(text);
    return 1;
}

inline const char* FixedProgram()
{
    return "C:\\morva\\morva.exe";
}

// Built-in settings at their defaults, no upper-layer hooks except a captured message box and a
// fixed program path.
struct Fixture {
    Fixture()
    {
        dctest::EnsureStockObjects();
        qzPostScriptSettingsHook = nullptr;
        qzGetDefaultPostScriptSettings()->Reset();
        qzPostScriptUser = qzPostScriptServices{};
        qzPostScriptUser.messageBox = CaptureBox;
        qzPostScriptUser.programPath = FixedProgram;
        Reports().clear();
    }
    ~Fixture()
    {
        qzGetDefaultPostScriptSettings()->Reset();
        qzPostScriptSettingsHook = nullptr;
        qzPostScriptUser = qzPostScriptServices{};
    }
    qzDefaultPostScriptSettings* settings() { return qzGetDefaultPostScriptSettings(); }
};

// A folder whose .eps files the ghostscript check (ps_ghostscript_check.sh) renders after the
// tests; one per test file, since the files run as separate tests side by side.
inline std::string GhostscriptDir(const char* name)
{
    return morvatest::ScratchDir(std::string("ps_ghostscript_") + name);
}

// The text between the end of the prolog and the end of the file: the body.
inline std::string BodyOf(const std::string& ps)
{
    const std::string last = "\txa ya xb yb x3 y3 curveto\n\t} def\n";
    size_t at = ps.find(last);
    return at == std::string::npos ? std::string() : ps.substr(at + last.size());
}

// The value of a header comment line ("%%BoundingBox: " ...), without the line end.
inline std::string Comment(const std::string& ps, const std::string& key)
{
    size_t at = ps.find("\n" + key);
    if (at == std::string::npos)
        return "<missing>";
    at += 1 + key.size();
    return ps.substr(at, ps.find('\n', at) - at);
}

inline int Count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

}  // namespace pstest

#endif
