/*
 * Script calls pass through two layers here: a wrapper checks the argument count and unpacks the
 * values, then an implementation finds the image by card id and image id and acts on it. The
 * implementations share a few lookups, which differ in whether the card itself must be found first
 * and in what gets reported. Failure is told by the return value: 0 for actions and yes-or-no
 * questions, 0.0 for measures, null for texts and -1 for ids. The two expansion functions share
 * one walk, so the first has to be called before the next. Tables at the end tie script names to
 * wrappers, and the registrar defines them family by family.
 */
#include "app/scriptapi/DiagramImageScriptFunctions.h"

#include "app/cards/Card.h"
#include "app/cards/IndexObjects.h"
#include "app/cards/Items.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/TypeRegistry.h"
#include "app/definitions/ImageRecord.h"
#include "app/diagrams/DiagramCard.h"
#include "app/diagrams/DiagramObject.h"
#include "app/scriptapi/ArcImageScriptFunctions.h"
#include "app/scriptapi/ContainerScriptFunctions.h"
#include "app/scriptapi/DiagramCardScriptFunctions.h"
#include "app/scriptapi/NodeImageScriptFunctions.h"
#include "app/scriptapi/ScriptFunctionSupport.h"
#include "graphics/qzBrush.h"
#include "graphics/qzColour.h"
#include "graphics/qzPen.h"
#include "graphics/qzStockObjects.h"
#include "scripthost/ScriptEngine.h"
#include "scripthost/ScriptErrorStream.h"
#include "shapes/CanvasObject.h"
#include "scripthost/ClipsEngine.h"

#include <unordered_set>

namespace {

// One walk serves all cards and images. The call for the next expansion takes no arguments, so it
// can only continue whatever walk was started last.
ScriptIdWalk expansionWalk;

// The colour's name in the database, or null: pens and brushes keep colours, not names.
const char* ColourName(qzColour& colour) { return GlobalColourDatabase->FindName(colour); }

// The card (looked up as a diagram card) of the hierarchy below the card that shows the image as
// one of its items' images: items in order, each tested before its expansions are searched.
vkDiagramCard* CardShowing(vkDiagramCard* card, long imageId, std::unordered_set<vkDiagramCard*>& visited)
{
    // Expansion links can lead back to a card already searched, and without this check the
    // recursion would not end. Null here only means there is nothing new to find on this path; the
    // caller goes on with its next link.
    if (!visited.insert(card).second)
        return nullptr;
    qzList* items = card->GetItems();
    for (qzNode* i = items ? items->First() : nullptr; i; i = i->Next()) {
        vkItem* item = (vkItem*)i->Data();
        // The test guards the cast: only a vkDiagramItem has an image to ask for, but other items
        // may still have expansions, so the links below are searched either way.
        if (item->IsKindOf(QZ_CLASSINFO(vkDiagramItem))) {
            CanvasObject* image = ((vkDiagramItem*)item)->GetImage();
            if (image && image->GetId() == imageId)
                return card;
        }
        qzList* links = item->GetLinks();
        for (qzNode* l = links ? links->First() : nullptr; l; l = l->Next()) {
            vkLink* link = (vkLink*)l->Data();
            vkItem* to = link->GetToItem();
            // A link may also be listed under the item it arrives at. Skipping links that do not
            // start here keeps the search going downwards, from an item to the card that expands
            // it.
            if (link->GetFromItem() != item || !link->HasKind("Expansion") || !to || !to->card)
                continue;
            // An expansion may be a card of another kind. The cast in the recursive call is valid
            // only for a diagram card, so others are passed over with whatever lies below them.
            if (!IsObjectKindOf(to->card->kindCode, vkKIND_DIAGRAM_CARD))
                continue;
            // The search goes depth first and the first match wins. If item A expands to card 2
            // and item B follows A on this card, all of card 2's hierarchy is searched before B's
            // own image is tested.
            if (vkDiagramCard* found = CardShowing((vkDiagramCard*)to->card, imageId, visited))
                return found;
        }
    }
    return nullptr;
}

// Text regions: the shape holding the named region (the image or one of its parts), or null.
CanvasObject* RegionHolder(CanvasObject* image, const char* region, int* regionId)
{
    *regionId = 0;
    // A null name means region "0", the same default the wrappers use for a missing argument. The
    // id is cleared beforehand so that callers have a defined value even when no region is found.
    // The returned shape may be a part of the image, and the id is meant for that shape, not for
    // the image.
    return image->FindRegion(region ? region : "0", regionId);
}

}  // namespace

