// Colours and the database of the 70 named colours.
#ifndef MORVA_GRAPHICS_QZCOLOUR_H
#define MORVA_GRAPHICS_QZCOLOUR_H

#include "foundation/qzList.h"
#include "foundation/qzObject.h"

#include <vector>

class qzColour : public qzObject
{
    QZ_DECLARE_DYNAMIC_CLASS(qzColour)
public:
    // Black and not set.
    qzColour();
    qzColour(unsigned char red, unsigned char green, unsigned char blue);
    qzColour(const qzColour& other);
    // From GlobalColourDatabase; an unknown name gives black, not set.
    explicit qzColour(const char* name);
    ~qzColour() override;

    qzColour& Set(unsigned char red, unsigned char green, unsigned char blue);
    qzColour& SetByName(const char* name);
    void Get(unsigned char* red, unsigned char* green, unsigned char* blue) const;
    unsigned char Red() const { return red; }
    unsigned char Green() const { return green; }
    unsigned char Blue() const { return blue; }
    Bool Ok() const { return isSet; }
    // The native colour value: red + green * 256 + blue * 65536.
    unsigned long GetPixel() const { return pixel; }
    qzColour& operator=(const qzColour& other);

private:
    Bool isSet;
    unsigned char red;
    unsigned char blue;
    unsigned char green;
    unsigned long pixel;
};

// String-keyed list of named colours (upper case, matched exactly); owns its colours.
class qzColourDatabase : public qzList
{
    QZ_DECLARE_ABSTRACT_CLASS(qzColourDatabase)
public:
    explicit qzColourDatabase(int keyType);
    ~qzColourDatabase() override;

    // Appends the 70 colours in table order.
    void Initialize();
    // The database's own colour (not to be deleted), or null.
    qzColour* FindColour(const char* name) const;
    // The name of the first entry with the colour's components, or null.
    const char* FindName(const qzColour& colour) const;

private:
    friend class qzColourNamesKept;
    // While names are kept, FindName answers from a table of each value's first entry, made when
    // the keeping began, instead of walking the list.
    void KeepNames();
    void DropNames();
    struct NamedValue {
        unsigned long value;  // red + green * 256 + blue * 65536; NoValue when the slot is free
        const char* name;
    };
    static const unsigned long NoValue = ~0UL;
    std::vector<NamedValue> names;
    int namesKept = 0;
};

// While one lives, the colour database names colours from a table made once: a save names the
// pen and brush colours of every shape, each a walk of the 70 colours. The database must not
// change while one lives.
class qzColourNamesKept
{
public:
    qzColourNamesKept();
    ~qzColourNamesKept();
    qzColourNamesKept(const qzColourNamesKept&) = delete;
    qzColourNamesKept& operator=(const qzColourNamesKept&) = delete;

private:
    qzColourDatabase* database;
};

extern qzColourDatabase* GlobalColourDatabase;

// What a pen or brush list found last for a colour name, width and style: the shapes of a file
// ask for the same one or two by name, one shape after another, and each asking walked the
// colour database and then the list. A note holds while the colour database keeps its size and
// the object found still has the colour noted (the list checks its width and style); the list
// forgets an object it removes.
class qzLastNamedColour
{
public:
    // The object noted for these; null when none is.
    void* Find(const char* name, int width, int style) const;
    void Note(const char* name, int width, int style, const qzColour& colour, void* object);
    void Forget(const void* object)
    {
        if (found == object)
            found = nullptr;
    }
    bool SameColour(const qzColour& colour) const
    {
        return colour.Red() == red && colour.Green() == green && colour.Blue() == blue;
    }

private:
    // Longer names are not noted.
    char name[24] = {};
    int width = 0, style = 0, colours = -1;
    unsigned char red = 0, green = 0, blue = 0;
    void* found = nullptr;
};

#endif
