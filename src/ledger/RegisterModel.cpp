#include "RegisterModel.h"

#include "Accounts.h"

#include "core/DataModule.h"
#include "core/TextUtils.h"

#include <QColor>

#include <vector>

RegisterModel::RegisterModel(DataModule &dm, int accountId, QObject *parent)
    : QAbstractTableModel(parent), m_dm(dm), m_accountId(accountId)
{
    const RegisterCaptions captions = registerCaptions(accountId);
    m_increaseCaption = captions.increase;
    m_decreaseCaption = captions.decrease;
}

void RegisterModel::reload()
{
    const RegisterReader reader(m_dm, m_accountId);
    QList<StoredRow> rows;
    rows.reserve(reader.totals().rows);
    QList<QByteArray> texts;
    // Each distinct text is kept once; the list and the positions share its bytes.
    QHash<QByteArray, quint32> textPositions;
    const auto textAt = [&texts, &textPositions](QByteArrayView utf8) {
        const auto found = textPositions.constFind(QByteArray::fromRawData(utf8.data(), utf8.size()));
        if (found != textPositions.constEnd())
            return *found;
        const auto at = quint32(texts.size());
        const QByteArray text(utf8.data(), utf8.size());
        texts.append(text);
        textPositions.insert(text, at);
        return at;
    };
    const Currency ending = reader.readUtf8([&](const RegisterRowUtf8 &row) {
        StoredRow stored;
        stored.transId = row.transId;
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
        rows.append(stored);
    });
    beginResetModel();
    m_caption = reader.caption();
    m_accountTypeId = reader.accountTypeId();
    m_all = std::move(rows);
    m_texts = std::move(texts);
    m_endingBalance = ending;
    applyFilter();
    endResetModel();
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
    return m_all.at(m_nameFilter.isEmpty() ? visibleRow : m_visible.at(visibleRow));
}

void RegisterModel::setNameFilter(const QString &text)
{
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
    if (filter.endsWith(QLatin1Char('*')))
        return name.startsWith(filter.chopped(1), Qt::CaseInsensitive);
    return name.compare(filter, Qt::CaseInsensitive) == 0;
}

void RegisterModel::applyFilter()
{
    m_visible.clear();
    if (m_nameFilter.isEmpty())
        return;
    // Few names recur over many rows: each distinct name is compared once.
    std::vector<signed char> matches(size_t(m_texts.size()), -1);
    for (int i = 0; i < m_all.size(); ++i) {
        signed char &match = matches[m_all.at(i).name];
        if (match < 0)
            match = nameMatches(text(m_all.at(i).name), m_nameFilter) ? 1 : 0;
        if (match)
            m_visible.append(i);
    }
}

int RegisterModel::rowOf(int transId) const
{
    for (int i = 0; i < rowCount(); ++i)
        if (stored(i).transId == transId)
            return i;
    return -1;
}

int RegisterModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return int(m_nameFilter.isEmpty() ? m_all.size() : m_visible.size());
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
