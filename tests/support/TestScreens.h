#pragma once

#include "core/Screens.h"

#include <functional>

// Screens for tests: each answers through the function a test sets; one left unset does what having no screen
// does (nothing added, edited or chosen).
struct TestScreens : Screens {
    std::function<int()> nameType;
    std::function<int(int nameTypeId, const QString &proposed)> newName;
    std::function<bool(int transId, std::optional<int> kind, QWidget *parent)> edit;
    std::function<bool(int nameId, QWidget *parent)> nameEdit;
    std::function<std::optional<QString>(const QString &last, QWidget *parent)> nameFilter;
    std::function<void(int kind, QWidget *owner)> newOfKind;

    // Name type and name entry answered by other screens; nullptr: by none.
    void useNameScreens(Screens *screens)
    {
        if (!screens) {
            nameType = nullptr;
            newName = nullptr;
            return;
        }
        nameType = [screens] { return screens->selectNameType(); };
        newName = [screens](int type, const QString &proposed) { return screens->enterNewName(type, proposed); };
    }

    int selectNameType() override { return nameType ? nameType() : Screens::selectNameType(); }
    int enterNewName(int nameTypeId, const QString &proposed) override
    {
        return newName ? newName(nameTypeId, proposed) : Screens::enterNewName(nameTypeId, proposed);
    }
    bool editTransaction(int transId, std::optional<int> kind, QWidget *parent) override
    {
        return edit ? edit(transId, kind, parent) : Screens::editTransaction(transId, kind, parent);
    }
    bool editName(int nameId, QWidget *parent) override
    {
        return nameEdit ? nameEdit(nameId, parent) : Screens::editName(nameId, parent);
    }
    std::optional<QString> selectNameFilter(const QString &last, QWidget *parent) override
    {
        return nameFilter ? nameFilter(last, parent) : Screens::selectNameFilter(last, parent);
    }
    void enterNewOfKind(int kind, QWidget *owner) override
    {
        if (newOfKind)
            newOfKind(kind, owner);
    }
};
