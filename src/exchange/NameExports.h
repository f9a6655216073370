#pragma once

#include "ExportCriteria.h"

#include <QString>
#include <QStringList>
#include <functional>

class Tdm;

// The three tab-delimited exports of the current committee's names: every name, the contributors of the
// current cycle with their net total and last date, and the contributors filtered and sorted by the user.
// The write* functions throw QelError; the export* functions ask for the file, show the progress and the
// closing message, and return whether the file was written.
class NameExports {
public:
    enum class Kind { Names, Contributors, Filtered };

    static const QString DialogCaption;
    static const QString FileFilter;
    static const QString StatusCaption;
    static const QString SuccessText;
    static const QString NamesErrorText;
    static const QString CombinedErrorText;
    static const QString NamesFileName;
    static const QString ContributorsFileName;

    static const QStringList NamesColumns;
    static const QStringList ContributorsColumns;
    static const QStringList FilteredColumns;
    static const QStringList SortFields;

    explicit NameExports(Tdm &dm) : m_dm(dm) {}

    bool exportNames();
    bool exportContributors();
    bool exportFiltered(const ExportCriteria &criteria);

    // Each returns the number of rows written.
    int writeNames(const QString &fileName);
    int writeContributors(const QString &fileName);
    int writeFiltered(const QString &fileName, const ExportCriteria &criteria);

    // The message of a failed export, with the reason.
    static QString failureText(Kind kind, const QString &reason);

    // Empty when the criteria can be used; otherwise the message, and in `field` the criterion at fault
    // ("minimum", "maximum", "sort").
    static QString checkCriteria(const ExportCriteria &criteria, QString *field = nullptr);

    // The grouped query of the contributors export: per name of the committee with a contribution or a
    // refund of one in [:BEGINDATE, :ENDDATE), the name's columns, RECEIVED, REFUNDED and LASTDATE.
    static QString contributorsQuery();

private:
    // Asks for the file (offering the export's own name in the folder of the last export), writes it and
    // reports; on success remembers the file in ExportFile.
    bool exportToChosenFile(Kind kind, const std::function<void(const QString &)> &write);
    // Writes with the status window captioned StatusCaption; a failure is logged and shown. True when written.
    bool writeReported(Kind kind, const QString &fileName, const std::function<void(const QString &)> &write);

    Tdm &m_dm;
};
