#include "app/diagrams/DiagramObject.h"

#include "app/cards/AppMessages.h"
#include "app/cards/EventHandlers.h"
#include "app/cards/IndexObjects.h"
#include "app/definitions/ArcDefinition.h"
#include "app/definitions/DiagramDefinition.h"
#include "app/definitions/ImageRecord.h"
#include "app/definitions/NodeDefinition.h"
#include "app/diagrams/DiagramCard.h"
#include "foundation/qzClauseKeys.h"
#include "foundation/qzProlog.h"
#include "foundation/qzString.h"
#include "foundation/qzUtilities.h"
#include "graphics/qzPen.h"
#include "scripthost/ScriptCallbacks.h"
#include "shapes/CanvasObject.h"
#include "shapes/LineObject.h"
#include "shapes/ObjectCanvas.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool IsAttributeDigit(char c) { return c >= '1' && c <= '9'; }

bool SameText(const char* a, const char* b)
{
    return a && b && strcmp(a, b) == 0;
}

// The shared text of the name, kept when it is the one held already: an object read from a file
// mostly names the type and arc image it was made with, and a lookup among the shared texts costs
// more than the comparison.
void ShareText(const char*& held, const char* name)
{
    if (name && !SameText(held, name))
        held = qzSharedText(name);
}

// The shared text of a name, the one asked last at the same place kept: a file's objects mostly
// name the type of the one before, and the shared texts' own memory of the last few is taken
// over by the shapes' region names and colours read between two objects.
const char* SharedName(const char* name, const char*& last)
{
    ShareText(last, name);
    return last;
}

}  // namespace

// ---- Format strings ----

namespace {

// The text of a word or string value; null for any other.
const char* TextValue(const PrologTerm* value)
{
    if (!value || (value->Type() != PrologWord && value->Type() != PrologString))
        return nullptr;
    return value->StringValue();
}

}  // namespace

const char* AttributeText(const PrologTerm* values, const char* name)
{
    return TextValue(values && name ? values->AttributeValue(name) : nullptr);
}

namespace {

// As ExpandFormatString, each attribute's text given by textOf (a name's text, or null).
template <typename TextOf>
std::string ExpandFormat(const char* format, const qzStringList* attributeNames, const TextOf& textOf)
{
    std::string result;
    if (!format)
        return result;
    for (const char* p = format; *p; ++p) {
        if (*p != '%') {
            result += *p;
            continue;
        }
        if (!p[1])
            break;  // a final "%" goes
        if (!IsAttributeDigit(p[1])) {
            result += '%';
            result += p[1];
            ++p;
            continue;
        }
        // One digit counts from 1; two digits from 1 to 9 together are one decimal number.
        int number = p[1] - '0';
        ++p;
        if (IsAttributeDigit(p[1])) {
            number = number * 10 + (p[1] - '0');
            ++p;
        }
        qzNode* node = attributeNames ? attributeNames->Nth(number - 1) : nullptr;
        const char* text = node ? textOf(qzStringList::StringAt(node)) : nullptr;
        if (text)
            result += text;
    }
    return result;
}

}  // namespace

std::string ExpandFormatString(const char* format, const qzStringList* attributeNames, const PrologTerm* values)
{
    return ExpandFormat(format, attributeNames, [values](const char* name) { return AttributeText(values, name); });
}

// ---- vkDiagramObject ----

namespace {
const char* lastTypeName = nullptr;
const char* lastArcImageName = nullptr;
}  // namespace

vkDiagramObject::vkDiagramObject(int objectKind, vkDiagramCard* onCard, const char* name)
    : card(onCard ? onCard->FindRootCard() : nullptr), typeName(SharedName(name ? name : "", lastTypeName)),
      kind(objectKind)
{
}

void vkDiagramObject::JoinCardList(qzList& list) { cardListNode = list.Append(this); }

namespace {
vkDiagramObjectWatch* innermostWatch = nullptr;
}  // namespace

vkDiagramObjectWatch::vkDiagramObjectWatch(vkDiagramObject* watched) : object(watched), outer(innermostWatch)
{
    innermostWatch = this;
}

vkDiagramObjectWatch::~vkDiagramObjectWatch() { innermostWatch = outer; }

