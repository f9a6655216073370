/*
 * Builds the configuration of each settlement screen: its texts, the SQL that lists masters or
 * contributors, the sums of linked rows, and the account pair it posts. A bill-style base and a
 * memo-style base are filled here, and each public factory then overrides fields one by one.
 * payDebt and receiveCredit start from the bill base and replace its statement, sums or labels,
 * and committeeLoanRepayment starts from loan(). Fixed pairs are written into the query text with
 * arg, while other pairs are left as named placeholders for binding. forCommand maps a
 * Transactions-menu item to one of the factories.
 */
#include "entry/SettlementSetup.h"

#include "ledger/CommandTable.h"

namespace {

using namespace Account;

// The open bills (400 to 700) or taken-over debts (630 to 1) of the committee, by name and date.
QString openMasters(AccountPair pair)
{
    // The pair goes into the text as numbers through arg. A null PAID counts as open, and only
    // rows whose PAID is 'T' are left out.
    return QStringLiteral("SELECT T.FILERID,T.TRANSID,T.NAMEID,N.NAME,T.AMOUNT,T.TRANSDATE,T.TRANSMEMO,T.REFNO\n"
                          "FROM TRANSACT T\n"
                          "LEFT JOIN NAMELIST N\n"
                          "ON T.FILERID=N.FILERID AND T.NAMEID=N.NAMEID\n"
                          "WHERE T.FILERID = :filerid\n"
                          "AND (T.DEBITACCOUNTID=%1 AND T.CREDITACCOUNTID=%2)\n"
                          "AND ((T.PAID is null) or (T.PAID <> 'T'))\n"
                          "ORDER BY N.NAME, T.TRANSDATE")
        .arg(pair.source)
        .arg(pair.destination);
}

// Bills whose linked payments and credits do not add up to their amount. A bill nothing is linked to yet
// counts as an empty sum of 0, so a new bill can take a credit.
QString creditableBills()
{
    // Both payments (cash to 400) and credits (700 to 400) credit 400, so the subquery counts them
    // together. COALESCE turns a bill with no linked rows into a sum of 0. For example, a bill of
    // 50 with nothing linked is listed (50 <> 0), while one with 50 linked is not.
    return QStringLiteral("SELECT T.FILERID,T.TRANSID,T.NAMEID,N.NAME,T.AMOUNT,T.TRANSDATE\n"
                          "FROM TRANSACT T LEFT JOIN NAMELIST N\n"
                          "ON T.FILERID=N.FILERID AND T.NAMEID=N.NAMEID\n"
                          "WHERE T.FILERID = :FILERID\n"
                          "AND T.DEBITACCOUNTID=400 AND T.CREDITACCOUNTID = 700\n"
                          "AND ((T.PAID is null) or (T.PAID <> 'T'))\n"
                          "AND (T.AMOUNT <>\n"
                          " COALESCE((SELECT CAST(SUM(T1.AMOUNT) AS DOUBLE PRECISION)\n"
                          "  FROM TRANSACT T1\n"
                          "  WHERE T1.FILERID=T.FILERID\n"
                          "  AND T1.MASTERTRANSID=T.TRANSID\n"
                          "  AND (T1.CREDITACCOUNTID=400)\n"
                          " ), 0))\n"
                          "ORDER BY N.NAME, T.TRANSDATE");
}

// Every loan of the listed pair, settled or not.
QString loans()
{
    // There is no PAID or balance filter here. The debit and credit accounts come in as bound
    // parameters rather than as text.
    return QStringLiteral("SELECT T.FILERID, T.TRANSID, T.TRANSDATE, N.NAMEID, N.NAME, T.AMOUNT\n"
                          "FROM TRANSACT T LEFT JOIN NAMELIST N\n"
                          "ON T.FILERID=N.FILERID AND T.NAMEID=N.NAMEID\n"
                          "WHERE T.FILERID = :FILERID\n"
                          "AND T.DEBITACCOUNTID = :DEBITACCOUNTID\n"
                          "AND T.CREDITACCOUNTID=:CREDITACCOUNTID");
}

// The sum of a master's linked rows of one pair.
MasterListModel::Sum linkedSum(const QString &title, const char *alias, AccountPair pair)
{
    // The alias names the result column. The fixed pair is written into the text and is also
    // passed in the Sum along with -1.
    return {title,
            QStringLiteral("SELECT SUM(AMOUNT) AS %1\n"
                           "FROM TRANSACT\n"
                           "WHERE FILERID=:FILERID\n"
                           "AND MASTERTRANSID=:TRANSID\n"
                           "AND (DEBITACCOUNTID=%2 AND CREDITACCOUNTID=%3)")
                .arg(QLatin1String(alias))
                .arg(pair.source)
                .arg(pair.destination),
            pair, -1};
}

// The sum of a loan's linked rows of one pair, the pair bound.
MasterListModel::Sum loanSum(const QString &title, const char *alias, AccountPair pair, int sign)
{
    // The statement text is the same for every pair. The pair travels in the Sum for the account
    // placeholders, and the caller chooses the sign: loan() gives +1 for interest and -1 for
    // payments.
    return {title,
            QStringLiteral("SELECT SUM(AMOUNT) AS %1 \n"
                           "FROM TRANSACT \n"
                           "WHERE FILERID = :FILERID\n"
                           "AND MASTERTRANSID = :TRANSID\n"
                           "AND DEBITACCOUNTID = :DEBITACCOUNTID\n"
                           " AND CREDITACCOUNTID = :CREDITACCOUNTID")
                .arg(QLatin1String(alias)),
            pair, sign};
}

// The names with contributions of the listed pair in the current cycle's window, with their totals.
QString contributors()
{
    // The "+ 1" on the end date keeps rows dated on the end date itself. HAVING drops names whose
    // contributions in the window add up to 0.
    return QStringLiteral("SELECT T.FILERID,N.NAME,T.NAMEID,SUM(T.AMOUNT) AS CONTRIBUTIONS\n"
                          "FROM TRANSACT T LEFT JOIN NAMELIST N\n"
                          "ON T.FILERID=N.FILERID AND T.NAMEID=N.NAMEID\n"
                          "WHERE T.FILERID = :FILERID\n"
                          "AND (T.DEBITACCOUNTID = :DEBITACCOUNTID AND T.CREDITACCOUNTID = :CREDITACCOUNTID)\n"
                          "AND (T.TRANSDATE >= :BEGINDATE AND T.TRANSDATE < :ENDDATE + 1)\n"
                          "GROUP BY T.FILERID,N.NAME, T.NAMEID\n"
                          "HAVING SUM(T.AMOUNT) <> 0.0");
}

// A name's refunds of one pair in the same window.
MasterListModel::Sum refunds(AccountPair pair)
{
    // The rows are matched by NAMEID because the contributor rows listed by contributors() are
    // grouped per name and carry no TRANSID.
    MasterListModel::Sum sum{
        QStringLiteral("Refunds"),
        QStringLiteral("SELECT SUM(AMOUNT) AS REFUNDS\n"
                       "FROM TRANSACT\n"
                       "WHERE FILERID=:FILERID \n"
                       "AND NAMEID=:NAMEID\n"
                       "AND (DEBITACCOUNTID=:DEBITACCOUNTID AND CREDITACCOUNTID=:CREDITACCOUNTID)\n"
                       "AND TRANSDATE >= :BEGINDATE AND TRANSDATE < :ENDDATE + 1"),
        pair, -1};
    // The sum is computed but not shown as a column. It is set after construction because the
    // brace list leaves shown at its default.
    sum.shown = false;
    return sum;
}

// In-kind contributions whose linked expenditures do not yet reach their amount.
QString unexpendedInKind()
{
    // The summed pair has its own SUM-suffixed placeholders because it differs from the listed
    // pair. COALESCE compares a contribution that has no expenditures against 0, so any positive
    // amount is listed.
    return QStringLiteral("SELECT T.FILERID,T.TRANSID,T.NAMEID,T.TRANSDATE,T.AMOUNT,T.TRANSMEMO,N.NAME\n"
                          "FROM TRANSACT T LEFT JOIN NAMELIST N\n"
                          "ON T.FILERID=N.FILERID AND T.NAMEID=N.NAMEID\n"
                          "WHERE T.FILERID = :FILERID\n"
                          "AND T.DEBITACCOUNTID = :DEBITACCOUNTID AND T.CREDITACCOUNTID = :CREDITACCOUNTID\n"
                          "AND T.AMOUNT > COALESCE((SELECT SUM(T1.AMOUNT) AS Expenditures\n"
                          "FROM TRANSACT t1\n"
                          "WHERE T1.FILERID = T.FILERID\n"
                          "AND T1.MASTERTRANSID = T.TRANSID\n"
                          "AND T1.DEBITACCOUNTID = :DEBITACCOUNTIDSUM\n"
                          "AND T1.CREDITACCOUNTID = :CREDITACCOUNTIDSUM),0)");
}

// Used by every memo screen as the hint of its main button.
const QString ProcessHint = QStringLiteral("Add this transaction and close window");
// Kept as the emptied message by all three screens built on billScreen.
const QString NoMoreExpenses = QStringLiteral("There are no more outstanding expenses. Closing.");

// A screen that posts with a date and a memo and closes on its main button: loans, refunds, in-kind expenditure.
SettlementSetup memoScreen(SettlementSetup::Kind kind, const QString &caption, const QString &listTitle,
                           const QString &mainButton)
{
    // No list, posted pair or emptied message is set here; each caller fills those in.
    SettlementSetup s;
    s.kind = kind;
    s.caption = caption;
    s.listTitle = listTitle;
    s.dateLabel = QStringLiteral("&Date");
    s.mainButton = mainButton;
    s.mainButtonHint = ProcessHint;
    s.textLabel = QStringLiteral("&Memo");
    s.textMaxLength = 70;
    return s;
}

SettlementSetup billScreen(SettlementSetup::Kind kind)
{
    // This is the base for the bill, debt and credit screens. payDebt replaces the statement, the
    // listed pair and the sums; receiveCredit replaces only the statement.
    const AccountPair bill{UnpaidBills, OperatingExpenses};
    SettlementSetup s;
    s.kind = kind;
    s.entryGroup = QStringLiteral("Payment");
    s.dateLabel = QStringLiteral("&Date");
    s.mainButton = QStringLiteral("&Pay");
    s.textLabel = QStringLiteral("Check#");
    s.textMaxLength = 10;
    s.emptiedMessage = NoMoreExpenses;
    s.list.statement = openMasters(bill);
    s.list.listed = bill;
    s.list.sums = {linkedSum(QStringLiteral("Payments"), "PAYMENTS", {Cash, UnpaidBills}),
                   linkedSum(QStringLiteral("Credits"), "CREDITS", {OperatingExpenses, UnpaidBills})};
    return s;
}

} // namespace

