-- Demo data: six customers and four contractors (long names, names with umlauts), eight places
-- (seven with prices for both sides, one without), the option lists and 60 jobs from 39 days
-- before the build date to 20 days after it; the jobs of the first 20 days are billed.
INSERT INTO Adresse (Name, Strasse, PLZ, Ort, Matchcode, Telefon, Stundensatz, Bemerkung, Unternehmer, HCAufschlag) VALUES
  ('Hansa Logistik GmbH', 'Am Sandtorkai 12', '20457', 'Hamburg', 'HANSA', '040 3344550', 45, NULL, 0, 40),
  ('Ärztebedarf Nord GmbH', 'Billstraße 80', '20539', 'Hamburg', 'AERZTE', '040 7890120', 52.5, 'Anlieferung nur vormittags', 0, 35),
  ('meier & söhne Spedition', 'Hafenstraße 3', '23568', 'Lübeck', 'MEIER', '0451 300400', 40, NULL, 0, 30),
  ('Zander Kaffeeimport', 'Überseeallee 5', '20457', 'Hamburg', 'ZANDER', '040 5566770', 48, NULL, 0, 40),
  ('Nordsee Fischhandel KG', 'Fischkai 1', '27572', 'Bremerhaven', 'NORDSEE', '0471 998877', 42, NULL, 0, 25),
  ('Baltic Papierwerke und Verpackungsmaschinen Vertriebsgesellschaft mbH', 'Werftstraße 44', '24143', 'Kiel', 'BALTIC', '0431 221100', 55, 'Rechnung zweifach', 0, 45),
  ('Becker Transporte', 'Moorweg 7', '21079', 'Hamburg', 'BECKER', '040 7654321', 38, NULL, 1, 20),
  ('Özdemir Containerdienst', 'Reiherstieg 19', '21107', 'Hamburg', 'OEZDEMIR', '040 7531590', 36, NULL, 1, 20),
  ('Schmidt Trucking', 'Industriestraße 2', '28197', 'Bremen', 'SCHMIDT', '0421 543210', 35, NULL, 1, 15),
  ('Weser-Ems Fuhrunternehmen und Containerlogistik GmbH & Co. KG', 'Am Fischereihafen 9', '26382', 'Wilhelmshaven', 'WESEREMS', '04421 123456', 39, NULL, 1, 25);

INSERT INTO Ziele (Ort) VALUES
  ('Hamburg CTA'), ('Hamburg Burchardkai'), ('Bremerhaven NTB'), ('Lübeck Skandinavienkai'),
  ('Kiel Ostuferhafen'), ('Rostock Seehafen'), ('Wilhelmshaven JWP');

-- Customers pay a price at every place but Rostock; contractors have none for Kiel.
INSERT INTO Kundenpreise (Kundenid, zielid, netto)
  SELECT a.id, z.id, 150 + z.id * 20 + a.id * 5 FROM Adresse a, Ziele z
  WHERE a.Unternehmer = 0 AND z.Ort <> 'Rostock Seehafen' ORDER BY a.id, z.id;
INSERT INTO Kundenpreise (Kundenid, zielid, netto)
  SELECT a.id, z.id, 110 + z.id * 18 + a.id * 3 FROM Adresse a, Ziele z
  WHERE a.Unternehmer = 1 AND z.Ort <> 'Kiel Ostuferhafen' ORDER BY a.id, z.id;
-- A place nobody has a price for yet.
INSERT INTO Ziele (Ort) VALUES ('Cuxhaven Europakai');

INSERT INTO U_CtrTyp (Ctrtyp) VALUES ('DV'), ('HC'), ('RF'), ('OT'), ('FR'), ('Tank');
INSERT INTO U_Fuss (Fuss) VALUES (20), (40), (45);
INSERT INTO U_Aktion (Aktion) VALUES ('Zustellung'), ('Abholung'), ('Umfuhr'), ('Leerstellung'), ('Verzollung');
INSERT INTO U_Aufnahme (Inhalt) VALUES ('CTA'), ('Burchardkai'), ('Eurogate'), ('Depot Altenwerder'), ('NTB');
INSERT INTO U_Ruecknahme (Inhalt) VALUES ('CTA'), ('Burchardkai'), ('Eurogate'), ('Depot Waltershof'), ('Leer zurück');

INSERT INTO Abrechnung (Datum, MA) VALUES (strftime('%Y-%m-%d 00:00:00', 'now', 'localtime', '-19 days'), 'Dispo');

WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60),
  job AS (SELECT i, 1 + i % 6 AS ku, 7 + i % 4 AS un, 1 + i % 7 AS ziel FROM n)
INSERT INTO dispo (Datum, PosNr, Kunde, Unternehmer, Fuss, CtrTyp, CtrNr, Aufnahme, Aktion, Adresse,
                   Rueckgabe, Gewicht, Produkt, Bestimmungsort, BesonderheitenKunde, BesonderheitenUN,
                   Ueberzeit, NettoKunde, NettoUnternehmer, Abgerechnet, AbrID, ueberzeitUN)
SELECT strftime('%Y-%m-%d 00:00:00', 'now', 'localtime', (i - 40) || ' days'),
       printf('%d', 4000 + i * 3),
       ku, un,
       CASE i % 3 WHEN 0 THEN 20 WHEN 1 THEN 40 ELSE 45 END,
       CASE i % 4 WHEN 0 THEN 'DV' WHEN 1 THEN 'HC' WHEN 2 THEN 'RF' ELSE 'OT' END,
       printf('MSKU %07d', (i * 7919) % 10000000),
       CASE i % 3 WHEN 0 THEN 'CTA' WHEN 1 THEN 'Burchardkai' ELSE 'Eurogate' END,
       CASE i % 5 WHEN 0 THEN 'Abholung' WHEN 1 THEN 'Umfuhr' ELSE 'Zustellung' END,
       (SELECT Ort FROM Ziele WHERE id = ziel),
       CASE i % 2 WHEN 0 THEN 'Depot Waltershof' ELSE 'CTA' END,
       round(8 + (i % 17) * 1.3, 1),
       CASE i % 4 WHEN 0 THEN 'Kaffee' WHEN 1 THEN 'Papier' WHEN 2 THEN 'Maschinenteile' ELSE 'Tiefkühlfisch' END,
       CASE i % 3 WHEN 0 THEN 'Lager Billbrook' ELSE NULL END,
       CASE WHEN i % 9 = 0 THEN 'Termin vorher anrufen' ELSE NULL END,
       CASE WHEN i % 11 = 0 THEN 'Chassis mitbringen' ELSE NULL END,
       CASE WHEN i % 5 = 0 THEN 1.5 WHEN i % 7 = 0 THEN 2.5 ELSE NULL END,
       (SELECT netto FROM Kundenpreise WHERE Kundenid = ku AND zielid = ziel),
       (SELECT netto FROM Kundenpreise WHERE Kundenid = un AND zielid = ziel),
       CASE WHEN i <= 20 THEN 1 ELSE 0 END,
       CASE WHEN i <= 20 THEN 1 ELSE NULL END,
       CASE WHEN i % 5 = 0 THEN 1 ELSE NULL END
FROM job;
