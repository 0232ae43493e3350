-- Train database: groups, train master rows, daily rows.
-- Dates and times are TEXT "YYYY-MM-DD HH:MM:SS"; a time of day lies on 1899-12-30.
CREATE TABLE Stamm_Gruppen (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  Gruppe VARCHAR(50) COLLATE NOCASE,
  "Priorität" INTEGER
);

CREATE TABLE Stamm_Terminal (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  Zug REAL,
  Terminal VARCHAR(255) COLLATE NOCASE,
  LS DATETIME,
  Zeit DATETIME,
  Gruppe INTEGER,
  Mo BOOLEAN NOT NULL DEFAULT 0,
  Di BOOLEAN NOT NULL DEFAULT 0,
  Mi BOOLEAN NOT NULL DEFAULT 0,
  "Do" BOOLEAN NOT NULL DEFAULT 0,
  Fr BOOLEAN NOT NULL DEFAULT 0,
  Sa BOOLEAN NOT NULL DEFAULT 0,
  So BOOLEAN NOT NULL DEFAULT 0,
  statistik BOOLEAN NOT NULL DEFAULT 0,
  aktiv BOOLEAN NOT NULL DEFAULT 0,
  fahrplan_start DATETIME,
  fahrplan_ende DATETIME
);
CREATE INDEX Stamm_Terminal_GruppeZeit ON Stamm_Terminal (Gruppe, Zeit);

CREATE TABLE Tagesdaten (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  Lage VARCHAR(20) COLLATE NOCASE,
  Datum DATETIME,
  Zugid INTEGER,
  Sollzeit DATETIME,
  Istzeit DATETIME,
  Bemerkung VARCHAR(255) COLLATE NOCASE
);
CREATE INDEX Tagesdaten_Datum ON Tagesdaten (Datum);
CREATE INDEX Tagesdaten_Zugid ON Tagesdaten (Zugid);