Bool vkDiagramObject::IsListedIn(const qzList& list) const
{
    if (cardListNode && cardListNode->GetList() == &list)
        return TRUE;
    return list.Member((qzObject*)this) != nullptr;
}

void vkDiagramObject::LeaveCardList(qzList& list)
{
    // Only the destructors take an object off its card's list, so a node kept is still there.
    if (cardListNode)
        list.DeleteNode(cardListNode);
    else
        list.DeleteObject(this);
    cardListNode = nullptr;
}

vkDiagramObject::~vkDiagramObject()
{
    for (vkDiagramObjectWatch* watch = innermostWatch; watch; watch = watch->outer)
        if (watch->object == this)
            watch->object = nullptr;
    CloseEditor();
    if (card)
        RemoveIndexObject((int32_t)card->GetId(), (int32_t)id);
    // The records of images still shown must not point back at a deleted object.
    for (qzNode* node = images.First(); node; node = node->Next()) {
        CanvasObject* shape = (CanvasObject*)node->Data();
        vkImageRecord* record = shape ? (vkImageRecord*)shape->GetClientData() : nullptr;
        if (record && record->object == this)
            record->object = nullptr;
    }
    images.Clear();
    delete valuesTerm;
    DropReadValues();
    delete[] formatString;
}

void vkDiagramObject::MakeValues(const char* functor)
{
    DropReadValues();
    delete valuesTerm;
    valuesTerm = new PrologTerm(functor);
    if (const qzStringList* names = GetAttributeNames())
        for (qzNode* node = names->First(); node; node = node->Next())
            valuesTerm->AddAttributeValueString(qzStringList::StringAt(node), "");
}

namespace {

// The pending block's head: its size (for the pool) and the number of attributes in it.
struct PendingHead {
    size_t size;
    size_t count;
};

// Calls visit with each name and value of a pending block in turn, until it answers true.
template <typename Visit>
void VisitPending(const char* block, const Visit& visit)
{
    const char* text = block + sizeof(PendingHead);
    for (size_t i = 0; i < ((const PendingHead*)block)->count; i++) {
        const char* value = text + strlen(text) + 1;
        if (visit(text, value))
            return;
        text = value + strlen(value) + 1;
    }
}

}  // namespace

void vkDiagramObject::MakeReadValues() const
{
    valuesTerm = new PrologTerm(ReadFunctor());
    VisitPending(pendingValues, [this](const char* name, const char* value) {
        valuesTerm->AddAttributeValueString(name, value);
        return false;
    });
    DropReadValues();
}

void vkDiagramObject::DropReadValues() const
{
    if (!pendingValues)
        return;
    qzGiveBlock(pendingValues, ((const PendingHead*)pendingValues)->size);
    pendingValues = nullptr;
}

const qzStringList* vkDiagramObject::GetAttributeNames() const
{
    return definition ? &definition->attributes : nullptr;
}

const char* vkDiagramObject::ValueOf(const char* name) const
{
    if (!pendingValues)
        return AttributeText(valuesTerm, name);
    // As the term made from the texts answers: the first attribute of the name, each a string.
    const char* found = nullptr;
    if (name)
        VisitPending(pendingValues, [name, &found](const char* text, const char* value) {
            found = qzSameText(text, name) ? value : nullptr;
            return found != nullptr;
        });
    return found;
}

void vkDiagramObject::ReplaceValue(const char* name, const char* value)
{
    PrologTerm* values = GetValues();
    if (!values || !name)
        return;
    values->DeleteAttribute(name);
    values->AddAttributeValueString(name, value ? value : "");
}

std::string vkDiagramObject::Expand(const char* format) const
{
    // Labels and region texts are expanded as a file's images are read: from the texts kept,
    // without making the term.
    return ExpandFormat(format, GetAttributeNames(), [this](const char* name) { return ValueOf(name); });
}

void vkDiagramObject::ForgetImage(CanvasObject* shape)
{
    images.DeleteObject((qzObject*)shape);
}

void vkDiagramObject::DeleteWithCard()
{
    goingWithCard = true;
    delete this;
}

void vkDiagramObject::DrawImages()
{
    for (qzNode* node = images.First(); node; node = node->Next())
        ((CanvasObject*)node->Data())->Draw();
}