// The strict lookup: without a diagram card there is no search for the image, and the card's own
// failure is the one reported. Callers that go on to work with the card pass cardOut; the others
// leave it null.
CanvasObject* FindCardAndImage(const char* implementation, int32_t cardId, long imageId, int kind,
                               const char* what, vkDiagramCard** cardOut)
{
    vkDiagramCard* card = FindDiagramCardOrSay(implementation, cardId);
    // Written before the null test, so the caller's pointer is set on failure too.
    if (cardOut)
        *cardOut = card;
    if (!card)
        return nullptr;
    CanvasObject* image = LookUpImage(card, imageId, kind);
    if (!image)
        WriteCouldNotFind(implementation, what, imageId);
    return image;
}

// The lighter lookup: a missing card, or one of another kind, is not reported as such but ends in
// the line about the image. Null can therefore mean that the card is busy or that the image was
// not found, and callers treat both alike.
CanvasObject* FindImageOnly(const char* implementation, int32_t cardId, long imageId, int kind, const char* what)
{
    // The card is not looked up for its line; a busy one still refuses.
    int cardKind = 0;
    qzObject* card = FindIndexObject(cardId, -1, &cardKind);
    if (card && IsObjectKindOf(cardKind, vkKIND_DIAGRAM_CARD) &&
        DiagramCardBusyOrSay(implementation, (vkDiagramCard*)card))
        return nullptr;
    CanvasObject* image = nullptr;
    // The index takes 32-bit ids, while a long may be wider. Without the range test the cast could
    // turn a large id into another image's: 4294967297 would become 1. An id out of range is
    // reported as not found.
    if (imageId >= INT32_MIN && imageId <= INT32_MAX)
        image = (CanvasObject*)MorvaFindObject(cardId, (int32_t)imageId, kind);
    if (!image)
        WriteCouldNotFind(implementation, what, imageId);
    return image;
}

// ---- Colours and text ----

long MorvaDiagramImageSetPenColour(int32_t cardId, long imageId, const char* colour)
{
    // A null colour returns before the lookup, so nothing is reported and nothing is redrawn.
    if (!colour)
        return 0;
    CanvasObject* image =
        FindCardAndImage("MorvaDiagramImageSetPenColour", cardId, imageId, vkKIND_DIAGRAM_IMAGE, "image ");
    if (!image)
        return 0;
    // The old pen is not recoloured, since pens from the list can be shared with other shapes; a
    // pen of the same width and style is fetched in the new colour. A name the database does not
    // know gives the stock black pen, and the old width and style go with it. An image without a
    // pen stays without one, yet is redrawn and returns 1.
    if (qzPen* old = image->GetPen()) {
        qzColour* found = GlobalColourDatabase->FindColour(colour);
        image->SetPen(found ? GlobalPenList->FindOrCreatePen(found, old->GetWidth(), old->GetStyle()) : StockBlackPen);
    }
    image->Draw();
    return 1;
}

// Null has three causes: no image, no pen, or a pen colour that has no name in the database.
const char* MorvaDiagramImageGetPenColour(int32_t cardId, long imageId)
{
    CanvasObject* image =
        FindCardAndImage("MorvaDiagramImageGetPenColour", cardId, imageId, vkKIND_DIAGRAM_IMAGE, "image ");
    return image && image->GetPen() ? ColourName(image->GetPen()->GetColour()) : nullptr;
}

long MorvaDiagramImageSetBrushColour(int32_t cardId, long imageId, const char* colour)
{
    if (!colour)
        return 0;
    CanvasObject* image =
        FindCardAndImage("MorvaDiagramImageSetBrushColour", cardId, imageId, vkKIND_DIAGRAM_IMAGE, "image ");
    if (!image)
        return 0;
    // Follows the pen's pattern, but style is all that a brush carries over. An unknown colour
    // name again gives the stock object, here the black brush.
    if (qzBrush* old = image->GetBrush()) {
        qzColour* found = GlobalColourDatabase->FindColour(colour);
        image->SetBrush(found ? GlobalBrushList->FindOrCreateBrush(found, old->GetStyle()) : StockBlackBrush);
    }
    image->Draw();
    return 1;
}

const char* MorvaDiagramImageGetBrushColour(int32_t cardId, long imageId)
{
    CanvasObject* image =
        FindCardAndImage("MorvaDiagramImageGetBrushColour", cardId, imageId, vkKIND_DIAGRAM_IMAGE, "image ");
    return image && image->GetBrush() ? ColourName(image->GetBrush()->GetColour()) : nullptr;
}

long MorvaDiagramImageSetTextColour(int32_t cardId, long imageId, const char* colour, const char* region)
{
    if (!colour)
        return 0;
    CanvasObject* image =
        FindCardAndImage("MorvaDiagramImageSetTextColour", cardId, imageId, vkKIND_DIAGRAM_IMAGE, "image ");
    if (!image)
        return 0;
    int regionId = 0;
    // A region that does not exist changes no colour, but the image is still redrawn and the
    // result is still 1. The return value tells whether the image was found, not whether the
    // region was.
    if (CanvasObject* holder = RegionHolder(image, region, &regionId))
        holder->SetTextColour(colour, regionId);
    image->Draw();
    return 1;
}

