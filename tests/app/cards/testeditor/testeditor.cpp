// The external editor of the text card tests: records the arguments it was given, one per line,
// in the file "MORVA_TESTEDITOR_LOG" names (when set), and appends a line to the file named by
// its last argument, as a user editing and saving it would.
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (const char* log = getenv("MORVA_TESTEDITOR_LOG")) {
        if (FILE* out = fopen(log, "wb")) {
            for (int i = 1; i < argc; i++)
                fprintf(out, "%s\n", argv[i]);
            fclose(out);
        }
    }
    if (argc < 2)
        return 1;
    FILE* file = fopen(argv[argc - 1], "ab");
    if (!file)
        return 2;
    fputs("Added by the editor\n", file);
    fclose(file);
    return 0;
}
