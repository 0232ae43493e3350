INSERT INTO Image (Nr, Datei, Zeit, Aktiv) VALUES
  (1, 'willkommen.jpg', 10, 1),
  (2, 'terminal_luftbild.jpg', 8, 1),
  (3, 'sicherheit_helmpflicht.png', 12, 1),
  (4, 'sommerfest_2006.jpg', 8, 0),
  (5, 'fahrplan_aenderung.png', 15, 1);

INSERT INTO Text (Text, aktiv) VALUES
  ('Bitte beachten Sie die geänderten Öffnungszeiten der Annahme ab Montag.', 1);
