#include "DialogScript.h"
#include "MainFormFixture.h"
#include "TestMain.h"

#include "sample/SampleData.h"
#include "ui/DialogPlacer.h"

#include <QScreen>

namespace {
constexpr const char *SampleFiler = "555-0101";
} // namespace

// The program's screens open centred over the main window at the size they show with, inside the screen.
class TestDialogPlacement : public QObject {
    Q_OBJECT

private slots:
    void entryScreensCentredOverTheMainWindow_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("nearTheEdge");
        // The kind entry screen and the pay bill screen are given a place before their layout has run.
        for (const bool edge : {false, true}) {
            const char *where = edge ? ", main window at the screen's edge" : "";
            QTest::addRow("individual contribution%s", where) << "IndividualReceive" << edge;
            QTest::addRow("pay bill%s", where) << "PayBill" << edge;
            QTest::addRow("committee properties%s", where) << "OrganizationInfoMenu" << edge;
        }
    }

    void entryScreensCentredOverTheMainWindow()
    {
        QFETCH(QString, command);
        QFETCH(bool, nearTheEdge);
        MainFormFixture f;
        f.withData([](Tdm &dm) { SampleData(dm).run(QLatin1String(SampleFiler), 400, 42); });
        f.setting(QStringLiteral("General"), QStringLiteral("ShowSplash"), QStringLiteral("0"));
        f.setting(QStringLiteral("General"), QStringLiteral("RestoreWindows"), QStringLiteral("0"));
        f.setting(QStringLiteral("General"), QStringLiteral("LastOrg"), QLatin1String(SampleFiler));
        DialogPlacer placer;
        qApp->installEventFilter(&placer);
        auto form = f.startForm();
        const QRect available = form->screen()->availableGeometry();
        // In the middle of the screen, or with its lower right part past the screen's lower right corner.
        QRect place(QPoint(0, 0), QSize(available.width() * 3 / 4, available.height() * 3 / 4));
        if (nearTheEdge)
            place.moveCenter(available.bottomRight() - QPoint(40, 40));
        else
            place.moveCenter(available.center());
        form->setGeometry(place);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));

        QRect shown;
        QSize laidOut;
        DialogScript script;
        script.then([&](QDialog *dialog) {
            QCoreApplication::processEvents();
            shown = dialog->frameGeometry();
            laidOut = dialog->size();
            dialog->reject();
        });
        form->runCommand(command);
        qApp->removeEventFilter(&placer);
        QCOMPARE(script.unexpected(), 0);
        QVERIFY2(shown.isValid(), "no screen came up");

        const QString where = QStringLiteral("%1 at %2,%3 %4x%5, main window centre %6,%7, screen %8x%9")
                                  .arg(command)
                                  .arg(shown.x())
                                  .arg(shown.y())
                                  .arg(shown.width())
                                  .arg(shown.height())
                                  .arg(form->frameGeometry().center().x())
                                  .arg(form->frameGeometry().center().y())
                                  .arg(available.width())
                                  .arg(available.height());
        // A screen of a few dozen pixels was placed before its layout gave it its size.
        QVERIFY2(laidOut.width() > 200 && laidOut.height() > 100, qPrintable(where));
        // Inside the screen; one wider or taller than the screen starts at its edge.
        QVERIFY2(shown.left() >= available.left() && shown.top() >= available.top(), qPrintable(where));
        const bool fitsAcross = shown.width() <= available.width();
        const bool fitsDown = shown.height() <= available.height();
        QVERIFY2(!fitsAcross || shown.right() <= available.right(), qPrintable(where));
        QVERIFY2(!fitsDown || shown.bottom() <= available.bottom(), qPrintable(where));
        if (!nearTheEdge) {
            const QPoint offset = shown.center() - form->frameGeometry().center();
            QVERIFY2(!fitsAcross || qAbs(offset.x()) <= 2, qPrintable(where));
            QVERIFY2(!fitsDown || qAbs(offset.y()) <= 2, qPrintable(where));
        }
    }
};

QEL_TEST(TestDialogPlacement)
#include "tst_dialogplacement.moc"
