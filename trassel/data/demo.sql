-- Demo data: four groups, a timetable valid around the build date, and the daily rows of the
-- 35 days before it (today's day start is left to the user).
INSERT INTO Stamm_Gruppen (Gruppe, "Priorität") VALUES ('Nord', 1), ('Süd', 2), ('Ost', 3), ('West', 4);

INSERT INTO Stamm_Terminal (Zug, Terminal, Zeit, Gruppe, Mo, Di, Mi, "Do", Fr, Sa, So, statistik, aktiv, fahrplan_start, fahrplan_ende) VALUES
  (41017, 'Hamburg-Waltershof', '1899-12-30 05:20:00', 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, strftime('%Y-01-01 00:00:00','now','localtime','-1 year'), strftime('%Y-12-31 00:00:00','now','localtime','+1 year')),
  (41020, 'Bremerhaven', '1899-12-30 08:50:00', 1, 1, 1, 1, 1, 1, 0, 0, 1, 1, strftime('%Y-01-01 00:00:00','now','localtime','-1 year'), strftime('%Y-12-31 00:00:00','now','localtime','+1 year')),
  (41023, 'Kiel Ostuferhafen', '1899-12-30 12:30:00', 1, 0, 1, 0, 1, 0, 1, 0, 1, 1, strftime('%Y-01-01 00:00:00','now','localtime','-1 year'), strftime('%Y-12-31 00:00:00','now','localtime','+1 year')),
  (41026, 'Lübeck Skandinavienkai', '1899-12-30 14:00:00', 1, 1, 1, 1, 1, 1, 0, 0, 1, 1, strftime('%Y-01-01 00:00:00','now','localtime','-1 year'), strftime('%Y-12-31 00:00:00','now','localtime','+1 year')),
  (41029, 'Rostock Seehafen', '1899-12-30 18:20:00', 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, strftime('%Y-01-01 00:00:00','now','localtime','-1 year'), strftime('%Y-12-31 00:00:00','now','localtime','+1 year')),
  (41032, 'München-Riem', '1899-12-30 05:00:00', 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, strftime('%Y-01-01 00:00:00','now','localtime','-1 year'), strftime('%Y-12-31 00:00:00','now','localtime','+1 year')),
  (41056, 'Ulm Dornstadt', '1899-12-30 08:50:00', 2, 1, 1, 1, 1, 1, 0, 0, 1, 1, strftime('%Y-01-01 00:00:00','now','localtime','-1 year'), strftime('%Y-12-31 00:00:00','now','localtime','+1 year')),
  (41059, 'Regensburg Ost', '1899-12-30 11:45:00', 2, 0, 1, 0, 1, 0, 1, 0, 1, 1, strftime('%Y-01-01 00:00:00','now','localtime','-1 year'), strftime('%Y-12-31 00:00:00','now','localtime','+1 year')),
  (41062, 'Augsburg Oberhausen', '1899-12-30 15:00:00', 2, 1, 1, 1, 1, 1, 0, 0, 1, 1, strftime('%Y-01-01 00:00:00','now','localtime','-1 year'), strftime('%Y-12-31 00:00:00','now','localtime','+1 year')),
  (41073, 'Ingolstadt Nord', '1899-12-30 17:30:00', 2, 1, 1, 1, 1, 1, 1, 0, 1, 1, strftime('%Y-01-01 00:00:00','now','localtime','-1 year'), strftime('%Y-12-31 00:00:00','now','localtime','+1 year')),
  (41084, 'Leipzig-Wahren', '1899-12-30 06:20:00', 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, strftime('%Y-01-01 00:00:00','now','localtime','-1 year'), strftime('%Y-12-31 00:00:00','now','localtime','+1 year')),
  (41095, 'Dresden-Friedrichstadt', '1899-12-30 08:30:00', 3, 1, 1, 1, 1, 1, 0, 0, 1, 1, strftime('%Y-01-01 00:00:00','now','localtime','-1 year'), strftime('%Y-12-31 00:00:00','now','localtime','+1 year')),
  (41112, 'Berlin Westhafen', '1899-12-30 11:00:00', 3, 0, 1, 0, 1, 0, 1, 0, 1, 1, strftime('%Y-01-01 00:00:00','now','localtime','-1 year'), strftime('%Y-12-31 00:00:00','now','localtime','+1 year')),
  (41123, 'Frankfurt (Oder)', '1899-12-30 15:00:00', 3, 1, 1, 1, 1, 1, 0, 0, 0, 1, strftime('%Y-01-01 00:00:00','now','localtime','-1 year'), strftime('%Y-12-31 00:00:00','now','localtime','+1 year')),
  (41126, 'Duisburg Rheinhausen', '1899-12-30 05:30:00', 4, 1, 1, 1, 1, 1, 1, 1, 1, 1, strftime('%Y-01-01 00:00:00','now','localtime','-1 year'), strftime('%Y-12-31 00:00:00','now','localtime','+1 year')),
  (41137, 'Köln Eifeltor', '1899-12-30 09:45:00', 4, 1, 1, 1, 1, 1, 0, 0, 1, 1, strftime('%Y-01-01 00:00:00','now','localtime','-1 year'), strftime('%Y-12-31 00:00:00','now','localtime','+1 year')),
  (41161, 'Aachen West', '1899-12-30 12:20:00', 4, 0, 1, 0, 1, 0, 1, 0, 1, 1, strftime('%Y-01-01 00:00:00','now','localtime','-1 year'), strftime('%Y-12-31 00:00:00','now','localtime','+1 year')),
  (41185, 'Neuss Hessentor', '1899-12-30 15:15:00', 4, 1, 1, 1, 1, 1, 0, 0, 1, 1, strftime('%Y-01-01 00:00:00','now','localtime','-1 year'), strftime('%Y-12-31 00:00:00','now','localtime','+1 year')),
  (41196, 'Dortmund Hafen', '1899-12-30 17:45:00', 4, 1, 1, 1, 1, 1, 1, 0, 1, 1, strftime('%Y-01-01 00:00:00','now','localtime','-1 year'), strftime('%Y-12-31 00:00:00','now','localtime','+1 year')),
  (49901, 'Hamburg-Waltershof', '1899-12-30 21:40:00', 1, 1, 1, 1, 1, 1, 0, 0, 1, 0, strftime('%Y-01-01 00:00:00','now','localtime','-3 years'), strftime('%Y-12-31 00:00:00','now','localtime','-2 years')),
  (49902, 'Köln Eifeltor', '1899-12-30 22:10:00', 4, 1, 1, 1, 1, 1, 1, 1, 1, 1, strftime('%Y-01-01 00:00:00','now','localtime','-1 year'), NULL);

-- Daily rows of the 35 days before the build date, by weekday, with some late arrivals.
CREATE TEMP TABLE demo_days (Datum TEXT, wd INTEGER);
WITH RECURSIVE back(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM back WHERE n < 35)
INSERT INTO demo_days
SELECT strftime('%Y-%m-%d 00:00:00', 'now', 'localtime', printf('-%d days', n)),
       CAST(strftime('%w', 'now', 'localtime', printf('-%d days', n)) AS INTEGER)
FROM back;

INSERT INTO Tagesdaten (Lage, Datum, Zugid, Sollzeit, Istzeit, Bemerkung)
SELECT NULL, d.Datum, t.ID, t.Zeit,
       CASE WHEN (t.ID + d.wd) % 4 = 0 THEN NULL
            ELSE strftime('%Y-%m-%d %H:%M:00', t.Zeit, printf('%+d minutes', (t.ID * 7 + d.wd * 5) % 19 - 4)) END,
       CASE WHEN (t.ID * 7 + d.wd * 5) % 19 > 12 THEN 'Verspätung Zulauf' ELSE NULL END
FROM demo_days d JOIN Stamm_Terminal t
  ON t.aktiv AND CASE d.wd WHEN 1 THEN t.Mo WHEN 2 THEN t.Di WHEN 3 THEN t.Mi WHEN 4 THEN t."Do"
                           WHEN 5 THEN t.Fr WHEN 6 THEN t.Sa ELSE t.So END
ORDER BY d.Datum, t.Zeit;
DROP TABLE demo_days;
