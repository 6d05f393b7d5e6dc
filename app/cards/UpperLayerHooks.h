// What the application shell asks of the diagram layers above it (diagram types and the symbol
// library, diagram cards and printing). Those layers fill the table when the program starts;
// until then each call falls back to the answer given: closers agree, makers make nothing,
// start-up steps do nothing and the page layout's settings keys are left alone.
#ifndef MORVA_APP_CARDS_UPPERLAYERHOOKS_H
#define MORVA_APP_CARDS_UPPERLAYERHOOKS_H

class qzObject;
class qzWindow;

struct vkUpperLayerHooks {
    // Start-up steps.
    void (*initSymbolEditor)() = nullptr;
    void (*createSymbolLibrarian)() = nullptr;
    void (*createContainerRegionDefinition)() = nullptr;
    void (*createImagePopupMenus)() = nullptr;
    // Closers of the close sequence and the reset: 0 when the window refuses (unsaved work kept).
    int (*closeDiagramTypeManager)() = nullptr;
    int (*closeSymbolLibrarian)() = nullptr;
    int (*closeSymbolEditor)() = nullptr;
    int (*closeArcSymbolEditor)() = nullptr;
    // The main menu's tools and printing.
    void (*showDiagramTypeManager)() = nullptr;
    void (*showSymbolLibrarian)() = nullptr;
    void (*openSymbolEditor)() = nullptr;
    void (*openArcSymbolEditor)() = nullptr;
    void (*printCards)() = nullptr;
    void (*showPrintSetup)() = nullptr;
    void (*previewCards)() = nullptr;
    // The diagram kinds' makers for the type registry (diagram card, expansion card, diagram item,
    // expansion link).
    qzObject* (*makeDiagramCard)() = nullptr;
    qzObject* (*makeExpansionCard)() = nullptr;
    qzObject* (*makeDiagramItem)() = nullptr;
    qzObject* (*makeExpansionLink)() = nullptr;
    // The page layout's keys in the settings file (ReadSettingString and its kin), and its dialog.
    void (*readPageLayoutSettings)() = nullptr;
    void (*writePageLayoutSettings)() = nullptr;
    void (*showPageLayoutDialog)(qzWindow* parent) = nullptr;
};

extern vkUpperLayerHooks UpperLayers;

// The calls with their fallbacks.
void InitSymbolEditor();
void CreateSymbolLibrarian();
void CreateContainerRegionDefinition();
void CreateImagePopupMenus();
int CloseDiagramTypeManager();
int CloseSymbolLibrarian();
int CloseSymbolEditor();
int CloseArcSymbolEditor();

#endif
