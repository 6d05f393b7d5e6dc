/*
 * Holds the table of named colours and the lookups over it in both directions. Initialize fills
 * the database from the table, and SetByName then copies an entry's components into a colour, so
 * the colour does not depend on the database afterwards. FindName goes from components back to a
 * name, by walking the list or, while a qzColourNamesKept lives, through a hash table that gives
 * the same answers. A qzLastNamedColour spares its user both walks when the same request comes
 * again. All of them reach the shared database through GlobalColourDatabase and accept that it may
 * be null.
 */
#include "graphics/qzColour.h"

#include <cstdint>
#include <cstring>

#include "foundation/qzUtilities.h"

QZ_IMPLEMENT_DYNAMIC_CLASS(qzColour, qzObject)
QZ_IMPLEMENT_ABSTRACT_CLASS(qzColourDatabase, qzList)

qzColourDatabase* GlobalColourDatabase = nullptr;

namespace {

struct NamedColour {
    const char* name;
    unsigned char red, green, blue;
};

// In list order; FindName answers the first match, so the order is part of the behaviour.
const NamedColour namedColours[] = {
    {"AQUAMARINE", 112, 219, 147},
    {"BLACK", 0, 0, 0},
    {"BLUE", 0, 0, 255},
    {"BLUE VIOLET", 159, 95, 159},
    {"BROWN", 165, 42, 42},
    {"CADET BLUE", 95, 159, 159},
    {"CORAL", 255, 127, 0},
    {"CORNFLOWER BLUE", 66, 66, 111},
    {"CYAN", 0, 255, 255},
    {"DARK GREY", 47, 47, 47},
    {"DARK GREEN", 47, 79, 47},
    {"DARK OLIVE GREEN", 79, 79, 47},
    {"DARK ORCHID", 153, 50, 204},
    {"DARK SLATE BLUE", 107, 35, 142},
    {"DARK SLATE GREY", 47, 79, 79},
    {"DARK TURQUOISE", 112, 147, 219},
    {"DIM GREY", 84, 84, 84},
    {"FIREBRICK", 142, 35, 35},
    {"FOREST GREEN", 35, 142, 35},
    {"GOLD", 204, 127, 50},
    {"GOLDENROD", 219, 219, 112},
    {"GREY", 128, 128, 128},
    {"GREEN", 0, 255, 0},
    {"GREEN YELLOW", 147, 219, 112},
    {"INDIAN RED", 79, 47, 47},
    {"KHAKI", 159, 159, 95},
    {"LIGHT BLUE", 191, 216, 216},
    {"LIGHT GREY", 192, 192, 192},
    {"LIGHT STEEL BLUE", 143, 143, 188},
    {"LIME GREEN", 50, 204, 50},
    {"LIGHT MAGENTA", 255, 0, 255},
    {"MAGENTA", 255, 0, 255},
    {"MAROON", 142, 35, 107},
    {"MEDIUM AQUAMARINE", 50, 204, 153},
    {"MEDIUM GREY", 100, 100, 100},
    {"MEDIUM BLUE", 50, 50, 204},
    {"MEDIUM FOREST GREEN", 107, 142, 35},
    {"MEDIUM GOLDENROD", 234, 234, 173},
    {"MEDIUM ORCHID", 147, 112, 219},
    {"MEDIUM SEA GREEN", 66, 111, 66},
    {"MEDIUM SLATE BLUE", 127, 0, 255},
    {"MEDIUM SPRING GREEN", 127, 255, 0},
    {"MEDIUM TURQUOISE", 112, 219, 219},
    {"MEDIUM VIOLET RED", 219, 112, 147},
    {"MIDNIGHT BLUE", 47, 47, 79},
    {"NAVY", 35, 35, 142},
    {"ORANGE", 204, 50, 50},
    {"ORANGE RED", 255, 0, 127},
    {"ORCHID", 219, 112, 219},
    {"PALE GREEN", 143, 188, 143},
    {"PINK", 188, 143, 234},
    {"PLUM", 234, 173, 234},
    {"PURPLE", 176, 0, 255},
    {"RED", 255, 0, 0},
    {"SALMON", 111, 66, 66},
    {"SEA GREEN", 35, 142, 107},
    {"SIENNA", 142, 107, 35},
    {"SKY BLUE", 50, 153, 204},
    {"SLATE BLUE", 0, 127, 255},
    {"SPRING GREEN", 0, 255, 127},
    {"STEEL BLUE", 35, 107, 142},
    {"TAN", 219, 147, 112},
    {"THISTLE", 216, 191, 216},
    {"TURQUOISE", 173, 234, 234},
    {"VIOLET", 79, 47, 79},
    {"VIOLET RED", 204, 50, 153},
    {"WHEAT", 216, 216, 191},
    {"WHITE", 255, 255, 255},
    {"YELLOW", 255, 255, 0},
    {"YELLOW GREEN", 153, 204, 50},
};

}  // namespace

