/*
 * Reads one account's register from a RegisterReader cursor into compact StoredRows, whose texts
 * are UTF-8 strings kept once and referred to by position, and tells views of the rows as they
 * arrive. beginRead opens the reader and its cursor and empties the model. readSlice fetches rows
 * through keep, then showReadRows announces them, and endRead takes the ending balance and
 * releases the read once the cursor is at its end. reload does all of this in one unlimited slice,
 * while startFill reads one slice now and lets the zero-interval timer call nextSlice for the
 * rest. With a name filter, m_visible maps visible rows to positions in m_all, and m_textMatches
 * caches each text's filter result.
 */
#include "RegisterModel.h"

#include "Accounts.h"

#include "core/DataModule.h"
#include "core/QelError.h"
#include "core/TextUtils.h"

#include <QColor>
#include <QElapsedTimer>

#include <vector>

RegisterModel::RegisterModel(DataModule &dm, int accountId, QObject *parent)
    : QAbstractTableModel(parent), m_dm(dm), m_accountId(accountId)
{
    // The captions of the Increase and Decrease columns depend on the account; headerData returns
    // them.
    const RegisterCaptions captions = registerCaptions(accountId);
    m_increaseCaption = captions.increase;
    m_decreaseCaption = captions.decrease;
    // Each slice goes back to the event loop, which handles input and painting before the next one.
    m_sliceTimer.setInterval(0);
    connect(&m_sliceTimer, &QTimer::timeout, this, &RegisterModel::nextSlice);
}

RegisterModel::~RegisterModel() = default;

void RegisterModel::reload()
{
    beginRead();
    // With no row or time limit, this one slice reads to the cursor's end, so endRead runs before
    // reload returns.
    readSliceOrStop(std::numeric_limits<qsizetype>::max(), std::chrono::milliseconds::max());
}

void RegisterModel::startFill()
{
    beginRead();
    readSliceOrStop(m_sliceRows, FillSliceTime);
    // If the first slice already reached the end, endRead has released the cursor, so the timer is
    // never started.
    if (isFilling())
        m_sliceTimer.start();
}

void RegisterModel::stopFill()
{
    m_sliceTimer.stop();
    // Resetting the cursor is what makes isFilling() false; the rows in m_all and m_texts stay.
    m_cursor.reset();
    m_reader.reset();
    // The position table is only needed to find texts while rows are read, so its memory is given
    // back here.
    m_textPositions = {};
}

namespace {
constexpr qsizetype TextRoom = qsizetype(1) << 18;
} // namespace

void RegisterModel::beginRead()
{
    stopFill();
    // The reader and cursor are opened before beginResetModel, so a QelError from open leaves the
    // shown rows untouched.
    auto reader = std::make_unique<RegisterReader>(m_dm, m_accountId);
    auto cursor = reader->open();
    beginResetModel();
    m_caption = reader->caption();
    m_accountTypeId = reader->accountTypeId();
    m_all.clear();
    m_shown = 0;
    m_texts.clear();
    // Growing the table of texts rehashes all of them at once, for tens of milliseconds from a hundred thousand
    // texts on, which would be felt in the middle of a fill; empty, this room costs about a megabyte.
    m_textPositions.reserve(TextRoom);
    m_visible.clear();
    m_textMatches.clear();
    m_endingBalance = Currency();
    m_reader = std::move(reader);
    m_cursor = std::move(cursor);
    endResetModel();
}

void RegisterModel::readSlice(qsizetype maxRows, std::chrono::milliseconds time)
{
    QElapsedTimer clock;
    clock.start();
    const auto keep = [this](const RegisterRowUtf8 &row) { this->keep(row); };
    // The first fetch has no time limit, so each slice gets min(maxRows, MinimumSliceRows) rows:
    // with maxRows 200 it reads 200 and skips the second fetch, because 200 is not below 200.
    const qsizetype first =
        m_cursor->fetch(keep, std::min(maxRows, MinimumSliceRows), std::chrono::milliseconds::max());
    const std::chrono::milliseconds left = time - std::chrono::milliseconds(clock.elapsed());
    // The second fetch only gets the time left over, so a slow first fetch that used up the 40 ms
    // ends the slice.
    if (first < maxRows && !m_cursor->atEnd() && left.count() > 0)
        m_cursor->fetch(keep, maxRows - first, left);
    // Rows are announced before endRead, so views see the last rows before fillFinished.
    showReadRows();
    if (m_cursor->atEnd())
        endRead();
    emit fillProgress(m_all.size());
    if (!isFilling())
        emit fillFinished();
}

