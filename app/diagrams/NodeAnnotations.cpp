// Annotations on a diagram card's images: node annotations placed at the drop sites of a node's
// composite symbol, held there by its constraints, with the events "AddNodeAnnotation" and
// "DeleteNodeAnnotation"; and the palette's arc annotations put on and taken off a line.
#include "app/diagrams/DiagramCard.h"

#include "app/cards/AppMessages.h"
#include "app/cards/CardFrame.h"
#include "app/cards/TypeRegistry.h"
#include "app/definitions/ArcDefinition.h"
#include "app/definitions/DiagramDefinition.h"
#include "app/definitions/ImageRecord.h"
#include "app/definitions/NodeDefinition.h"
#include "app/diagrams/DiagramCanvas.h"
#include "app/diagrams/DiagramObject.h"
#include "app/diagrams/DiagramPalette.h"
#include "controls/qzTextDialogs.h"
#include "foundation/qzString.h"
#include "foundation/qzUtilities.h"
#include "scripthost/ScriptCallbacks.h"
#include "shapes/CompositeObject.h"
#include "shapes/LineObject.h"
#include "shapes/ObjectConstraint.h"

#include <cstring>
#include <vector>

namespace {

// At most this many drop sites are offered for one symbol.
const int MaxDropSiteChoices = 20;

// The annotation symbols of the kind selected in the card's open palette, in the order chosen.
std::vector<vkAnnotation*> SelectedAnnotations(vkDiagramCard* card, int kind)
{
    // Empty when the card's definition has no open palette. The pointers still belong to the
    // palette.
    std::vector<vkAnnotation*> chosen;
    vkPaletteCanvas* palette = PaletteCanvasOf(card->GetDefinition());
    if (!palette)
        return chosen;
    for (qzNode* node = palette->GetAnnotationSelections().First(); node; node = node->Next()) {
        auto* annotation = (vkAnnotation*)node->Data();
        if (annotation->kind == kind)
            chosen.push_back(annotation);
    }
    return chosen;
}

// The body a node's annotations join: the composite under a container's divisions, or the image.
CompositeObject* AnnotationHolder(CanvasObject* image)
{
    // Both the image and its body must be composites, because only a composite has the children
    // and constraints an annotation needs; otherwise the result is null.
    if (!image || !image->IsKindOf(QZ_CLASSINFO(CompositeObject)))
        return nullptr;
    CanvasObject* body = GetNodeBodyShape(image);
    return body && body->IsKindOf(QZ_CLASSINFO(CompositeObject)) ? (CompositeObject*)body : nullptr;
}

// The body's constraints place its parts again; the card is redrawn and modified.
void Replace(CompositeObject* body, vkDiagramCard* card)
{
    body->Recompute();
    body->Move(body->GetX(), body->GetY(), TRUE);
    card->Redraw();
    card->SetModified(TRUE);
}

}  // namespace

