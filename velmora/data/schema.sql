-- Fleet database: vehicles, pick lists, consumption records, repair invoices, parts, part categories.
-- Dates are TEXT "YYYY-MM-DD HH:MM:SS"; text compares exactly; Aktiv may be null.
CREATE TABLE Fahrzeug (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Fahrzeug VARCHAR(40),
  Beschreibung TEXT,
  Hersteller VARCHAR(30),
  Typ INTEGER,
  Kaufdatum DATE,
  Aktiv BOOLEAN
);
CREATE INDEX Fahrzeug_iFahrzeug ON Fahrzeug (Fahrzeug);

-- Three pick lists in one table: a row belongs to each list whose column is not empty.
CREATE TABLE Typ (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Verbrauch VARCHAR(50),
  Hersteller VARCHAR(50),
  FTyp VARCHAR(50)
);

CREATE TABLE Verbrauch (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Fid INTEGER,
  Datum DATE,
  Vtyp INTEGER,
  Menge REAL,
  Std REAL,
  Preis CURRENCY
);
CREATE INDEX Verbrauch_FIDidx ON Verbrauch (Fid, Datum);

CREATE TABLE Reparaturen (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Fid INTEGER,
  Datum DATE,
  Firma VARCHAR(50),
  Beschreibung TEXT,
  "Rec-Nr" VARCHAR(20),
  Kurztitel VARCHAR(30),
  Betrag CURRENCY
);
CREATE INDEX Reparaturen__test ON Reparaturen (Fid, Datum);
CREATE INDEX Reparaturen_Fididx ON Reparaturen (Fid, Datum);
CREATE INDEX Reparaturen_Datumidx ON Reparaturen (Datum);

CREATE TABLE Austausch (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Rid INTEGER,
  Ersatzteil VARCHAR(30),
  Betriebsstunden INTEGER,
  Notiz TEXT,
  Betrag CURRENCY,
  Typ INTEGER
);
CREATE INDEX Austausch_Rididx ON Austausch (Rid);
CREATE INDEX Austausch_Ersatzteilidx ON Austausch (Ersatzteil);

CREATE TABLE Tkategorie (
  Typname VARCHAR(20),
  Nr INTEGER PRIMARY KEY AUTOINCREMENT,
  Reihe INTEGER
);