qzColour::qzColour() : isSet(FALSE), red(0), blue(0), green(0), pixel(0) {}

qzColour::qzColour(unsigned char r, unsigned char g, unsigned char b) : qzColour() { Set(r, g, b); }

qzColour::qzColour(const qzColour& other)
    : qzObject(other), isSet(other.isSet), red(other.red), blue(other.blue), green(other.green), pixel(other.pixel)
{
}

// Delegates first, so the members hold defined values before the lookup is tried.
qzColour::qzColour(const char* name) : qzColour() { SetByName(name); }

qzColour::~qzColour() {}

qzColour& qzColour::Set(unsigned char r, unsigned char g, unsigned char b)
{
    red = r;
    green = g;
    blue = b;
    isSet = TRUE;
    // AQUAMARINE (112, 219, 147) gives 112 + 56064 + 9633792 = 9689968.
    pixel = (unsigned long)r + (unsigned long)g * 256UL + (unsigned long)b * 65536UL;
    return *this;
}

qzColour& qzColour::SetByName(const char* name)
{
    qzColour* found = GlobalColourDatabase && name ? GlobalColourDatabase->FindColour(name) : nullptr;
    if (found) {
        Set(found->red, found->green, found->blue);
    } else {
        // Every component is reset, so a colour that was set before keeps nothing of its old value
        // when the new name is unknown.
        red = green = blue = 0;
        pixel = 0;
        isSet = FALSE;
    }
    return *this;
}

// Null pointers are passed over, so a caller may ask for a single component.
void qzColour::Get(unsigned char* r, unsigned char* g, unsigned char* b) const
{
    if (r)
        *r = red;
    if (g)
        *g = green;
    if (b)
        *b = blue;
}

qzColour& qzColour::operator=(const qzColour& other)
{
    isSet = other.isSet;
    red = other.red;
    green = other.green;
    blue = other.blue;
    pixel = other.pixel;
    return *this;
}

qzColourDatabase::qzColourDatabase(int keyType) : qzList(keyType) {}

// The list holds plain pointers, so each colour must come from new and belong to this list alone.
// Pointers answered by FindColour end here too.
qzColourDatabase::~qzColourDatabase()
{
    for (qzNode* node = First(); node; node = node->Next())
        delete static_cast<qzColour*>(node->Data());
    // The nodes go with the list.
}

// Does not look for entries already present: a second call doubles the list, and lookups go on
// answering the first copies.
void qzColourDatabase::Initialize()
{
    for (const NamedColour& c : namedColours)
        Append(c.name, new qzColour(c.red, c.green, c.blue));
}

qzColour* qzColourDatabase::FindColour(const char* name) const
{
    if (!name)
        return nullptr;
    // Walked by hand: a keyless node (never made here) must not end the program. Every shape read
    // asks for its pen's and brush's colours, most far down the list: compared inline.
    for (qzNode* node = First(); node; node = node->Next())
        if (node->HasStringKey() && node->key.string && qzSameText(node->key.string, name))
            return static_cast<qzColour*>(node->Data());
    return nullptr;
}

void* qzLastNamedColour::Find(const char* asked, int askedWidth, int askedStyle) const
{
    // The size of the database stands for its state: a colour added or removed since the note
    // changes Number() and voids it. The integer tests come first, so the text is compared only
    // when all else agrees.
    if (!found || askedWidth != width || askedStyle != style || !GlobalColourDatabase ||
        GlobalColourDatabase->Number() != colours)
        return nullptr;
    return qzSameText(name, asked) ? found : nullptr;
}