// Returns null, with nothing added, when the canvas, body, type or drop site is missing, when a
// script vetoes, or when the site makes no image. After that the annotation gets its record, joins
// the constraints the site names, becomes a child of the body, and is placed by Replace.
CanvasObject* vkDiagramCard::AddNodeAnnotation(vkNodeDefinition* type, CanvasObject* image, const char* dropSiteName)
{
    vkDiagramCanvas* canvas = GetDiagramCanvas();
    CompositeObject* body = AnnotationHolder(image);
    if (!canvas || !body || !type)
        return nullptr;
    vkDropSite* site = type->FindDropSite(dropSiteName);
    if (!site)
        return nullptr;
    // The id is drawn before the event so that a script handler is told the id the annotation will
    // carry.
    long newId = qzNewId();
    const char* annotationName = site->GetAnnotationName() ? site->GetAnnotationName() : "";
    // The handler gets the ids of the card, the image and the coming annotation, then the
    // annotation's name and the site's. The names stand between double quotes in the format, hence
    // QuoteScriptText; a missing name is passed as an empty string.
    if (!annotationEventsSuppressed &&
        DiagramEventVetoed(this, "AddNodeAnnotation", "%ld %ld %ld \"%s\" \"%s\"", GetId(), image->GetId(), newId,
                           (const char*)QuoteScriptText(annotationName),
                           (const char*)QuoteScriptText(site->GetName() ? site->GetName() : "")))
        return nullptr;
    CanvasObject* annotation = site->CreateAnnotationImage();
    if (!annotation)
        return nullptr;
    annotation->SetId(newId);
    canvas->AddShape(annotation);
    image->Erase();
    // The new image may come with a record already; one is made only when it has none, and either
    // way it is filled in for this card.
    auto* record = (vkImageRecord*)annotation->GetClientData();
    if (!record) {
        record = new vkImageRecord(vkIMAGE_NODE, annotation, nullptr);
        annotation->SetClientData(record);
    }
    record->kind = vkIMAGE_NODE;
    record->mode = vkIMAGE_MODE_CARD;
    record->card = this;
    // DeleteNodeAnnotation looks the annotation up by this name, so it has to be the name the
    // palette uses.
    record->SetImageName(site->GetAnnotationName());
    record->SetDropName(site->GetName());
    // Its place follows from the constraints, so the user may not drag it away.
    annotation->SetDraggable(FALSE);
    // Outside the drawing until the constraints place it.
    annotation->Move(-100.0f, -100.0f, TRUE);
    annotation->SetDC(canvas->GetDC());
    RegisterNodeImage(annotation);
    // The site's list holds constraint ids stored as pointer values, not pointers to constraints.
    // An id the body lacks is reported and passed over, and the annotation is still added under
    // the others.
    for (qzNode* node = site->GetConstraints().First(); node; node = node->Next()) {
        long id = (long)(intptr_t)node->Data();
        if (ObjectConstraint* constraint = body->FindConstraint(id))
            constraint->constrainedObjects.Append(annotation);
        else
            ReportError(qzString("Could not find constraint %ld to add annotation to.", id));
    }
    // The annotation must be a constrained object and a child before Replace runs, as that is what
    // brings it in from its place outside the drawing. Replace also redraws the card, which
    // restores the image erased above.
    body->AddChild(annotation);
    Replace(body, this);
    return annotation;
}

// 0 means there was nothing to do here: no record, no open palette or no selection in it. 1 means
// the command was dealt with, even if no annotation was added.
int vkDiagramCard::AddSelectedNodeAnnotations(CanvasObject* image)
{
    vkImageRecord* record = image ? GetImageRecord(image) : nullptr;
    if (!PaletteCanvasOf(definition) || !record)
        return 0;
    std::vector<vkAnnotation*> chosen = SelectedAnnotations(this, vkAnnotation::NODE);
    // Counts selections of both kinds: with only arc annotations selected, the chosen list is
    // empty but the result is still 1.
    if (PaletteCanvasOf(definition)->GetAnnotationSelections().Number() == 0)
        return 0;
    CompositeObject* body = AnnotationHolder(image);
    if (!body)
        return 1;
    // Without a node definition the type stays null, and the loop then passes over each
    // annotation.
    vkObjectDefinition* objectType = record->object ? record->object->GetDefinition() : nullptr;
    auto* type = objectType && objectType->IsKindOf(QZ_CLASSINFO(vkNodeDefinition)) ? (vkNodeDefinition*)objectType
                                                                                    : nullptr;
    bool added = false;
    for (vkAnnotation* annotation : chosen) {
        if (!type || !annotation->name)
            continue;
        // Holds the drop sites' own name strings, which remain theirs and must not be freed here.
        std::vector<char*> sites;
        for (qzNode* node = type->dropSites.First(); node && (int)sites.size() < MaxDropSiteChoices;
             node = node->Next()) {
            auto* site = (vkDropSite*)node->Data();
            if (site->GetAnnotationName() && site->GetName() && strcmp(site->GetAnnotationName(), annotation->name) == 0)
                sites.push_back(site->name);
        }
        if (sites.empty())
            continue;
        // A single matching site is taken without asking. With two, the user sees both names and
        // choosing the second gives pick 1; a cancelled choice is negative and skips this
        // annotation only.
        int pick = 0;
        if (sites.size() > 1)
            pick = qzGetSingleChoiceIndex("Please select a drop site", "Choice", (int)sites.size(), sites.data(),
                                          GetFrame(), -1, -1, TRUE, 200, 150);
        if (pick < 0)
            continue;
        if (AddNodeAnnotation(type, image, sites[pick]))
            added = true;
    }
    if (added)
        Replace(body, this);
    return 1;
}