void RegisterModel::readSliceOrStop(qsizetype maxRows, std::chrono::milliseconds time)
{
    try {
        readSlice(maxRows, time);
    } catch (const QelError &) {
        showReadRows();
        stopFill();
        throw;
    }
}

void RegisterModel::nextSlice()
{
    try {
        readSliceOrStop(m_sliceRows, FillSliceTime);
    } catch (const QelError &e) {
        // The timer has no caller to throw to, so a failed slice becomes a signal.
        emit fillFailed(e.text());
    }
}

void RegisterModel::keep(const RegisterRowUtf8 &row)
{
    StoredRow stored;
    stored.transId = row.transId;
    // An invalid date is stored as the NoDate sentinel; row() and data() turn it back into a null
    // QDate.
    stored.julianDay = row.date.isValid() ? int(row.date.toJulianDay()) : NoDate;
    stored.source = row.source;
    stored.destination = row.destination;
    stored.name = textAt(row.name);
    stored.refNo = textAt(row.refNo);
    stored.memo = textAt(row.memo);
    stored.otherAccount = textAt(row.otherAccount);
    stored.decreases = row.decreases;
    stored.amount = row.amount.units();
    stored.balance = row.balance.units();
    m_all.append(stored);
}

quint32 RegisterModel::textAt(QByteArrayView utf8)
{
    // Each distinct text is kept once.
    const auto found = m_textPositions.constFind(QByteArray::fromRawData(utf8.data(), utf8.size()));
    if (found != m_textPositions.constEnd())
        return *found;
    const auto at = quint32(m_texts.size());
    // Only a text not seen before is copied; the list entry and the hash key then share its bytes.
    const QByteArray text(utf8.data(), utf8.size());
    m_texts.append(text);
    m_textPositions.insert(text, at);
    return at;
}

void RegisterModel::showReadRows()
{
    // Rows from m_shown up to the end of m_all were kept since the last call and are not yet known
    // to views.
    const qsizetype from = m_shown;
    const qsizetype to = m_all.size();
    if (from == to)
        return;
    if (m_nameFilter.isEmpty()) {
        beginInsertRows(QModelIndex(), int(from), int(to - 1));
        m_shown = to;
        endInsertRows();
        return;
    }
    QList<int> passing;
    for (qsizetype i = from; i < to; ++i)
        if (passesFilter(m_all.at(i)))
            passing.append(int(i));
    // m_shown moves on even when no row passes, so these rows are not filtered again by the next
    // call.
    m_shown = to;
    if (passing.isEmpty())
        return;
    // Passing rows are appended after those already visible, because m_all only grows at its end.
    beginInsertRows(QModelIndex(), int(m_visible.size()), int(m_visible.size() + passing.size() - 1));
    m_visible.append(passing);
    endInsertRows();
}

void RegisterModel::endRead()
{
    m_endingBalance = m_cursor->balance();
    // The snapshot ends with the read.
    stopFill();
}

RegisterModel::Row RegisterModel::row(int i) const
{
    const StoredRow &stored = this->stored(i);
    Row row;
    row.transId = stored.transId;
    if (stored.julianDay != NoDate)
        row.date = QDate::fromJulianDay(stored.julianDay);
    row.name = text(stored.name);
    row.refNo = text(stored.refNo);
    row.otherAccount = text(stored.otherAccount);
    row.memo = text(stored.memo);
    row.source = stored.source;
    row.destination = stored.destination;
    (stored.decreases ? row.decrease : row.increase) = Currency::fromUnits(stored.amount);
    row.balance = Currency::fromUnits(stored.balance);
    return row;
}

