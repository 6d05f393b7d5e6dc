// Card kinds of the tests that live a whole card life: made by type name through the type
// registry ("Text card", "Hypertext card", "Media card"), shown in real card frames with a plain
// canvas and a small menu bar, and told to fail or refuse where a test wants it.
#ifndef MORVA_TESTS_APP_CARDS_LIFE_FIXTURE_H
#define MORVA_TESTS_APP_CARDS_LIFE_FIXTURE_H

// The controls' headers come before the script engine's, whose macros clash with their names.
#include "controls/qzListBox.h"
#include "controls/qzToolBar.h"

#include "app/cards/Card.h"
#include "app/cards/CardFrame.h"
#include "app/cards/CardLifecycle.h"
#include "app/cards/IndexFile.h"
#include "app/cards/IndexObjects.h"
#include "app/cards/ItemSelection.h"
#include "app/cards/Items.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/TypeRegistry.h"
#include "cards_fixture.h"
#include "foundation/qzUtilities.h"
#include "windows/qzCanvas.h"
#include "windows/qzMenu.h"

#include <string>
#include <vector>

namespace lifetest {

// What the cards are told, in order.
inline std::vector<std::string> events;

// How the next cards behave.
struct Behaviour {
    int refuseCreate = 0;
    int failLoad = 0;
    int refuseDelete = 0;
    int refuseClose = 0;
    std::string userType;  // the handler type of hypertext and media cards made next
};
inline Behaviour behaviour;

class LifeCard : public vkCard
{
public:
    LifeCard(const char* type, int kind)
    {
        kindCode = kind;
        SetTypeName(type);
        if (kind == vkKIND_HYPERTEXT_CARD || kind == vkKIND_MEDIA_CARD)
            handlerType = behaviour.userType.empty() ? type : behaviour.userType;
        else
            handlerType = type;
    }
    int OnCreate() override { return !behaviour.refuseCreate; }
    qzWindow* CreateCanvas(vkCardFrame* frame) override
    {
        return new qzCanvas(frame, -1, -1, -1, -1, 0, "canvas");
    }
    qzMenuBar* CreateMenuBar() override
    {
        qzMenu* menu = new qzMenu;
        for (int id = 80; id <= 94; id++)
            menu->Append(id, CommandIdToName(id) ? CommandIdToName(id) : "command");
        qzMenuBar* bar = new qzMenuBar;
        bar->Append(menu, "&Card");
        return bar;
    }
    int LoadFile(int) override
    {
        events.push_back("load " + std::string(title));
        return !behaviour.failLoad;
    }
    int CloseFile() override
    {
        events.push_back("close file " + std::string(title) + " mode " + std::to_string(saveMode));
        return 1;
    }
    int OnClose() override
    {
        events.push_back("close " + std::string(title) + " mode " + std::to_string(saveMode));
        return !behaviour.refuseClose;
    }
    int ConfirmDelete(int force) override { return force || !behaviour.refuseDelete; }
    const char* GetHandlerTypeName() override { return handlerType.c_str(); }

    std::string handlerType;
};

inline qzObject* MakeText(const char* type) { return new LifeCard(type, vkKIND_TEXT_CARD); }
inline qzObject* MakeHypertext(const char* type) { return new LifeCard(type, vkKIND_HYPERTEXT_CARD); }
inline qzObject* MakeMedia(const char* type) { return new LifeCard(type, vkKIND_MEDIA_CARD); }

// The shell with the test kinds as the registry's makers, and an empty index afterwards.
struct Life : cardstest::Shell {
    Life()
    {
        RegisterStandardTypes();
        InstallItemAndLinkMakers();
        KindMakers.textCard = MakeText;
        KindMakers.hypertextCard = MakeHypertext;
        KindMakers.mediaCard = MakeMedia;
        behaviour = Behaviour();
        events.clear();
        ClearIndex();
        IndexModified = FALSE;
        EditLevel = 3;
        MdiMode = 0;
        scripttest::scriptErrors.clear();
    }
    ~Life()
    {
        behaviour = Behaviour();
        DeselectAllItems();
        ClearIndex();
        RetireFrames();
        KindMakers.textCard = KindMakers.hypertextCard = KindMakers.mediaCard = nullptr;
        IndexModified = FALSE;
        EditLevel = 3;
    }
    // The frames closed or retired wait for the idle time: delete them now.
    static void RetireFrames() { qzTheApp->DeletePendingObjects(); }

    LifeCard* NewCard(const char* type, const char* cardTitle)
    {
        LifeCard* card = (LifeCard*)CreateNewCard(type);
        if (card)
            card->SetTitle(cardTitle);
        return card;
    }
    // Shown in a frame of its own (or the one given).
    vkCardFrame* Show(vkCard* card, vkCardFrame* reuse = nullptr)
    {
        card->Display(nullptr, FALSE, 10, 10, 300, 200, reuse);
        return card->GetFrame();
    }
    vkItem* Item(vkCard* card, const char* label)
    {
        vkItem* item = (vkItem*)CreateItemByTypeName("Default item");
        item->card = card;
        item->SetLabel(label);
        item->SetId(qzNewId());
        card->AddItem(item);
        return item;
    }
};

// The entries of a list box.
inline std::vector<std::string> Entries(qzListBox* list)
{
    std::vector<std::string> out;
    if (!list)
        return out;
    for (int i = 0; i < list->Number(); i++)
        out.push_back(list->GetString(i) ? list->GetString(i) : "");
    return out;
}

}  // namespace lifetest

#endif