const char* MorvaDiagramImageGetTextColour(int32_t cardId, long imageId, const char* region)
{
    CanvasObject* image =
        FindCardAndImage("MorvaDiagramImageGetTextColour", cardId, imageId, vkKIND_DIAGRAM_IMAGE, "image ");
    int regionId = 0;
    // The region is looked for only once there is an image; a missing image and a missing region
    // both give null, but only the first is reported.
    CanvasObject* holder = image ? RegionHolder(image, region, &regionId) : nullptr;
    return holder ? holder->GetTextColour(regionId) : nullptr;
}

long MorvaDiagramImageDrawText(int32_t cardId, long imageId, const char* text, const char* region)
{
    if (!text)
        return 0;
    CanvasObject* image = FindImageOnly("MorvaDiagramImageDrawText", cardId, imageId, vkKIND_DIAGRAM_IMAGE, "image ");
    if (!image)
        return 0;
    int regionId = 0;
    // The text goes to the shape that holds the region, while the redraw below is of the whole
    // image, because that shape may be only one part of it.
    if (CanvasObject* holder = RegionHolder(image, region, &regionId))
        holder->FormatText(text, regionId);
    image->Draw();
    return 1;
}

// ---- Visibility, drawing and order ----

long MorvaDiagramImageShow(int32_t cardId, long imageId, int show)
{
    CanvasObject* image = FindCardAndImage("MorvaDiagramImageShow", cardId, imageId, vkKIND_DIAGRAM_IMAGE, "image ");
    if (!image)
        return 0;
    image->Show(show ? TRUE : FALSE);
    return 1;
}

long MorvaDiagramImageIsShown(int32_t cardId, long imageId)
{
    CanvasObject* image =
        FindCardAndImage("MorvaDiagramImageIsShown", cardId, imageId, vkKIND_DIAGRAM_IMAGE, "image ");
    // A missing image answers 0 like a hidden one; only the error line tells them apart.
    return image && image->IsShown() ? 1 : 0;
}

long MorvaDiagramImageDraw(int32_t cardId, long imageId)
{
    CanvasObject* image = FindImageOnly("MorvaDiagramImageDraw", cardId, imageId, vkKIND_DIAGRAM_IMAGE, "image ");
    if (!image)
        return 0;
    // A hidden image is left undrawn, and the result is still 1 because the image was found.
    // Drawing it here would put it on the canvas while it counts as hidden.
    if (image->IsShown())
        image->Draw();
    return 1;
}

long MorvaDiagramImageErase(int32_t cardId, long imageId)
{
    CanvasObject* image = FindImageOnly("MorvaDiagramImageErase", cardId, imageId, vkKIND_DIAGRAM_IMAGE, "image ");
    if (!image)
        return 0;
    image->Erase();
    return 1;
}

long MorvaDiagramImageSetShadowMode(int32_t cardId, long imageId, int mode, long offsetX, long offsetY)
{
    CanvasObject* image =
        FindImageOnly("MorvaDiagramImageSetShadowMode", cardId, imageId, vkKIND_DIAGRAM_IMAGE, "image ");
    if (!image)
        return 0;
    // An offset of 0 keeps the one the shadow has.
    float x = 0, y = 0;
    // Both offsets are set together below, so the present ones have to be read first. With offsets
    // of 6 and 6, a call with 10 and 0 sets 10 and 6.
    image->GetShadowOffsets(&x, &y);
    image->SetShadowOffsets(offsetX ? (float)offsetX : x, offsetY ? (float)offsetY : y);
    image->SetShadowMode(mode, FALSE);
    return 1;
}

long MorvaDiagramImagePutToFront(int32_t cardId, long imageId, int front)
{
    vkDiagramCard* card = nullptr;
    CanvasObject* image =
        FindCardAndImage("MorvaDiagramImagePutToFront", cardId, imageId, vkKIND_DIAGRAM_IMAGE, "image ", &card);
    if (!image)
        return 0;
    // The id is read before the card is opened, because the pointer is not relied on after that.
    long id = image->GetId();
    // From here on the card that OpenDiagramCard returned is the one used, both for the second
    // lookup and for the reordering. Null means it could not be opened, and the order stays as it
    // was.
    if (!(card = OpenDiagramCard(card)))
        return 0;
    // Opening a closed card moved its shapes onto the canvas: the image is looked up again.
    image = LookUpImage(card, id, vkKIND_DIAGRAM_IMAGE);
    return image ? card->PutToFront(front, image) : 0;
}

// ---- Selection, position and size ----

long MorvaDiagramImageSelect(int32_t cardId, long imageId, int select)
{
    CanvasObject* image = FindImageOnly("MorvaDiagramImageSelect", cardId, imageId, vkKIND_DIAGRAM_IMAGE, "image ");
    if (!image)
        return 0;
    image->Select(select ? TRUE : FALSE);
    return 1;
}

