<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>CSurface</name>
    <message>
        <source>paved</source>
        <comment>surface class</comment>
        <translation>befestigt</translation>
    </message>
    <message>
        <source>semi-paved</source>
        <comment>surface class</comment>
        <translation>teilbefestigt</translation>
    </message>
    <message>
        <source>unpaved</source>
        <comment>surface class</comment>
        <translation>unbefestigt</translation>
    </message>
    <message>
        <source>unknown</source>
        <comment>surface class</comment>
        <translation>unbekannt</translation>
    </message>
    <message>
        <source>path</source>
        <comment>way type</comment>
        <translation>Pfad</translation>
    </message>
    <message>
        <source>forest/field track</source>
        <comment>way type</comment>
        <translation>Wald-/Feldweg</translation>
    </message>
    <message>
        <source>cycleway</source>
        <comment>way type</comment>
        <translation>Radweg</translation>
    </message>
    <message>
        <source>steps</source>
        <comment>way type</comment>
        <translation>Treppe</translation>
    </message>
    <message>
        <source>street</source>
        <comment>way type</comment>
        <translation>Wohnstraße</translation>
    </message>
    <message>
        <source>road</source>
        <comment>way type</comment>
        <translation>Straße</translation>
    </message>
    <message>
        <source>busy road</source>
        <comment>way type</comment>
        <translation>Hauptverkehrsstraße</translation>
    </message>
    <message>
        <source>other</source>
        <comment>way type</comment>
        <translation>sonstige</translation>
    </message>
    <message>
        <source>no data</source>
        <comment>way type</comment>
        <translation>keine Daten</translation>
    </message>
    <message>
        <source>asphalt</source>
        <comment>surface</comment>
        <translation>Asphalt</translation>
    </message>
    <message>
        <source>paved</source>
        <comment>surface</comment>
        <translation>befestigt (ohne nähere Angabe)</translation>
    </message>
    <message>
        <source>concrete</source>
        <comment>surface</comment>
        <translation>Beton</translation>
    </message>
    <message>
        <source>concrete lanes</source>
        <comment>surface</comment>
        <translation>Betonspurbahn</translation>
    </message>
    <message>
        <source>concrete plates</source>
        <comment>surface</comment>
        <translation>Betonplatten</translation>
    </message>
    <message>
        <source>paving stones</source>
        <comment>surface</comment>
        <translation>Pflastersteine</translation>
    </message>
    <message>
        <source>cobblestones</source>
        <comment>surface</comment>
        <translation>Kopfsteinpflaster</translation>
    </message>
    <message>
        <source>metal</source>
        <comment>surface</comment>
        <translation>Metall</translation>
    </message>
    <message>
        <source>wood</source>
        <comment>surface</comment>
        <translation>Holz</translation>
    </message>
    <message>
        <source>compacted</source>
        <comment>surface</comment>
        <translation>wassergebundene Decke</translation>
    </message>
    <message>
        <source>fine gravel</source>
        <comment>surface</comment>
        <translation>Splitt</translation>
    </message>
    <message>
        <source>gravel</source>
        <comment>surface</comment>
        <translation>Schotter</translation>
    </message>
    <message>
        <source>pebblestone</source>
        <comment>surface</comment>
        <translation>Kiesel</translation>
    </message>
    <message>
        <source>grass pavers</source>
        <comment>surface</comment>
        <translation>Rasengittersteine</translation>
    </message>
    <message>
        <source>semi-paved</source>
        <comment>surface</comment>
        <translation>teilbefestigt (ohne nähere Angabe)</translation>
    </message>
    <message>
        <source>unpaved</source>
        <comment>surface</comment>
        <translation>unbefestigt (ohne nähere Angabe)</translation>
    </message>
    <message>
        <source>dirt</source>
        <comment>surface</comment>
        <translation>Erde</translation>
    </message>
    <message>
        <source>natural ground</source>
        <comment>surface</comment>
        <translation>Naturboden</translation>
    </message>
    <message>
        <source>grass</source>
        <comment>surface</comment>
        <translation>Gras</translation>
    </message>
    <message>
        <source>mud</source>
        <comment>surface</comment>
        <translation>Schlamm</translation>
    </message>
    <message>
        <source>sand</source>
        <comment>surface</comment>
        <translation>Sand</translation>
    </message>
    <message>
        <source>woodchips</source>
        <comment>surface</comment>
        <translation>Holzschnitzel</translation>
    </message>
    <message>
        <source>rock</source>
        <comment>surface</comment>
        <translation>Fels</translation>
    </message>
    <message>
        <source>stepping stones</source>
        <comment>surface</comment>
        <translation>Trittsteine</translation>
    </message>
    <message>
        <source>paved (assumed)</source>
        <comment>surface</comment>
        <translation>befestigt (angenommen)</translation>
    </message>
    <message>
        <source>unpaved (assumed)</source>
        <comment>surface</comment>
        <translation>unbefestigt (angenommen)</translation>
    </message>
    <message>
        <source>unknown</source>
        <comment>surface</comment>
        <translation>unbekannt</translation>
    </message>
