#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

// The files of one filing in the scratch folder: the report PDF, the manifest and the password-protected
// archive that holds both.
namespace FilingPackage {

// What the manifest says about the report.
struct Manifest {
    QString committeeName;
    QString filerId;
    QString email;
    bool customReport = false;
    QString reportName;
    int cycle = 0;
    int period = 0;
    QDate startDate;
    QDate endDate;
};

// Scratch folder + filer ID + "_YYYYMMDDHHNNSS" + "." + extension ("PDF", "INI", "ZIP").
QString fileName(const QString &scratchFolder, const QString &filerId, const QDateTime &stamp,
                 const QString &extension);
// The archive password: upper-case hexadecimal MD5 of the user name followed by the password. Built for each
// filing and never kept.
QString archivePassword(const QString &userName, const QString &password);
// Writes the manifest key by key in the manifest's order; throws QelError, saying why, when the file could not be
// written.
void writeManifest(const QString &path, const Manifest &manifest);
// Packs the files (stored under their own names, without folders) into a new archive, replacing any file of
// that name, each protected with traditional PKWARE encryption. Returns the number of files compressed; throws
// QelError, saying why, on any failure, which leaves no archive behind.
int compress(const QString &archivePath, const QStringList &files, const QString &password);

} // namespace FilingPackage