SettlementSetup SettlementSetup::payBill()
{
    SettlementSetup s = billScreen(Kind::PayBill);
    s.caption = QStringLiteral("Pay Bill");
    s.listTitle = QStringLiteral("Outstanding Debts");
    s.dateLabel = QStringLiteral("&Date of Expenditure");
    s.posted = {Cash, UnpaidBills};
    // Only bills with a positive balance are listed, whereas payDebt lists any non-zero balance
    // and receiveCredit keeps the list's default.
    s.list.shown = MasterListModel::Shown::PositiveBalance;
    s.earlyDateMessage = QStringLiteral("Payment cannot come before original bill date");
    s.reloadStatus = QStringLiteral("Calculating outstanding debts ...");
    s.amountFollowsRow = true;
    return s;
}

SettlementSetup SettlementSetup::payDebt()
{
    const AccountPair debt{TransferredDebts, DebtCounterAccount};
    SettlementSetup s = billScreen(Kind::PayDebt);
    s.caption = QStringLiteral("Pay Transferred Debt");
    s.listTitle = QStringLiteral("Outstanding Transferred Debts");
    s.posted = {Cash, TransferredDebts};
    // Both the statement and the sums are replaced, so only payments linked under cash to
    // TransferredDebts reduce a debt's balance.
    s.list.statement = openMasters(debt);
    s.list.listed = debt;
    s.list.sums = {linkedSum(QStringLiteral("Payments"), "PAYMENTS", {Cash, TransferredDebts})};
    s.list.shown = MasterListModel::Shown::NonZeroBalance;
    s.earlyDateMessage = QStringLiteral("Payment cannot come before original date");
    s.reloadStatus = QStringLiteral("Calculating outstanding debts ...");
    s.amountFollowsRow = true;
    return s;
}