</context>
<context>
    <name>CSurfaceDb</name>
    <message>
        <source>Not a surface database: %1</source>
        <translation>Keine Oberflächendatenbank: %1</translation>
    </message>
    <message>
        <source>%1 is not an R-tree table</source>
        <translation>%1 ist keine R-Baum-Tabelle</translation>
    </message>
    <message>
        <source>%1 is not a plain table</source>
        <translation>%1 ist keine einfache Tabelle</translation>
    </message>
    <message>
        <source>%1 has computed columns</source>
        <translation>%1 hat berechnete Spalten</translation>
    </message>
    <message>
        <source>Unsupported surface database version %1</source>
        <translation>Nicht unterstützte Version %1 der Oberflächendatenbank</translation>
    </message>
    <message>
        <source>%1 S</source>
        <translation>%1 S</translation>
    </message>
    <message>
        <source>%1 N</source>
        <translation>%1 N</translation>
    </message>
    <message>
        <source>%1 W</source>
        <translation>%1 W</translation>
    </message>
    <message>
        <source>%1 E</source>
        <translation>%1 O</translation>
    </message>
    <message>
        <source>%1..%2, %3..%4</source>
        <translation>%1..%2, %3..%4</translation>
    </message>
    <message>
        <source>Unfinished surface database: %1 is the journal of a write that did not finish</source>
        <translation>Unvollständige Oberflächendatenbank: %1 ist das Journal eines Schreibvorgangs, der nicht abgeschlossen wurde</translation>
    </message>
    <message>
        <source>Unfinished surface database: %1 holds changes that are not in the database yet</source>
        <translation>Unvollständige Oberflächendatenbank: %1 enthält Änderungen, die noch nicht in der Datenbank sind</translation>
    </message>
    <message>
        <source>the file kept changing while it was opened</source>
        <translation>filen endret seg hele tiden mens den ble åpnet</translation>
    </message>
    <message>
        <source>the file has no table meta</source>
        <translation>filen har ingen tabell meta</translation>
    </message>
    <message>
        <source>Damaged surface database: %1</source>
        <translation>Skadet dekkedatabase: %1</translation>
    </message>
    <message>
        <source>the chunk ids do not start at 1</source>
        <translation>bitnumrene begynner ikke på 1</translation>
    </message>
    <message>
        <source>the meta table counts %1 chunks, the chunks table holds %2</source>
        <translation>tabellen meta teller %1 biter, tabellen chunks har %2</translation>
    </message>
    <message>
        <source>the chunk index is damaged: %1 entries for %2 chunks</source>
        <translation>bitindeksen er skadet: %1 oppføringer for %2 biter</translation>
    </message>
    <message>
        <source>the chunk index is damaged: its inner nodes lead to %1 of its %2 lower nodes</source>
        <translation>bitindeksen er skadet: de indre nodene fører til %1 av de %2 nodene under</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>The surface database %1 is not open for lookups</source>
        <translation>Dekkedatabasen %1 er ikke åpnet for oppslag</translation>
    </message>
    <message>
        <source>Not a surface database: a directory</source>
        <translation>Ikke en dekkedatabase: en mappe</translation>
    </message>
    <message>
        <source>Not a surface database: not a regular file</source>
        <translation>Ikke en dekkedatabase: ikke en vanlig fil</translation>
    </message>
    <message>
        <source>Not a surface database: the file is empty</source>
        <translation>Ikke en dekkedatabase: filen er tom</translation>
    </message>
    <message>
        <source>Not a surface database: this is an OpenStreetMap extract; brv_surfacedb builds a surface database of it</source>
        <translation>Ikke en dekkedatabase: dette er et OpenStreetMap-utdrag; brv_surfacedb bygger en dekkedatabase av det</translation>
    </message>
    <message>
        <source>Not a surface database: the file is no SQLite database</source>
        <translation>Ikke en dekkedatabase: filen er ingen SQLite-database</translation>
    </message>
    <message>
        <source>Damaged surface database: the nodes of chunk %1 are not a blob</source>
        <translation>Skadet dekkedatabase: nodene i bit %1 er ikke en blob</translation>
    </message>
    <message>
        <source>Damaged surface database: node %1 of chunk %2 lies beyond 90 degrees of latitude or 180 of longitude</source>
        <translation>Skadet dekkedatabase: node %1 i bit %2 ligger utenfor 90 grader bredde eller 180 grader lengde</translation>
    </message>
