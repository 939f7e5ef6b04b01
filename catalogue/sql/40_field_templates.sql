-- Example field sets offered when a new data file is made.
BEGIN;
INSERT INTO TA210 (TABL_NOXX, TABL_NAME, TYPE_CODE, SORT_ORDR) VALUES
  (1, 'BASIC_ADDRBOOK', 1, 1),
  (2, 'Address', 1, 2),
  (3, 'Name badge', 2, 3),
  (4, 'Product', 3, 4),
  (5, 'CD/DVD', 4, 5);
INSERT INTO TA220 (TABL_NOXX, FILD_NAME, DATA_TYPE, FILD_SIZE, PINT_NUMB, FILD_REQD, FILD_INDX, SORT_ORDR) VALUES
  (1, 'NAME', 'VARCHAR', 50, 0, 0, 0, 1),
  (1, 'COMPANY', 'VARCHAR', 100, 0, 0, 0, 2),
  (1, 'ZIPCODE', 'VARCHAR', 10, 0, 0, 0, 3),
  (1, 'ADDRESS1', 'VARCHAR', 255, 0, 0, 0, 4),
  (1, 'ADDRESS2', 'VARCHAR', 255, 0, 0, 0, 5),
  (1, 'TEL', 'VARCHAR', 30, 0, 0, 0, 6),
  (1, 'MEMO', 'MEMO', 0, 0, 0, 0, 7),
  (2, 'Name', 'VARCHAR', 50, 0, 0, 0, 1),
  (2, 'Title', 'VARCHAR', 50, 0, 0, 0, 2),
  (2, 'Company', 'VARCHAR', 100, 0, 0, 0, 3),
  (2, 'Zip code', 'VARCHAR', 10, 0, 0, 0, 4),
  (2, 'Address', 'VARCHAR', 255, 0, 0, 0, 5),
  (2, 'Phone', 'VARCHAR', 30, 0, 0, 0, 6),
  (3, 'Name', 'VARCHAR', 50, 0, 0, 0, 1),
  (3, 'Department', 'VARCHAR', 50, 0, 0, 0, 2),
  (3, 'Position', 'VARCHAR', 50, 0, 0, 0, 3),
  (3, 'Image1', 'VARCHAR', 255, 0, 0, 0, 4),
  (4, 'Product code', 'VARCHAR', 30, 0, 0, 0, 1),
  (4, 'Product name', 'VARCHAR', 100, 0, 0, 0, 2),
  (4, 'Price', 'CURRENCY', 0, 0, 0, 0, 3),
  (4, 'Barcode', 'VARCHAR', 30, 0, 0, 0, 4),
  (5, 'Track', 'LONG', 0, 0, 0, 0, 1),
  (5, 'Title', 'VARCHAR', 100, 0, 0, 0, 2),
  (5, 'Artist', 'VARCHAR', 100, 0, 0, 0, 3),
  (5, 'Play time', 'VARCHAR', 10, 0, 0, 0, 4);

INSERT INTO TA310 (POOM_NOXX, POOM_NAME, WIZD_GUBN, SORT_ORDR) VALUES
  (1, 'Address labels', 2, 1),
  (2, 'Name badges', 2, 2),
  (3, 'Product labels', 2, 3),
  (4, 'CD/DVD labels', 2, 4);
INSERT INTO TA320 (PROD_NOXX, POOM_NOXX, PROD_NAME, TYPE_CODE, SORT_ORDR) VALUES
  (1, 1, 'Address book', 1, 1),
  (2, 1, 'All example tables', -1, 2),
  (3, 2, 'Name badge', 2, 1),
  (4, 3, 'Product', 3, 1),
  (5, 4, 'Track list', 4, 1);
INSERT INTO TA340 (WIZD_NOXX, WIZD_NAME, SORT_ORDR) VALUES
  (1, 'Create new data', 1),
  (2, 'Open existing data', 2);

INSERT INTO About (ITEM, DESCRIPTION) VALUES
  ('Version', '9.0.0'),
  ('Stocks', 'Label stocks derived from the gLabels templates and our own');
COMMIT;