long MorvaDiagramImageSelected(int32_t cardId, long imageId)
{
    // This question uses neither shared lookup: it writes no error line and does not refuse a busy
    // card. A missing image simply counts as not selected.
    CanvasObject* image = nullptr;
    if (imageId >= INT32_MIN && imageId <= INT32_MAX)
        image = (CanvasObject*)MorvaFindObject(cardId, (int32_t)imageId, vkKIND_DIAGRAM_IMAGE);
    return image && image->Selected() ? 1 : 0;
}

long MorvaDiagramImageMove(int32_t cardId, long imageId, double x, double y)
{
    CanvasObject* image = FindImageOnly("MorvaDiagramImageMove", cardId, imageId, vkKIND_DIAGRAM_IMAGE, "image ");
    if (!image)
        return 0;
    // Scripts give doubles but the canvas takes floats, so very large coordinates are rounded:
    // 16777217 becomes 16777216.
    image->Move((float)x, (float)y, TRUE);
    return 1;
}

long MorvaDiagramImageResize(int32_t cardId, long imageId, double width, double height)
{
    CanvasObject* image = FindImageOnly("MorvaDiagramImageResize", cardId, imageId, vkKIND_DIAGRAM_IMAGE, "image ");
    if (!image)
        return 0;
    // Erased while the image still has its old size. After SetSize the erase would work from the
    // new extent, and a shrunken image could leave its old edges on the canvas.
    image->Erase();
    image->SetSize((float)width, (float)height, TRUE);
    image->Draw();
    return 1;
}

namespace {

// The size of the bounding box, with the shadow's offset while the shadow is on.
double BoxSize(const char* implementation, int32_t cardId, long imageId, bool width)
{
    // The caller's name is passed on so that an error line names the function the script asked
    // for, not this helper.
    CanvasObject* image = FindImageOnly(implementation, cardId, imageId, vkKIND_DIAGRAM_IMAGE, "image ");
    if (!image)
        return 0.0;
    float w = 0, h = 0;
    image->GetBoundingBoxMax(&w, &h);
    return width ? w : h;
}

}  // namespace

double MorvaDiagramImageGetX(int32_t cardId, long imageId)
{
    CanvasObject* image = FindImageOnly("MorvaDiagramImageGetX", cardId, imageId, vkKIND_DIAGRAM_IMAGE, "image ");
    // 0.0 is also a valid position, so a script cannot tell a missing image from one at the origin
    // by the value alone.
    return image ? image->GetX() : 0.0;
}

double MorvaDiagramImageGetY(int32_t cardId, long imageId)
{
    CanvasObject* image = FindImageOnly("MorvaDiagramImageGetY", cardId, imageId, vkKIND_DIAGRAM_IMAGE, "image ");
    return image ? image->GetY() : 0.0;
}

double MorvaDiagramImageGetWidth(int32_t cardId, long imageId)
{
    return BoxSize("MorvaDiagramImageGetWidth", cardId, imageId, true);
}

double MorvaDiagramImageGetHeight(int32_t cardId, long imageId)
{
    return BoxSize("MorvaDiagramImageGetHeight", cardId, imageId, false);
}

// ---- Deletion ----

long MorvaDiagramImageDelete(int32_t cardId, long imageId)
{
    vkDiagramCard* card = nullptr;
    CanvasObject* image =
        FindCardAndImage("MorvaDiagramImageDelete", cardId, imageId, vkKIND_DIAGRAM_IMAGE, "image ", &card);
    // The card must be open before the deletion, and as opening can move shapes, the image found
    // first serves only to report a wrong id early. It is looked up again by id below.
    if (!image || !(card = OpenDiagramCard(card)))
        return 0;
    image = LookUpImage(card, imageId, vkKIND_DIAGRAM_IMAGE);
    if (!image)
        return 0;
    // Asked by a handler of its own deletion, or of its line's: that deletion finishes it.
    if (vkDiagramCard::DeletionUnderWay(image)) {
        scriptErrorStream << "Error in MorvaDiagramImageDelete: image " << imageId << " is being deleted\n";
        return 0;
    }
    card->DeleteImage(image, TRUE);
    return 1;
}

// The card id is accepted but not used, and no image is looked up: the answer depends on the image
// id alone, and an unknown id writes no error line.
long MorvaDiagramImagePendingDelete(int32_t, long imageId)
{
    return IsImagePendingDelete(imageId) ? 1 : 0;
}

// ---- Relations ----

long MorvaDiagramImageGetCard(int32_t cardId, long imageId)
{
    vkDiagramCard* card = FindDiagramCardOrSay("MorvaDiagramImageGetCard", cardId);
    if (!card)
        return -1;
    std::unordered_set<vkDiagramCard*> visited;
    // The search starts at the root card, not at the card given, so any card of the hierarchy will
    // do as the argument and the answer may be a different card. If no card shows the image the
    // result is -1 without an error line.
    vkDiagramCard* found = CardShowing(card->FindRootCard(), imageId, visited);
    return found ? found->GetId() : -1;
}

