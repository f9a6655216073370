#pragma once

#include <QString>

// The screens that Add name shows. The desktop program supplies them; without them nothing is added.
class NameDialogs {
public:
    virtual ~NameDialogs() = default;
    // "Select Name Type": the chosen NAMETYPEID, or -1 when the user cancels.
    virtual int selectNameType() = 0;
    // "Name Entry" for a new name of that type with the proposed text in NAME: the saved name's id, or -1
    // when nothing was saved.
    virtual int enterNewName(int nameTypeId, const QString &proposed) = 0;
};
