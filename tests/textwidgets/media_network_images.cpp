// Image snips naming files on other machines: a document that names them is loaded without
// opening them (opening it would contact the host the name gives), shows placeholders, and saves
// the names back. Opens are counted through this program's own import of the file functions.
#include "media_text_fixture.h"

#include "support/test_paths.h"

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

using namespace mediatest;

namespace {

bool NamesAnotherMachine(const char* name)
{
    return name && (name[0] == '\\' || name[0] == '/') && (name[1] == '\\' || name[1] == '/');
}

int networkOpens = 0;
decltype(&CreateFileA) realCreateFileA = nullptr;
decltype(&CreateFileW) realCreateFileW = nullptr;

HANDLE WINAPI CountingCreateFileA(LPCSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                                  DWORD disposition, DWORD flags, HANDLE templateFile)
{
    if (NamesAnotherMachine(name))
        networkOpens++;
    return realCreateFileA(name, access, share, security, disposition, flags, templateFile);
}

HANDLE WINAPI CountingCreateFileW(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                                  DWORD disposition, DWORD flags, HANDLE templateFile)
{
    if (name && (name[0] == L'\\' || name[0] == L'/') && (name[1] == L'\\' || name[1] == L'/'))
        networkOpens++;
    return realCreateFileW(name, access, share, security, disposition, flags, templateFile);
}

// Points this program's import of kernel32's function at the hook, and answers the entry it held
// (null when the program does not import the function).
void* PatchImport(const char* function, void* hook)
{
    BYTE* base = (BYTE*)GetModuleHandleA(nullptr);
    auto* nt = (IMAGE_NT_HEADERS*)(base + ((IMAGE_DOS_HEADER*)base)->e_lfanew);
    IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* imp = (IMAGE_IMPORT_DESCRIPTOR*)(base + dir.VirtualAddress); imp->Name; imp++) {
        if (_stricmp((const char*)(base + imp->Name), "kernel32.dll") != 0 || !imp->OriginalFirstThunk)
            continue;
        auto* names = (IMAGE_THUNK_DATA*)(base + imp->OriginalFirstThunk);
        auto* slots = (IMAGE_THUNK_DATA*)(base + imp->FirstThunk);
        for (; names->u1.AddressOfData; names++, slots++) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                continue;
            auto* byName = (IMAGE_IMPORT_BY_NAME*)(base + names->u1.AddressOfData);
            if (strcmp((const char*)byName->Name, function) != 0)
                continue;
            DWORD old;
            VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE, &old);
            void* previous = (void*)slots->u1.Function;
            slots->u1.Function = (ULONG_PTR)hook;
            VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, old, &old);
            return previous;
        }
    }
    return nullptr;
}

// Counts the opens of names on other machines while it lives.
struct OpenCounter
{
    OpenCounter()
    {
        networkOpens = 0;
        realCreateFileA = (decltype(&CreateFileA))PatchImport("CreateFileA", (void*)CountingCreateFileA);
        realCreateFileW = (decltype(&CreateFileW))PatchImport("CreateFileW", (void*)CountingCreateFileW);
    }
    ~OpenCounter()
    {
        if (realCreateFileA)
            PatchImport("CreateFileA", (void*)realCreateFileA);
        if (realCreateFileW)
            PatchImport("CreateFileW", (void*)realCreateFileW);
    }
};

}  // namespace

TEST_CASE("a document naming images on other machines loads without opening them, and saves the names back")
{
    MediaRun run;
    std::string dir = morvatest::ScratchDir("media-network-images");
    std::string path = dir + "\\doc.med";
    const std::vector<std::string> names = {"\\\\server\\share\\x.bmp", "//server/share/y.bmp", "\\/server/z.bmp",
                                            "\\\\?\\UNC\\server\\share\\w.bmp"};
    OpenCounter counter;
    // The counter sees an open of such a name (the program imports the function it hooks).
    REQUIRE((realCreateFileA != nullptr));
    HANDLE probe = CreateFileA("\\\\server\\share\\probe.bmp", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (probe != INVALID_HANDLE_VALUE)
        CloseHandle(probe);
    REQUIRE(networkOpens == 1);
    networkOpens = 0;

    {
        TextHost host;
        TextBuffer b;
        b.SetHost(&host);
        for (const std::string& name : names) {
            CAPTURE(name);
            CHECK(qzIsNetworkFileName(name.c_str()));
            b.InsertSnip(new qzImageSnip(name.c_str(), qzBITMAP_TYPE_BMP, TRUE), b.GetLength());
        }
        REQUIRE(b.SaveFile(path.c_str(), qzMEDIA_FORMAT_STREAM) == 1);
        b.SetHost(nullptr);
    }
    CHECK(networkOpens == 0);

    // Loaded with the document's folder, as a relative name would be resolved against it.
    TextHost host;
    TextBuffer c;
    c.SetHost(&host);
    REQUIRE(c.LoadFile(path.c_str(), qzMEDIA_FORMAT_STREAM) == 1);
    CHECK(networkOpens == 0);
    std::vector<std::string> loaded;
    for (qzSnip* s = c.FirstSnip(); s; s = s->GetNext()) {
        if (!s->IsKindOf(QZ_CLASSINFO(qzImageSnip)))
            continue;
        auto* image = (qzImageSnip*)s;
        loaded.push_back(image->GetFilename(nullptr) ? image->GetFilename(nullptr) : "");
        CHECK(image->GetBitmap() == nullptr);
        float width = 0;
        image->GetExtent(&host.dc, 0, 0, &width, nullptr, nullptr, nullptr, nullptr, nullptr);
        CHECK(width == 20);  // the placeholder's size
        image->Draw(&host.dc, 0, 0, 0, 0, 300, 200, 0, 0, FALSE);
    }
    CHECK(loaded == names);
    std::string again = dir + "\\again.med";
    REQUIRE(c.SaveFile(again.c_str(), qzMEDIA_FORMAT_STREAM) == 1);
    std::string bytes = morvatest::ReadFile(again);
    for (const std::string& name : names)
        CHECK(bytes.find(name) != std::string::npos);
    CHECK(networkOpens == 0);
    c.SetHost(nullptr);

    for (const char* name : {"pic.bmp", "c:\\pictures\\pic.bmp", "\\pictures\\pic.bmp", ""})
        CHECK_FALSE(qzIsNetworkFileName(name));
}