const RegisterModel::StoredRow &RegisterModel::stored(int visibleRow) const
{
    // Without a filter, visible row i is m_all[i]; with one, m_visible gives its position in
    // m_all.
    return m_all.at(m_nameFilter.isEmpty() ? visibleRow : m_visible.at(visibleRow));
}

void RegisterModel::setNameFilter(const QString &text)
{
    // A new filter can hide or show rows anywhere, so the whole model is reset.
    beginResetModel();
    m_nameFilter = text;
    applyFilter();
    endResetModel();
}

QString RegisterModel::filterText() const
{
    return m_nameFilter.isEmpty() ? QString() : QStringLiteral("(Name='%1')").arg(m_nameFilter);
}

bool RegisterModel::nameMatches(const QString &name, const QString &filter)
{
    if (filter.isEmpty())
        return true;
    // For example, "smi*" matches "Smith" and "SMILE", while "smith" matches only names that equal
    // it apart from case.
    if (filter.endsWith(QLatin1Char('*')))
        return name.startsWith(filter.chopped(1), Qt::CaseInsensitive);
    return name.compare(filter, Qt::CaseInsensitive) == 0;
}

void RegisterModel::applyFilter()
{
    m_visible.clear();
    // The cached matches belong to the old filter, so they are dropped.
    m_textMatches.clear();
    if (m_nameFilter.isEmpty())
        return;
    // Only rows already shown are filtered here; rows read later are filtered by showReadRows.
    for (qsizetype i = 0; i < m_shown; ++i)
        if (passesFilter(m_all.at(i)))
            m_visible.append(int(i));
}

bool RegisterModel::passesFilter(const StoredRow &row)
{
    if (m_textMatches.size() <= row.name)
        m_textMatches.resize(size_t(m_texts.size()), -1);
    signed char &match = m_textMatches[row.name];
    if (match < 0)
        match = nameMatches(text(row.name), m_nameFilter) ? 1 : 0;
    return match;
}

int RegisterModel::rowOf(int transId) const
{
    // A linear search over the visible rows, so it takes longer as the register grows.
    for (int i = 0; i < rowCount(); ++i)
        if (stored(i).transId == transId)
            return i;
    return -1;
}

int RegisterModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return int(m_nameFilter.isEmpty() ? m_shown : m_visible.size());
}

int RegisterModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant RegisterModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return QVariant();
    const StoredRow &row = stored(index.row());
    // NegativeRole reports the sign of the balance for the whole row, while only the Balance cell
    // turns red.
    const bool negative = row.balance < 0;
    if (role == TransIdRole)
        return row.transId;
    if (role == NegativeRole)
        return negative;
    if (role == Qt::ForegroundRole && index.column() == Balance && negative)
        return QColor(Qt::red);
    if (role == Qt::TextAlignmentRole) {
        switch (index.column()) {
        case Date:
            return int(Qt::AlignCenter);
        case Increase:
        case Decrease:
        case Balance:
            return int(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        }
    }
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (index.column()) {
    case Date:
        return TextUtils::shortDate(row.julianDay == NoDate ? QDate() : QDate::fromJulianDay(row.julianDay));
    case Name:
        return text(row.name);
    case Increase:
        // The amount appears only in the column of its side; the other column is empty.
        return row.decreases ? QString() : Currency::fromUnits(row.amount).format();
    case Decrease:
        return row.decreases ? Currency::fromUnits(row.amount).format() : QString();
    case Balance:
        return Currency::fromUnits(row.balance).format();
    case RefNo:
        return text(row.refNo);
    case Account:
        return text(row.otherAccount);
    case Memo:
        return text(row.memo);
    }
    return QVariant();
}

QVariant RegisterModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // There are only column captions; vertical headers and other roles get nothing.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case Date:
        return QStringLiteral("Date");
    case Name:
        return QStringLiteral("Name");
    case Increase:
        return m_increaseCaption;
    case Decrease:
        return m_decreaseCaption;
    case Balance:
        return QStringLiteral("Balance");
    case RefNo:
        return QStringLiteral("Ref/Chk");
    case Account:
        return QStringLiteral("Account");
    case Memo:
        return QStringLiteral("Memo");
    }
    return QVariant();
}
