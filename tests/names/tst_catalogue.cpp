/*
 * Table-driven checks of the name-type catalogue, the edit masks and the record field rules. Each
 * _data slot builds rows that Qt Test feeds one at a time into the slot of the same name. That
 * slot reads the columns with QFETCH and compares them against NameTypes, EditMask, NameRecord or
 * CommitteeRecord. No slot here opens a database; all of them work on static tables and in-memory
 * records.
 */
#include "TestMain.h"

#include "core/EditMask.h"
#include "names/CommitteeRecord.h"
#include "names/NameRecord.h"
#include "names/NameTypes.h"

#include <QTest>

// The name-type catalogue, the entry masks and the field rules the screens apply.
class TestCatalogue : public QObject {
    Q_OBJECT

private slots:
    // One row per type id from 1 to 11, giving the display name, the export code, the name hint
    // and the titles of the screen sections in order. Types 2 and 7 share the PAC section, and
    // types 10 and 11 share the corporation section.
    void nameTypes_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("typeName");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QStringList>("sections");
        const QString person = QStringLiteral("LAST, FIRST MI");
        const QString committee = QStringLiteral("Committee Name");
        const QString name = QStringLiteral("Name");
        const QStringList pac{QStringLiteral("PAC Info")};
        const QStringList corporation{QStringLiteral("Corporation Commission Info")};
        QTest::newRow("1") << 1 << "Individual"
                           << "I" << person
                           << QStringList{QStringLiteral("Individual Info"), QStringLiteral("Extra Info")};
        QTest::newRow("2") << 2 << "PAC"
                           << "P" << committee << pac;
        QTest::newRow("3") << 3 << "Bank"
                           << "B" << name << QStringList();
        QTest::newRow("4") << 4 << "Vendor"
                           << "V" << name << QStringList();
        QTest::newRow("5") << 5 << "Candidate/Family Member"
                           << "C" << person << QStringList{QStringLiteral("Candidate Info")};
        QTest::newRow("6") << 6 << "Other"
                           << "O" << person << QStringList();
        QTest::newRow("7") << 7 << "Candidate Committee"
                           << "CC" << committee << pac;
        QTest::newRow("8") << 8 << "Party"
                           << "PT" << name << QStringList();
        QTest::newRow("9") << 9 << "Partnership"
                           << "PA" << name << QStringList();
        QTest::newRow("10") << 10 << "Corporation/LLC"
                            << "CO" << name << corporation;
        QTest::newRow("11") << 11 << "Labor Organization"
                            << "LA" << name << corporation;
    }
    // Reads each type three ways, through find, typeName and exportCode, and requires all three to
    // agree with the row.
    void nameTypes()
    {
        QFETCH(int, id);
        QFETCH(QString, typeName);
        QFETCH(QString, code);
        QFETCH(QString, hint);
        QFETCH(QStringList, sections);
        const NameTypeInfo *type = NameTypes::find(id);
        QVERIFY(type);
        QCOMPARE(type->id, id);
        QCOMPARE(NameTypes::typeName(id), typeName);
        QCOMPARE(NameTypes::exportCode(id), code);
        QCOMPARE(type->nameHint, hint);
        QStringList titles;
        for (const NameSection &section : type->sections)
            titles << section.title;
        QCOMPARE(titles, sections);
    }

    // Ids with no catalogue entry. find returns null and the export code falls back to U, but the
    // name differs: -1 gives Name, while 0 and 12 give an empty string.
    void outsideTheCatalogue_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("typeName");
        QTest::newRow("any type") << -1 << "Name";
        QTest::newRow("zero") << 0 << "";
        QTest::newRow("twelve") << 12 << "";
    }
    void outsideTheCatalogue()
    {
        QFETCH(int, id);
        QFETCH(QString, typeName);
        QVERIFY(!NameTypes::find(id));
        QCOMPARE(NameTypes::typeName(id), typeName);
        QCOMPARE(NameTypes::exportCode(id), QStringLiteral("U"));
    }

    // Every field in any section of any catalogue type must be a column NameRecord::setValue
    // accepts. A column it rejects makes setValue return false, and that column name is printed in
    // the failure.
    void sectionFieldsAreNameColumns()
    {
        for (const NameTypeInfo &type : NameTypes::all())
            for (const NameSection &section : type.sections)
                for (const NameSection::Field &field : section.fields) {
                    NameRecord r;
                    QVERIFY2(r.setValue(QLatin1String(field.column), QStringLiteral("1")), field.column);
                }
    }

    // Pairs of screen text and the value storedValue keeps. Name masks keep their punctuation but
    // drop a trailing dash or displayed underscores, so 85001-____ stores 85001. Committee masks
    // strip punctuation, so (602)555-1212 stores 6025551212. Text made only of mask literals
    // stores an empty string.
    void storedValues_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored");
        QTest::newRow("name zip, five digits") << "nameZip"
                                               << "85001-"
                                               << "85001";
        QTest::newRow("name zip, nine digits") << "nameZip"
                                               << "85001-1234"
                                               << "85001-1234";
        QTest::newRow("name zip, displayed blanks") << "nameZip"
                                                    << "85001-____"
                                                    << "85001";
        QTest::newRow("name zip, nothing typed") << "nameZip"
                                                 << "-"
                                                 << "";
        QTest::newRow("name phone") << "namePhone"
                                    << "(602)555-1212"
                                    << "(602)555-1212";
        QTest::newRow("name phone, nothing typed") << "namePhone"
                                                   << "()-"
                                                   << "";
        QTest::newRow("committee zip") << "committeeZip"
                                       << "85001-1234"
                                       << "850011234";
        QTest::newRow("committee zip, five digits") << "committeeZip"
                                                    << "85001-"
                                                    << "85001";
        QTest::newRow("committee phone") << "committeePhone"
                                         << "(602)555-1212"
                                         << "6025551212";
        QTest::newRow("filer ID") << "filerId"
                                  << "123-4567"
                                  << "123-4567";
        QTest::newRow("filer ID, nothing typed") << "filerId"
                                                 << "   -    "
                                                 << "";
    }
    void storedValues()
    {
        QFETCH(QString, mask);
        QFETCH(QString, text);
        QFETCH(QString, stored);
        // Maps each mask name to its EditMask instance; any name not listed falls through to
        // filerId.
        const EditMask *m = mask == QLatin1String("nameZip")          ? &EditMask::nameZip()
                            : mask == QLatin1String("namePhone")      ? &EditMask::namePhone()
                            : mask == QLatin1String("committeeZip")   ? &EditMask::committeeZip()
                            : mask == QLatin1String("committeePhone") ? &EditMask::committeePhone()
                                                                      : &EditMask::filerId();
        QCOMPARE(m->storedValue(text), stored);
    }

    // kept is the value expected back from the record. The lower-case city row also checks that
    // the column lookup ignores case.
    void upperCaseFields_data()
    {
        QTest::addColumn<bool>("committee");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("kept");
        QTest::newRow("name NAME") << false << "NAME"
                                   << "SMITH, JOHN";
        QTest::newRow("name CITY") << false << "city"
                                   << "VERDE";
        QTest::newRow("name PACID") << false << "PACID"
                                    << "C-12";
        QTest::newRow("name FAXPHONE") << false << "FAXPHONE"
                                       << "FAX X1";
        QTest::newRow("name EMAIL as typed") << false << "EMAIL"
                                             << "smith, john";
        QTest::newRow("name USER1 as typed") << false << "USER1"
                                             << "smith, john";
        QTest::newRow("committee NAME") << true << "NAME"
                                        << "SMITH, JOHN";
        QTest::newRow("committee MAILCITY") << true << "MAILCITY"
                                            << "VERDE";
        QTest::newRow("committee CANDPARTY") << true << "CANDPARTY"
                                             << "GREEN";
        QTest::newRow("committee EMAIL as typed") << true << "EMAIL"
                                                  << "smith, john";
    }
    void upperCaseFields()
    {
        QFETCH(bool, committee);
        QFETCH(QString, column);
        QFETCH(QString, kept);
        // Rows other than the smith, john marker are typed in lower case and must come back
        // upper-cased, e.g. verde is typed and VERDE is expected. Marker rows such as EMAIL and
        // USER1 are typed as-is and must stay unchanged.
        const QString typed = kept == QLatin1String("smith, john") ? kept : kept.toLower();
        QVariant value;
        if (committee) {
            CommitteeRecord r;
            QVERIFY(r.setValue(column, typed));
            value = r.value(column);
        } else {
            NameRecord r;
            QVERIFY(r.setValue(column, typed));
            value = r.value(column);
        }
        QCOMPARE(value.toString(), kept);
    }

    // CANDYEAR is a number column fed text. 2018 parses into the optional int, an empty string
    // clears it so value() is invalid, and an unknown column makes setValue return false.
    void numberFieldsTakeTypedText()
    {
        CommitteeRecord r;
        QVERIFY(r.setValue(QStringLiteral("CANDYEAR"), QStringLiteral("2018")));
        QCOMPARE(r.candYear, std::optional<int>(2018));
        QVERIFY(r.setValue(QStringLiteral("CANDYEAR"), QString()));
        QVERIFY(!r.candYear);
        QVERIFY(!r.value(QStringLiteral("CANDYEAR")).isValid());
        QVERIFY(!r.setValue(QStringLiteral("NOSUCHCOLUMN"), 1));
    }

    // withDefaults sets the flag columns to F or N and all seven state columns to VD. It leaves
    // the filer ID empty and the committee type unset.
    void committeeDefaults()
    {
        const CommitteeRecord r = CommitteeRecord::withDefaults();
        QCOMPARE(r.outOfState, QStringLiteral("F"));
        QCOMPARE(r.candIncumbant, QStringLiteral("F"));
        QCOMPARE(r.reallocationFlag, QStringLiteral("N"));
        for (const char *column :
             {"STATE", "MAILSTATE", "SPONSORSTATE", "CHSTATE", "TRSTATE", "CANDSTATE", "DESIGNEESTATE"})
            QCOMPARE(r.value(QLatin1String(column)).toString(), QStringLiteral("VD"));
        QVERIFY(r.filerId.isEmpty());
        QVERIFY(!r.committeeTypeId);
    }

    // isOutOfState treats T or Y as true and F, N or empty as false. The setters write different
    // letters, though: setOutOfState writes Y or N, while setCandIncumbant writes T or F.
    void committeeFlags()
    {
        CommitteeRecord r;
        for (const char *yes : {"T", "Y"}) {
            r.outOfState = QLatin1String(yes);
            QVERIFY(r.isOutOfState());
        }
        for (const char *no : {"F", "N", ""}) {
            r.outOfState = QLatin1String(no);
            QVERIFY(!r.isOutOfState());
        }
        r.setOutOfState(true);
        QCOMPARE(r.outOfState, QStringLiteral("Y"));
        r.setOutOfState(false);
        QCOMPARE(r.outOfState, QStringLiteral("N"));
        r.setCandIncumbant(true);
        QCOMPARE(r.candIncumbant, QStringLiteral("T"));
        r.setCandIncumbant(false);
        QCOMPARE(r.candIncumbant, QStringLiteral("F"));
    }

    // Sample columns mapped to the committee editor page they belong to. SPONSORZIP and OUTOFSTATE
    // fall on Continued rather than Committee.
    void pages_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("page");
        QTest::newRow("FILERID") << "FILERID" << int(CommitteeRecord::Page::Committee);
        QTest::newRow("CITY") << "CITY" << int(CommitteeRecord::Page::Committee);
        QTest::newRow("MAILZIP") << "MAILZIP" << int(CommitteeRecord::Page::Committee);
        QTest::newRow("SPONSORZIP") << "SPONSORZIP" << int(CommitteeRecord::Page::Continued);
        QTest::newRow("OUTOFSTATE") << "OUTOFSTATE" << int(CommitteeRecord::Page::Continued);
        QTest::newRow("CHNAME") << "CHNAME" << int(CommitteeRecord::Page::Chairman);
        QTest::newRow("TRNAME") << "TRNAME" << int(CommitteeRecord::Page::Treasurer);
        QTest::newRow("CANDYEAR") << "CANDYEAR" << int(CommitteeRecord::Page::Candidate);
        QTest::newRow("DESIGNEEZIP") << "DESIGNEEZIP" << int(CommitteeRecord::Page::Designee);
    }
    void pages()
    {
        QFETCH(QString, column);
        QFETCH(int, page);
        QCOMPARE(int(CommitteeRecord::pageOf(column)), page);
    }
};

QEL_TEST(TestCatalogue)
#include "tst_catalogue.moc"
