/*
 * Turns a TQelReport into pages. A producer is a callback that sets data views on a PageRenderer
 * and asks it for fixed pages or listings; print and writePdf run a producer against a painter
 * canvas or a PDF canvas. Three RowSource adapters let listings walk the schedule reader, the
 * register model and the account-list model, each through a single ReportRecord reused for every
 * row. pageProducer covers the whole filing, while namedReport maps a design name to its own
 * producer. saveAsPdf wraps writePdf and shows any error through the program's prompts.
 */
#include "ReportPrinter.h"

#include "PainterCanvas.h"
#include "PdfCanvas.h"
#include "PdfWriter.h"
#include "ReportDesign.h"
#include "TQelReport.h"

#include "core/AtomicFile.h"
#include "core/Interrupted.h"
#include "core/Prompts.h"
#include "core/QelError.h"
#include "core/TextUtils.h"
#include "ledger/AccountsListModel.h"
#include "ledger/RegisterModel.h"
#include "program/Tdm.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

namespace {
// The current schedule's rows through the schedule reader, whose running total the report publishes (SumTotal).
class ScheduleRows : public RowSource {
public:
    explicit ScheduleRows(ScheduleReader &reader) : m_reader(reader) {}
    void first() override { m_reader.first(); }
    bool atEnd() override { return m_reader.endOfRows(); }
    const ReportRecord &row() override { return m_reader.getRow(); }
    void next() override { m_reader.next(); }

private:
    ScheduleReader &m_reader;
};

// The register's visible rows as the listing reads them (dvRegister). The credit column holds the amounts of
// rows into the account, the debit column those out of it.
class RegisterRows : public RowSource {
public:
    // The field order matters: row() fills the record by position 0 to 7 in exactly this order.
    explicit RegisterRows(const RegisterModel &model)
        : m_model(model), m_record(QStringList{QStringLiteral("TRANSDATE"), QStringLiteral("REFNO"),
                                               QStringLiteral("Name"), QStringLiteral("AccountName"),
                                               QStringLiteral("TransMemo"), QStringLiteral("CreditAmount"),
                                               QStringLiteral("DebitAmount"), QStringLiteral("Balance")})
    {
    }
    void first() override { m_position = 0; }
    bool atEnd() override { return m_position >= m_model.rows().size(); }
    // The same record is refilled on each call, so a reference returned earlier shows the values
    // of the latest row read.
    const ReportRecord &row() override
    {
        const RegisterModel::Row &row = m_model.rows().at(m_position);
        // A row shows its increase if it has one, otherwise its decrease, otherwise an empty
        // Currency.
        const QVariant amount = QVariant::fromValue(row.increase   ? *row.increase
                                                    : row.decrease ? *row.decrease
                                                                   : Currency());
        // When the row's destination is the listed account, the amount goes to CreditAmount (5)
        // and DebitAmount stays null; otherwise it is the other way round.
        const bool into = row.destination == m_model.accountId();
        m_record.setValue(qsizetype(0), row.date);
        m_record.setValue(1, row.refNo);
        m_record.setValue(2, row.name);
        m_record.setValue(3, row.otherAccount);
        m_record.setValue(4, row.memo);
        m_record.setValue(5, into ? amount : QVariant());
        m_record.setValue(6, into ? QVariant() : amount);
        m_record.setValue(7, QVariant::fromValue(row.balance));
        return m_record;
    }
    void next() override { ++m_position; }

private:
    const RegisterModel &m_model;
    ReportRecord m_record;
    qsizetype m_position = 0;
};

// The account list's rows (dvAccounts).
class AccountRows : public RowSource {
public:
    explicit AccountRows(const AccountsListModel &model)
        : m_model(model), m_record(QStringList{QStringLiteral("AccountId"), QStringLiteral("AccountName"),
                                               QStringLiteral("AccountType"), QStringLiteral("Balance")})
    {
    }
    void first() override { m_position = 0; }
    bool atEnd() override { return m_position >= m_model.rows().size(); }
    const ReportRecord &row() override
    {
        const AccountsListModel::Row &row = m_model.rows().at(m_position);
        // The account id is listed as its account-number text, not as the raw integer.
        m_record.setValue(qsizetype(0), AccountsListModel::accountNumberText(row.accountId));
        m_record.setValue(1, row.name);
        m_record.setValue(2, row.type);
        // An account with no balance lists a null Balance, not a zero.
        m_record.setValue(3, row.balance ? QVariant::fromValue(*row.balance) : QVariant());
        return m_record;
    }
    void next() override { ++m_position; }

private:
    const AccountsListModel &m_model;
    ReportRecord m_record;
    qsizetype m_position = 0;
};

// The view name that pageProducer and every named report set to the committee record.
const QString dvOrg = QStringLiteral("dvOrg");
} // namespace

