// The external editor of the attribute editor tests. "MORVA_ATTREDITOR" says what it does to the
// file named by its last argument: "append" adds a line ending in a bare line feed, as a Unix-style
// editor would; "delete" removes the file.
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 1;
    const char* file = argv[argc - 1];
    const char* mode = getenv("MORVA_ATTREDITOR");
    if (mode && strcmp(mode, "delete") == 0)
        return remove(file) == 0 ? 0 : 2;
    FILE* out = fopen(file, "ab");
    if (!out)
        return 3;
    fputs("added\n", out);
    return fclose(out) == 0 ? 0 : 4;
}
