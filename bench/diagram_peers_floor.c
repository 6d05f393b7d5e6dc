/* The floor of the diagram peer comparison: the test diagram drawn with cairo from C, the least a
 * program must do to show it. bench/diagram_peers compiles it on the host (gcc -O2, Debian's
 * libcairo2-dev) and runs it beside Morva and the other peers.
 *
 *   diagram_peers_floor EDGES FOLDER
 *
 * EDGES holds N on its first line and then one "a b" pair per line (the lines of the diagram);
 * node i is an 80 x 40 white box with a black outline at (20 + 120 (i % cols), 20 + 80 (i / cols)),
 * cols = ceil(sqrt(N)), labelled "n<i>". Lines first (centre to centre), then boxes, then labels.
 * Times, best of 3, and prints one "cairo <operation> <seconds>" line per operation:
 *   export-ps      the whole scene to a PostScript file
 *   redraw-1:1     a 1920 x 1080 view of the scene at 1:1 from the origin, drawing only what meets it
 *   redraw-fitted  the whole scene scaled into 1920 x 1080
 *   export-bmp     the whole scene into an image of its own size, written as a 24-bit BMP file
 */
#include <cairo-ps.h>
#include <cairo.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static int n, edgeCount, cols;
static int* edges; /* pairs */

static double now(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

static void corner(int i, double* x, double* y)
{
    *x = 20 + 120 * (i % cols);
    *y = 20 + 80 * (i / cols);
}

/* Lines, then white boxes with black outlines, then labels, each object a path of its own (one
 * path of every line would have cairo intersect them all); with a view (x0, y0, x1, y1 in scene
 * units) only what meets it. */
static void scene(cairo_t* c, const double* view)
{
    char label[24];
    int i;
    cairo_set_line_width(c, 1);
    cairo_set_source_rgb(c, 0, 0, 0);
    for (i = 0; i < edgeCount; i++) {
        double xa, ya, xb, yb;
        corner(edges[2 * i], &xa, &ya);
        corner(edges[2 * i + 1], &xb, &yb);
        if (view && (fmax(xa, xb) + 40 < view[0] || fmin(xa, xb) + 40 > view[2] || fmax(ya, yb) + 20 < view[1] ||
                     fmin(ya, yb) + 20 > view[3]))
            continue;
        cairo_move_to(c, xa + 40, ya + 20);
        cairo_line_to(c, xb + 40, yb + 20);
        cairo_stroke(c);
    }
    for (i = 0; i < n; i++) {
        double x, y;
        corner(i, &x, &y);
        if (view && (x + 80 < view[0] || x > view[2] || y + 40 < view[1] || y > view[3]))
            continue;
        cairo_rectangle(c, x + 0.5, y + 0.5, 80, 40);
        cairo_set_source_rgb(c, 1, 1, 1);
        cairo_fill_preserve(c);
        cairo_set_source_rgb(c, 0, 0, 0);
        cairo_stroke(c);
    }
    cairo_select_font_face(c, "sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(c, 12);
    for (i = 0; i < n; i++) {
        double x, y;
        corner(i, &x, &y);
        if (view && (x + 80 < view[0] || x > view[2] || y + 40 < view[1] || y > view[3]))
            continue;
        snprintf(label, sizeof label, "n%d", i);
        cairo_move_to(c, x + 30, y + 25);
        cairo_show_text(c, label);
    }
}

static int sceneWidth(void) { return 40 + 120 * cols; }
static int sceneHeight(void) { return 40 + 80 * ((n + cols - 1) / cols); }

static char folder[4096];

static cairo_surface_t* whiteImage(int w, int h, cairo_t** c)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    *c = cairo_create(s);
    cairo_set_source_rgb(*c, 1, 1, 1);
    cairo_paint(*c);
    return s;
}

static int exportPs(void)
{
    char path[4200];
    snprintf(path, sizeof path, "%s/cairo%d.ps", folder, n);
    cairo_surface_t* s = cairo_ps_surface_create(path, sceneWidth(), sceneHeight());
    cairo_t* c = cairo_create(s);
    scene(c, NULL);
    cairo_destroy(c);
    cairo_surface_finish(s);
    int ok = cairo_surface_status(s) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

static int redrawView(void)
{
    static const double view[4] = {0, 0, 1920, 1080};
    cairo_t* c;
    cairo_surface_t* s = whiteImage(1920, 1080, &c);
    scene(c, view);
    cairo_surface_flush(s);
    cairo_destroy(c);
    cairo_surface_destroy(s);
    return 1;
}

static int redrawFitted(void)
{
    cairo_t* c;
    cairo_surface_t* s = whiteImage(1920, 1080, &c);
    double k = fmin(1920.0 / sceneWidth(), 1080.0 / sceneHeight());
    cairo_scale(c, k, k);
    scene(c, NULL);
    cairo_surface_flush(s);
    cairo_destroy(c);
    cairo_surface_destroy(s);
    return 1;
}

static void put16(unsigned char* p, unsigned v)
{
    p[0] = v & 255;
    p[1] = (v >> 8) & 255;
}

static void put32(unsigned char* p, unsigned long v)
{
    put16(p, v & 0xFFFF);
    put16(p + 2, (v >> 16) & 0xFFFF);
}

/* A bottom-up 24-bit BMP of the image. */
static int writeBmp(cairo_surface_t* s, const char* path)
{
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    size_t row = ((size_t)w * 3 + 3) & ~(size_t)3;
    unsigned char header[54];
    unsigned char* line = malloc(row);
    FILE* f = fopen(path, "wb");
    int y, x, ok = f && line;
    memset(header, 0, sizeof header);
    header[0] = 'B';
    header[1] = 'M';
    put32(header + 2, 54 + row * h);
    put32(header + 10, 54);
    put32(header + 14, 40);
    put32(header + 18, w);
    put32(header + 22, h);
    put16(header + 26, 1);
    put16(header + 28, 24);
    put32(header + 34, row * h);
    if (ok)
        ok = fwrite(header, 1, sizeof header, f) == sizeof header;
    if (line)
        memset(line, 0, row);
    for (y = h - 1; ok && y >= 0; y--) {
        const unsigned char* p = data + (size_t)y * stride;
        for (x = 0; x < w; x++) {
            /* RGB24 pixels are native-endian 32-bit 0x00RRGGBB: B, G, R in memory on this host. */
            line[3 * x] = p[4 * x];
            line[3 * x + 1] = p[4 * x + 1];
            line[3 * x + 2] = p[4 * x + 2];
        }
        ok = fwrite(line, 1, row, f) == row;
    }
    if (f && fclose(f) != 0)
        ok = 0;
    free(line);
    return ok;
}

static int exportBmp(void)
{
    char path[4200];
    cairo_t* c;
    snprintf(path, sizeof path, "%s/cairo%d.bmp", folder, n);
    cairo_surface_t* s = whiteImage(sceneWidth(), sceneHeight(), &c);
    scene(c, NULL);
    cairo_surface_flush(s);
    int ok = writeBmp(s, path);
    cairo_destroy(c);
    cairo_surface_destroy(s);
    return ok;
}

static int timed(const char* name, int (*operation)(void))
{
    double best = 1e30;
    int run;
    for (run = 0; run < 3; run++) {
        double start = now();
        if (!operation()) {
            printf("cairo could not do %s\n", name);
            return 0;
        }
        double t = now() - start;
        if (t < best)
            best = t;
    }
    printf("cairo %s %.4f\n", name, best);
    fflush(stdout);
    return 1;
}

int main(int argc, char** argv)
{
    FILE* f;
    int a, b, ok = 1;
    if (argc < 3) {
        fprintf(stderr, "usage: diagram_peers_floor EDGES FOLDER\n");
        return 2;
    }
    f = fopen(argv[1], "r");
    if (!f || fscanf(f, "%d", &n) != 1 || n <= 0) {
        fprintf(stderr, "the edge list %s could not be read\n", argv[1]);
        return 1;
    }
    edges = malloc(sizeof(int) * 2 * (size_t)n);
    while (edgeCount < n && fscanf(f, "%d %d", &a, &b) == 2) {
        edges[2 * edgeCount] = a;
        edges[2 * edgeCount + 1] = b;
        edgeCount++;
    }
    fclose(f);
    cols = (int)ceil(sqrt((double)n));
    snprintf(folder, sizeof folder, "%s", argv[2]);
    ok &= timed("export-ps", exportPs);
    ok &= timed("redraw-1:1", redrawView);
    ok &= timed("redraw-fitted", redrawFitted);
    ok &= timed("export-bmp", exportBmp);
    free(edges);
    return ok ? 0 : 1;
}