SettlementSetup SettlementSetup::receiveCredit()
{
    // This keeps the base's Payments and Credits sums and its emptied message. reloadStatus stays
    // empty, so Next shows no status box, and the amount field does not follow the row.
    SettlementSetup s = billScreen(Kind::ReceiveCredit);
    s.caption = QStringLiteral("Receive Credit");
    s.listTitle = QStringLiteral("Receive Credit");
    s.entryGroup = QStringLiteral("Credit");
    s.mainButton = QStringLiteral("&Process");
    s.textLabel = QStringLiteral("&Memo");
    s.textMaxLength = 70;
    s.posted = {OperatingExpenses, UnpaidBills};
    s.list.statement = creditableBills();
    s.earlyDateMessage = QStringLiteral("Refund cannot come before original date");
    return s;
}

SettlementSetup SettlementSetup::loan(int loanAccount, AccountPair posted, const QString &caption,
                                      const QString &listTitle)
{
    // The listed pair is the loan account to cash. Interest carries +1 and payments carry -1.
    SettlementSetup s = memoScreen(Kind::Loan, caption, listTitle, QStringLiteral("&Process"));
    s.posted = posted;
    s.list.statement = loans();
    s.list.listed = {loanAccount, Cash};
    s.list.sums = {loanSum(QStringLiteral("Interest"), "INTEREST", {loanAccount, AccruedInterest}, +1),
                   loanSum(QStringLiteral("Payments"), "PAID_AMOUNT", {Cash, loanAccount}, -1)};
    s.earlyDateMessage = QStringLiteral("Interest cannot come before original date");
    s.emptiedMessage = QStringLiteral("There are no Loans from Other Sources. Closing.");
    return s;
}

