// The HTML viewer's GIF reader on a 2000 x 2000 picture of 200 colours: decoding it into a palette
// image against reading the same file into memory, and against ImageMagick decoding it. The
// picture is made by ImageMagick, run as a native program through a native shell; ImageMagick's
// time is that of converting the picture to nothing less that of converting a 1 x 1 GIF (its
// start-up). Without a native shell or ImageMagick only the first ratio is shown.
#include "bench/bench.h"
#include "bench/native_shell.h"

#include "addons/html/qzHtmlImage.h"

#include <windows.h>

#include <cstdio>
#include <string>

int main()
{
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string folder = std::string(temp) + "morva-html-gif-bench-" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string big = folder + "\\big.gif", small = folder + "\\small.gif";
    morvabench::NativeShell shell(folder, {"/usr/bin/convert"});
    if (!shell.Ok()) {
        std::printf("no native shell with ImageMagick: nothing to decode\n");
        return 0;
    }
    const std::string u = shell.UnixFolder();
    shell.Timed("/usr/bin/convert -seed 1 -size 2000x2000 plasma:fractal -colors 200 " + u + "/big.gif; /usr/bin/convert -size 1x1 xc:red " +
                u + "/small.gif");
    const std::string bytes = morvabench::ReadWhole(big);
    if (bytes.empty()) {
        std::printf("ImageMagick made no picture\n");
        return 1;
    }

    long long check = 0;
    const double read = morvabench::Seconds([&] { check += (long long)morvabench::ReadWhole(big).size(); }, 9);
    int width = 0, height = 0;
    const double decode = morvabench::Seconds(
        [&] {
            qzHtmlFileImage image(big.c_str());
            width = image.GetWidth();
            height = image.GetHeight();
            check += image.GetPixelIndex(1000, 1000);
        },
        5);
    morvabench::Keep(check);
    if (width != 2000 || height != 2000) {
        std::printf("the picture did not decode (%d x %d)\n", width, height);
        return 1;
    }
    double magick = 1e30;
    for (int i = 0; i < 3; i++) {
        const long long whole = shell.Timed("/usr/bin/convert " + u + "/big.gif null:");
        const long long start = shell.Timed("/usr/bin/convert " + u + "/small.gif null:");
        if (whole > 0 && start >= 0 && double(whole - start) * 1e-9 < magick)
            magick = double(whole - start) * 1e-9;
    }
    DeleteFileA(big.c_str());
    DeleteFileA(small.c_str());
    RemoveDirectoryA(folder.c_str());

    std::printf("GIF 2000 x 2000 (%zu bytes): read %.2f ms, decoded %.2f ms, ImageMagick %.2f ms\n", bytes.size(),
                read * 1e3, decode * 1e3, magick * 1e3);
    std::printf("decode / read into memory: %.1f\n", decode / read);
    if (magick < 1e29 && magick > 0)
        std::printf("decode / ImageMagick: %.2f\n", decode / magick);
    return 0;
}
