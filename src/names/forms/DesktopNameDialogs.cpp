/*
 * Passes the two Add name requests of Screens to the desktop forms, each shown over the stored
 * parent window.
 */
#include "DesktopNameDialogs.h"

#include "TNameEntryForm.h"
#include "TNameTypeSelectForm.h"

int DesktopNameDialogs::selectNameType()
{
    return TNameTypeSelectForm::select(m_parent);
}

int DesktopNameDialogs::enterNewName(int nameTypeId, const QString &proposed)
{
    return TNameEntryForm::addName(m_dm, nameTypeId, proposed, m_parent);
}
