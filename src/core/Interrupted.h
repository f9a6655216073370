#pragma once

#include "QelError.h"

// Thrown by a long job at its next row once the system has asked the program to end (see ShutdownSignals); the
// job's transaction guard rolls back what it wrote.
class Interrupted : public QelError {
public:
    explicit Interrupted(int signalNumber) : QelError(QStringLiteral("Interrupted")), m_signalNumber(signalNumber) {}
    int signalNumber() const { return m_signalNumber; }

private:
    int m_signalNumber;
};