// Returns 1 on every path. Once the image is erased, each way out has to draw it again, through
// Draw or through Replace.
int vkDiagramCard::DeleteNodeAnnotation(CanvasObject* image)
{
    vkImageRecord* record = image ? GetImageRecord(image) : nullptr;
    CompositeObject* body = AnnotationHolder(image);
    if (!PaletteCanvasOf(definition) || !record || !body)
        return 1;
    image->Erase();
    bool removed = false;
    for (vkAnnotation* annotation : SelectedAnnotations(this, vkAnnotation::NODE)) {
        CanvasObject* found = record->FindImageByName(annotation->name);
        // The search starts from the node's own record and may find the node image itself, which
        // must not be deleted as its annotation.
        if (!found || found == image)
            continue;
        // An annotation that still has lines ends the whole command; the user has to unlink it
        // first.
        if (found->GetLines().Number() > 0) {
            ReportError("Unlink annotations before deleting!");
            image->Draw();
            return 1;
        }
        // A veto spares this annotation only, and the loop goes on to the next.
        if (!annotationEventsSuppressed &&
            DiagramEventVetoed(this, "DeleteNodeAnnotation", "%ld %ld %ld", GetId(), image->GetId(), found->GetId()))
            continue;
        // The annotation leaves its parent, the registry and the canvas before it is deleted, so
        // that none of them keeps a pointer to it.
        if (found->GetParent() && found->GetParent()->IsKindOf(QZ_CLASSINFO(CompositeObject)))
            ((CompositeObject*)found->GetParent())->RemoveChild(found);
        UnregisterNodeImage(found);
        if (found->GetCanvas())
            found->RemoveFromCanvas(found->GetCanvas());
        delete found;
        removed = true;
    }
    if (removed)
        Replace(body, this);
    else
        image->Draw();
    return 1;
}

// Returns 1 when the line was redrawn or an annotation was added, otherwise 0. Without an image
// name the arc object's own image type is used.
int vkDiagramCard::AddSelectedArcAnnotations(vkArcDefinition* type, LineObject* line, const char* imageName, int end)
{
    if (!type || !line)
        return 0;
    if (!imageName) {
        vkImageRecord* record = GetImageRecord(line);
        if (record && record->object && record->object->GetKind() == vkKIND_DIAGRAM_ARC)
            imageName = ((vkArcObject*)record->object)->GetArcImageType();
    }
    // An arc without an image name takes the type's first image; a name the type lacks none.
    vkArcImage* image = type->FindArcImage(imageName);
    // The name is compared again because FindArcImage can answer with an image other than the one
    // asked for.
    if (!image || (imageName && (!image->GetName() || strcmp(image->GetName(), imageName) != 0)) ||
        !PaletteCanvasOf(definition))
        return 0;
    imageName = image->GetName();
    bool erased = false, added = false;
    for (vkAnnotation* annotation : SelectedAnnotations(this, vkAnnotation::ARC)) {
        // Erases the line once, at the first annotation the type has a symbol for on this image,
        // while it still looks as it does on screen; the Draw after the loop matches this one
        // erase.
        if (!erased && type->HasAnnotationSymbol(line, annotation->name, imageName, vkARC_ANY_END)) {
            line->Erase();
            erased = true;
        }
        if (type->AddArcAnnotation(line, annotation->name, imageName, end, FALSE, GetFrame()))
            added = true;
    }
    if (erased)
        line->Draw();
    return erased || added ? 1 : 0;
}

int vkDiagramCard::DeleteSelectedArcAnnotations(vkArcDefinition* type, LineObject* line, const char* imageName)
{
    // The result 1 says that the type, line, image and palette were there, not that an annotation
    // was removed.
    vkArcImage* image = type && line ? type->FindArcImage(imageName) : nullptr;
    if (!image || !PaletteCanvasOf(definition))
        return 0;
    for (vkAnnotation* annotation : SelectedAnnotations(this, vkAnnotation::ARC))
        type->DeleteArcAnnotation(line, annotation->name, image->GetName(), vkARC_ANY_END, GetFrame());
    return 1;
}

// Fills two entries of the palette's query table, through which the palette reaches the card
// methods above. Both answer 0 for a null card.
void InstallNodeAnnotations()
{
    PaletteQueries.addSelectedNodeAnnotations = [](vkDiagramCard* card, CanvasObject* image) -> int {
        return card ? card->AddSelectedNodeAnnotations(image) : 0;
    };
    PaletteQueries.addSelectedArcAnnotations = [](vkDiagramCard* card, const char* arcType, LineObject* line,
                                                  const char* imageName, int position) -> int {
        vkDiagramDefinition* diagram = card ? card->GetDefinition() : nullptr;
        // The palette knows the arc type only by name; a name the card's diagram definition lacks
        // gives 0.
        vkArcDefinition* type = diagram && arcType ? diagram->FindArcDefinition(arcType) : nullptr;
        return type ? card->AddSelectedArcAnnotations(type, line, imageName, position) : 0;
    };
}
