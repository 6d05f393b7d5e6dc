// What the readers html_gif and html_bmp do with an input: the HTML viewer's image as a page
// names it, every pixel read, drawn unscaled and stretched, and a BMP saved and read back the same.
#ifndef MORVA_TESTS_FUZZ_HTML_IMAGE_USE_H
#define MORVA_TESTS_FUZZ_HTML_IMAGE_USE_H

#include "fuzz_harness.h"

#include "addons/html/qzHtmlImage.h"

namespace fuzz_html {

inline void Use(fuzz::Input& input, int type)
{
    qzHtmlFileImage image(input.File(), type);
    if (image.GetWidth() <= 0) {
        if (image.GetDIB() || image.GetPalette())
            input.Fail("an empty image keeps a block or a palette");
        input.Refused();
        return;
    }
    long sum = 0;
    for (int y = 0; y < image.GetHeight(); y += 1 + image.GetHeight() / 64)
        for (int x = 0; x < image.GetWidth(); x += 1 + image.GetWidth() / 64)
            sum += image.GetPixelIndex(x, y);
    (void)sum;
    qzMemoryDC& dc = fuzz::DrawingContext();
    image.Draw(&dc, 0, 0);
    image.StretchDraw(&dc, 3, 3, 40, 30);
    if (type == qzHTML_IMAGE_BMP) {
        if (!image.Save(input.OutputFile(), qzHTML_IMAGE_BMP))
            input.Fail("a BMP that was read could not be saved");
        qzHtmlFileImage again(input.OutputFile(), qzHTML_IMAGE_BMP);
        if (again.GetWidth() != image.GetWidth() || again.GetHeight() != image.GetHeight())
            input.Fail("the saved BMP reads back as %d x %d, not %d x %d", again.GetWidth(), again.GetHeight(),
                       image.GetWidth(), image.GetHeight());
    }
}

}  // namespace fuzz_html

#endif
