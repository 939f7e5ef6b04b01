-- Stocks whose template named no product type are listed under a type the
-- user can read, never as an empty row at the top of their maker's list.
UPDATE TA120 SET TYPE_NAME = 'Other labels' WHERE TRIM(COALESCE(TYPE_NAME, '')) = '';

-- Companies, and product types of one company, whose names differ only in
-- case are one entry: the spelling with its capitals first stays, and the rows
-- of the other move to it. Names compare without case throughout the
-- catalogue, so designs that stored either spelling still find their stock.
CREATE TEMP TABLE CompanyKept AS
  SELECT c.COMP_NOXX AS Old,
         (SELECT k.COMP_NOXX FROM TA110 k WHERE k.COMP_NAME = c.COMP_NAME
          ORDER BY k.COMP_NAME COLLATE BINARY, k.COMP_NOXX LIMIT 1) AS Kept
  FROM TA110 c;
UPDATE TA120 SET COMP_NOXX = (SELECT Kept FROM CompanyKept WHERE Old = TA120.COMP_NOXX)
  WHERE COMP_NOXX IN (SELECT Old FROM CompanyKept WHERE Old <> Kept);
DELETE FROM TA110 WHERE COMP_NOXX IN (SELECT Old FROM CompanyKept WHERE Old <> Kept);

CREATE TEMP TABLE TypeKept AS
  SELECT t.TYPE_NOXX AS Old,
         (SELECT k.TYPE_NOXX FROM TA120 k WHERE k.COMP_NOXX = t.COMP_NOXX AND k.TYPE_NAME = t.TYPE_NAME
          ORDER BY k.TYPE_NAME COLLATE BINARY, k.TYPE_NOXX LIMIT 1) AS Kept
  FROM TA120 t;
UPDATE TA130 SET TYPE_NOXX = (SELECT Kept FROM TypeKept WHERE Old = TA130.TYPE_NOXX)
  WHERE TYPE_NOXX IN (SELECT Old FROM TypeKept WHERE Old <> Kept);
DELETE FROM TA120 WHERE TYPE_NOXX IN (SELECT Old FROM TypeKept WHERE Old <> Kept);

-- The lists show in the order a person reads them: without case, and with the
-- numbers in codes taken as numbers (5160 before 25160). READING is the
-- collation the catalogue builder provides.
UPDATE TA110 SET SORT_ORDR = o.n
  FROM (SELECT COMP_NOXX AS k, ROW_NUMBER() OVER (ORDER BY COMP_NAME COLLATE READING) AS n FROM TA110) o
  WHERE TA110.COMP_NOXX = o.k;
UPDATE TA120 SET SORT_ORDR = o.n
  FROM (SELECT TYPE_NOXX AS k, ROW_NUMBER() OVER (PARTITION BY COMP_NOXX ORDER BY TYPE_NAME COLLATE READING) AS n
        FROM TA120) o
  WHERE TA120.TYPE_NOXX = o.k;
UPDATE TA130 SET SORT_ORDR = o.n
  FROM (SELECT LABL_NOXX AS k, ROW_NUMBER() OVER (PARTITION BY TYPE_NOXX ORDER BY LABL_NAME COLLATE READING) AS n
        FROM TA130) o
  WHERE TA130.LABL_NOXX = o.k;
DROP TABLE CompanyKept;
DROP TABLE TypeKept;
