-- Stocks of our own for what the gLabels templates lack: a mixed sheet, a
-- label with a hole, a stock with one picture per label, and a stock that
-- opens in landscape (listed in SO.ini).
BEGIN;
INSERT INTO TA110 (COMP_NOXX, COMP_NAME, SORT_ORDR) VALUES (1, 'Quorvel', 1);
INSERT INTO TA120 (TYPE_NOXX, COMP_NOXX, TYPE_NAME, SORT_ORDR) VALUES (1, 1, 'Mixed sheets', 1);
INSERT INTO TA120 (TYPE_NOXX, COMP_NOXX, TYPE_NAME, SORT_ORDR) VALUES (2, 1, 'Special labels', 2);

-- Columns in table order: LABL_NOXX, TYPE_NOXX, LABL_NAME, LABL_DESC, LABL_MIXE, SHET_CODE, SHET_WIDT, SHET_HIGT,
-- SHET_COLR, LABL_TYPE, LABL_COLR, LABL_CARD, LABL_ROWS, LABL_COLS, MAGN_LEFT, MAGN_RIGT, MAGN_TOPX, MAGN_BOTM,
-- DIST_ROWS, DIST_COLS, ROND_WIDT, ROND_HIGT, HOLE_TYPE, HOLE_LEFT, HOLE_TOPX, HOLE_WIDT, HOLE_HIGT, HORO_WIDT,
-- HORO_HIGT, CLIP_ADJX, CLIP_ADJY, SYNC_CODE, IMAG_GUBN, IMAG_PATH, LABL_WITH, LABL_HIGH, LABL_WIDT, LABL_HIGT,
-- LABL_NUMS, SORT_ORDR.
INSERT INTO TA130 VALUES (1, 1, 'QV-MIX3', 'Mixed: 2 address labels and 1 round', 3, 'A4', 210, 297,
  16777215, 1, 16777215, 1, 1, 1, 10, 10, 10, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', 0, '',
  '', '', 0, 0, 3, 1);
INSERT INTO TA131 (MIXD_NOXX, LABL_NOXX, LABL_TYPE, MAGN_LEFT, MAGN_TOPX, LABL_WIDT, LABL_HIGT, ROND_WIDT, ROND_HIGT,
  HOLE_TYPE, HOLE_LEFT, HOLE_TOPX, HOLE_WIDT, HOLE_HIGT, HOLO_WIDT, HOLO_HIGT, IMAG_PATH, SORT_ORDR) VALUES
  (1, 1, 1, 10, 10, 90, 40, 3, 3, 0, 0, 0, 0, 0, 0, 0, '', 1),
  (2, 1, 1, 110, 10, 90, 40, 3, 3, 0, 0, 0, 0, 0, 0, 0, '', 2),
  (3, 1, 3, 55, 80, 100, 100, 0, 0, 3, 41.5, 41.5, 17, 17, 0, 0, '', 3);

INSERT INTO TA130 VALUES (2, 2, 'QV-HOLE8', 'Tags with a punched hole, 8 per sheet', 0, 'A4', 210, 297,
  16777215, 1, 16777215, 1, 2, 4, 15, 15, 18.5, 18.5, 10, 5, 4, 4, 1, 40, 5, 10, 6, 2, 2, 0, 0, '', 0, '',
  '85.00', '61.25', 85, 61.25, 8, 1);

INSERT INTO TA130 VALUES (3, 2, 'QV-PIC4', 'Picture labels, 4 per sheet', 0, 'A4', 210, 297,
  16777215, 3, 16777215, 1, 2, 2, 10, 10, 10, 10, 10, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', 4, 'QV-PIC4.png',
  '90.00', '133.50', 90, 133.5, 4, 2);
INSERT INTO TA132 (LABL_NAME, IMAGE_NAME, SORT) VALUES
  ('QV-PIC4', 'QV-PIC4_1.png', 1), ('QV-PIC4', 'QV-PIC4_2.png', 2),
  ('QV-PIC4', 'QV-PIC4_3.png', 3), ('QV-PIC4', 'QV-PIC4_4.png', 4);

INSERT INTO TA130 VALUES (4, 2, 'QV-LAND2', 'Landscape name badges, 2 per sheet', 0, 'A4', 210, 297,
  16777215, 1, 16777215, 2, 1, 2, 20, 20, 15, 15, 0, 7, 5, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', 0, '',
  '170.00', '130.00', 170, 130, 2, 3);
COMMIT;
