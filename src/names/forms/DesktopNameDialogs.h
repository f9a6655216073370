#pragma once

#include "core/Screens.h"

#include <QPointer>
#include <QWidget>

class Tdm;

// The screens Add name shows on the desktop: Select Name Type and Name Entry, over a parent window.
class DesktopNameDialogs : public Screens {
public:
    DesktopNameDialogs(Tdm &dm, QWidget *parent) : m_dm(dm), m_parent(parent) {}

    int selectNameType() override;
    int enterNewName(int nameTypeId, const QString &proposed) override;

private:
    Tdm &m_dm;
    QPointer<QWidget> m_parent;
};
