// Reading KQML messages. A parsed message is a KIF function term whose functor is the performative
// (tell, ask-one, reply, ...) and whose arguments alternate keywords and values (:sender,
// :content, :language, :task-id, ...). These functions take a message apart and turn texts into
// expressions and back. They only read: what they return is part of the expression given (or the
// shared KifNull), except qzKqmlMakeExpression, whose result the caller owns.
//
// Keyword names are given without their colon ("content", "task-id"); case counts.
#ifndef MORVA_ADDONS_KQML_QZKQMLMESSAGE_H
#define MORVA_ADDONS_KQML_QZKQMLMESSAGE_H

#include "addons/kqml/KifObject.h"
#include "foundation/qzString.h"

// "null" for null, else the name of the node's kind.
qzString qzKqmlGetType(KifObject* expression);
// 1 for a function term, else 0 (also for null).
int qzKqmlIsPerformative(KifObject* expression);
// The functor's name of a function term; "" for anything else.
qzString qzKqmlGetPerformative(KifObject* expression);
qzString qzKqmlGetFunctor(KifObject* expression);

// The value after the first ":keyword" among the arguments (also one standing in a value
// position), or null; a keyword in the last position has no value.
KifObject* qzKqmlGetKeywordValue(const qzString& keyword, KifObject* expression);
qzString qzKqmlGetKeywordValueString(const qzString& keyword, KifObject* expression);

// The argument at the index (0 the first after the functor; a negative index the first), KifNull
// past the end and for nodes without arguments.
KifObject* qzKqmlGetNth(int index, KifObject* expression);
qzString qzKqmlGetNthString(int index, KifObject* expression);
// 1 for the functor plus one for each argument; the number of elements of a sequence cell; 1 for
// nodes without arguments.
int qzKqmlGetLength(KifObject* expression);

// The :task-id value read as a decimal integer (0 when it holds no digits).
long qzKqmlGetTaskId(KifObject* expression);
KifObject* qzKqmlGetContent(KifObject* expression);  // null when there is none
qzString qzKqmlGetLanguage(KifObject* expression);
// The functor's name of the content; "" when there is no content or it is no function term.
qzString qzKqmlGetCapability(KifObject* expression);
qzString qzKqmlGetFunction(KifObject* expression);
// The content's argument at the index: null when there is no content, KifNull past the end.
KifObject* qzKqmlGetInputData(int index, KifObject* expression);
qzString qzKqmlGetInputDataString(int index, KifObject* expression);
KifObject* qzKqmlGetOutputData(KifObject* expression);  // the content
qzString qzKqmlGetOutputDataString(KifObject* expression);
// The number of the content's arguments; 0 when there is no content.
int qzKqmlGetInputArgCount(KifObject* expression);

// The text read as a term (a message), or null when it does not parse; the caller owns it.
KifObject* qzKqmlMakeExpression(const qzString& text);
// The expression's KIF text; "" for null.
qzString qzKqmlMakeString(KifObject* expression);

#endif
