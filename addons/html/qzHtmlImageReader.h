// The readers that fill an HTML viewer image from a file: BMP (read and write) and GIF (read,
// the first image of the file).
#ifndef MORVA_ADDONS_HTML_QZHTMLIMAGEREADER_H
#define MORVA_ADDONS_HTML_QZHTMLIMAGEREADER_H

#include "addons/html/qzHtmlImage.h"

class qzHtmlImageReader : public qzHtmlDIB
{
public:
    explicit qzHtmlImageReader(const char* fileName);
    // TRUE when the file was read (the image is then not empty); a null name is the reader's own.
    virtual Bool Load(const char* fileName = nullptr) = 0;
    virtual Bool Save(const char* fileName = nullptr) = 0;

    char fileName[256];

protected:
    const char* NameOr(const char* fileName) const { return fileName ? fileName : this->fileName; }
};

class qzHtmlBMPReader : public qzHtmlImageReader
{
public:
    explicit qzHtmlBMPReader(const char* fileName) : qzHtmlImageReader(fileName) {}
    Bool Load(const char* fileName = nullptr) override;
    Bool Save(const char* fileName = nullptr) override;
};

// What ended a GIF image's decoding.
enum {
    qzGIF_DECODE_OK = 0,
    qzGIF_DECODE_NO_MEMORY = -10,
    qzGIF_DECODE_BAD_CODE_SIZE = -20,
    qzGIF_DECODE_TRUNCATED = -30,
};

class qzHtmlGIFReader : public qzHtmlImageReader
{
public:
    explicit qzHtmlGIFReader(const char* fileName) : qzHtmlImageReader(fileName) {}
    Bool Load(const char* fileName = nullptr) override;
    Bool Save(const char*) override { return FALSE; }

    // Codes beyond the next free one met while decoding (each decoded as the previous string
    // followed by its own first character).
    int badCodes = 0;
    // How the last decoding ended (qzGIF_DECODE_...).
    int lastError = 0;
};

// A reader for the type (BMP or GIF), or null; the caller deletes it.
qzHtmlImageReader* CreateImageReader(const char* fileName, int type);

#endif