long MorvaDiagramImageGetObject(int32_t cardId, long imageId)
{
    CanvasObject* image =
        FindImageOnly("MorvaDiagramImageGetObject", cardId, imageId, vkKIND_DIAGRAM_IMAGE, "image ");
    if (!image)
        return -1;
    vkImageRecord* record = GetImageRecord(image);
    // A junction is refused even when its record has an object, with the same line as an image
    // that has none.
    if (!record || !record->object || record->kind == vkIMAGE_JUNCTION) {
        scriptErrorStream << "Error in MorvaDiagramImageGetObject: image " << imageId << " does not have an object\n";
        return -1;
    }
    return record->object->GetId();
}

long MorvaDiagramImageGetItem(int32_t cardId, long imageId)
{
    CanvasObject* image = FindImageOnly("MorvaDiagramImageGetItem", cardId, imageId, vkKIND_DIAGRAM_IMAGE, "image ");
    vkImageRecord* record = image ? (vkImageRecord*)image->GetClientData() : nullptr;
    // An image that exists but has no item gives -1 without an error line, unlike the object query
    // above.
    return record && record->item ? record->item->GetId() : -1;
}

long MorvaDiagramItemGetImage(int32_t cardId, long itemId)
{
    // The same range test as for image ids, so that a wide id is not cut down to that of another
    // item.
    vkItem* item = itemId >= INT32_MIN && itemId <= INT32_MAX ? LookUpItem(cardId, (int32_t)itemId) : nullptr;
    if (!item) {
        WriteCouldNotFind("MorvaDiagramItemGetImage", "item ", itemId);
        return -1;
    }
    // An item that is not a vkDiagramItem has no image. It gives -1 silently, since the item
    // itself was found.
    CanvasObject* image = item->IsKindOf(QZ_CLASSINFO(vkDiagramItem)) ? ((vkDiagramItem*)item)->GetImage() : nullptr;
    return image ? image->GetId() : -1;
}

long MorvaDiagramImageGetFirstExpansion(int32_t cardId, long imageId)
{
    CanvasObject* image = nullptr;
    // A negative id skips this block and leaves the image null, which later selects the card's
    // special item. An id of 0 or more must name an image of the card; otherwise the result is -1
    // before the card is looked up, and no line is written.
    if (imageId >= 0) {
        int kind = 0;
        image = imageId <= INT32_MAX ? (CanvasObject*)FindIndexObject(cardId, (int32_t)imageId, &kind) : nullptr;
        if (!image || !IsObjectKindOf(kind, vkKIND_DIAGRAM_IMAGE))
            return -1;
    }
    vkDiagramCard* card = FindDiagramCardOrSay("MorvaDiagramImageGetFirstExpansion", cardId);
    if (!card)
        return -1;
    vkItem* start = card->GetSpecialItem();
    if (image) {
        vkImageRecord* record = (vkImageRecord*)image->GetClientData();
        // An image without a record, or whose item is not a vkDiagramItem, leaves no starting
        // item. The walk is then started with an empty list and does not fall back to the special
        // item.
        start = record && record->item && record->item->IsKindOf(QZ_CLASSINFO(vkDiagramItem)) ? record->item : nullptr;
    }
    // The ids are collected in full before the walk starts. The walk holds numbers and not
    // pointers, so a script may change links or delete cards between calls without leaving it with
    // a dead pointer.
    std::vector<long> ids;
    qzList* links = start ? start->GetLinks() : nullptr;
    for (qzNode* node = links ? links->First() : nullptr; node; node = node->Next()) {
        vkLink* link = (vkLink*)node->Data();
        vkItem* to = link->GetToItem();
        // Only links leaving the starting item count. Unlike in CardShowing, the kind of card is
        // not tested, so expansions that are not diagram cards are listed too, and a card linked
        // twice appears twice.
        if (link->GetFromItem() == start && link->HasKind("Expansion") && to && to->card)
            ids.push_back(to->card->GetId());
    }
    return expansionWalk.Start(std::move(ids));
}

long MorvaDiagramImageGetNextExpansion() { return expansionWalk.Next(); }

// ---- Wrappers ----

