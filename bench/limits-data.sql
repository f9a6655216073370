-- Bench data for limits.sh: candidate committee 900-0001 (legislative office 3001, candidate year 2018) with
-- 5,000 individuals (every 50th a family member), 40 PACs (every 8th a Super PAC), 200 vendors and 100,000
-- transactions dated 06/01/2016 to 12/31/2018, about a sixth of them before the cycle 2018 window (11/09/2016).
-- Per 20 rows: 15 individual contributions, 1 PAC contribution, 1 individual refund, 2 expenses, 1 in-kind.
SET TERM ^ ;

EXECUTE BLOCK AS
DECLARE i INTEGER = 1;
BEGIN
    INSERT INTO ORGS (FILERID, COMMITTEETYPEID, NAME, ADDRESS1, CITY, STATE, ZIP, CHNAME, TRNAME, CANDOFFICEID,
                      CANDYEAR, MODIFIED_DATE, MODIFIED_USER, DELETED)
    VALUES ('900-0001', 1, 'Bench Committee', '1 Main St', 'Verde', 'VD', '85001', 'CHAIR', 'TREASURER', 3001, 2018,
            CURRENT_TIMESTAMP, 'USER', 'F');
    WHILE (i <= 5240) DO
    BEGIN
        INSERT INTO NAMELIST (FILERID, NAMEID, NAMETS, NAMETYPEID, NAME, ADDRESS1, CITY, STATE, ZIP, USER4,
                              MODIFIED_DATE, MODIFIED_USER, DELETED)
        VALUES ('900-0001', :i, CURRENT_TIMESTAMP,
                IIF(:i <= 5000, 1, IIF(:i <= 5040, 2, 4)),
                IIF(:i <= 5000, 'DONOR ' || REVERSE(LPAD(CAST(:i AS VARCHAR(5)), 5, '0')),
                    IIF(:i <= 5040, 'PAC ' || REVERSE(LPAD(CAST(:i AS VARCHAR(5)), 5, '0')), 'VENDOR ' || :i)),
                '2 Oak St', 'Verde', 'VD', '85001',
                IIF(:i <= 5000, IIF(MOD(:i, 50) = 0, 'FAM', 'IND'),
                    IIF(:i <= 5040, IIF(MOD(:i, 8) = 0, 'SPAC', 'PAC'), NULL)),
                CURRENT_TIMESTAMP, 'USER', 'F');
        i = i + 1;
    END
END^

EXECUTE BLOCK AS
DECLARE i INTEGER = 1;
DECLARE k INTEGER;
DECLARE nameid INTEGER;
DECLARE source INTEGER;
DECLARE destination INTEGER;
DECLARE amount DOUBLE PRECISION;
BEGIN
    WHILE (i <= 100000) DO
    BEGIN
        k = MOD(i, 20);
        amount = CAST(MOD(i * 7919, 49000) + 1000 AS DOUBLE PRECISION) / 100;
        nameid = 1 + MOD(i * 7919, 5000);
        source = 210;
        destination = 100;
        IF (k = 15) THEN
        BEGIN
            nameid = 5001 + MOD(i / 20, 40);
            source = 220;
            amount = amount * 3;
        END
        ELSE IF (k = 16) THEN
        BEGIN
            source = 100;
            destination = 210;
            amount = amount / 4;
        END
        ELSE IF (k = 17 OR k = 18) THEN
        BEGIN
            nameid = 5041 + MOD(i, 200);
            source = 100;
            destination = 700;
        END
        ELSE IF (k = 19) THEN
            source = 500;
        INSERT INTO TRANSACT (FILERID, TRANSID, TRANSTS, MASTERTRANSID, TRANSDATE, AMOUNT, NAMEID, CREDITACCOUNTID,
                              DEBITACCOUNTID, MODIFIED_DATE, MODIFIED_USER, DELETED)
        VALUES ('900-0001', :i, CURRENT_TIMESTAMP, :i, DATEADD(MOD(:i * 31, 944) DAY TO DATE '2016-06-01'), :amount,
                :nameid, :destination, :source, CURRENT_TIMESTAMP, 'USER', 'F');
        i = i + 1;
    END
END^

SET TERM ; ^
COMMIT;
