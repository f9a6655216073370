#pragma once

#include <QDateTime>

// Source of the current local time; tests substitute a controllable one.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }

    // The real clock of the machine.
    static const Clock &system();
};