std::string vkDiagramObject::Description()
{
    std::string name = typeName ? typeName : "";
    std::string text = definition ? Expand(definition->GetAbbreviationFormatString()) : std::string();
    if (text.empty())
        return name;
    // The whole stays within 199 characters.
    size_t room = name.size() + 2 < 199 ? 199 - name.size() - 2 : 0;
    return name + ": " + text.substr(0, room);
}

void vkDiagramObject::ShowDescription(CanvasObject* image)
{
    if (!card)
        return;
    vkImageRecord* record = image ? GetImageRecord(image) : nullptr;
    vkCard* shownOn = record && record->card ? record->card : card;
    shownOn->SetStatusText(Description().c_str());
}

void vkDiagramObject::ClearImageTexts()
{
    for (qzNode* node = images.First(); node; node = node->Next()) {
        CanvasObject* shape = (CanvasObject*)node->Data();
        shape->Erase();
        for (int region = 0; region < shape->GetNumberOfTextRegions(); ++region)
            shape->ClearText(region);
        shape->Draw();
    }
}

void vkDiagramObject::SetId(long newId)
{
    id = newId;
    if (card)
        AddIndexObject((int32_t)card->GetId(), (int32_t)id, this, kind);
}

void vkDiagramObject::SetFormatString(const char* text)
{
    if (!text)
        return;
    delete[] formatString;
    formatString = nullptr;
    const char* typeFormat = definition ? definition->GetFormatString() : nullptr;
    if (!SameText(text, typeFormat))
        formatString = qzCopyString(text);
}

const char* vkDiagramObject::GetFormatString()
{
    if (formatString)
        return formatString;
    return definition ? definition->GetFormatString() : nullptr;
}

void vkDiagramObject::WritePrologAttributes(PrologClauseWriter* clause)
{
    clause->AddAttributeValueString("type", typeName);
    const char* typeFormat = definition ? definition->GetFormatString() : nullptr;
    if (formatString && !SameText(formatString, typeFormat))
        clause->AddAttributeValueString("format_string", formatString);
    clause->AddAttributeValue("id", id);
    if (card)
        clause->AddAttributeValue("card", card->GetId());
    clause->BeginList("images");
    for (qzNode* node = images.First(); node; node = node->Next())
        clause->Append(((CanvasObject*)node->Data())->GetId());
    clause->EndList();
    if (userAttributes.Number() > 0)
        clause->AddAttributeValueStringList("user_attributes", &userAttributes);
}

void vkDiagramObject::ReadPrologAttributes(PrologTerm* clause) { ReadObjectAttributes(qzClauseKeys(clause)); }

void vkDiagramObject::ReadObjectAttributes(const qzClauseKeys& keys)
{
    ShareText(typeName, TextValue(keys.Value("type")));
    char* text = nullptr;
    keys.Get("format_string", text);
    if (text) {
        delete[] formatString;
        formatString = text;
    }
    long readId = id;
    keys.Get("id", readId);
    id = readId;
    if (card)
        AddIndexObject((int32_t)card->GetId(), (int32_t)id, this, kind);
    qzRegisterId(id);
    PrologTerm::ReadStringList(keys.Value("user_attributes"), &userAttributes);
    // The type's attributes, then the user attributes: a value found in the clause replaces the
    // one held (and so moves last), so values read back stand in the type's order whatever order
    // the file gave them.
    // The names are few: a list searched through, where a set made a heap block or two a name.
    static std::vector<const char*> taken;
    taken.clear();
    auto firstTaking = [](const char* name) {
        if (!name || std::any_of(taken.begin(), taken.end(), [name](const char* t) { return qzSameText(t, name); }))
            return false;
        taken.push_back(name);
        return true;
    };
    if (valuesTerm || pendingValues) {
        for (const qzStringList* names : {GetAttributeNames(), (const qzStringList*)&userAttributes})
            for (qzNode* node = names ? names->First() : nullptr; node; node = node->Next()) {
                const char* name = qzStringList::StringAt(node);
                if (!firstTaking(name))
                    continue;
                if (const char* value = TextValue(keys.Value(name)))
                    ReplaceValue(name, value);
            }
        return;
    }
    // A new object's values are noted here, as MakeValues followed by those replacements
    // leaves them: every attribute of the type empty in the type's order, less the first of
    // each name read, and then the names read with their values in the order of reading. The
    // term is made from the note when first asked for (GetValues).
    static std::vector<std::pair<const char*, const char*>> empty, read;
    empty.clear();
    read.clear();
    const qzStringList* typeNames = GetAttributeNames();
    for (qzNode* node = typeNames ? typeNames->First() : nullptr; node; node = node->Next()) {
        const char* name = qzStringList::StringAt(node);
        if (!name)
            continue;
        const char* value = firstTaking(name) ? TextValue(keys.Value(name)) : nullptr;
        if (value)
            read.emplace_back(name, value);
        else
            empty.emplace_back(name, "");
    }
    for (qzNode* node = userAttributes.First(); node; node = node->Next()) {
        const char* name = qzStringList::StringAt(node);
        if (!firstTaking(name))
            continue;
        if (const char* value = TextValue(keys.Value(name)))
            read.emplace_back(name, value);
    }
    size_t size = sizeof(PendingHead);
    for (const auto* entries : {&empty, &read})
        for (const auto& [name, value] : *entries)
            size += strlen(name) + strlen(value) + 2;
    char* block = (char*)qzTakeBlockOrFail(size);
    *(PendingHead*)block = PendingHead{size, empty.size() + read.size()};
    char* at = block + sizeof(PendingHead);
    for (const auto* entries : {&empty, &read})
        for (const auto& [name, value] : *entries)
            for (const char* part : {name, value}) {
                size_t length = strlen(part) + 1;
                memcpy(at, part, length);
                at += length;
            }
    pendingValues = block;
}