ReportPrinter::ReportPrinter(TQelReport &report) : m_report(report) {}

ReportPrinter::~ReportPrinter() = default;

// The parameter lookup holds the report's address, so the renderer must not outlive the report.
// The time stamp comes from the program's clock, which is the same clock writePdf uses for the
// creation date.
PageRenderer ReportPrinter::renderer()
{
    TQelReport *report = &m_report;
    return PageRenderer([report](const QString &name) { return report->parameter(name); }, m_report.dm().clock().now());
}

QString ReportPrinter::statementReportName() const
{
    return m_report.isIndependentExpenditure() ? QStringLiteral("IndExpRegistration")
                                               : QStringLiteral("StatementOfOrganization");
}

PageRenderer::Producer ReportPrinter::pageProducer()
{
    // Both passes of the renderer, and every output made with this producer, read one snapshot; each schedule's
    // rows are read once, by the first pass that needs them, and the later ones read what the report kept.
    auto read = std::make_shared<ScheduleReader::LongRead>(m_report.schedules());
    // The shared pointer keeps the long read open for as long as any copy of the producer exists.
    return [this, read](PageRenderer &renderer) {
        TQelReport &report = m_report;
        renderer.setView(dvOrg, report.committee());
        renderer.setView(QStringLiteral("dvReportData"), report.summaryData());
        const QList<ReportRecord> schedules = report.reportSchedules();
        if (report.isIndependentExpenditure()) {
            renderer.page(ReportDesign::indExpReport());
        } else {
            renderer.page(ReportDesign::summaryPage1());
            renderer.page(ReportDesign::summaryPage2());
        }
        for (const ReportRecord &entry : schedules) {
            // Schedules with no rows get no pages at all. The ones that remain are drawn in the
            // schedule list's order.
            if (report.schedules().scheduleHasRows(entry.integer(QStringLiteral("Def"))))
                produceSchedule(renderer, entry);
        }
    };
}

void ReportPrinter::produceSchedule(PageRenderer &renderer, const ReportRecord &entry)
{
    renderer.setView(QStringLiteral("dvSchedules"), entry);
    // The layout is chosen from the reader's current item, while the column count comes from the
    // list entry. For example, a non-F3 entry with NumColumns 4 gets the four-column schedule
    // layout.
    const PageLayout layout = m_report.schedules().currentItem().name == TReportSetup::F3
                                  ? ReportDesign::scheduleF3Report()
                                  : ReportDesign::scheduleReport(entry.integer(QStringLiteral("NumColumns")));
    ScheduleRows rows(m_report.schedules());
    renderer.listing(layout, rows);
}

