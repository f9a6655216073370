/*
 * Tests the shared dialogs by finding their child widgets by object name, then clicking, typing
 * and reading labels, and by checking what each dialog writes back into TOptData, the settings
 * file or the temporary folder. The helpers in the anonymous namespace do the lookups. A missing
 * label reads as a marker text, so the comparison fails and shows it. A missing control of any
 * other type ends the run at once. Each test builds its own options, data module or temporary
 * folder, so no test depends on another's state. The desktop prompt tests find the status window
 * among the application's top-level widgets instead of holding a pointer to it.
 */
#include "ScriptedPrompts.h"
#include "TestMain.h"

#include "core/IniFile.h"
#include "core/TOptData.h"
#include "core/TextUtils.h"
#include "program/Tdm.h"
#include "ui/DesktopPrompts.h"
#include "ui/TDbErrorBrowserForm.h"
#include "ui/TOptionForm.h"
#include "ui/TReadMeForm.h"
#include "ui/TSplashForm.h"
#include "ui/TStatusDialog.h"
#include "ui/TStatusForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Returns the text of the QLabel with this object name, or the marker "<missing>" when there is
// none, so that a QCOMPARE fails and prints the marker instead of dereferencing null.
QString labelText(const QWidget &form, const char *name)
{
    const auto *label = form.findChild<QLabel *>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<missing>");
}

// True only when the label exists and is not explicitly hidden. isHidden, unlike isVisible, does
// not depend on whether the window has been shown, so it also works on forms that were never
// shown.
bool labelShown(const QWidget &form, const char *name)
{
    const auto *label = form.findChild<QLabel *>(QLatin1String(name));
    return label && !label->isHidden();
}

// findChild searches all descendants, not just direct children. A missing control calls qFatal,
// which ends the whole test process, not only the current test, so renaming an object name stops
// every later test too.
template <typename T> T *child(const QWidget &form, const char *name)
{
    T *found = form.findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no child %s", name);
    return found;
}
} // namespace