PrologTerm* vkDiagramObject::WriteClause()
{
    PrologTerm* clause = new PrologTerm(PrologList, nullptr, FALSE);
    PrologTermWriter writer(clause);
    WriteValues(writer, false);
    WritePrologAttributes(&writer);
    return clause;
}

void vkDiagramObject::WriteClause(PrologClauseWriter& out)
{
    // The head, a word that no attribute can be, stays first. Values still kept as read are
    // written from their texts, as the term made from them would write them.
    const char* functor = nullptr;
    if (pendingValues) {
        functor = ReadFunctor();
    } else {
        const PrologTerm* head = valuesTerm->GetFirst();
        if (!head || head->Type() != PrologWord) {
            out.AddClause(WriteClause());
            return;
        }
        functor = head->StringValue();
    }
    out.Begin(functor);
    WriteValues(out, true);
    WritePrologAttributes(&out);
    out.End();
}

void vkDiagramObject::WriteValues(PrologClauseWriter& out, bool afterHead) const
{
    // The values in the type's order, then the user attributes (an edited value stands last in
    // the object): the order they are read back in, so a saved file is written again the same.
    // Each name's attribute, found as AttributeValue finds it, goes last under that name, and
    // the attribute DeleteAttribute takes for the name goes; the values themselves stay as they
    // are, and nothing is copied before it is written.
    // Values kept as read (the head left out) are those of a term of string values made from
    // them: each is written as the string it would hold, and the term is not made.
    struct Entry {
        const PrologTerm* element;  // null for an attribute put last
        const char* name;           // the attribute's name; null when the element is none
        const PrologTerm* value;
        const char* text;  // the value kept as read, in place of element and value
    };
    static std::vector<Entry> entries;
    entries.clear();
    if (pendingValues && afterHead) {
        entries.push_back(Entry{nullptr, nullptr, nullptr, nullptr});
        VisitPending(pendingValues, [](const char* name, const char* value) {
            entries.push_back(Entry{nullptr, name, nullptr, value});
            return false;
        });
    } else {
        for (const PrologTerm* element = GetValues()->GetFirst(); element; element = element->GetNext()) {
            const PrologTerm* name = PrologTerm::NameOfAttribute(element);
            entries.push_back(
                Entry{element, name ? name->StringValue() : nullptr, name ? name->GetNext() : nullptr, nullptr});
        }
    }
    for (const qzStringList* names : {GetAttributeNames(), (const qzStringList*)&userAttributes})
        for (qzNode* node = names ? names->First() : nullptr; node; node = node->Next()) {
            const char* name = qzStringList::StringAt(node);
            if (!name)
                continue;
            auto found = std::find_if(entries.begin(), entries.end(),
                                      [name](const Entry& e) { return e.name && qzSameText(e.name, name); });
            if (found == entries.end() || !(found->value || found->text))
                continue;
            const PrologTerm* value = found->value;
            const char* text = found->text;
            auto taken = std::find_if(entries.begin(), entries.end(),
                                      [name](const Entry& e) { return e.name && strcmp(e.name, name) == 0; });
            if (taken != entries.end())
                entries.erase(taken);
            entries.push_back(Entry{nullptr, name, value, text});
        }
    for (size_t i = afterHead ? 1 : 0; i < entries.size(); i++) {
        if (entries[i].text)
            out.AddAttributeValueString(entries[i].name, entries[i].text);
        else if (entries[i].element)
            out.AddElement(entries[i].element);
        else
            out.AddAttributeCopy(entries[i].name, entries[i].value);
    }
}