PageRenderer::Producer ReportPrinter::namedReport(const QString &name)
{
    using Layout = PageLayout (*)();
    // Single-page reports that need only the committee view; the table is built once and shared by
    // every printer.
    static const QHash<QString, Layout> pages = {
        {QStringLiteral("StatementOfOrganization"), &ReportDesign::statementOfOrganization},
        {QStringLiteral("IndExpRegistration"), &ReportDesign::indExpRegistration},
        {QStringLiteral("IndExpReport"), &ReportDesign::indExpReport}};
    if (const auto page = pages.constFind(name); page != pages.constEnd()) {
        const Layout layout = *page;
        return [this, layout](PageRenderer &renderer) {
            renderer.setView(dvOrg, m_report.committee());
            renderer.page(layout());
        };
    }
    // PeriodReport sets both views and draws the two summary pages, with no schedules after them.
    if (name == QLatin1String("PeriodReport")) {
        return [this](PageRenderer &renderer) {
            renderer.setView(dvOrg, m_report.committee());
            renderer.setView(QStringLiteral("dvReportData"), m_report.summaryData());
            renderer.page(ReportDesign::summaryPage1());
            renderer.page(ReportDesign::summaryPage2());
        };
    }
    if (name == QLatin1String("RegisterReport")) {
        // The model is checked when the producer is made, so the error comes before any output
        // starts; the producer reads m_register again when it runs.
        if (!m_register)
            throw QelError(QStringLiteral("The register report has no rows to list."));
        return [this](PageRenderer &renderer) {
            RegisterRows rows(*m_register);
            renderer.listing(ReportDesign::registerReport(), rows);
        };
    }
    if (name == QLatin1String("AccountsReport")) {
        if (!m_accounts)
            throw QelError(QStringLiteral("The account list report has no rows to list."));
        return [this](PageRenderer &renderer) {
            AccountRows rows(*m_accounts);
            renderer.listing(ReportDesign::accountsReport(), rows);
        };
    }
    // Any name not matched above throws.
    throw QelError(QStringLiteral("There is no report named %1.").arg(name));
}

int ReportPrinter::print(QPagedPaintDevice &device, const PageRenderer::Producer &producer,
                         const PageRenderer::Progress &progress)
{
    PainterCanvas canvas(device);
    PageRenderer pages = renderer();
    pages.setProgress(progress);
    return pages.run(canvas, producer);
}

int ReportPrinter::writePdf(const QString &path, const PageRenderer::Producer &producer,
                            const PageRenderer::Progress &progress)
{
    // Written beside the target and renamed over it when complete: a file that was there stays as it was when
    // the run fails or is cancelled, and no half-written file is left.
    AtomicFile file(path);
    file.open();
    PdfWriter writer(file);
    // The PDF title is the report's name, and the creation date comes from the program's clock.
    writer.setTitle(m_report.reportName());
    writer.setProducer(QStringLiteral("Zo2017VD ") + TextUtils::releaseText());
    writer.setCreationDate(m_report.dm().clock().now());
    PdfCanvas canvas(writer);
    PageRenderer pages = renderer();
    pages.setProgress(progress);
    const int count = pages.run(canvas, producer);
    // A run that produced no pages is discarded, so the file that was at the path before stays as
    // it was.
    if (count == 0) {
        file.discard();
        return 0;
    }
    // The writer is finished before the commit, so the committed file is complete.
    writer.finish();
    file.commit();
    return count;
}

bool ReportPrinter::saveAsPdf(const QString &path, int *pages)
{
    // Uses the whole filing's producer.
    return saveAsPdf(path, pageProducer(), pages);
}

bool ReportPrinter::saveAsPdf(const QString &path, const PageRenderer::Producer &producer, int *pages)
{
    try {
        const int count = writePdf(path, producer);
        if (pages)
            *pages = count;
    } catch (const Interrupted &) {
        throw;
    } catch (const std::exception &e) {
        // A QelError shows its own text; any other exception shows what() decoded from the local
        // 8-bit encoding.
        const auto *error = dynamic_cast<const QelError *>(&e);
        m_report.dm().prompts().message(Prompts::Kind::Error,
                                        QStringLiteral("Excection generating report. ") +
                                            (error ? error->text() : QString::fromLocal8Bit(e.what())));
        return false;
    }
    // The result is whether a file exists at the path, so it is also true when a cancelled run
    // left in place a file that was already there.
    return QFileInfo::exists(path);
}
