#pragma once

#include "ledger/TransactionKinds.h"

#include <QPointer>
#include <array>

class QWidget;
class TMTypeTransactionForm;
class Tdm;

// The multi-kind entry screens of one main window: at most one window per kind, reused while it is open.
class KindEntryWindows {
public:
    explicit KindEntryWindows(Tdm &dm) : m_dm(dm) {}

    // Opens or reuses the window of the request's kind and shows it modally, centred on the owner's window.
    void open(const OpenRequest &request, QWidget *owner);
    // The open window of a kind, or nullptr.
    TMTypeTransactionForm *windowOfKind(int kind) const;

private:
    Tdm &m_dm;
    std::array<QPointer<TMTypeTransactionForm>, KindSlotCount> m_windows;
};