</context>
<context>
    <name>CSurfaceDbSet</name>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>not enough memory for the chunks from %1, %2 to %3, %4</source>
        <translation>nicht genug Speicher für die Abschnitte von %1, %2 bis %3, %4</translation>
    </message>
    <message>
        <source>No surface database given</source>
        <translation>Keine Oberflächendatenbank angegeben</translation>
    </message>
    <message>
        <source>%1: no surface databases (*.%2) in this folder</source>
        <translation>%1: ingen dekkedatabaser (*.%2) i denne mappen</translation>
    </message>
    <message>
        <source>%1 databases need about %2 file descriptors (%3 open already), and the process may have at most %4 (its hard limit; ulimit -Hn)</source>
        <translation>%1 databaser trenger omtrent %2 fildeskriptorer (%3 allerede åpne), og prosessen kan ha høyst %4 (den harde grensen; ulimit -Hn)</translation>
    </message>
</context>
<context>
    <name>CSurfaceProfile</name>
    <message>
        <source>the database is not open: %1</source>
        <translation>die Datenbank ist nicht geöffnet: %1</translation>
    </message>
    <message>
        <source>not enough memory for %1 samples</source>
        <translation>nicht genug Speicher für %1 Messpunkte</translation>
    </message>
    <message>
        <source>invalid step %1: give metres above 0</source>
        <translation>ungültige Schrittweite %1: Meter über 0 angeben</translation>
    </message>
    <message>
        <source>invalid radius %1: give metres above 0</source>
        <translation>ungültiger Radius %1: Meter über 0 angeben</translation>
    </message>
    <message>
        <source>point %1 of polyline %2 lies at %3, %4: latitudes lie from -90 to 90, longitudes from -180 to 180</source>
        <translation>Punkt %1 von Linienzug %2 liegt bei %3, %4: Breiten liegen zwischen -90 und 90, Längen zwischen -180 und 180</translation>
    </message>
    <message>
        <source>a step of %1 m would take %2 samples; at most %3 are allowed</source>
        <translation>eine Schrittweite von %1 m ergäbe %2 Messpunkte; höchstens %3 sind erlaubt</translation>
    </message>
    <message>
        <source>the database could not be read: %1</source>
        <translation>die Datenbank konnte nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>invalid lookup %1</source>
        <translation>ungültige Abfrage %1</translation>
    </message>
    <message>
        <source>invalid GPS accuracy %1: give metres above 0</source>
        <translation>ungültige GPS-Genauigkeit %1: Meter über 0 angeben</translation>
    </message>
    <message>
        <source>invalid travel mode %1</source>
        <translation>ungültige Fortbewegungsart %1</translation>
    </message>
    <message>
        <source>no data</source>
        <translation>keine Daten</translation>
    </message>
    <message>
        <source>grid cell</source>
        <translation>Rasterzelle</translation>
    </message>
    <message>
        <source>nearest way</source>
        <translation>nächster Weg</translation>
    </message>
    <message>
        <source>matched way</source>
        <translation>zugeordneter Weg</translation>
    </message>
    <message>
        <source>every way</source>
        <translation>alle Wege</translation>
    </message>
    <message>
        <source>car</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>bike</source>
        <translation>Fahrrad</translation>
    </message>
    <message>
        <source>foot</source>
        <translation>zu Fuß</translation>
    </message>
    <message>
        <source>chosen from the track</source>
        <translation>aus dem Track bestimmt</translation>
    </message>
    <message>
        <source>no way near the track</source>
        <translation>kein Weg nahe am Track</translation>
    </message>
    <message>
        <source>no route between the ways</source>
        <translation>keine Route zwischen den Wegen</translation>
    </message>
    <message>
        <source>car or bike</source>
        <translation>Auto oder Fahrrad</translation>
    </message>