namespace {

// (card, image) and what follows.
int32_t CardArgument(void* env) { return IndexIdArgument(env, 1); }

// The implementation is a template argument, so one body serves all functions of this shape.
// Arguments are read only once their count is right; a wrong count gives 0.0 without calling the
// implementation.
template <double (*Implementation)(int32_t, long)>
double CardImageFloat(void* env, const char* actualName)
{
    return ArgumentsExactly(env, actualName, 2) ? Implementation(CardArgument(env), ImageIdArgument(env, 2)) : 0.0;
}

template <const char* (*Implementation)(int32_t, long)>
void* CardImageText(void* env, const char* actualName)
{
    // A wrong argument count and a null answer both go through TextResult, so a script gets the
    // same result for either.
    return TextResult(env, ArgumentsExactly(env, actualName, 2) ? Implementation(CardArgument(env), ImageIdArgument(env, 2))
                                                                 : nullptr);
}

template <long (*Implementation)(int32_t, long, const char*)>
long CardImageColour(void* env, const char* actualName)
{
    if (!ArgumentsExactly(env, actualName, 3))
        return 0;
    return Implementation(CardArgument(env), ImageIdArgument(env, 2), EnvRtnLexeme(env, 3));
}

template <long (*Implementation)(int32_t, long, double, double)>
long CardImageTwoFloats(void* env, const char* actualName)
{
    if (!ArgumentsExactly(env, actualName, 4))
        return 0;
    return Implementation(CardArgument(env), ImageIdArgument(env, 2), EnvRtnDouble(env, 3), EnvRtnDouble(env, 4));
}

long clipsDiagramImageSetPenColour(void* env)
{
    // The name passed here is the wrapper's and is used for the argument check; errors from the
    // lookup carry the implementation's name instead.
    return CardImageColour<MorvaDiagramImageSetPenColour>(env, "clipsDiagramImageSetPenColour");
}
void* clipsDiagramImageGetPenColour(void* env)
{
    return CardImageText<MorvaDiagramImageGetPenColour>(env, "clipsDiagramImageGetPenColour");
}
long clipsDiagramImageSetBrushColour(void* env)
{
    return CardImageColour<MorvaDiagramImageSetBrushColour>(env, "clipsDiagramImageSetBrushColour");
}
void* clipsDiagramImageGetBrushColour(void* env)
{
    return CardImageText<MorvaDiagramImageGetBrushColour>(env, "clipsDiagramImageGetBrushColour");
}

long clipsDiagramImageSetTextColour(void* env)
{
    // At least three arguments: card, image and colour. The region is an optional fourth, and
    // without it the text of region "0" is coloured.
    if (!ArgumentsAtLeast(env, "clipsDiagramImageSetTextColour", 3))
        return 0;
    const char* colour = EnvRtnLexeme(env, 3);
    return MorvaDiagramImageSetTextColour(CardArgument(env), ImageIdArgument(env, 2), colour, OptionalLexeme(env, 4, "0"));
}

void* clipsDiagramImageGetTextColour(void* env)
{
    if (!ArgumentsAtLeast(env, "clipsDiagramImageGetTextColour", 2))
        return TextResult(env, nullptr);
    return TextResult(env,
                      MorvaDiagramImageGetTextColour(CardArgument(env), ImageIdArgument(env, 2), OptionalLexeme(env, 3, "0")));
}

long clipsDiagramImageDrawText(void* env)
{
    if (!ArgumentsAtLeast(env, "clipsDiagramImageDrawText", 3))
        return 0;
    const char* text = EnvRtnLexeme(env, 3);
    return MorvaDiagramImageDrawText(CardArgument(env), ImageIdArgument(env, 2), text, OptionalLexeme(env, 4, "0"));
}

long clipsDiagramImageShow(void* env)
{
    return CardImageFlag<MorvaDiagramImageShow>(env, "clipsDiagramImageShow", false);
}
long clipsDiagramImageIsShown(void* env)
{
    return CardAndId<MorvaDiagramImageIsShown, 0, ImageIdArgument>(env, "clipsDiagramImageIsShown");
}
long clipsDiagramImageDraw(void* env) { return CardAndId<MorvaDiagramImageDraw, 0, ImageIdArgument>(env, "clipsDiagramImageDraw"); }
long clipsDiagramImageErase(void* env) { return CardAndId<MorvaDiagramImageErase, 0, ImageIdArgument>(env, "clipsDiagramImageErase"); }

long clipsDiagramImageSetShadowMode(void* env)
{
    if (!ArgumentsAtLeast(env, "clipsDiagramImageSetShadowMode", 3))
        return 0;
    // The offsets are optional, and a missing one arrives as 0, which the implementation takes as
    // keeping the present offset. A call with only card, image and mode thus changes the mode
    // alone.
    return MorvaDiagramImageSetShadowMode(CardArgument(env), ImageIdArgument(env, 2), (int)OptionalInteger(env, 3, 0),
                                          OptionalInteger(env, 4, 0), OptionalInteger(env, 5, 0));
}

long clipsDiagramImagePutToFront(void* env)
{
    return CardImageFlag<MorvaDiagramImagePutToFront, 0>(env, "clipsDiagramImagePutToFront", true, 1);
}
long clipsDiagramImageSelect(void* env)
{
    return CardImageFlag<MorvaDiagramImageSelect>(env, "clipsDiagramImageSelect", false);
}
long clipsDiagramImageSelected(void* env)
{
    return CardAndId<MorvaDiagramImageSelected, 0, ImageIdArgument>(env, "clipsDiagramImageSelected");
}
long clipsDiagramImageMove(void* env)
{
    return CardImageTwoFloats<MorvaDiagramImageMove>(env, "clipsDiagramImageMove");
}
long clipsDiagramImageResize(void* env)
{
    return CardImageTwoFloats<MorvaDiagramImageResize>(env, "clipsDiagramImageResize");
}
double clipsDiagramImageGetX(void* env) { return CardImageFloat<MorvaDiagramImageGetX>(env, "clipsDiagramImageGetX"); }
double clipsDiagramImageGetY(void* env) { return CardImageFloat<MorvaDiagramImageGetY>(env, "clipsDiagramImageGetY"); }
double clipsDiagramImageGetWidth(void* env)
{
    return CardImageFloat<MorvaDiagramImageGetWidth>(env, "clipsDiagramImageGetWidth");
}
double clipsDiagramImageGetHeight(void* env)
{
    return CardImageFloat<MorvaDiagramImageGetHeight>(env, "clipsDiagramImageGetHeight");
}
long clipsDiagramImageDelete(void* env)
{
    return CardAndId<MorvaDiagramImageDelete, 0, ImageIdArgument>(env, "clipsDiagramImageDelete");
}
long clipsDiagramImagePendingDelete(void* env)
{
    return CardAndId<MorvaDiagramImagePendingDelete, 0, ImageIdArgument>(env, "clipsDiagramImagePendingDelete");
}
long clipsDiagramImageGetCard(void* env)
{
    // The -1 matches what the implementation returns for no answer. The yes-or-no wrappers give 0
    // in the same place.
    return CardAndId<MorvaDiagramImageGetCard, -1, ImageIdArgument>(env, "clipsDiagramImageGetCard");
}
long clipsDiagramImageGetObject(void* env)
{
    return CardAndId<MorvaDiagramImageGetObject, -1, ImageIdArgument>(env, "clipsDiagramImageGetObject");
}
long clipsDiagramImageGetItem(void* env)
{
    return CardAndId<MorvaDiagramImageGetItem, -1, ImageIdArgument>(env, "clipsDiagramImageGetItem");
}
long clipsDiagramItemGetImage(void* env)
{
    // The second argument is an item id here, but it is unpacked in the same way as an image id.
    return CardAndId<MorvaDiagramItemGetImage, -1, ImageIdArgument>(env, "clipsDiagramItemGetImage");
}
long clipsDiagramImageGetFirstExpansion(void* env)
{
    return CardAndId<MorvaDiagramImageGetFirstExpansion, -1, ImageIdArgument>(env, "clipsDiagramImageGetFirstExpansion");
}
long clipsDiagramImageGetNextExpansion(void* env)
{
    return ArgumentsExactly(env, "clipsDiagramImageGetNextExpansion", 0) ? MorvaDiagramImageGetNextExpansion() : -1;
}

// The letter has to agree with the wrapper's return type: 'l' for long, 'd' for double, 's' for
// the void* that TextResult makes. With a wrong letter the engine would read the result as another
// type.
const ScriptFunctionEntry imageFunctions[] = {
    SCRIPT_FUNCTION("diagram-image-set-pen-colour", 'l', clipsDiagramImageSetPenColour),
    SCRIPT_FUNCTION("diagram-image-get-pen-colour", 's', clipsDiagramImageGetPenColour),
    SCRIPT_FUNCTION("diagram-image-set-brush-colour", 'l', clipsDiagramImageSetBrushColour),
    SCRIPT_FUNCTION("diagram-image-get-brush-colour", 's', clipsDiagramImageGetBrushColour),
    SCRIPT_FUNCTION("diagram-image-set-text-colour", 'l', clipsDiagramImageSetTextColour),
    SCRIPT_FUNCTION("diagram-image-get-text-colour", 's', clipsDiagramImageGetTextColour),
    SCRIPT_FUNCTION("diagram-image-draw-text", 'l', clipsDiagramImageDrawText),
    SCRIPT_FUNCTION("diagram-image-show", 'l', clipsDiagramImageShow),
    SCRIPT_FUNCTION("diagram-image-is-shown", 'l', clipsDiagramImageIsShown),
    SCRIPT_FUNCTION("diagram-image-draw", 'l', clipsDiagramImageDraw),
    SCRIPT_FUNCTION("diagram-image-erase", 'l', clipsDiagramImageErase),
    SCRIPT_FUNCTION("diagram-image-set-shadow-mode", 'l', clipsDiagramImageSetShadowMode),
    SCRIPT_FUNCTION("diagram-image-put-to-front", 'l', clipsDiagramImagePutToFront),
    SCRIPT_FUNCTION("diagram-image-select", 'l', clipsDiagramImageSelect),
    SCRIPT_FUNCTION("diagram-image-selected", 'l', clipsDiagramImageSelected),
    SCRIPT_FUNCTION("diagram-image-move", 'l', clipsDiagramImageMove),
    SCRIPT_FUNCTION("diagram-image-resize", 'l', clipsDiagramImageResize),
    SCRIPT_FUNCTION("diagram-image-get-x", 'd', clipsDiagramImageGetX),
    SCRIPT_FUNCTION("diagram-image-get-y", 'd', clipsDiagramImageGetY),
    SCRIPT_FUNCTION("diagram-image-get-width", 'd', clipsDiagramImageGetWidth),
    SCRIPT_FUNCTION("diagram-image-get-height", 'd', clipsDiagramImageGetHeight),
    SCRIPT_FUNCTION("diagram-image-delete", 'l', clipsDiagramImageDelete),
    SCRIPT_FUNCTION("diagram-image-pending-delete", 'l', clipsDiagramImagePendingDelete),
    SCRIPT_FUNCTION("diagram-image-get-card", 'l', clipsDiagramImageGetCard),
    SCRIPT_FUNCTION("diagram-image-get-object", 'l', clipsDiagramImageGetObject),
    SCRIPT_FUNCTION("diagram-image-get-item", 'l', clipsDiagramImageGetItem),
    SCRIPT_FUNCTION("diagram-item-get-image", 'l', clipsDiagramItemGetImage),
    SCRIPT_FUNCTION("diagram-image-get-first-expansion", 'l', clipsDiagramImageGetFirstExpansion),
    SCRIPT_FUNCTION("diagram-image-get-next-expansion", 'l', clipsDiagramImageGetNextExpansion),
};

// These point to the same wrappers as the current names, so both behave alike, down to the names
// in error lines. Not every function has an older name: showing, shadow mode and drawing order,
// for example, have none.
const ScriptFunctionEntry olderImageNames[] = {
    SCRIPT_FUNCTION("set-image-pen-colour", 'l', clipsDiagramImageSetPenColour),
    SCRIPT_FUNCTION("set-image-brush-colour", 'l', clipsDiagramImageSetBrushColour),
    SCRIPT_FUNCTION("set-image-text-colour", 'l', clipsDiagramImageSetTextColour),
    SCRIPT_FUNCTION("draw-image-text", 'l', clipsDiagramImageDrawText),
    SCRIPT_FUNCTION("draw-image", 'l', clipsDiagramImageDraw),
    SCRIPT_FUNCTION("erase-image", 'l', clipsDiagramImageErase),
    SCRIPT_FUNCTION("select-image", 'l', clipsDiagramImageSelect),
    SCRIPT_FUNCTION("image-selected", 'l', clipsDiagramImageSelected),
    SCRIPT_FUNCTION("move-image", 'l', clipsDiagramImageMove),
    SCRIPT_FUNCTION("resize-image", 'l', clipsDiagramImageResize),
    SCRIPT_FUNCTION("get-image-x", 'd', clipsDiagramImageGetX),
    SCRIPT_FUNCTION("get-image-y", 'd', clipsDiagramImageGetY),
    SCRIPT_FUNCTION("get-image-width", 'd', clipsDiagramImageGetWidth),
    SCRIPT_FUNCTION("get-image-height", 'd', clipsDiagramImageGetHeight),
    SCRIPT_FUNCTION("delete-image", 'l', clipsDiagramImageDelete),
    SCRIPT_FUNCTION("get-card-for-image", 'l', clipsDiagramImageGetCard),
    SCRIPT_FUNCTION("get-object-from-image", 'l', clipsDiagramImageGetObject),
    SCRIPT_FUNCTION("get-image-item", 'l', clipsDiagramImageGetItem),
    SCRIPT_FUNCTION("get-item-image", 'l', clipsDiagramItemGetImage),
    SCRIPT_FUNCTION("get-first-image-expansion", 'l', clipsDiagramImageGetFirstExpansion),
    SCRIPT_FUNCTION("get-next-image-expansion", 'l', clipsDiagramImageGetNextExpansion),
};

}  // namespace

void RegisterDiagramImageFamily(bool legacy)
{
    DefineFamily(imageFunctions, olderImageNames, legacy);
}

void RegisterDiagramImageScriptFunctions()
{
    // Both passes below run over this list, so a family added here gets its current and its older
    // names. Its registrar must take the flag that chooses between them.
    void (*const families[])(bool) = {RegisterDiagramImageFamily, RegisterNodeImageFamily, RegisterArcImageFamily};
    for (auto family : families)
        family(false);
    // Container regions and annotations have current names only.
    RegisterContainerScriptFunctions();
    if (CompatibilityNames)
        for (auto family : families)
            family(true);
}
