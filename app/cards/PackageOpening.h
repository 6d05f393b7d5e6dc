// Opening a package (".mpk", see PackageFile.h) from the file opener: the package is read and
// checked whole, its files and association are shown and the user is asked before anything is
// written (and again before anything already there is replaced); then its files are unpacked
// below the target and its association added.
#ifndef MORVA_APP_CARDS_PACKAGEOPENING_H
#define MORVA_APP_CARDS_PACKAGEOPENING_H

#include "foundation/qzDefs.h"

class qzString;

// Unpacks the package found through the search path below the target directory. The file to
// load (its full name) and the extension of the association the package added come back as new
// strings (delete[]), each null when there is none. 1 when unpacked; 0 after an error box, or
// when the user said No (nothing written, no association added).
int ReadPackageFile(const char* name, const char* target, char** fileToLoad, char** associationExtension);
// Deletes the package when its directory is the temporary directory ("TEMP", else "TMP", else
// "C:\TEMP"; letters compared without regard to case); 1 when it was deleted.
int DeletePackageIfTemporary(const char* name);
// The file opener's way in: ReadPackageFile into the program directory, then
// DeletePackageIfTemporary whatever the outcome. Empty strings stand for none.
int OpenPackageFile(const char* name, qzString* fileToLoad, qzString* associationExtension);

// Hands the main frame the package opener and the Packaging Tool (command 49).
void InstallPackages();

#endif