// The shared dialogs: splash and About box, notice, Preferences, database error browser, progress windows.
class TestDialogs : public QObject {
    Q_OBJECT

private slots:
    // The program folder is a new, empty temporary directory, so the splash finds no picture. It
    // must come up at its fixed 400x266 size, frameless and on top, with the version line built
    // from TextUtils::releaseText.
    void splashLines()
    {
        QTemporaryDir program;
        TOptData options;
        TSplashForm splash(options, program.path());
        QCOMPARE(splash.size(), QSize(400, 266));
        QVERIFY(splash.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(splash.windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(labelText(splash, "VersionLabel"), QStringLiteral("Version ") + TextUtils::releaseText());
        QVERIFY(labelText(splash, "VersionLabel").contains(QStringLiteral(" Rel ")));
        QCOMPARE(labelText(splash, "EditionLabel"), options.jurisdictionName());
        QCOMPARE(labelText(splash, "MakerLabel"), QStringLiteral("Developed by Brenmoor"));
        QVERIFY(!splash.hasPicture());
    }

    void splashAndAboutModes()
    {
        QTemporaryDir program;
        TOptData options;
        // The splash starts in loading mode, with the loading line shown and OK hidden.
        // setAboutMode(true) swaps the two, and clicking OK then accepts the dialog exactly once.
        TSplashForm splash(options, program.path());
        splash.show();
        QVERIFY(labelShown(splash, "LoadingLabel"));
        QCOMPARE(labelText(splash, "LoadingLabel"), QStringLiteral("Loading ... Please Wait"));
        QVERIFY(child<QPushButton>(splash, "OKButton")->isHidden());

        splash.setAboutMode(true);
        QVERIFY(!labelShown(splash, "LoadingLabel"));
        auto *ok = child<QPushButton>(splash, "OKButton");
        QVERIFY(!ok->isHidden());
        QSignalSpy accepted(&splash, &QDialog::accepted);
        QTest::mouseClick(ok, Qt::LeftButton);
        QCOMPARE(accepted.count(), 1);
    }

    void proxyLineOnAltP_data()
    {
        QTest::addColumn<bool>("inUse");
        QTest::addColumn<QString>("text");
        QTest::newRow("no proxy") << false << "Not using Proxy";
        QTest::newRow("proxy") << true << "Using proxy";
    }

    // The proxy line stays hidden until Alt+P. A plain P proves that the modifier is required. The
    // line's text then follows the proxy setting given to TOptData before the splash is built.
    void proxyLineOnAltP()
    {
        QFETCH(bool, inUse);
        QFETCH(QString, text);
        QTemporaryDir program;
        TOptData options;
        options.setProxyInUse(inUse);
        TSplashForm splash(options, program.path());
        splash.show();
        QVERIFY(!labelShown(splash, "ProxyLabel"));
        QTest::keyClick(&splash, Qt::Key_P);
        QVERIFY2(!labelShown(splash, "ProxyLabel"), "P alone does nothing");
        QTest::keyClick(&splash, Qt::Key_P, Qt::AltModifier);
        QVERIFY(labelShown(splash, "ProxyLabel"));
        QCOMPARE(labelText(splash, "ProxyLabel"), text);
    }

    // A solid picture, saved as zosplash_full.bmp in the program folder at the splash's own size,
    // is picked up when the splash is built. grab() renders the window off screen, so the pixel
    // can be sampled without showing it.
    void splashPictureFromTheProgramFolder()
    {
        QTemporaryDir program;
        QImage picture(400, 266, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        QVERIFY(picture.save(program.filePath(QStringLiteral("zosplash_full.bmp")), "BMP"));
        TOptData options;
        TSplashForm splash(options, program.path());
        QVERIFY(splash.hasPicture());
        // The picture fills the window behind the lines.
        const QImage shown = splash.grab().toImage();
        QCOMPARE(shown.pixelColor(200, 20), QColor(Qt::darkGreen));
    }

    void noticeCloseWritesShowNoticeAtOnce_data()
    {
        QTest::addColumn<bool>("dontShowAgain");
        QTest::addColumn<QString>("stored");
        QTest::newRow("don't show again") << true << "0";
        QTest::newRow("show again") << false << "1";
    }

    // The option starts opposite to the value the checkbox will give it, so the final check proves
    // that Close changed it. The RTF notice has two paragraphs and must read back as two plain
    // lines. Close must also write ShowNotice into the settings file at once, as "0" or "1".
    void noticeCloseWritesShowNoticeAtOnce()
    {
        QFETCH(bool, dontShowAgain);
        QFETCH(QString, stored);
        QTemporaryDir dir;
        const QString settings = dir.filePath(QStringLiteral("Zo2017VD.ini"));
        const QString notice = dir.filePath(QStringLiteral("Notice.rtf"));
        {
            QFile file(notice);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Line one\\par Line two\\par}");
        }
        TOptData options;
        options.setShowNotice(dontShowAgain);
        // QPointer clears itself when the form is deleted. This is how the test sees that the form
        // frees itself after Close without holding a dangling raw pointer.
        QPointer<TReadMeForm> form = new TReadMeForm(options, settings);
        form->loadFile(notice);
        form->show();
        QCOMPARE(form->windowTitle(), QStringLiteral("ReadMeForm"));
        QCOMPARE(form->text(), QStringLiteral("Line one\nLine two"));
        QVERIFY(child<QCheckBox>(*form, "DontShowAgainCB")->text() == QStringLiteral("Don't Show Again"));
        child<QCheckBox>(*form, "DontShowAgainCB")->setChecked(dontShowAgain);
        QTest::mouseClick(child<QPushButton>(*form, "CloseButton"), Qt::LeftButton);
        QCOMPARE(options.showNotice(), !dontShowAgain);
        QCOMPARE(IniFile(settings).readString(QStringLiteral("General"), QStringLiteral("ShowNotice")), stored);
        // Deletion through deleteLater only happens when the posted DeferredDelete events run, so
        // they are flushed here before the pointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY2(form.isNull(), "the window is released");
    }

    // The printer list comes from the injected catalog, so the combo holds the default entry plus
    // two printers, three in all. ShowBalancesInLedger is never set here, so its checked state is
    // TOptData's default.
    void preferencesShowTheCurrentValues()
    {
        ScriptedPrompts prompts;
        Tdm dm(prompts);
        dm.setPrinterCatalog([] { return QStringList{"Laser", "Inkjet"}; });
        TOptData &options = dm.options();
        options.setShowStatusBar(false);
        options.setDisablePeriodCheck(true);
        options.setPrinter(QStringLiteral("Inkjet"));
        options.setFilingUrl(QStringLiteral("http://file.example:8887"));
        TOptionForm form(dm);
        QCOMPARE(form.windowTitle(), QStringLiteral("Preferences"));
        QStringList pages;
        for (int i = 0; i < form.pages()->count(); ++i)
            pages << form.pages()->tabText(i);
        QCOMPARE(pages, (QStringList{"&General", "&Printers", "&Startup", "&Warnings", "Internet"}));
        QCOMPARE(form.pages()->currentIndex(), 0);
        QVERIFY(!child<QCheckBox>(form, "StatusInfo")->isChecked());
        QCOMPARE(child<QCheckBox>(form, "StatusInfo")->text(), QStringLiteral("Show St&atus Bar"));
        QVERIFY(child<QCheckBox>(form, "ShowBalancesInLedger")->isChecked());
        QVERIFY(child<QCheckBox>(form, "cbDisablePeriodCheck")->isChecked());
        QVERIFY(!child<QCheckBox>(form, "DisableLimitWarning")->isChecked());
        QCOMPARE(child<QLineEdit>(form, "FilingURLEdit")->text(), QStringLiteral("http://file.example:8887"));
        auto *printer = child<QComboBox>(form, "PrinterComboBox");
        QVERIFY(printer->isEnabled());
        QCOMPARE(printer->count(), 3);
        QCOMPARE(printer->itemText(0), QStringLiteral("<Default Printer>"));
        QCOMPARE(printer->currentText(), QStringLiteral("Inkjet"));
    }

    // Each listed checkbox is flipped away from its starting value. After OK, every option must
    // read as the inverse of its default, the URL must be the typed text, and index 0 must store
    // an empty printer name. Each spy must fire exactly once, so OK notifies each changed option
    // once and not once per control.
    void preferencesOkCopiesEveryControl()
    {
        ScriptedPrompts prompts;
        Tdm dm(prompts);
        dm.setPrinterCatalog([] { return QStringList{"Laser", "Inkjet"}; });
        TOptData &options = dm.options();
        options.setPrinter(QStringLiteral("Laser"));
        QSignalSpy statusBar(&options, &TOptData::showStatusBarChanged);
        QSignalSpy balances(&options, &TOptData::showBalancesInLedgerChanged);
        TOptionForm form(dm);
        form.show();
        // Every box flipped.
        for (const char *name :
             {"StatusInfo", "ShowBalancesInLedger", "ShowBalancesInAccounts", "SoundsCB", "ShowSplash",
              "RestoreWindows", "DisableLimitWarning", "cbDisablePeriodCheck", "DisableLimitViolationsCheckbox"})
            child<QCheckBox>(form, name)->toggle();
        child<QLineEdit>(form, "FilingURLEdit")->setText(QStringLiteral("file.example/"));
        child<QComboBox>(form, "PrinterComboBox")->setCurrentIndex(0);
        QTest::mouseClick(child<QDialogButtonBox>(form, "Buttons")->button(QDialogButtonBox::Ok), Qt::LeftButton);

        QCOMPARE(form.result(), int(QDialog::Accepted));
        QVERIFY(!options.showStatusBar());
        QVERIFY(!options.showBalancesInLedger());
        QVERIFY(!options.showBalancesInAccounts());
        QVERIFY(!options.sounds());
        QVERIFY(!options.showSplash());
        QVERIFY(!options.restoreWindows());
        QVERIFY(options.disableOverlimitWarning());
        QVERIFY(options.disablePeriodCheck());
        QVERIFY(options.disableLimitViolationsCheck());
        QCOMPARE(options.filingUrl(), QStringLiteral("file.example/"));
        QVERIFY2(options.printer().isEmpty(), "the first entry selects the desktop default");
        QCOMPARE(statusBar.count(), 1);
        QCOMPARE(balances.count(), 1);
    }

    // No printer is stored, so the combo starts on the default entry. Index 1 is "Laser", the
    // first catalog name, which shows that catalog order is kept after the default entry. accept()
    // is called directly instead of clicking a button.
    void preferencesPicksAPrinter()
    {
        ScriptedPrompts prompts;
        Tdm dm(prompts);
        dm.setPrinterCatalog([] { return QStringList{"Laser", "Inkjet"}; });
        TOptionForm form(dm);
        QCOMPARE(child<QComboBox>(form, "PrinterComboBox")->currentIndex(), 0);
        child<QComboBox>(form, "PrinterComboBox")->setCurrentIndex(1);
        form.accept();
        QCOMPARE(dm.options().printer(), QStringLiteral("Laser"));
    }

    // Without a catalog, the combo holds only the default entry and is disabled. Accepting must
    // then leave the stored printer "Gone" alone rather than clear it.
    void preferencesWithoutPrinters()
    {
        ScriptedPrompts prompts;
        Tdm dm(prompts);
        dm.options().setPrinter(QStringLiteral("Gone"));
        TOptionForm form(dm);
        auto *printer = child<QComboBox>(form, "PrinterComboBox");
        QVERIFY(!printer->isEnabled());
        QCOMPARE(printer->count(), 1);
        form.accept();
        QCOMPARE(dm.options().printer(), QStringLiteral("Gone"));
    }

    // The controls are changed and the form is then cancelled. No option may change and no change
    // signal may fire, so the form must copy its values to the options only on OK.
    void preferencesCancelChangesNothing()
    {
        ScriptedPrompts prompts;
        Tdm dm(prompts);
        const QString url = dm.options().filingUrl();
        QSignalSpy statusBar(&dm.options(), &TOptData::showStatusBarChanged);
        TOptionForm form(dm);
        form.show();
        child<QCheckBox>(form, "StatusInfo")->toggle();
        child<QCheckBox>(form, "ShowSplash")->toggle();
        child<QLineEdit>(form, "FilingURLEdit")->setText(QStringLiteral("elsewhere"));
        QTest::mouseClick(child<QDialogButtonBox>(form, "Buttons")->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        QCOMPARE(form.result(), int(QDialog::Rejected));
        QVERIFY(dm.options().showStatusBar());
        QVERIFY(dm.options().showSplash());
        QCOMPARE(dm.options().filingUrl(), url);
        QCOMPARE(statusBar.count(), 0);
    }

    // Each entry is a message and four numbers. CodeLabel lists the numbers in their given order,
    // separated by semicolons. next() and previous() stop at the last and first entry, and Next
    // and Prev turn disabled at those ends. Quit finishes the dialog once.
    void errorBrowserWalksThroughTheParts()
    {
        TDbErrorBrowserForm form({{QStringLiteral("lock conflict"), 1, 335544345, 0, -901},
                                  {QStringLiteral("deadlock"), 1, 335544336, 2, -913},
                                  {QStringLiteral("update conflicts"), 3, 335544878, 0, -901}});
        QCOMPARE(form.windowTitle(), QStringLiteral("Database Error Browser"));
        QCOMPARE(labelText(form, "HeadingLabel"), QStringLiteral("Database Manager error(s) have occurred"));
        QCOMPARE(labelText(form, "PositionLabel"), QStringLiteral("Error 1 of 3"));
        QCOMPARE(labelText(form, "MessageLabel"), QStringLiteral("lock conflict"));
        QCOMPARE(labelText(form, "CodeLabel"), QStringLiteral("Code( 1; 335544345; 0; -901)"));
        auto *next = child<QPushButton>(form, "NextButton");
        auto *prev = child<QPushButton>(form, "PrevButton");
        QVERIFY(next->isDefault());
        QVERIFY(!prev->isEnabled());

        form.next();
        QCOMPARE(labelText(form, "PositionLabel"), QStringLiteral("Error 2 of 3"));
        QCOMPARE(labelText(form, "CodeLabel"), QStringLiteral("Code( 1; 335544336; 2; -913)"));
        form.next();
        form.next(); // stops at the last
        QCOMPARE(form.index(), 2);
        QCOMPARE(labelText(form, "MessageLabel"), QStringLiteral("update conflicts"));
        QVERIFY(!next->isEnabled());
        form.previous();
        form.previous();
        form.previous(); // stops at the first
        QCOMPARE(form.index(), 0);

        QSignalSpy closed(&form, &QDialog::finished);
        QTest::mouseClick(child<QPushButton>(form, "QuitButton"), Qt::LeftButton);
        QCOMPARE(closed.count(), 1);
    }

    // The status window has no close button and stays on top. It starts with an empty message at
    // 0%. setPosition keeps the value within 0 to 100: 150 shows as 100% and -3 is stored as 0.
    void statusFormShowsThePosition()
    {
        TStatusForm form;
        QCOMPARE(form.windowTitle(), QStringLiteral("Status"));
        QVERIFY(!(form.windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(form.windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(form.message().isEmpty());
        QCOMPARE(form.percentText(), QStringLiteral("0%"));
        form.setMessage(QStringLiteral("Backing up names"));
        form.setPosition(42);
        QCOMPARE(form.message(), QStringLiteral("Backing up names"));
        QCOMPARE(form.percentText(), QStringLiteral("42%"));
        QCOMPARE(child<QProgressBar>(form, "ProgressBar")->value(), 42);
        form.setPosition(150);
        QCOMPARE(form.percentText(), QStringLiteral("100%"));
        form.setPosition(-3);
        QCOMPARE(form.position(), 0);
    }

    // progress() takes a message, a count and a total. 25 of 50 is 50% and the second call, 30 of
    // 50, gives 60%. Both calls share one status window. After hideProgress the window is no
    // longer among the top-level widgets, which list hidden windows too, so it is destroyed and
    // not merely hidden.
    void desktopProgressUsesTheStatusWindow()
    {
        DesktopPrompts prompts;
        const auto statusWindows = [] {
            QList<TStatusForm *> found;
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (auto *form = qobject_cast<TStatusForm *>(widget))
                    found << form;
            return found;
        };
        prompts.progress(QStringLiteral("Exporting names"), 25, 50);
        prompts.progress(QStringLiteral("Exporting names"), 30, 50);
        QCOMPARE(statusWindows().size(), 1);
        TStatusForm *form = statusWindows().first();
        QVERIFY(form->isVisible());
        QCOMPARE(form->message(), QStringLiteral("Exporting names"));
        QCOMPARE(form->percentText(), QStringLiteral("60%"));
        QVERIFY(!prompts.cancelled());
        prompts.hideProgress();
        QVERIFY(statusWindows().isEmpty());
    }

    // A job names its status window until the window is hidden; without a caption the window reads "Status".
    void desktopProgressCaption()
    {
        // Setting the caption while the window is up retitles the live window. hideProgress also
        // drops the caption, so the next progress window falls back to "Status".
        DesktopPrompts prompts;
        const auto caption = [] {
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (auto *form = qobject_cast<TStatusForm *>(widget))
                    return form->windowTitle();
            return QString();
        };
        prompts.setProgressCaption(QStringLiteral("Restoring data"));
        prompts.progress(QStringLiteral("File Processing Progress"), 10, 100);
        QCOMPARE(caption(), QStringLiteral("Restoring data"));
        prompts.setProgressCaption(QStringLiteral("Backing up Zevavodi Devizuz Data"));
        QCOMPARE(caption(), QStringLiteral("Backing up Zevavodi Devizuz Data"));
        prompts.hideProgress();
        prompts.progress(QStringLiteral("Working"), 10, 100);
        QCOMPARE(caption(), QStringLiteral("Status"));
        prompts.hideProgress();
    }

    // TEMP is pointed at a temporary folder only while DesktopPrompts is built and twoTones runs,
    // and restored before the check, so later tests see the old value. The tones must come from a
    // qel/confirm.wav written under that folder, and the file must start with the RIFF header.
    void confirmationTonesGoThroughASoundFile()
    {
        QTemporaryDir temp;
        const QByteArray oldTemp = qgetenv("TEMP");
        qputenv("TEMP", QFile::encodeName(temp.path()));
        DesktopPrompts prompts;
        prompts.twoTones();
        qputenv("TEMP", oldTemp);
        QFile sound(temp.filePath(QStringLiteral("qel/confirm.wav")));
        QVERIFY(sound.open(QIODevice::ReadOnly));
        QCOMPARE(sound.read(4), QByteArray("RIFF"));
    }

    // Both the Cancel button and Escape call the handler, and neither closes the dialog. The count
    // reaching 2 shows that Escape also goes through the handler.
    void reportStatusCancelCallsTheHandler()
    {
        TStatusDialog dialog;
        int cancels = 0;
        dialog.setCancelHandler([&cancels] { ++cancels; });
        dialog.setStatus(QStringLiteral("Generating Schedule A-1"));
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Report Status"));
        QCOMPARE(dialog.status(), QStringLiteral("Generating Schedule A-1"));
        auto *cancel = child<QPushButton>(dialog, "CancelButton");
        QVERIFY(cancel->isDefault());
        QTest::mouseClick(cancel, Qt::LeftButton);
        QCOMPARE(cancels, 1);
        QVERIFY2(dialog.isVisible(), "the report closes it, not the button");
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QCOMPARE(cancels, 2);
    }
};

QEL_TEST(TestDialogs)
#include "tst_dialogs.moc"
