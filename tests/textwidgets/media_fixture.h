// The media editor started for one test case, its streams as byte strings, the boxes it shows
// and WIN.INI entries put back afterwards.
#ifndef MORVA_TESTS_TEXTWIDGETS_MEDIA_FIXTURE_H
#define MORVA_TESTS_TEXTWIDGETS_MEDIA_FIXTURE_H

#include <doctest/doctest.h>

#include "support/dialog_answerer.h"
#include "support/library_fixture.h"
#include "support/win_ini_guard.h"
#include "textwidgets/media/qzMediaLibrary.h"
#include "textwidgets/media/qzMediaStream.h"

#include <cstdio>
#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace mediatest {

// The application's name is the WIN.INI section of the media editor's settings.
inline const char* const AppName = "morva";

struct MediaRun : morvatest::LibraryRun {
    MediaRun() : LibraryRun(SW_HIDE)
    {
        app.SetAppName(AppName);
        qzInitializeMediaLibrary();
    }
    ~MediaRun() { qzCleanUpMediaLibrary(); }
};

// The stream version for one test; "02" again afterwards.
struct VersionGuard {
    explicit VersionGuard(const char* version)
    {
        strcpy(qzMediaFileFormat, "01");
        strcpy(qzMediaFileVersion, version);
    }
    ~VersionGuard() { strcpy(qzMediaFileVersion, "02"); }
};

struct SeenBox {
    std::string caption, text;
};

// Runs the action and answers every box it shows by pressing the button with that label,
// answering with what each box said.
inline std::vector<SeenBox> Boxes(const std::function<void()>& action, const char* button = "OK")
{
    static std::vector<SeenBox> seen;
    static std::string press;
    seen.clear();
    press = button;
    {
        morvatest::DialogAnswerer answerer([](HWND box) {
            morvatest::DialogAnswerer::DescribeWhenFilled(box, [](HWND shown, const morvatest::SeenDialog& d) {
                seen.push_back({d.caption, d.text});
                HWND b = morvatest::DialogAnswerer::FindButton(shown, press);
                morvatest::DialogAnswerer::Press(shown, b ? GetDlgCtrlID(b) : IDCANCEL);
            });
        });
        action();
    }
    return seen;
}

// What a writer puts out, as a byte string.
inline std::string Written(const std::function<void(qzMediaWriter&)>& write)
{
    qzMediaMemorySink sink;
    qzMediaWriter writer(&sink);
    write(writer);
    int length = 0;
    char* block = sink.GetString(length);
    std::string bytes(block, (size_t)length);
    delete[] block;
    return bytes;
}

// "7F 80 80" for the bytes 0x7F, 0x80, 0x80.
inline std::string Hex(const std::string& bytes)
{
    std::string out;
    char two[4];
    for (unsigned char c : bytes) {
        snprintf(two, sizeof two, "%02X", c);
        if (!out.empty())
            out += ' ';
        out += two;
    }
    return out;
}

inline std::string FromHex(const std::string& hex)
{
    std::string out;
    for (size_t i = 0; i + 1 < hex.size();) {
        if (hex[i] == ' ') {
            i++;
            continue;
        }
        out += (char)std::stoi(hex.substr(i, 2), nullptr, 16);
        i += 2;
    }
    return out;
}

// The sample with one to four random changes: bytes changed, the end cut off, bytes put in, or
// a plausible-looking big number where a length or count may stand.
inline std::string Damaged(const std::string& sample, std::mt19937& random)
{
    auto below = [&](size_t n) { return n ? (size_t)(random() % n) : 0; };
    std::string bytes = sample;
    int changes = 1 + (int)below(4);
    for (int k = 0; k < changes; k++) {
        switch (below(5)) {
        case 0:
        case 1: bytes[below(bytes.size())] = (char)random(); break;
        case 2: bytes.resize(below(bytes.size())); break;
        case 3: bytes.insert(below(bytes.size() + 1), std::string(1 + below(6), (char)random())); break;
        default: {
            size_t at = below(bytes.size());
            bytes.replace(at, std::min<size_t>(5, bytes.size() - at), FromHex("C0 7F FF FF F0"));
            break;
        }
        }
    }
    return bytes;
}

// A reader over a byte string that lives as long as it.
struct StringReader {
    std::string bytes;
    qzMediaMemorySource source;
    qzMediaReader reader;
    explicit StringReader(const std::string& data)
        : bytes(data), source(bytes.data(), (long)bytes.size()), reader(&source)
    {
    }
};

}  // namespace mediatest

#endif