void vkDiagramObject::CopyAttributesTo(vkDiagramObject* target)
{
    target->kind = kind;
    PrologTerm* copy = GetValues()->Copy();
    target->DropReadValues();
    delete target->valuesTerm;
    target->valuesTerm = copy;
    for (qzNode* node = userAttributes.First(); node; node = node->Next())
        target->userAttributes.Add(qzStringList::StringAt(node));
}

int vkDiagramObject::NotifyAttributeModified(const char* name, int isPre, const char* oldValue, const char* newValue)
{
    if (!card)
        return 1;
    // Names and values come from users, scripts and files: escaped so that they stay inside their
    // strings.
    qzString nameText = QuoteScriptText(name ? name : "");
    qzString oldText = QuoteScriptText(oldValue ? oldValue : "");
    qzString newText = QuoteScriptText(newValue ? newValue : "");
    const char* event = isPre ? "AttributeModifiedPre" : "AttributeModifiedPost";
    const char* format = "%ld %ld \"%s\" \"%s\" \"%s\"";
    long cardId = card->GetId();
    if (isPre)
        return DiagramEventVetoed(card, event, format, cardId, id, (const char*)nameText, (const char*)oldText,
                                  (const char*)newText)
                   ? 0
                   : 1;
    RaiseDiagramNotice(card, event, format, cardId, id, (const char*)nameText, (const char*)oldText,
                       (const char*)newText);
    return 1;
}

// ---- vkNodeObject ----

vkNodeObject::vkNodeObject(vkDiagramDefinition* diagram, const char* nodeTypeName, vkDiagramCard* onCard,
                           PrologTerm* clause, vkNodeDefinition* nodeType)
    : vkDiagramObject(vkKIND_DIAGRAM_NODE, onCard, nodeTypeName)
{
    if (SameText(nodeTypeName, ContainerRegionName))
        definition = ContainerRegionDefinition;
    else if (nodeType)
        definition = nodeType;
    else if (diagram)
        definition = diagram->FindNodeDefinition(nodeTypeName);
    if (!definition)
        ReportError(qzString("Error: cannot find node definition for %s", nodeTypeName ? nodeTypeName : ""));
    if (!clause)
        MakeValues("node");
    if (card)
        JoinCardList(card->GetNodeObjects());
    if (clause)
        ReadPrologAttributes(clause);
}

vkNodeObject::~vkNodeObject()
{
    CloseEditor();
    if (card)
        LeaveCardList(card->GetNodeObjects());
    // Arc objects joined to this node forget it, unless they go with it.
    for (qzNode* node = goingWithCard ? nullptr : arcs.First(); node; node = node->Next()) {
        vkArcObject* arc = (vkArcObject*)node->Data();
        for (qzNode* c = arc->connections.First(); c; c = c->Next()) {
            vkArcConnection* connection = (vkArcConnection*)c->Data();
            if (connection->from == this)
                connection->from = nullptr;
            if (connection->to == this)
                connection->to = nullptr;
        }
    }
    arcs.Clear();
}

void vkNodeObject::WritePrologAttributes(PrologClauseWriter* clause)
{
    // The arcs' ids load while the common attributes are written.
    for (qzNode* node = arcs.First(); node; node = node->Next())
        ((vkArcObject*)node->Data())->PrefetchId();
    vkDiagramObject::WritePrologAttributes(clause);
    clause->BeginList("arcs");
    for (qzNode* node = arcs.First(); node; node = node->Next())
        clause->Append(((vkArcObject*)node->Data())->GetId());
    clause->EndList();
}

