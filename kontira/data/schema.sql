-- Container haulage database: jobs, addresses with their prices per place, places, billing runs
-- and the five option lists. Dates are TEXT "YYYY-MM-DD HH:MM:SS"; text compares without case.
CREATE TABLE dispo (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  Datum DATETIME,
  PosNr VARCHAR(30) COLLATE NOCASE,
  Kunde INTEGER,
  Unternehmer INTEGER,
  Fuss REAL,
  CtrTyp VARCHAR(10) COLLATE NOCASE,
  CtrNr VARCHAR(30) COLLATE NOCASE,
  Aufnahme VARCHAR(30) COLLATE NOCASE,
  Aktion VARCHAR(40) COLLATE NOCASE,
  Adresse TEXT COLLATE NOCASE,
  Rueckgabe VARCHAR(30) COLLATE NOCASE,
  Gewicht REAL,
  Produkt VARCHAR(50) COLLATE NOCASE,
  Bestimmungsort TEXT COLLATE NOCASE,
  BesonderheitenKunde TEXT COLLATE NOCASE,
  BesonderheitenUN TEXT COLLATE NOCASE,
  Ueberzeit REAL,
  NettoKunde CURRENCY,
  Rg VARCHAR(30) COLLATE NOCASE,
  NettoUnternehmer CURRENCY,
  Abgerechnet BOOLEAN NOT NULL DEFAULT 0,
  AbrID INTEGER,
  ueberzeitUN REAL
);
CREATE INDEX dispo_PosNr ON dispo (PosNr);
CREATE INDEX dispo_Datum ON dispo (Datum);

CREATE TABLE Adresse (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  Name VARCHAR(255) COLLATE NOCASE,
  Strasse VARCHAR(50) COLLATE NOCASE,
  PLZ VARCHAR(8) COLLATE NOCASE,
  Ort VARCHAR(50) COLLATE NOCASE,
  Matchcode VARCHAR(10) COLLATE NOCASE,
  Telefon VARCHAR(50) COLLATE NOCASE,
  Stundensatz CURRENCY,
  Bemerkung TEXT COLLATE NOCASE,
  Unternehmer BOOLEAN NOT NULL DEFAULT 0,
  HCAufschlag CURRENCY
);
CREATE INDEX Adresse_Name ON Adresse (Name);

CREATE TABLE Kundenpreise (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  Kundenid INTEGER,
  zielid INTEGER,
  netto CURRENCY
);
CREATE INDEX Kundenpreise_Kundenid ON Kundenpreise (Kundenid, zielid);

CREATE TABLE Ziele (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  Ort VARCHAR(30) COLLATE NOCASE
);

CREATE TABLE Abrechnung (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  Datum DATETIME,
  MA VARCHAR(50) COLLATE NOCASE
);

-- Option lists: one column each, no key (written back by rowid).
CREATE TABLE U_CtrTyp (Ctrtyp VARCHAR(50) COLLATE NOCASE);
CREATE TABLE U_Fuss (Fuss INTEGER);
CREATE TABLE U_Aktion (Aktion VARCHAR(50) COLLATE NOCASE);
CREATE TABLE U_Aufnahme (Inhalt VARCHAR(50) COLLATE NOCASE);
CREATE TABLE U_Ruecknahme (Inhalt VARCHAR(50) COLLATE NOCASE);
