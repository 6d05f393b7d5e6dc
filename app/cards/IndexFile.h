// The index file (".ind"): a clause file holding a "header" (version, top card, counts), each
// card with its items, then every link. Item clauses carry "type" and "card" only when they
// differ from the item clause before. Saving goes through a temporary file; loading always
// clears the index first, so two indexes are never merged.
#ifndef MORVA_APP_CARDS_INDEXFILE_H
#define MORVA_APP_CARDS_INDEXFILE_H

#include <iosfwd>

// Reads the file into the present (empty) index: cards of unknown types, items without their
// card and links without both ends are skipped. 1 on success; 0 when the file does not parse or
// has no "header" (reported).
int ReadIndexFile(const char* path);
// Writes the whole index; 0 and nothing written without a top card (reported).
int WriteIndexFile(std::ostream& stream);

// The user's load: asks for the file when asked to or given none; clears the index and reads
// the file. 0 when cancelled or the file is missing (the index untouched); else 1, also when
// reading failed (reported).
int LoadIndex(const char* path, int ask);
// The user's save: asks for the file when asked to or given none; lets the cards save (above
// edit level 1), writes a temporary file and puts it in place, keeping the old index as
// "index.bak" in the current directory. 1 when the index file holds the index; 0 when cancelled,
// refused, or when a step failed (reported; the index file and its backup are then as they were
// and IndexModified stays).
int SaveIndex(const char* path, int ask);
// Writes the index to a temporary file and puts it in place of the target, the old target kept
// as the backup. 1 when done; 0 after a report (none without a top card), the target and the
// backup then as they were and IndexModified kept.
int WriteIndexReplacing(const char* target, const char* backup);
// Deletes every card (forced) with its items, links and frame; no top card; the object table
// emptied. The index file's name and IndexModified stay. 0, with an error line, when a card is
// being shown, loaded or deleted (or its images are) further out: nothing, or only what could go,
// is deleted.
int ClearIndex();

#endif