</context>
<context>
    <name>CTrackFile</name>
    <message>
        <source>the top level</source>
        <translation>die oberste Ebene</translation>
    </message>
    <message>
        <source>not a GeoJSON object</source>
        <translation>kein GeoJSON-Objekt</translation>
    </message>
    <message>
        <source>not GeoJSON: an object without a &quot;type&quot;</source>
        <translation>kein GeoJSON: ein Objekt ohne &quot;type&quot;</translation>
    </message>
    <message>
        <source>not GeoJSON: unknown type &quot;%1&quot;</source>
        <translation>kein GeoJSON: unbekannter Typ &quot;%1&quot;</translation>
    </message>
    <message>
        <source>&quot;%1&quot; must be an array</source>
        <translation>&quot;%1&quot; muss ein Array sein</translation>
    </message>
    <message>
        <source>the coordinates of a line must be an array of positions</source>
        <translation>die Koordinaten einer Linie müssen ein Array von Positionen sein</translation>
    </message>
    <message>
        <source>a position must be [longitude, latitude]</source>
        <translation>eine Position muss [Länge, Breite] sein</translation>
    </message>
    <message>
        <source>a point at longitude %1, latitude %2: latitudes lie from -90 to 90, longitudes from -180 to 180</source>
        <translation>ein Punkt bei Länge %1, Breite %2: Breiten liegen zwischen -90 und 90, Längen zwischen -180 und 180</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>%1:%2:%3: %4</source>
        <translation>%1:%2:%3: %4</translation>
    </message>
    <message>
        <source>not GPX: no root element</source>
        <translation>kein GPX: kein Wurzelelement</translation>
    </message>
    <message>
        <source>not GPX: the root element is &lt;%1&gt;</source>
        <translation>kein GPX: das Wurzelelement ist &lt;%1&gt;</translation>
    </message>
    <message>
        <source>not GPX 1.0 or 1.1: namespace %1</source>
        <translation>kein GPX 1.0 oder 1.1: Namensraum %1</translation>
    </message>
    <message>
        <source>%1:%2:%3: no track or route points</source>
        <translation>%1:%2:%3: keine Track- oder Routenpunkte</translation>
    </message>
    <message>
        <source>a &lt;%1&gt; without lat or lon</source>
        <translation>ein &lt;%1&gt; ohne lat oder lon</translation>
    </message>
    <message>
        <source>a &lt;%1&gt; at lat %2, lon %3: latitudes lie from -90 to 90, longitudes from -180 to 180</source>
        <translation>ein &lt;%1&gt; bei lat %2, lon %3: Breiten liegen zwischen -90 und 90, Längen zwischen -180 und 180</translation>
    </message>
    <message>
        <source>no LineString or MultiLineString with points</source>
        <translation>kein LineString oder MultiLineString mit Punkten</translation>
    </message>
    <message>
        <source>%1:%2:%3: %4 (%5)</source>
        <translation>%1:%2:%3: %4 (%5)</translation>
    </message>
    <message>
        <source>cannot read %1: not a regular file</source>
        <translation>%1 kann nicht gelesen werden: keine reguläre Datei</translation>
    </message>
    <message>
        <source>cannot read %1: %2 bytes, more than the %3 a track file may hold</source>
        <translation>%1 kann nicht gelesen werden: %2 Bytes, mehr als die %3, die eine Trackdatei haben darf</translation>
    </message>
    <message>
        <source>%1: out of memory while reading the track</source>
        <translation>%1: nicht genug Speicher beim Lesen des Tracks</translation>
    </message>
    <message>
        <source>not a FIT file: no &quot;.FIT&quot; in its header</source>
        <translation>keine FIT-Datei: kein „.FIT“ im Kopf</translation>
    </message>
    <message>
        <source>bytes after the file&apos;s CRC that begin no further FIT file</source>
        <translation>Bytes nach der CRC der Datei, die keine weitere FIT-Datei beginnen</translation>
    </message>
    <message>
        <source>a header of %1 bytes, fewer than 12</source>
        <translation>ein Kopf von %1 Bytes, weniger als 12</translation>
    </message>
    <message>
        <source>the file ends inside its header</source>
        <translation>die Datei endet innerhalb ihres Kopfes</translation>
    </message>
    <message>
        <source>the header&apos;s CRC does not match the header</source>
        <translation>die CRC des Kopfes passt nicht zum Kopf</translation>
    </message>
    <message>
        <source>the header announces %1 bytes of messages and their CRC; %2 follow it</source>
        <translation>der Kopf kündigt %1 Bytes an Nachrichten und deren CRC an; %2 folgen ihm</translation>
    </message>
    <message>
        <source>the file&apos;s CRC does not match its contents</source>
        <translation>die CRC der Datei passt nicht zu ihrem Inhalt</translation>
    </message>
    <message>
        <source>the message runs past the end of the messages</source>
        <translation>die Nachricht reicht über das Ende der Nachrichten hinaus</translation>
    </message>
    <message>
        <source>a definition of the unknown architecture %1</source>
        <translation>eine Definition der unbekannten Architektur %1</translation>
    </message>
    <message>
        <source>a data message of local type %1 before its definition</source>
        <translation>eine Datennachricht des lokalen Typs %1 vor ihrer Definition</translation>
    </message>
    <message>
        <source>a record at latitude %1, longitude %2: latitudes lie from -90 to 90</source>
        <translation>ein Record bei Breite %1, Länge %2: Breiten liegen zwischen -90 und 90</translation>
    </message>
    <message>
        <source>no record message with a position</source>
        <translation>keine Record-Nachricht mit einer Position</translation>
    </message>
    <message>
        <source>%1: more than %2 bytes once decompressed, the most a track file may hold</source>
        <translation>%1: entpackt mehr als %2 Bytes, das Höchste, was eine Trackdatei haben darf</translation>
    </message>
    <message>
        <source>bytes after the compressed data</source>
        <translation>Bytes nach den komprimierten Daten</translation>
    </message>
    <message>
        <source>the compressed data ends early</source>
        <translation>die komprimierten Daten enden zu früh</translation>
    </message>
    <message>
        <source>corrupt compressed data (%1)</source>
        <translation>beschädigte komprimierte Daten (%1)</translation>
    </message>
    <message>
        <source>not KML: no root element</source>
        <translation>kein KML: kein Wurzelelement</translation>
    </message>
    <message>
        <source>not KML: the root element is &lt;%1&gt;</source>
        <translation>kein KML: das Wurzelelement ist &lt;%1&gt;</translation>
    </message>
    <message>
        <source>no &lt;LineString&gt; or &lt;gx:Track&gt; with points</source>
        <translation>kein &lt;LineString&gt; oder &lt;gx:Track&gt; mit Punkten</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not longitude,latitude[,altitude]</source>
        <translation>„%1“ ist nicht Länge,Breite[,Höhe]</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not longitude latitude [altitude]</source>
        <translation>„%1“ ist nicht Länge Breite [Höhe]</translation>
    </message>
    <message>
        <source>not TCX: no root element</source>
        <translation>kein TCX: kein Wurzelelement</translation>
    </message>
    <message>
        <source>not TCX: the root element is &lt;%1&gt;</source>
        <translation>kein TCX: das Wurzelelement ist &lt;%1&gt;</translation>
    </message>
    <message>
        <source>no &lt;Trackpoint&gt; with a &lt;Position&gt;</source>
        <translation>kein &lt;Trackpoint&gt; mit einer &lt;Position&gt;</translation>
    </message>
    <message>
        <source>a &lt;Position&gt; without &lt;LatitudeDegrees&gt; or &lt;LongitudeDegrees&gt;</source>
        <translation>eine &lt;Position&gt; ohne &lt;LatitudeDegrees&gt; oder &lt;LongitudeDegrees&gt;</translation>
    </message>
    <message>
        <source>a &lt;Position&gt; at latitude %1, longitude %2: latitudes lie from -90 to 90, longitudes from -180 to 180</source>
        <translation>eine &lt;Position&gt; bei Breite %1, Länge %2: Breiten liegen zwischen -90 und 90, Längen zwischen -180 und 180</translation>
    </message>
    <message>
        <source>%1: at byte %2: %3</source>
        <translation>%1: bei Byte %2: %3</translation>
    </message>
    <message>
        <source>%1: more than %2 times its size once decompressed, as only a decompression bomb inflates</source>
        <translation>%1: entpackt mehr als das %2-Fache seiner Größe, wie nur eine Dekompressionsbombe wächst</translation>
    </message>
    <message>
        <source>more than %1 points, the most a profile takes</source>
        <translation>mehr als %1 Punkte, die meisten, die ein Profil nimmt</translation>
    </message>
    <message>
        <source>a text of more than %1 bytes</source>
        <translation>ein Text von mehr als %1 Bytes</translation>
    </message>
    <message>
        <source>a name of more than %1 bytes</source>
        <translation>ein Name von mehr als %1 Bytes</translation>
    </message>
    <message>
        <source>a document type of more than %1 bytes</source>
        <translation>eine Dokumenttypdeklaration von mehr als %1 Bytes</translation>
    </message>
    <message>
        <source>an entity declaration, which no track file needs</source>
        <translation>eine Entitätsdeklaration, die keine Track-Datei braucht</translation>
    </message>
    <message>
        <source>an element with more than %1 attributes</source>
        <translation>ein Element mit mehr als %1 Attributen</translation>
    </message>
    <message>
        <source>a NUL byte, which no XML text may hold</source>
        <translation>ein NUL-Byte, das kein XML-Text enthalten darf</translation>
    </message>
</context>
</TS>
