-- Demo data: six vehicles (active, inactive, without flag; two named "Transporter"), the pick
-- lists, consumption records and repair invoices around 01.01.2007 and in the twelve months
-- before the day the database is built.
INSERT INTO Typ (Id, Verbrauch, Hersteller, FTyp) VALUES
  (1, 'Diesel', NULL, NULL),
  (2, 'Benzin', NULL, NULL),
  (3, 'Motoröl', NULL, NULL),
  (4, 'Hydrauliköl', NULL, NULL),
  (5, 'Getriebeöl ''HD''', NULL, NULL),
  (6, NULL, 'Volvo', NULL),
  (7, NULL, 'Caterpillar', NULL),
  (8, NULL, 'Linde', NULL),
  (9, NULL, 'Mercedes-Benz', NULL),
  (10, NULL, 'Volkswagen', NULL),
  (11, NULL, 'Kärcher', NULL),
  (12, NULL, NULL, 'Radlader'),
  (13, NULL, NULL, 'Bagger'),
  (14, NULL, NULL, 'Gabelstapler'),
  (15, NULL, NULL, 'Transporter'),
  (16, NULL, NULL, 'Kehrmaschine');

INSERT INTO Fahrzeug (Id, Fahrzeug, Beschreibung, Hersteller, Typ, Kaufdatum, Aktiv) VALUES
  (1, 'Radlader L 120', 'Radlader für den Lagerplatz', 'Volvo', 12, '2003-04-15 00:00:00', 1),
  (2, 'Bagger 320', 'Kettenbagger', 'Caterpillar', 13, '2005-09-01 00:00:00', 1),
  (3, 'Stapler H 30', 'Dieselstapler, abgemeldet', 'Linde', 14, '1998-02-20 00:00:00', 0),
  (4, 'Transporter', 'Werkstattwagen', 'Mercedes-Benz', 15, '2006-06-30 00:00:00', NULL),
  (5, 'Transporter', 'Pritschenwagen', 'Volkswagen', 15, '2007-03-12 00:00:00', 1),
  (6, 'Kehrmaschine', NULL, 'Kärcher', 16, NULL, 1);

INSERT INTO Tkategorie (Nr, Typname, Reihe) VALUES
  (1, 'Verschleißteile', 1),
  (2, 'Hydraulik', 2),
  (3, 'Elektrik', 3);

-- Around the change of the VAT factor on 01.01.2007.
INSERT INTO Verbrauch (Fid, Datum, Vtyp, Menge, Std, Preis) VALUES
  (1, '2006-11-20 00:00:00', 1, 180, 42, 1.05),
  (1, '2006-12-15 00:00:00', 1, 175, 40, 1.08),
  (1, '2007-01-10 00:00:00', 1, 190, 45, 1.12),
  (1, '2007-01-10 00:00:00', 3, 5, 0, 4.5),
  (2, '2006-12-28 00:00:00', 1, 260, 50, 1.08),
  (2, '2007-01-05 00:00:00', 1, 240, NULL, 1.1),
  (2, '2007-01-05 00:00:00', 4, 20, 50, NULL),
  (3, '2006-12-01 00:00:00', 1, 60, 25, 1.04),
  (4, '2007-01-02 00:00:00', 2, 70, NULL, 1.2),
  (5, '2007-03-20 00:00:00', 1, 65, NULL, 1.15);

-- One record a month per vehicle and consumable over the last twelve months.
INSERT INTO Verbrauch (Fid, Datum, Vtyp, Menge, Std, Preis)
WITH RECURSIVE m(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM m WHERE n < 12)
SELECT f.Id, strftime('%Y-%m-%d 00:00:00', 'now', 'start of month', '-' || m.n || ' months', '+' || (f.Id * 3) || ' days'),
       CASE WHEN f.Id IN (4, 5) THEN 2 ELSE 1 END,
       100 + f.Id * 20 + m.n * 3, CASE WHEN f.Id IN (4, 5) THEN NULL ELSE 30 + m.n END,
       round(1.35 + m.n * 0.02, 2)
FROM m, Fahrzeug f WHERE f.Id IN (1, 2, 4, 5, 6);
INSERT INTO Verbrauch (Fid, Datum, Vtyp, Menge, Std, Preis)
WITH RECURSIVE m(n) AS (SELECT 2 UNION ALL SELECT n + 3 FROM m WHERE n < 11)
SELECT 2, strftime('%Y-%m-%d 00:00:00', 'now', 'start of month', '-' || m.n || ' months', '+14 days'), 4, 15, 0, 3.8
FROM m;
INSERT INTO Verbrauch (Fid, Datum, Vtyp, Menge, Std, Preis) VALUES
  (1, strftime('%Y-%m-%d 00:00:00', 'now', 'start of month', '-4 months', '+20 days'), 5, 8, 400, 6.9);

-- Repair invoices: Betrag is the sum of the invoice's parts; one invoice has no parts.
INSERT INTO Reparaturen (Id, Fid, Datum, Firma, Beschreibung, "Rec-Nr", Kurztitel, Betrag) VALUES
  (1, 1, '2006-12-18 00:00:00', 'Baumaschinen Krause', 'Hydraulikschlauch geplatzt, ersetzt', 'R-2006-311', 'Hydraulik', 385.5),
  (2, 1, '2007-01-08 00:00:00', 'Baumaschinen Krause', 'Inspektion 5000 h', 'R-2007-004', 'Inspektion', 612.4),
  (3, 2, '2006-11-02 00:00:00', 'Werkstatt Meier', 'Zahnspitzen erneuert', '4711', 'Löffel', 240),
  (4, 4, '2007-01-15 00:00:00', 'Autohaus Süd', 'Bremsen vorne', 'A-0815', 'Bremsen', 0),
  (5, 2, strftime('%Y-%m-%d 00:00:00', 'now', 'start of month', '-2 months', '+5 days'), 'Werkstatt Meier', 'Lichtmaschine getauscht', '5120', 'Elektrik', 455),
  (6, 5, strftime('%Y-%m-%d 00:00:00', 'now', 'start of month', '-7 months', '+11 days'), 'Autohaus Süd', 'Inspektion, Ölwechsel', 'A-1290', 'Inspektion', 278.9),
  (7, 6, strftime('%Y-%m-%d 00:00:00', 'now', 'start of month', '-10 months', '+2 days'), 'Kärcher Service', 'Bürsten erneuert', 'KS-77', 'Bürsten', 320);

INSERT INTO Austausch (Rid, Ersatzteil, Betriebsstunden, Notiz, Betrag, Typ) VALUES
  (1, 'Hydraulikschlauch', 4870, 'Hochdruckseite', 310.5, 2),
  (1, 'Hydrauliköl', 4870, NULL, 75, 2),
  (2, 'Ölfilter', 5002, NULL, 42.4, 1),
  (2, 'Luftfilter', 5002, NULL, 70, 1),
  (2, 'Arbeitszeit', 5002, '5 Stunden', 500, 1),
  (3, 'Zahnspitzen', 3120, '5 Stück', 240, 1),
  (5, 'Lichtmaschine', 6120, NULL, 395, 3),
  (5, 'Keilriemen', 6120, NULL, 60, 1),
  (6, 'Ölfilter', NULL, NULL, 38.9, 1),
  (6, 'Motoröl', NULL, '7 Liter', 240, 1),
  (7, 'Tellerbürste', 910, 'beide Seiten', 320, 1);