SettlementSetup SettlementSetup::committeeLoanRepayment()
{
    // Built on loan(), then changed: the listed pair is reversed to cash from LoansMade, and only
    // repayments are summed, so loan()'s Interest sum is dropped. The posted pair passed here is
    // kept.
    SettlementSetup s = loan(LoansMade, {LoansMade, Cash}, QStringLiteral("Receive Committee Loan Repayment"),
                             QStringLiteral("Loans made by Committee"));
    s.kind = Kind::CommitteeLoanRepayment;
    s.list.listed = {Cash, LoansMade};
    s.list.sums = {loanSum(QStringLiteral("Repayments"), "PAID_AMOUNT", {LoansMade, Cash}, -1)};
    s.earlyDateMessage = QStringLiteral("Repayment cannot come before original loan date");
    s.emptiedMessage = QStringLiteral("There are no more outstanding Loans from Other Sources. Closing.");
    return s;
}

SettlementSetup SettlementSetup::refund(int account, const QString &caption, const QString &listTitle)
{
    // value_or gives a default RefundPairs instead of an empty optional when the account has no
    // refund pairs.
    const RefundPairs pairs = refundPairs(account).value_or(RefundPairs{});
    SettlementSetup s = memoScreen(Kind::Refund, caption, listTitle, QStringLiteral("&Process"));
    s.posted = pairs.posted;
    s.list.statement = contributors();
    s.list.listed = pairs.listed;
    // Refunds are summed under the same pair this screen posts.
    s.list.sums = {refunds(pairs.posted)};
    // CONTRIBUTIONS matches the alias in contributors(). The grouped rows carry no date or
    // TRANSID, hence the settings below: not dated, keyed by name, and with the cycle window
    // supplying BEGINDATE and ENDDATE.
    s.list.amountField = QStringLiteral("CONTRIBUTIONS");
    s.list.amountTitle = QStringLiteral("Contribs");
    s.list.dated = false;
    s.list.keyedByName = true;
    s.list.cycleWindow = true;
    s.emptiedMessage = QStringLiteral("There are no more contributions to refund. Closing.");
    return s;
}

SettlementSetup SettlementSetup::inKindExpenditure()
{
    const AccountPair expenditure{Cash, InKindExpenditures};
    SettlementSetup s = memoScreen(Kind::InKindExpenditure, QStringLiteral("In-Kind Expenditure"),
                                   QStringLiteral("In-Kind Contributions Not Expended Yet"), QStringLiteral("Expend"));
    s.entryGroup = QStringLiteral("Expenditure");
    s.posted = expenditure;
    s.list.statement = unexpendedInKind();
    s.list.listed = {InKindContributions, Cash};
    // These fill the SUM-suffixed placeholders of unexpendedInKind with the same pair that
    // Expended sums and the screen posts.
    s.list.parameters = {{QStringLiteral("DEBITACCOUNTIDSUM"), expenditure.source},
                         {QStringLiteral("CREDITACCOUNTIDSUM"), expenditure.destination}};
    MasterListModel::Sum expended = linkedSum(QStringLiteral("Expended"), "EXPENDED", expenditure);
    expended.shown = false;
    s.list.sums = {expended};
    s.list.memoShown = true;
    s.earlyDateMessage = QStringLiteral("Expenditure cannot come before original contribution date");
    // With no amount field, the post uses the listed row's own amount, so each contribution is
    // expended in full.
    s.hasAmount = false;
    return s;
}

std::optional<SettlementSetup> SettlementSetup::forCommand(const TransactionCommand &command)
{
    // Loan and Refund take the item's account, caption and title, while the other kinds build
    // fixed screens. Any other item gives nullopt, which installEntryCommands uses to tell
    // settlement items apart.
    switch (command.screen) {
    case SpecialScreen::PayBill:
        return payBill();
    case SpecialScreen::PayDebt:
        return payDebt();
    case SpecialScreen::ReceiveCredit:
        return receiveCredit();
    case SpecialScreen::Loan:
        return loan(command.account, command.postedPair, command.windowCaption, command.listTitle);
    case SpecialScreen::CommitteeLoanRepayment:
        return committeeLoanRepayment();
    case SpecialScreen::Refund:
        return refund(command.account, command.windowCaption, command.listTitle);
    case SpecialScreen::InKindExpenditure:
        return inKindExpenditure();
    default:
        break;
    }
    return std::nullopt;
}
