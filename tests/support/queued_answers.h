// Answering boxes from the answers a test queued: a file selector's name, a box's button.
#ifndef MORVA_TESTS_SUPPORT_QUEUED_ANSWERS_H
#define MORVA_TESTS_SUPPORT_QUEUED_ANSWERS_H

#include "support/dialog_answerer.h"

#include <windows.h>
#include <dlgs.h>

#include <deque>
#include <string>

namespace morvatest {

// The file name field of a file selector (the new style's combo box or the old one's edit), or 0
// for a box that is no file selector.
inline int FileNameField(HWND dialog)
{
    return GetDlgItem(dialog, cmb13) ? cmb13 : GetDlgItem(dialog, edt1) ? edt1 : 0;
}

// Answers a file selector with the name, or Cancel when it is empty.
inline void AnswerFileSelector(HWND dialog, const std::string& name)
{
    if (name.empty()) {
        DialogAnswerer::Press(dialog, IDCANCEL);
        return;
    }
    DialogAnswerer::SetText(dialog, FileNameField(dialog), name);
    DialogAnswerer::Press(dialog, IDOK);
}

// The next answer of the queue, taken from it; the fallback when it is empty.
template <class Answer>
Answer NextAnswer(std::deque<Answer>& queue, Answer fallback)
{
    if (queue.empty())
        return fallback;
    Answer next = queue.front();
    queue.pop_front();
    return next;
}

}  // namespace morvatest

#endif
