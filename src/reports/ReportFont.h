#pragma once

#include <QFont>
#include <QString>

// A font of a page layout as the design names it: Arial at a point size, bold or italic or not. Where Arial is
// not installed, Liberation Sans (metric-compatible) takes its place, so every text keeps its width.
struct ReportFont {
    double points = 10;
    bool bold = false;
    bool italic = false;

    QFont font() const;
    // The family the layouts' "Arial" resolves to on this machine.
    static QString family();

    friend bool operator==(const ReportFont &, const ReportFont &) = default;
};
