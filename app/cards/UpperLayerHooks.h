// What the application shell asks of the diagram layers above it (diagram types and the symbol
// library, diagram cards and printing). Those layers fill the table when the program starts;
// until then each call falls back to the answer given: closers agree, start-up steps do nothing
// and the page layout's settings keys are left alone. The makers of their cards, items and links
// go into the type registry's KindMakers, the one way objects are made by type name.
#ifndef MORVA_APP_CARDS_UPPERLAYERHOOKS_H
#define MORVA_APP_CARDS_UPPERLAYERHOOKS_H

class qzObject;
class qzWindow;
class vkCard;
class vkSymbol;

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
    // The diagram types' palettes, closed with the card frames at exit.
    void (*closeDiagramPalettes)() = nullptr;
    // The main menu's tools and printing.
    void (*showDiagramTypeManager)() = nullptr;
    void (*showSymbolLibrarian)() = nullptr;
    // The node symbol editor opens empty (null) or with a library symbol.
    void (*openSymbolEditor)(vkSymbol* symbol) = nullptr;
    void (*openArcSymbolEditor)() = nullptr;
    // Printing all cards: prompt for the printer, first and last page (-1: not set).
    void (*printCards)(int prompt, int fromPage, int toPage) = nullptr;
    void (*showPrintSetup)() = nullptr;
    void (*previewCards)(int fromPage, int toPage) = nullptr;
    // The page layout's keys in the settings file (ReadSettingString and its kin), and its dialog.
    void (*readPageLayoutSettings)() = nullptr;
    void (*writePageLayoutSettings)() = nullptr;
    void (*showPageLayoutDialog)(qzWindow* parent) = nullptr;
    // The file browser's loads: a diagram type into the Diagram Type Manager, a symbol library
    // into the Symbol Librarian, and a diagram card's file (its file name already set) into the
    // card, either replacing the diagram it shows (its expansion cards and images go first) or
    // loading a new card's; each repaints what it changed. Until then such files load nothing.
    void (*loadDiagramType)(const char* path) = nullptr;
    void (*loadSymbolLibrary)(const char* path) = nullptr;
    void (*loadDiagramIntoCard)(vkCard* card, int replace) = nullptr;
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
