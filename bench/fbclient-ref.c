/* The engine's cost without the program: fetches the rows of one select, or inserts rows into TRANSACT through
 * one prepared statement, with the Firebird client library alone. The benchmarks print it beside qel and isql-fb.
 *
 *   fbclient-ref fetch DATABASE SQL [SQL...]    runs each select in turn in one read-only snapshot and prints
 *                                               the number of rows fetched by each, one line per select
 *   fbclient-ref insert DATABASE FILERID COUNT  inserts COUNT transactions in one transaction
 *
 * User and password come from ISC_USER / ISC_PASSWORD (default sysdba / masterkey; the embedded engine does not
 * check them). */
#include <ibase.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static ISC_STATUS_ARRAY status;

static void check(const char *what)
{
    if (status[0] == 1 && status[1]) {
        fprintf(stderr, "fbclient-ref: %s failed:\n", what);
        isc_print_status(status);
        exit(1);
    }
}

static void addDpbText(char *dpb, short *length, char item, const char *text)
{
    const size_t size = strlen(text);
    dpb[(*length)++] = item;
    dpb[(*length)++] = (char)size;
    memcpy(dpb + *length, text, size);
    *length += (short)size;
}

static isc_db_handle attach(const char *path)
{
    const char *user = getenv("ISC_USER") ? getenv("ISC_USER") : "sysdba";
    const char *password = getenv("ISC_PASSWORD") ? getenv("ISC_PASSWORD") : "masterkey";
    char dpb[512];
    short length = 0;
    dpb[length++] = isc_dpb_version1;
    addDpbText(dpb, &length, isc_dpb_user_name, user);
    addDpbText(dpb, &length, isc_dpb_password, password);
    addDpbText(dpb, &length, isc_dpb_lc_ctype, "UTF8");
    isc_db_handle db = 0;
    isc_attach_database(status, 0, path, &db, length, dpb);
    check("attach");
    return db;
}

/* An XSQLDA for every column or parameter of a prepared statement, with a buffer and a null flag per item. */
static XSQLDA *describe(isc_stmt_handle *statement, int input)
{
    XSQLDA *sqlda = malloc(XSQLDA_LENGTH(1));
    sqlda->version = SQLDA_VERSION1;
    sqlda->sqln = 1;
    if (input)
        isc_dsql_describe_bind(status, statement, SQL_DIALECT_V6, sqlda);
    else
        isc_dsql_describe(status, statement, SQL_DIALECT_V6, sqlda);
    check("describe");
    if (sqlda->sqld > sqlda->sqln) {
        const short count = sqlda->sqld;
        free(sqlda);
        sqlda = malloc(XSQLDA_LENGTH(count));
        sqlda->version = SQLDA_VERSION1;
        sqlda->sqln = count;
        if (input)
            isc_dsql_describe_bind(status, statement, SQL_DIALECT_V6, sqlda);
        else
            isc_dsql_describe(status, statement, SQL_DIALECT_V6, sqlda);
        check("describe");
    }
    for (int i = 0; i < sqlda->sqld; ++i) {
        XSQLVAR *var = &sqlda->sqlvar[i];
        var->sqltype |= 1; /* every item may be null */
        var->sqldata = malloc((size_t)var->sqllen + 2);
        var->sqlind = malloc(sizeof(short));
        *var->sqlind = 0;
    }
    return sqlda;
}

/* Fetches every row of one select into the native buffers of its XSQLDA and returns how many there were. */
static long fetchAll(isc_db_handle *db, isc_tr_handle *transaction, const char *sql)
{
    isc_stmt_handle statement = 0;
    isc_dsql_allocate_statement(status, db, &statement);
    check("allocate");
    isc_dsql_prepare(status, transaction, &statement, 0, sql, SQL_DIALECT_V6, NULL);
    check("prepare");
    XSQLDA *out = describe(&statement, 0);
    isc_dsql_execute(status, transaction, &statement, SQL_DIALECT_V6, NULL);
    check("execute");
    long rows = 0;
    ISC_STATUS fetched;
    while ((fetched = isc_dsql_fetch(status, &statement, SQL_DIALECT_V6, out)) == 0)
        ++rows;
    if (fetched != 100)
        check("fetch");
    isc_dsql_free_statement(status, &statement, DSQL_drop);
    check("free");
    for (int i = 0; i < out->sqld; ++i) {
        free(out->sqlvar[i].sqldata);
        free(out->sqlvar[i].sqlind);
    }
    free(out);
    return rows;
}

static int fetch(const char *path, int count, char **sql)
{
    isc_db_handle db = attach(path);
    isc_tr_handle transaction = 0;
    static char readOnly[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_concurrency, isc_tpb_wait};
    isc_start_transaction(status, &transaction, 1, &db, (unsigned short)sizeof readOnly, readOnly);
    check("start transaction");
    for (int i = 0; i < count; ++i)
        printf("%ld\n", fetchAll(&db, &transaction, sql[i]));
    isc_commit_transaction(status, &transaction);
    check("commit");
    isc_detach_database(status, &db);
    return 0;
}