namespace {

// Puts the object's texts into the regions of one image, the regions named by the type. What the
// regions' erasing wipes out (their shapes' boxes and a little beyond) grows the box given.
void FillRegions(vkDiagramObject* object, CanvasObject* image, int redraw, int isArc, int labelWithAbbreviation,
                 DrawnBox& erased)
{
    vkObjectDefinition* type = object->GetDefinition();
    for (qzNode* node = type->regions.First(); node; node = node->Next()) {
        vkRegionDefinition* region = (vkRegionDefinition*)node->Data();
        int regionId = 0;
        CanvasObject* holder = image->FindRegion(region->GetName(), &regionId);
        if (!holder)
            continue;
        const char* format = object->formatString ? object->formatString : region->GetFormatString();
        std::string text;
        if (isArc && labelWithAbbreviation && SameText(region->GetName(), "Middle")) {
            const char* abbreviation = type->GetAbbreviationFormatString();
            text = abbreviation && *abbreviation ? object->Expand(abbreviation) : std::string(object->GetTypeName());
        } else {
            if (!format)
                continue;
            text = object->Expand(format);
        }
        if (redraw && !isArc) {
            holder->EraseContents();
            DrawnBox box;
            AddDrawnBox(holder, box);
            const float margin = 3.0f + (holder->GetPen() ? (float)holder->GetPen()->GetWidth() : 0.0f);
            if (!box.empty)
                erased.Add(box.left - margin, box.top - margin, box.right + margin, box.bottom + margin);
        }
        // The type's font only where the image has none: a font the user chose for the region
        // stays (formatting selects the region's own font to measure with).
        if (region->font && !holder->GetFont(regionId))
            holder->SetFont(region->font, regionId);
        holder->FormatText(text.c_str(), regionId);
    }
    vkImageRecord* record = (vkImageRecord*)image->GetClientData();
    if (record && record->item)
        record->item->SetLabel(object->Expand(type->GetAbbreviationFormatString()).c_str());
}

}  // namespace

void vkDiagramObject::FormatImages(int redraw, int isArc)
{
    if (!definition)
        return;
    for (qzNode* node = images.First(); node; node = node->Next()) {
        CanvasObject* image = (CanvasObject*)node->Data();
        vkImageRecord* record = (vkImageRecord*)image->GetClientData();
        if (!image->GetDC() || !record || !record->card)
            continue;
        // A line is erased whether or not it is redrawn: its labels move with the text.
        if (isArc)
            image->Erase();
        DrawnBox erased;
        FillRegions(this, image, redraw, isArc, isArc && card && card->labelArcsWithAbbreviation, erased);
        // The erase also wiped out what lay in the regions' boxes around the node (the ends and
        // arrowheads of the lines meeting a diamond): that is drawn again with the node.
        if (redraw && !erased.empty && image->GetCanvas())
            image->GetCanvas()->RedrawArea(erased);
        else if (redraw)
            image->Draw();
    }
}

void vkNodeObject::FormatText(int redraw) { FormatImages(redraw, 0); }

// ---- vkArcObject ----

vkArcObject::vkArcObject(vkDiagramDefinition* diagram, const char* arcTypeName, vkDiagramCard* onCard,
                         const char* arcImageName, PrologTerm* clause, vkArcDefinition* arcType)
    : vkDiagramObject(vkKIND_DIAGRAM_ARC, onCard, arcTypeName)
{
    if (arcType)
        definition = arcType;
    else if (diagram)
        definition = diagram->FindArcDefinition(arcTypeName);
    if (!definition)
        ReportError(qzString("Error: cannot find arc definition for %s", arcTypeName ? arcTypeName : ""));
    if (!clause)
        MakeValues("arc");
    if (card)
        JoinCardList(card->GetArcObjects());
    if (arcImageName)
        arcImageType = SharedName(arcImageName, lastArcImageName);
    else if (vkArcDefinition* arcType = GetArcDefinition()) {
        qzNode* first = arcType->arcImages.First();
        const char* name = first ? ((vkArcImage*)first->Data())->GetName() : nullptr;
        if (name)
            arcImageType = SharedName(name, lastArcImageName);
    }
    if (clause)
        ReadPrologAttributes(clause);
}

