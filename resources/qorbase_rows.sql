-- The first rows of QORBase.db: the settings rows 1 to 6 of colourset (row 7 is added when first
-- written). enc('text') stands for the stored cipher text of text, made at build time.
--   1 alert colours (decimal RGB): red, orange, light blue, blue
--   2 login switch off, no password digest, no safety mailbox, toolbox enabled
--   3 mismatch colour: yellow
--   4 mail sender: no mailbox, password or server, port 25
--   5 mail options: no alert recipient, send interval 5, no display name, no automatic alert mails
--   6 SMTP authentication on, SSL off, no version stamp yet (the first version check writes it)
INSERT INTO colourset VALUES (1, '255', '49407', '15773696', '12611584');
INSERT INTO colourset VALUES (2, enc('0'), '', '', enc('1'));
INSERT INTO colourset VALUES (3, '', '65535', '', '');
INSERT INTO colourset VALUES (4, '', '', '', enc('25'));
INSERT INTO colourset VALUES (5, '', enc('5'), '', '0');
INSERT INTO colourset VALUES (6, '1', '0', '', '');