static void setText(XSQLVAR *var, const char *text)
{
    const size_t size = strlen(text) < (size_t)var->sqllen ? strlen(text) : (size_t)var->sqllen;
    if ((var->sqltype & ~1) == SQL_VARYING) {
        *(short *)var->sqldata = (short)size;
        memcpy(var->sqldata + 2, text, size);
    } else {
        memset(var->sqldata, ' ', (size_t)var->sqllen);
        memcpy(var->sqldata, text, size);
    }
}

static void setTimestamp(XSQLVAR *var, int year, int month, int day)
{
    struct tm time = {0};
    time.tm_year = year - 1900;
    time.tm_mon = month - 1;
    time.tm_mday = day;
    isc_encode_timestamp(&time, (ISC_TIMESTAMP *)var->sqldata);
}

/* Rows shaped like the sample's: a date, an amount, a name, two accounts, a reference and a memo; the other
 * columns null or short texts, as most transactions have them. */
static int insert(const char *path, const char *filerId, long count)
{
    isc_db_handle db = attach(path);
    isc_tr_handle transaction = 0;
    isc_start_transaction(status, &transaction, 1, &db, 0, NULL);
    check("start transaction");
    isc_stmt_handle statement = 0;
    isc_dsql_allocate_statement(status, &db, &statement);
    check("allocate");
    const char *sql =
        "INSERT INTO TRANSACT (FILERID, TRANSID, TRANSTS, MASTERTRANSID, TRANSDATE, AMOUNT, NAMEID, CREDITACCOUNTID, "
        "DEBITACCOUNTID, BENEFIT, REFNO, RECEIPTNO, PAID, EVENTCODE, EVENTDATE, TRANSMEMO, CECSOLICITORNAMEID, "
        "DEPOSITBATCH, MODIFIED_DATE, MODIFIED_USER, CLEARED, DELETED, CANDIDATEID, STARTDATE, ENDDATE, MEDIATYPE, "
        "ENTITYID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    isc_dsql_prepare(status, &transaction, &statement, 0, sql, SQL_DIALECT_V6, NULL);
    check("prepare");
    XSQLDA *in = describe(&statement, 1);
    XSQLVAR *v = in->sqlvar;
    for (long row = 1; row <= count; ++row) {
        char text[80];
        for (int i = 0; i < in->sqld; ++i)
            *v[i].sqlind = -1;
        setText(&v[0], filerId);
        *(ISC_LONG *)v[1].sqldata = (ISC_LONG)row;
        setTimestamp(&v[2], 2024, 1, 1);
        setTimestamp(&v[4], 2016 + (int)(row % 8), 1 + (int)(row % 12), 1 + (int)(row % 28));
        *(double *)v[5].sqldata = (double)(row % 100000) / 100.0;
        *(ISC_LONG *)v[6].sqldata = (ISC_LONG)(1 + row % 2650);
        *(ISC_LONG *)v[7].sqldata = row % 3 ? 100 : 700;
        *(ISC_LONG *)v[8].sqldata = row % 3 ? 210 : 100;
        snprintf(text, sizeof text, "%ld", 1000 + row % 9000);
        setText(&v[10], text);
        setText(&v[12], "N");
        snprintf(text, sizeof text, "Sample memo %ld", row % 97);
        setText(&v[15], text);
        setTimestamp(&v[18], 2024, 1, 1);
        setText(&v[19], "SAMPLE");
        setText(&v[20], "N");
        setText(&v[21], "N");
        static const int set[] = {0, 1, 2, 4, 5, 6, 7, 8, 10, 12, 15, 18, 19, 20, 21};
        for (size_t i = 0; i < sizeof set / sizeof set[0]; ++i)
            *v[set[i]].sqlind = 0;
        isc_dsql_execute(status, &transaction, &statement, SQL_DIALECT_V6, in);
        check("insert");
    }
    isc_dsql_free_statement(status, &statement, DSQL_drop);
    isc_commit_transaction(status, &transaction);
    check("commit");
    isc_detach_database(status, &db);
    printf("%ld\n", count);
    return 0;
}

int main(int argc, char **argv)
{
    if (argc >= 4 && strcmp(argv[1], "fetch") == 0)
        return fetch(argv[2], argc - 3, argv + 3);
    if (argc == 5 && strcmp(argv[1], "insert") == 0)
        return insert(argv[2], argv[3], atol(argv[4]));
    fprintf(stderr, "usage: fbclient-ref fetch DATABASE SQL [SQL...] | fbclient-ref insert DATABASE FILERID COUNT\n");
    return 2;
}