vkArcObject::~vkArcObject()
{
    CloseEditor();
    if (card)
        LeaveCardList(card->GetArcObjects());
    if (goingWithCard)
        while (qzNode* node = connections.First()) {
            delete (vkArcConnection*)node->Data();
            connections.DeleteNode(node);
        }
    RemoveAllConnections();
}

void vkArcObject::SetArcImageType(const char* name)
{
    arcImageType = qzSharedText(name);
}

void vkArcObject::ReadPrologAttributes(PrologTerm* clause)
{
    const qzClauseKeys keys(clause);
    ReadObjectAttributes(keys);
    ShareText(arcImageType, TextValue(keys.Value("arc_image_type")));
}

void vkArcObject::WritePrologAttributes(PrologClauseWriter* clause)
{
    // The ends' ids load while the common attributes are written.
    for (qzNode* node = connections.First(); node; node = node->Next()) {
        vkArcConnection* connection = (vkArcConnection*)node->Data();
        for (vkNodeObject* end : {connection->from, connection->to})
            if (end)
                end->PrefetchId();
    }
    vkDiagramObject::WritePrologAttributes(clause);
    clause->BeginList("connections");
    for (qzNode* node = connections.First(); node; node = node->Next()) {
        vkArcConnection* connection = (vkArcConnection*)node->Data();
        clause->BeginList();
        clause->Append(connection->from ? connection->from->GetId() : 0L);
        clause->Append(connection->to ? connection->to->GetId() : 0L);
        clause->EndList();
    }
    clause->EndList();
    if (arcImageType)
        clause->AddAttributeValueString("arc_image_type", arcImageType);
}

void vkArcObject::FormatText(int redraw) { FormatImages(redraw, 1); }

void vkArcObject::CopyAttributesTo(vkDiagramObject* target)
{
    vkDiagramObject::CopyAttributesTo(target);
    if (arcImageType && target->GetKind() == vkKIND_DIAGRAM_ARC)
        ((vkArcObject*)target)->SetArcImageType(arcImageType);
}

vkArcConnection* vkArcObject::AddConnection(vkNodeObject* from, vkNodeObject* to, LineObject* line)
{
    // A node lists the arc only while a connection of it names the node: the first connection
    // (as each of a loaded file's arcs mostly has) is in no node's list yet, nor searched for.
    const bool mayBeListed = connections.First() != nullptr;
    vkArcConnection* connection = new vkArcConnection(from, to, line);
    connections.Append(connection);
    if (from && !(mayBeListed && from->arcs.Member(this)))
        from->arcs.Append(this);
    if (to && to != from && !(mayBeListed && to->arcs.Member(this)))
        to->arcs.Append(this);
    return connection;
}

vkArcConnection* vkArcObject::FindConnection(LineObject* line)
{
    for (qzNode* node = connections.First(); node; node = node->Next())
        if (((vkArcConnection*)node->Data())->line == line)
            return (vkArcConnection*)node->Data();
    return nullptr;
}

void vkArcObject::RemoveConnection(vkArcConnection* connection)
{
    if (!connection)
        return;
    connections.DeleteObject(connection);
    // A node keeps the arc in its list while another line of the arc still joins it: a node
    // deleted later must find every connection that names it, or one would point at it freed.
    for (vkNodeObject* node : {connection->from, connection->to}) {
        if (!node)
            continue;
        bool stillJoined = false;
        for (qzNode* c = connections.First(); c && !stillJoined; c = c->Next()) {
            vkArcConnection* other = (vkArcConnection*)c->Data();
            stillJoined = other->from == node || other->to == node;
        }
        if (!stillJoined)
            node->arcs.DeleteObject(this);
    }
    delete connection;
}

void vkArcObject::RemoveAllConnections()
{
    // All go, so every node named leaves the arc.
    while (qzNode* node = connections.First()) {
        vkArcConnection* connection = (vkArcConnection*)node->Data();
        connections.DeleteNode(node);
        for (vkNodeObject* end : {connection->from, connection->to})
            if (end)
                end->arcs.DeleteObject(this);
        delete connection;
    }
}

// ---- The records' links ----

void InstallDiagramObjectLinks()
{
    DiagramObjectLinks.typeName = [](vkDiagramObject* object) -> const char* { return object->GetTypeName(); };
    DiagramObjectLinks.forgetImage = [](vkDiagramObject* object, CanvasObject* shape) { object->ForgetImage(shape); };
}