void qzLastNamedColour::Note(const char* asked, int askedWidth, int askedStyle, const qzColour& colour, void* object)
{
    // Cleared first and set last: a name that cannot be noted leaves no note at all instead of the
    // previous one.
    found = nullptr;
    size_t length = strlen(asked);
    // The buffer takes 23 characters and the terminator; the longest names of the table, such as
    // MEDIUM SPRING GREEN, have 19.
    if (length >= sizeof name || !GlobalColourDatabase)
        return;
    memcpy(name, asked, length + 1);
    width = askedWidth;
    style = askedStyle;
    colours = GlobalColourDatabase->Number();
    red = colour.Red();
    green = colour.Green();
    blue = colour.Blue();
    found = object;
}

namespace {

// At most 0xFFFFFF, so no colour can be mistaken for NoValue, the mark of a free slot.
unsigned long ValueOf(const qzColour& colour)
{
    return (unsigned long)colour.Red() | (unsigned long)colour.Green() << 8 | (unsigned long)colour.Blue() << 16;
}

// The first slot to try for a value in a table of the given size (a power of two).
size_t SlotOf(unsigned long value, size_t size) { return (size_t)((uint32_t)value * 2654435761u >> 16) & (size - 1); }

}  // namespace

// Keepings nest by count; only the first builds the table. The table points at the key strings of
// the list's nodes and does not copy them.
void qzColourDatabase::KeepNames()
{
    if (namesKept++)
        return;
    // Stays a power of two, as the slot mask needs, and at least twice the number of entries: 70
    // colours need 140, so 128 doubles to 256. With half the slots free, every probe ends.
    size_t size = 128;
    while (size < 2 * (size_t)Number())
        size *= 2;
    names.assign(size, NamedValue{NoValue, nullptr});
    // In list order, a value taken by an earlier entry kept: the walk answers the first.
    for (qzNode* node = First(); node; node = node->Next()) {
        const qzColour* c = static_cast<const qzColour*>(node->Data());
        if (!c || !node->HasStringKey())
            continue;
        const unsigned long value = ValueOf(*c);
        size_t slot = SlotOf(value, size);
        // Steps on past slots taken by other values, wrapping at the end. LIGHT MAGENTA and
        // MAGENTA are both (255, 0, 255): the second stops at the first one's slot and is not
        // entered, so the name answered is LIGHT MAGENTA.
        while (names[slot].value != NoValue && names[slot].value != value)
            slot = (slot + 1) & (size - 1);
        if (names[slot].value == NoValue)
            names[slot] = NamedValue{value, node->key.string};
    }
}

void qzColourDatabase::DropNames()
{
    // The last drop swaps in an empty vector, which gives the memory back where clear() would keep
    // it. The test for a positive count keeps an extra drop from taking it below zero.
    if (namesKept > 0 && --namesKept == 0)
        std::vector<NamedValue>().swap(names);
}

qzColourNamesKept::qzColourNamesKept() : database(GlobalColourDatabase)
{
    if (database)
        database->KeepNames();
}

qzColourNamesKept::~qzColourNamesKept()
{
    // A database deleted meanwhile (the program ending) is not touched.
    if (database && database == GlobalColourDatabase)
        database->DropNames();
}

// Compares components only, so a colour that is not set counts as (0, 0, 0) and is named BLACK.
const char* qzColourDatabase::FindName(const qzColour& colour) const
{
    if (namesKept) {
        const unsigned long value = ValueOf(colour);
        const size_t size = names.size();
        // Follows the same steps as the filling did, so reaching a free slot proves that the value
        // was never entered.
        for (size_t slot = SlotOf(value, size); names[slot].value != NoValue; slot = (slot + 1) & (size - 1))
            if (names[slot].value == value)
                return names[slot].name;
        return nullptr;
    }
    for (qzNode* node = First(); node; node = node->Next()) {
        const qzColour* c = static_cast<const qzColour*>(node->Data());
        if (c && node->HasStringKey() && c->Red() == colour.Red() && c->Green() == colour.Green() &&
            c->Blue() == colour.Blue())
            return node->key.string;
    }
    return nullptr;
}
